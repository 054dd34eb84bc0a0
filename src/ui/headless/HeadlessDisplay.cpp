// The display without a window (see HeadlessDisplay.h).
#include "ui/headless/HeadlessDisplay.h"

#include "ui/sdl/SdlScreenshot.h"
#include "ui/sdl/UiRootLink.h"

namespace ui {

HeadlessDisplay::HeadlessDisplay(const DisplayOptions& options)
    : width_(options.width), height_(options.height) {
  sdl::SetRootScreenSize(width_, height_);
}

HeadlessDisplay::~HeadlessDisplay() = default;

const RecordingRenderer& HeadlessDisplay::Recorder() {
  sdl::DrawRoot(recorder_);
  return recorder_;
}

bool HeadlessDisplay::SaveScreenshot(const std::string& path, std::string& error) {
  return sdl::SaveFramePng(
      width_, height_, [](Renderer& r) { sdl::DrawRoot(r); }, path, error);
}

}  // namespace ui
