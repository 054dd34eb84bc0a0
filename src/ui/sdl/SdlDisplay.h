// The game's desktop window: an SDL window with its renderer, the input and render hooks and the
// idle wait of the main loop, and the desktop device services (see ui/Display.h for what a
// display does for the game).
//
// Each frame of engine::Loop::Main():
//
//   input hook    every queued SDL event: pointer input to the UI root, keys to the key handler,
//                 F11 / Alt+Enter fullscreen, resize -> the root's screen size, close -> quit
//   render hook   unless minimised or quitting, and on the wall clock only when the frame may
//                 have changed the screen (SDL events arrived: input, expose, resize; or the loop
//                 did work: something moves, an event or a routine ran): the UI root surveyed
//                 (the new SVG rasters it needs are made side by side, and its draw calls are
//                 compared with the last drawn frame's, FrameChanges.h); a frame that changes
//                 nothing is not drawn; otherwise it is drawn through SdlRenderer (only the
//                 changed part, where the software renderer or the browser's canvas keeps the
//                 window's pixels) and presented (vsync); a frame shorter than the screen's
//                 refresh interval waits out the rest, so a driver without vsync does not spin
//   idle wait     between frames with nothing moving: SDL_WaitEventTimeout for at most the time
//                 to the loop's next due wait (and never longer than the longest frame the loop
//                 will account for), so an idle game uses next to no CPU
//
// Sizes: the window opens at options.width x options.height screen points; the UI works in the
// drawable's pixels (SDL_GetRendererOutputSize), which are more than the points on a high-DPI
// screen, and mouse positions are scaled to match. Main thread only.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/Loop.h"
#include "ui/Display.h"
#include "ui/sdl/SdlDevice.h"
#include "ui/sdl/SdlInput.h"
#include "ui/sdl/SdlRenderer.h"

namespace ui::sdl {

// The window title, as the login page's art writes the game's name.
inline constexpr const char* kWindowTitle = "欢乐骰子大富翁";

class SdlDisplay : public Display {
 public:
  // Starts SDL video and opens the window. Null with a reason when there is no display to open
  // a window on, or SDL cannot make the window or a renderer for it.
  static std::unique_ptr<SdlDisplay> Open(const DisplayOptions& options, std::string& error);
  ~SdlDisplay() override;
  SdlDisplay(const SdlDisplay&) = delete;
  SdlDisplay& operator=(const SdlDisplay&) = delete;

  Renderer& GetRenderer() override { return *renderer_; }
  // The current screen drawn again on a software renderer at the window's pixel size.
  bool SaveScreenshot(const std::string& path, std::string& error) override;

  SDL_Window* Window() const { return window_; }
  bool Fullscreen() const;
  void SetFullscreen(bool fullscreen);
  bool Minimised() const { return isMinimised_; }
  int PixelWidth() const { return pixelWidth_; }
  int PixelHeight() const { return pixelHeight_; }

  // What the input hook does with one translated event.
  void Apply(const InputEvent& event);

 private:
  SdlDisplay() = default;
  void PumpEvents();
  void DrawFrame();
  void WaitIdle(double maxSeconds);
  void PaceFrame();
  void UpdatePixelSize();
  // Fullscreen where no window manager grants it: the window moved over its screen, or back.
  void CoverScreen(bool cover);
  float PixelsPerPoint() const;

  SDL_Window* window_ = nullptr;
  SDL_Renderer* sdlRenderer_ = nullptr;
  std::unique_ptr<SdlRenderer> renderer_;
  SdlDevice device_;
  SinglePointer pointer_;
  engine::Loop* loop_ = nullptr;
  engine::Loop::HookId inputHook_ = 0, renderHook_ = 0;
  bool videoStarted_ = false;
  bool isMinimised_ = false;
  bool keepsFrame_ = false;  // the renderer keeps the last frame: changed parts alone are drawn
  bool redraw_ = true;  // the window asked for a frame (first frame, events since the last one)
  int pixelWidth_ = 0, pixelHeight_ = 0;
  bool coversScreen_ = false;  // CoverScreen(true) is in force
  SDL_Rect windowed_{};        // the window's place before it covered the screen
  std::uint64_t frameInterval_ = 0, lastFrameEnd_ = 0;  // in performance-counter ticks
};

}  // namespace ui::sdl
