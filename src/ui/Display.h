// The window (or its headless twin) that the game is shown in.
//
// Display::Open makes the SDL window and renderer, or the headless twin when options.headless is
// set (which installs nothing and draws only when asked, ui/headless/HeadlessDisplay.h). The
// window installs on engine::Loop::Main(): an input hook (window and pointer events to the UI
// root, resize to the root's screen size, F11 / Alt+Enter fullscreen, quit), a render hook (the
// UI root drawn through the renderer, then presented) and the loop's idle wait (block on events
// or the next due wait; nothing drawn while minimised). The display lives until the game ends.
//
// Failure: no display available (no X/Wayland, or SDL cannot make the window) returns null with
// a message that says so and suggests --headless. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ui/Renderer.h"

namespace ui {

// How the window draws: Automatic picks the software renderer where OpenGL would only be a
// software rasteriser, the accelerated one where a GPU is reachable (ui/sdl/RendererChoice.h).
enum class RendererKind { Automatic, Software, Accelerated };

struct DisplayOptions {
  bool headless = false;
  int width = 540, height = 960;  // window size in screen points
  bool fullscreen = false;
  RendererKind renderer = RendererKind::Automatic;
  // The folder SVG rasters are kept in between runs. Empty: the per-user cache folder, backed by
  // the rasters the build prepared (ui/sdl/RasterCache.h); a folder given here is used alone.
  std::string rasterFolder = {};
  // The window's icon, an SVG file; empty for none. One that cannot be drawn leaves the window
  // without an icon, with a warning naming the file. A page has none (its icons are the web app
  // manifest's).
  std::string iconFile = {};
  // With a rasterFolder: told of that folder refused and of each raster that could not be written
  // there, with the path and the reason, one call at a time, maybe on a worker thread of the
  // renderer. Null: a raster not kept is only a miss next time.
  std::function<void(const std::string& reason)> rasterWriteFailed = {};
  // At most this many SVG pixels rasterised a frame, the rest over the following frames
  // (ui/sdl/SdlRenderer.h, SetRasterPixelsPerFrame); 0 for no bound.
  long long rasterPixelsPerFrame = 0;
  // With a bound: the window's first frame draws every SVG picture from a raster this many times
  // smaller a side (SdlRenderer.h, SetFirstFrameCoarseness); 0: like any other frame.
  int firstFrameCoarseness = 0;
};

class Display {
 public:
  virtual ~Display() = default;
  static std::unique_ptr<Display> Open(const DisplayOptions& options, std::string& error);

  virtual Renderer& GetRenderer() = 0;
  // Renders the current screen into a PNG file (works headless too, through SDL's offscreen
  // drawing). False with a reason on failure.
  virtual bool SaveScreenshot(const std::string& path, std::string& error) = 0;
  // Called with true when the window is minimised, false when it is shown again.
  void SetMinimisedHandler(std::function<void(bool)> handler) { minimised_ = std::move(handler); }
  // Called for a key the game handles itself (e.g. "M" to toggle sound).
  void SetKeyHandler(std::function<void(const std::string& key)> handler) {
    key_ = std::move(handler);
  }

 protected:
  std::function<void(bool)> minimised_;
  std::function<void(const std::string&)> key_;
};

}  // namespace ui
