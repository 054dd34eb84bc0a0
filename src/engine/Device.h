// The device services the game uses: the screen's sleep time-out, the system clipboard and one
// default vibration. The window back end installs its own; the headless twin (the default)
// records every call so that tests can check them. Both slots belong to the session's
// engine::Context (engine/Context.h). Main thread only.
#pragma once

#include <string>
#include <vector>

namespace engine {

enum class SleepTimeout { SystemSetting, NeverSleep };

class Device {
 public:
  virtual ~Device() = default;
  virtual void SetSleepTimeout(SleepTimeout timeout) = 0;
  virtual void SetClipboardText(const std::string& text) = 0;
  virtual std::string ClipboardText() = 0;
  virtual void Vibrate() = 0;

  // The installed device; the headless twin when none was installed.
  static Device& Current();
  // Installs a device (not owned); null goes back to the headless twin.
  static void SetCurrent(Device* device);
};

class HeadlessDevice : public Device {
 public:
  void SetSleepTimeout(SleepTimeout timeout) override;
  void SetClipboardText(const std::string& text) override;
  std::string ClipboardText() override { return clipboard_; }
  void Vibrate() override;

  SleepTimeout Sleep() const { return sleep_; }
  int Vibrations() const { return vibrations_; }
  // Every call in order, e.g. "SetSleepTimeout NeverSleep", "SetClipboardText <text>", "Vibrate".
  const std::vector<std::string>& Calls() const { return calls_; }
  void Reset() { *this = HeadlessDevice(); }

 private:
  SleepTimeout sleep_ = SleepTimeout::SystemSetting;
  std::string clipboard_;
  int vibrations_ = 0;
  std::vector<std::string> calls_;
};

// The headless twin that Device::Current() falls back to (the current session's).
HeadlessDevice& DefaultHeadlessDevice();

}  // namespace engine
