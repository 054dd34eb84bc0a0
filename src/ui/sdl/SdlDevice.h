// The device services of a desktop window: the system clipboard through SDL, the screen saver as
// the screen's sleep time-out, and vibration as nothing (a desktop has no motor). The SDL display
// installs it as engine::Device::Current() while the window is open. Main thread only; needs the
// SDL video subsystem to be running.
#pragma once

#include <string>

#include "engine/Device.h"

namespace ui::sdl {

class SdlDevice : public engine::Device {
 public:
  // Never sleeping keeps the screen saver off; the system setting lets it run again.
  void SetSleepTimeout(engine::SleepTimeout timeout) override;
  // A clipboard SDL cannot reach is logged; the game goes on. In the browser the text goes to the
  // browser's clipboard and is shown in the page as well.
  void SetClipboardText(const std::string& text) override;
  std::string ClipboardText() override;
  void Vibrate() override {}
};

}  // namespace ui::sdl
