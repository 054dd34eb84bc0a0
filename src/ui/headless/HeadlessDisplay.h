// The display without a window, for tests, CI and `rollgame play --headless`: the root is told a
// screen of the requested size, Recorder() draws the UI root as it is now into a
// RecordingRenderer (so a test can check what would be on screen), and SaveScreenshot draws it
// for real through the SDL software renderer on a memory surface. Nothing is drawn on its own:
// no eye watches a headless frame, and drawing every one would be most of a headless roll's
// cost. No SDL video, no input, no idle wait (the headless game runs on the virtual clock).
// Main thread only.
#pragma once

#include <memory>
#include <string>

#include "ui/Display.h"
#include "ui/RecordingRenderer.h"

namespace ui {

class HeadlessDisplay : public Display {
 public:
  explicit HeadlessDisplay(const DisplayOptions& options);
  ~HeadlessDisplay() override;
  HeadlessDisplay(const HeadlessDisplay&) = delete;
  HeadlessDisplay& operator=(const HeadlessDisplay&) = delete;

  Renderer& GetRenderer() override { return recorder_; }
  // The UI root drawn now (one frame more in the recorder's count).
  const RecordingRenderer& Recorder();
  bool SaveScreenshot(const std::string& path, std::string& error) override;

 private:
  RecordingRenderer recorder_;
  int width_, height_;
};

}  // namespace ui
