// The display without a window (see HeadlessDisplay.h).
#include "ui/headless/HeadlessDisplay.h"

#include <stdexcept>
#include <utility>

#include "ui/RootLink.h"

namespace ui {

HeadlessDisplay::HeadlessDisplay(const DisplayOptions& options, FrameToPng screenshot)
    : width_(options.width), height_(options.height), screenshot_(std::move(screenshot)) {
  // Tests the member, because the parameter has been moved from.
  if (!screenshot_) throw std::invalid_argument("HeadlessDisplay: no screenshot writer");
  SetRootScreenSize(width_, height_);
}

HeadlessDisplay::~HeadlessDisplay() = default;

const RecordingRenderer& HeadlessDisplay::Recorder() {
  // Callers share one recorder, so a reference from an earlier call shows this drawing too.
  DrawRoot(recorder_);
  return recorder_;
}

bool HeadlessDisplay::SaveScreenshot(const std::string& path, std::string& error) {
  // The root is drawn into the renderer the writer passes, not into recorder_.
  return screenshot_(
      width_, height_, [](Renderer& r) { DrawRoot(r); }, path, error);
}

}  // namespace ui
