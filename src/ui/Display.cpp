// Display::Open: the headless twin when asked for, otherwise the SDL window (see Display.h).
#include "ui/Display.h"

#include "ui/headless/HeadlessDisplay.h"
#include "ui/sdl/SdlDisplay.h"
#include "ui/sdl/SdlScreenshot.h"

namespace ui {

std::unique_ptr<Display> Display::Open(const DisplayOptions& options, std::string& error) {
  if (options.width < 1 || options.height < 1) {
    error = "the window size " + std::to_string(options.width) + "x" +
            std::to_string(options.height) + " is not a size";
    return nullptr;
  }
  if (options.headless) return std::make_unique<HeadlessDisplay>(options, &sdl::SaveFramePng);
  return sdl::SdlDisplay::Open(options, error);
}

}  // namespace ui
