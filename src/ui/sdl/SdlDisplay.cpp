// The desktop window (see SdlDisplay.h for the frame and the sizes).
#include "ui/sdl/SdlDisplay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Log.h"
#include "ui/RootLink.h"
#include "ui/sdl/CanvasFrames.h"
#include "ui/sdl/RendererChoice.h"
#include "ui/sdl/SdlScreenshot.h"
#include "ui/sdl/SvgRaster.h"
#include "ui/sdl/WindowManagerCheck.h"

namespace ui::sdl {
namespace {
// The refresh rate assumed when the screen does not say.
constexpr int kDefaultRefreshHz = 60;
constexpr double kMillisPerSecond = 1000.0;

// The window's renderer of the kind asked for (or chosen for this desktop), logged once. The
// software renderer draws into the window's framebuffer without OpenGL; when the kind asked for
// cannot be made, the other is tried before giving up.
SDL_Renderer* CreateRenderer(SDL_Window* window, RendererKind asked) {
  std::string reason = "asked for with --renderer";
  RendererKind kind = asked;
  if (kind == RendererKind::Automatic) kind = DetectRendererKind(window, reason);
  SDL_Renderer* r = nullptr;
  if (kind == RendererKind::Software) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  } else {
    r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!r) r = SDL_CreateRenderer(window, -1, 0);
  }
  if (!r) {
    reason =
        std::string("the ") + RendererKindName(kind) + " renderer failed (" + SDL_GetError() + ")";
    kind = kind == RendererKind::Software ? RendererKind::Accelerated : RendererKind::Software;
    r = SDL_CreateRenderer(window, -1, kind == RendererKind::Software ? SDL_RENDERER_SOFTWARE : 0);
  }
  SDL_RendererInfo info;
  if (r && SDL_GetRendererInfo(r, &info) == 0) {
    engine::Log::Warning(std::string("drawing with the ") + RendererKindName(kind) + " renderer (" +
                         info.name + "): " + reason);
  }
  return r;
}
// The icon's side in pixels: window managers scale it to what their task bars show.
constexpr int kIconPixels = 64;
#ifdef __EMSCRIPTEN__
// A page shows its own icons (the web app manifest's), never a window's; and it always draws
// with WebGL (RendererChoice.h), so its window is made for OpenGL at once rather than made again
// by the renderer.
constexpr bool kWindowIcon = false;
constexpr Uint32 kWindowKind = SDL_WINDOW_OPENGL;
// The browser calls each loop step at a refresh of the screen (requestAnimationFrame); SDL_Delay
// in a page cannot sleep and waits by spinning, holding up the browser's own work on the frame.
constexpr bool kHostPacesFrames = true;
#else
constexpr bool kWindowIcon = true;
constexpr Uint32 kWindowKind = 0;
constexpr bool kHostPacesFrames = false;
#endif

void SetIcon(SDL_Window* window, const std::string& file) {
  SDL_Surface* icon =
      SDL_CreateRGBSurfaceWithFormat(0, kIconPixels, kIconPixels, 32, kRasterFormat);
  std::string error = icon ? "" : SDL_GetError();
  if (icon && RasteriseSvg(file, {icon->pixels, icon->w, icon->h, icon->pitch}, nullptr, error))
    SDL_SetWindowIcon(window, icon);
  else
    engine::Log::Warning("the window has no icon: " + file + ": " + error);
  if (icon) SDL_FreeSurface(icon);
}
}  // namespace

std::unique_ptr<SdlDisplay> SdlDisplay::Open(const DisplayOptions& options, std::string& error) {
  // SDL keeps the screen saver off while a window is open; the game asks for that itself.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  std::unique_ptr<SdlDisplay> display(new SdlDisplay());
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("no display available (") + SDL_GetError() + "); run with --headless";
    return nullptr;
  }
  display->videoStarted_ = true;
  // With no X11 or Wayland display SDL falls back to drawing off screen, which would run the game
  // where nobody sees it; only a driver asked for by name (tests, screenshots) may do that.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
    error = "no display available (no X11 or Wayland display found); run with --headless";
    return nullptr;
  }

  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | kWindowKind;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  display->window_ = SDL_CreateWindow(kWindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      options.width, options.height, flags);
  if (!display->window_) {
    error = std::string("no display available (") + SDL_GetError() + "); run with --headless";
    return nullptr;
  }
  if (kWindowIcon && !options.iconFile.empty()) SetIcon(display->window_, options.iconFile);
  const bool canvasKept = KeepCanvasBetweenFrames();
  SDL_Renderer* r = CreateRenderer(display->window_, options.renderer);
  if (!r) {
    error = std::string("cannot draw in the window (") + SDL_GetError() + "); run with --headless";
    return nullptr;
  }
  display->sdlRenderer_ = r;
  // The software renderer draws into the window's own framebuffer, which keeps its pixels from
  // one present to the next, as a browser's canvas does when asked; a desktop accelerated
  // renderer's back buffer does not.
  SDL_RendererInfo info;
  display->keepsFrame_ = canvasKept || (SDL_GetRendererInfo(r, &info) == 0 &&
                                        (info.flags & SDL_RENDERER_SOFTWARE) != 0);
  display->renderer_ = std::make_unique<SdlRenderer>(r);
  if (options.rasterFolder.empty())
    display->renderer_->UseRasterCache(RasterCache::DefaultFolder(), RasterCache::PreparedFolder());
  else
    display->renderer_->UseRasterCache(options.rasterFolder, {}, options.rasterWriteFailed);
  display->renderer_->SetRasterPixelsPerFrame(options.rasterPixelsPerFrame);
  display->renderer_->SetFirstFrameCoarseness(options.firstFrameCoarseness);

  SDL_DisplayMode mode;
  int hz = SDL_GetWindowDisplayMode(display->window_, &mode) == 0 && mode.refresh_rate > 0
               ? mode.refresh_rate
               : kDefaultRefreshHz;
  display->frameInterval_ = SDL_GetPerformanceFrequency() / hz;
  display->UpdatePixelSize();

  engine::Device::SetCurrent(&display->device_);
  SdlDisplay* self = display.get();
  display->loop_ = &engine::Loop::Main();
  display->inputHook_ =
      display->loop_->AddHook(engine::HookPhase::Input, [self] { self->PumpEvents(); });
  display->renderHook_ =
      display->loop_->AddHook(engine::HookPhase::Render, [self] { self->DrawFrame(); });
  display->loop_->SetIdleWait([self](double maxSeconds) { self->WaitIdle(maxSeconds); });
  return display;
}

SdlDisplay::~SdlDisplay() {
  if (loop_ && engine::Loop::MainOrNull() == loop_) {
    loop_->RemoveHook(inputHook_);
    loop_->RemoveHook(renderHook_);
    loop_->SetIdleWait(nullptr);
  }
  if (&engine::Device::Current() == &device_) engine::Device::SetCurrent(nullptr);
  renderer_.reset();
  if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// --- input -----------------------------------------------------------------------------------

void SdlDisplay::PumpEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    // Input, an exposed or resized window: the frame is surveyed, whatever the loop did; a
    // window event may also have lost what the window showed, so that frame is drawn whole.
    redraw_ = true;
    if (event.type == SDL_WINDOWEVENT) renderer_->Changes().Forget();
    Apply(TranslateEvent(event, PixelsPerPoint(), pixelWidth_, pixelHeight_));
  }
}

void SdlDisplay::Apply(const InputEvent& event) {
  using Kind = InputEvent::Kind;
  switch (event.kind) {
    case Kind::PointerDown:
      if (pointer_.Accept(event)) SendPointerToRoot(PointerPhase::Down, event.x, event.y);
      break;
    case Kind::PointerMove:
      if (pointer_.Accept(event)) SendPointerToRoot(PointerPhase::Move, event.x, event.y);
      break;
    case Kind::PointerUp:
      if (pointer_.Accept(event)) SendPointerToRoot(PointerPhase::Up, event.x, event.y);
      break;
    case Kind::Key:
      if (key_) key_(event.key);
      break;
    case Kind::ToggleFullscreen:
      SetFullscreen(!Fullscreen());
      break;
    case Kind::Resized:
      UpdatePixelSize();
      break;
    case Kind::Minimised:
    case Kind::Restored: {
      bool minimised = event.kind == Kind::Minimised;
      if (minimised == isMinimised_) break;
      isMinimised_ = minimised;
      if (minimised_) minimised_(minimised);
      break;
    }
    case Kind::Quit:
      if (engine::Loop* loop = engine::Loop::MainOrNull()) loop->RequestQuit();
      break;
    case Kind::None:
      break;
  }
}

bool SdlDisplay::Fullscreen() const {
  return coversScreen_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void SdlDisplay::SetFullscreen(bool fullscreen) {
  if (fullscreen == Fullscreen()) return;
  // With no window manager to grant it, SDL's fullscreen would only change SDL's idea of the
  // window's size: the window itself is moved over the screen instead, and back.
  if (coversScreen_ || (fullscreen && OnXWithoutWindowManager(window_))) {
    CoverScreen(fullscreen);
  } else if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) !=
             0) {
    engine::Log::Warning(std::string("cannot change to or from fullscreen: ") + SDL_GetError());
  }
  UpdatePixelSize();
}

void SdlDisplay::CoverScreen(bool cover) {
  if (cover) {
    SDL_Rect screen;
    if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &screen) != 0) {
      engine::Log::Warning(std::string("cannot change to fullscreen: ") + SDL_GetError());
      return;
    }
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
    SDL_SetWindowPosition(window_, screen.x, screen.y);
    SDL_SetWindowSize(window_, screen.w, screen.h);
  } else {
    SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
    SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
  }
  coversScreen_ = cover;
}

void SdlDisplay::UpdatePixelSize() {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(sdlRenderer_, &w, &h) != 0 || w < 1 || h < 1) return;
  if (w == pixelWidth_ && h == pixelHeight_) return;
  pixelWidth_ = w;
  pixelHeight_ = h;
  SetRootScreenSize(w, h);
}

float SdlDisplay::PixelsPerPoint() const {
  int points = 0, unused = 0;
  SDL_GetWindowSize(window_, &points, &unused);
  return points > 0 ? static_cast<float>(pixelWidth_) / points : 1.0f;
}

// --- frames ----------------------------------------------------------------------------------

void SdlDisplay::DrawFrame() {
  // Once the game is quitting the window closes after this step: a frame now would never be seen.
  if (loop_->QuitRequested()) return;
  // On the wall clock the screen changes only through the loop's work or the window's events; a
  // frame with neither shows what the last one showed. The virtual clock (tests) draws every one.
  bool changed = redraw_ || loop_->FrameDidWork();
  if (loop_->Mode() == engine::ClockMode::Wall && !changed) return;
  redraw_ = false;
  if (isMinimised_) {
    PaceFrame();
    return;
  }
  renderer_->BeginSurvey();
  DrawRoot(*renderer_);
  renderer_->EndSurvey();
  SDL_Rect part;
  FrameChanges::Change change = renderer_->Changes().Compare(pixelWidth_, pixelHeight_, part);
  // Work that moved nothing on the screen (a wait, a tween still within the same pixel) draws and
  // presents nothing; the frame still takes its time, so a slow tween does not spin the loop.
  if (change == FrameChanges::Change::None) {
    PaceFrame();
    return;
  }
  bool partial = change == FrameChanges::Change::Part && keepsFrame_;
  renderer_->SetFramePart(partial ? &part : nullptr);
  DrawRoot(*renderer_);
  renderer_->SetFramePart(nullptr);
  ShowFramePart(partial ? &part : nullptr, pixelWidth_, pixelHeight_);
  renderer_->Changes().Drawn();
  if (renderer_->DrewStandIns()) redraw_ = true;
  PaceFrame();
}

void SdlDisplay::PaceFrame() {
  // The virtual clock's frames are not the screen's: they follow one another unpaced. A page's
  // frames are the browser's, one per refresh, and a wait there would spin its one thread.
  if (loop_->Mode() == engine::ClockMode::Virtual || kHostPacesFrames) return;
  // A frame well under the interval means present did not wait for the screen; one about as long
  // means vsync works, and waiting as well would miss the next refresh.
  std::uint64_t now = SDL_GetPerformanceCounter();
  if (lastFrameEnd_ != 0 && now - lastFrameEnd_ < frameInterval_ * 3 / 4) {
    std::uint64_t rest = frameInterval_ - (now - lastFrameEnd_);
    auto ms = static_cast<Uint32>(rest * kMillisPerSecond / SDL_GetPerformanceFrequency());
    if (ms > 0) SDL_Delay(ms);
    now = SDL_GetPerformanceCounter();
  }
  lastFrameEnd_ = now;
}

void SdlDisplay::WaitIdle(double maxSeconds) {
  // The loop moves its clocks by at most one longest frame per step; sleeping longer than that
  // would leave its timers behind the wall clock.
  double longest = engine::Loop::kMaxWallFrameMicros / 1e6;
  int ms = static_cast<int>(std::ceil(std::clamp(maxSeconds, 0.0, longest) * kMillisPerSecond));
  if (ms > 0) SDL_WaitEventTimeout(nullptr, ms);
}

bool SdlDisplay::SaveScreenshot(const std::string& path, std::string& error) {
  return SaveFramePng(
      pixelWidth_, pixelHeight_, [](Renderer& r) { DrawRoot(r); }, path, error);
}

}  // namespace ui::sdl
