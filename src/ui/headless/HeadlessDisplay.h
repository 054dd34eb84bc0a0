// The display without a window, for tests, CI and `rollgame play --headless`: the UI root is
// drawn into a RecordingRenderer every frame (so a test can check what would be on screen), the
// root is told a screen of the requested size, and SaveScreenshot draws the root for real
// through the SDL software renderer on a memory surface. No SDL video, no input, no idle wait
// (the headless game runs on the virtual clock). Main thread only.
#pragma once

#include <memory>
#include <string>

#include "engine/Loop.h"
#include "ui/Display.h"
#include "ui/RecordingRenderer.h"

namespace ui {

class HeadlessDisplay : public Display {
 public:
  // Installs the render hook on engine::Loop::Main().
  explicit HeadlessDisplay(const DisplayOptions& options);
  ~HeadlessDisplay() override;
  HeadlessDisplay(const HeadlessDisplay&) = delete;
  HeadlessDisplay& operator=(const HeadlessDisplay&) = delete;

  Renderer& GetRenderer() override { return recorder_; }
  const RecordingRenderer& Recorder() const { return recorder_; }
  bool SaveScreenshot(const std::string& path, std::string& error) override;

 private:
  RecordingRenderer recorder_;
  int width_, height_;
  engine::Loop* loop_ = nullptr;
  engine::Loop::HookId renderHook_ = 0;
};

}  // namespace ui
