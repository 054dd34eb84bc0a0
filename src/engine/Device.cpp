// The device services and their recording headless twin (see Device.h).
#include "engine/Device.h"

namespace engine {
namespace {
Device* g_device = nullptr;
}

HeadlessDevice& DefaultHeadlessDevice() {
  static HeadlessDevice device;
  return device;
}

Device& Device::Current() {
  return g_device ? *g_device : DefaultHeadlessDevice();
}
void Device::SetCurrent(Device* device) {
  g_device = device;
}

void HeadlessDevice::SetSleepTimeout(SleepTimeout timeout) {
  sleep_ = timeout;
  calls_.push_back(timeout == SleepTimeout::NeverSleep ? "SetSleepTimeout NeverSleep"
                                                       : "SetSleepTimeout SystemSetting");
}

void HeadlessDevice::SetClipboardText(const std::string& text) {
  clipboard_ = text;
  calls_.push_back("SetClipboardText " + text);
}

void HeadlessDevice::Vibrate() {
  ++vibrations_;
  calls_.push_back("Vibrate");
}

}  // namespace engine
