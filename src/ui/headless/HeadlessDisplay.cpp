// The display without a window (see HeadlessDisplay.h).
#include "ui/headless/HeadlessDisplay.h"

#include "ui/sdl/SdlScreenshot.h"
#include "ui/sdl/UiRootLink.h"

namespace ui {

HeadlessDisplay::HeadlessDisplay(const DisplayOptions& options)
    : width_(options.width), height_(options.height), loop_(&engine::Loop::Main()) {
  sdl::SetRootScreenSize(width_, height_);
  renderHook_ = loop_->AddHook(engine::HookPhase::Render, [this] { sdl::DrawRoot(recorder_); });
}

HeadlessDisplay::~HeadlessDisplay() {
  if (engine::Loop::MainOrNull() == loop_) loop_->RemoveHook(renderHook_);
}

bool HeadlessDisplay::SaveScreenshot(const std::string& path, std::string& error) {
  return sdl::SaveFramePng(
      width_, height_, [](Renderer& r) { sdl::DrawRoot(r); }, path, error);
}

}  // namespace ui
