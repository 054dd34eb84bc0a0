// The display without a window, for tests, CI and `rollgame play --headless`: the root is told a
// screen of the requested size, Recorder() draws the UI root as it is now into a
// RecordingRenderer (so a test can check what would be on screen), and SaveScreenshot draws it
// for real through the writer it was given (Display::Open gives the SDL back end's software
// renderer on a memory surface, so this twin needs no code of the other). Nothing is drawn on its
// own: no eye watches a headless frame, and drawing every one would be most of a headless roll's
// cost. No SDL video, no input, no idle wait (the headless game runs on the virtual clock).
// Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ui/Display.h"
#include "ui/RecordingRenderer.h"

namespace ui {

class HeadlessDisplay : public Display {
 public:
  // Draws one whole frame (draw) of width x height pixels and writes it to path as PNG; false
  // with a reason naming the file.
  using FrameToPng =
      std::function<bool(int width, int height, const std::function<void(Renderer&)>& draw,
                         const std::string& path, std::string& error)>;

  // screenshot must be set (std::invalid_argument otherwise).
  HeadlessDisplay(const DisplayOptions& options, FrameToPng screenshot);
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
  FrameToPng screenshot_;
};

}  // namespace ui
