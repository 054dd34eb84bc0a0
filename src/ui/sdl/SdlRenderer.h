// The drawing back end of the UI on an SDL_Renderer: the window's renderer, or a software renderer
// on a memory surface for screenshots.
//
// Pictures are loaded with SDL2_image. An SVG is rasterised (ui/sdl/SvgRaster.h) at the whole-pixel
// size it is drawn at, and each (file, size) keeps its own texture, so it stays sharp at every
// window size; a PNG is one texture, scaled smoothly. Triangles of a picture (turned attachments of
// an animation) are drawn with SDL_RenderGeometry, which the software renderer of screenshots has
// too; their SVG raster is the size the triangles stretch the picture to, rounded up to a step
// above a small size so a picture that grows and shrinks does not need a new raster every frame. In
// surveyed frames (the window's), a picture drawn at a size it was not drawn at in the frame before
// is on its way somewhere (a pop-in, a zoom): a raster it already has stands in, scaled (one at
// least as large, or one at most twice enlarged), and the exact raster is made once the size holds
// for a frame; DrewStandIns() then asks for that next frame. Text is rendered with SDL_ttf, one
// white texture per (text, pixel size, weight), tinted and faded when drawn; bold is the regular
// glyphs struck twice. Both caches keep what
// the last frames used and drop the rest once they grow past a bound, so an idle frame creates
// nothing and a frame that draws the same things as the one before allocates nothing.
//
// A picture or font that cannot be read draws nothing and is logged once with its path. Main
// thread only; the SDL_Renderer must outlive this object.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/Font.h"
#include "ui/Renderer.h"
#include "ui/sdl/FrameChanges.h"
#include "ui/sdl/RasterCache.h"

namespace ui::sdl {

class SdlRenderer : public Renderer {
 public:
  explicit SdlRenderer(SDL_Renderer* target, std::filesystem::path fontFile = kFontFile);
  ~SdlRenderer() override;
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  void BeginFrame(Color clear) override;
  void DrawPicture(const Picture& picture, const Rect& dest, bool flipX, bool flipY,
                   float alpha) override;
  void DrawTriangles(const Picture& picture, std::span<const Vertex> vertices,
                     float alpha) override;
  void DrawText(const std::string& utf8, const TextStyle& style, float x, float y, float scale,
                float alpha) override;
  void FillShape(Shape shape, const Rect& dest, Color color, float alpha) override;
  void PushClip(const Rect& clip) override;
  void PopClip() override;
  // Presents the frame (on a memory surface: makes sure every draw has reached it).
  void EndFrame() override;

  // A survey walks a frame before it is drawn: between BeginSurvey and EndSurvey the draw calls
  // draw nothing and only note the SVG rasters the frame will need that are not cached yet.
  // EndSurvey rasterises those side by side on worker threads (they are independent, and a
  // screen opening needs several at once) and caches them, so the frame itself finds them all.
  // The survey also notes each draw call (FrameChanges), so that the caller can tell what the
  // frame changes against the last one drawn.
  void BeginSurvey();
  void EndSurvey();
  FrameChanges& Changes() { return changes_; }
  // The last surveyed frame drew a picture from a stand-in raster: the next frame should be
  // surveyed too, even if nothing moves, so that it gets its own.
  bool DrewStandIns() const { return drewStandIns_; }
  // Bounds the SVG pixels a surveyed frame rasterises (0, the default: no bound), for a target
  // where rasterising holds up the frame (the browser, with no worker threads). A picture over
  // the bound is drawn from a raster it has, or else from a coarse one (a quarter of its size
  // each way) scaled up, and gets its own raster in a following frame (DrewStandIns() asks for
  // it; a frame with no room for any still makes the smallest waiting): a screen opens at once,
  // soft, and sharpens within a few frames.
  void SetRasterPixelsPerFrame(long long pixels) { rasterPixelsPerFrame_ = std::max(0LL, pixels); }
  // With a bound set, the first surveyed frame makes no exact raster at all: every SVG picture in
  // it is drawn from a coarse one this many times smaller a side (0, the default, or 1: that frame
  // is like any other), and the pictures get their own rasters over the following frames as above.
  // Before that frame nothing is on the screen, so it is wanted as early as can be, soft or not.
  void SetFirstFrameCoarseness(int divisor) { firstFrameCoarseness_ = std::max(0, divisor); }

  // Draw only this part of the next frames (null: the whole frame): BeginFrame then fills only
  // the part with the clear colour, and every clip is cut to it. For a target that keeps its
  // pixels between frames (the software renderer on the window's framebuffer, a browser's kept
  // canvas). Where pictures of the last survey hide a quarter of the part or more (each drawn
  // whole, unclipped, at full alpha, over rows of fully opaque pixels: the ad's card over the
  // board), what the topmost of them hides is drawn from that picture up only; the rest of the
  // part is drawn as before. Each pixel of a kept frame is filled once per layer drawn over it,
  // which a software rasteriser pays for in full.
  void SetFramePart(const SDL_Rect* part);
  // Where the last part set is hidden by a picture and drawn from it up (null: nowhere).
  const SDL_Rect* Hidden() const { return hidden_ ? &*hidden_ : nullptr; }

  // Keeps SVG rasters between runs in folder (ui/sdl/RasterCache.h), reading also those prepared
  // in the prepared folder, if any; an empty folder, or one that cannot be used, turns the cache
  // off. Off until called. onFailure is told of the folder refused and of each entry that could
  // not be written (RasterCache::FailureHandler).
  void UseRasterCache(const std::filesystem::path& folder,
                      const std::filesystem::path& prepared = {},
                      RasterCache::FailureHandler onFailure = {});

  SDL_Renderer* Target() const { return target_; }
  // The pixel sizes an SVG file is held rasterised at, smallest first (what the cache holds).
  std::vector<std::pair<int, int>> RasterSizes(const std::filesystem::path& file) const;
  std::size_t CachedTexts() const { return texts_.size(); }

 private:
  struct Cached {
    SDL_Texture* texture = nullptr;  // text: null when it could not be drawn
    std::uint64_t lastFrame = 0;
    std::pair<int, int> opaqueRows{0, 0};  // a picture's, as OpaqueRows (SvgRaster.h)
    bool coarse = false;  // a picture's stand-in over a frame's share (SetRasterPixelsPerFrame)
  };
  // A picture of the surveyed frame hiding these pixels, the seq-th draw call of the frame.
  struct Cover {
    int seq;
    SDL_Rect hides;
  };
  // A part of the frame to draw, with the draw calls from the from-th on.
  struct Part {
    SDL_Rect area;
    int from;
  };
  struct PictureKey {
    std::string file;
    int w = 0, h = 0;  // 0 x 0 for a PNG, which has one texture for every size
  };
  struct PictureKeyView {
    std::string_view file;
    int w, h;
  };
  struct PictureLess {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      return std::tie(a.file, a.w, a.h) < std::tie(b.file, b.w, b.h);
    }
  };
  struct TextKey {
    std::string text;
    int px = 0;
    bool bold = false;
  };
  struct TextKeyView {
    std::string_view text;
    int px;
    bool bold;
  };
  struct TextLess {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      return std::tie(a.px, a.bold, a.text) < std::tie(b.px, b.bold, b.text);
    }
  };

  // An SVG raster to make: the texture it goes into, locked while its pixels (of the raster's
  // size) are written.
  struct Raster {
    Raster(std::filesystem::path f, int width, int height)
        : file(std::move(f)), pixels{nullptr, width, height, 0} {}
    std::filesystem::path file;
    SDL_Texture* texture = nullptr;
    RasterPixels pixels;
    bool done = false, coarse = false;
    std::pair<int, int> opaqueRows{0, 0};
    std::string error;
    // A deferred picture's draw call (its index among the frame's noted calls) and what that
    // call draws once the picture has its own raster.
    std::size_t call = 0;
    std::uint64_t drawn = 0;
  };
  Cached* PictureTexture(const Picture& picture, int w, int h);
  void NoteCover(int seq, const Cached& picture, const Rect& dest, bool flipY);
  // Runs draw for the seq-th call once, or once in each part of the frame that draws it, the
  // clip cut to that part.
  template <class Draw>
  void InParts(int seq, Draw&& draw);
  Cached* StandIn(std::string_view file, int w, int h);
  bool Afford(int w, int h);
  Cached LoadPicture(const std::filesystem::path& file, bool svg, int w, int h);
  void MakeRasters(std::vector<Raster>& rasters);
  void Finish(SDL_Texture* texture, bool opaque);
  bool ClipToPart(const SDL_Rect& part);
  void Unreadable(const std::filesystem::path& file, const std::string& why);
  void CannotRead(const std::filesystem::path& file, const std::string& error);
  SDL_Texture* TextTexture(const std::string& utf8, int px, bool bold);
  // The font at a pixel size (bold is drawn from it, see TextTexture).
  TTF_Font* Font(int px);
  void ReportOnce(const std::string& file, const std::string& what);
  void ApplyClip();
  template <class Map>
  void Trim(Map& cache, std::size_t bound);

  SDL_Renderer* target_;
  std::filesystem::path fontFile_;
  bool ttfReady_ = false;
  std::uint64_t frame_ = 0;
  std::map<PictureKey, Cached, PictureLess> pictures_;
  std::map<TextKey, Cached, TextLess> texts_;
  std::map<int, TTF_Font*> fonts_;
  std::set<std::string, std::less<>> unreadable_;  // picture files that failed to load
  std::set<std::string, std::less<>> reported_;    // fonts and texts that failed, logged once
  std::vector<SDL_Rect> clips_;
  bool clippedAway_ = false;  // the current clip is empty: nothing is drawn
  std::vector<SDL_Vertex> fan_;
  bool surveying_ = false;
  bool surveyed_ = false;  // this frame was surveyed before it is drawn
  bool drewStandIns_ = false;
  long long rasterPixelsPerFrame_ = 0;
  long long rasterPixelsLeft_ = 0;  // of the frame being surveyed
  int firstFrameCoarseness_ = 0;
  std::uint64_t surveys_ = 0;  // finished
  std::vector<Raster> wanted_;
  std::vector<Raster> deferred_;  // pictures of this frame waiting, over its share, with a stand-in
  // The change hashes (file and size) of the SVG pictures of the last surveyed frame, sorted, and
  // of the one being surveyed; reused, so a steady frame allocates nothing.
  std::vector<std::uint64_t> drawnLastFrame_, drawnThisFrame_;
  std::unique_ptr<RasterCache> rasterCache_;
  FrameChanges changes_;
  std::vector<Part> parts_;  // empty: the whole frame
  std::optional<SDL_Rect> hidden_;
  int seq_ = 0;  // draw calls of the frame so far, counted alike in its survey and its drawing
  int surveyClips_ = 0;        // clips pushed and not popped in the survey so far
  std::vector<Cover> covers_;  // of the last survey
};

}  // namespace ui::sdl
