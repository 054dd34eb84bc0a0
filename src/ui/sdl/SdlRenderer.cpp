// The SDL drawing back end (see SdlRenderer.h).
#include "ui/sdl/SdlRenderer.h"

#include "ui/FontFile.h"
#include "ui/ImageCodec.h"
#include "ui/sdl/SvgRaster.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <numbers>
#include <thread>
#include <tuple>

#include "engine/Log.h"

namespace ui::sdl {
namespace {

// Past these many entries a cache drops what the current frame did not draw.
constexpr std::size_t kMaxCachedPictures = 256;
constexpr std::size_t kMaxCachedTexts = 512;
// A picture or text is never rasterised larger than this, whatever the data asks for.
constexpr int kMaxPixels = 4096;
// An ellipse is drawn as a fan of triangles whose outer edges are about this many pixels long.
constexpr float kEllipseEdgePixels = 4.0f;
constexpr int kMinEllipseSegments = 16, kMaxEllipseSegments = 256;
// The pixel layout of picture textures: the rasters' own, so a raster is never converted.
constexpr Uint32 kTextureFormat = kRasterFormat;
// A raster stands in for a size it must be enlarged to at most this many times (SdlRenderer.h).
constexpr int kMaxStandInScale = 2;
// A part of a kept frame is drawn from a hiding picture up only when the picture hides at least
// this share of it (SetFramePart).
constexpr long long kMinHiddenShare = 4;  // a quarter
// Pixels given up at the edges of what a picture hides, for the renderers' rounding of where a
// scaled picture's edges fall.
constexpr int kCoverInset = 1;
// A coarse raster, made only to stand in over a frame's share of rasterising, is this many times
// smaller a side than the picture (a sixteenth of its pixels).
constexpr int kCoarseDivisor = 4;
// Folded into the change hash of a picture drawn from a stand-in raster.
constexpr std::uint64_t kStandInMark = 0x5157a9d1e4c3b2a1ull;
// Worker threads of a survey's rasterising, at most.
constexpr unsigned kMaxRasterThreads = 8;
// Triangles that stretch a picture by a changing amount (a squashing die) would want a new raster
// every frame; above this many pixels a side is rounded up to a multiple of kRasterStep instead,
// so a few rasters serve a whole animation.
constexpr int kExactRasterPixels = 32;
constexpr int kRasterStep = 16;

std::uint8_t ToByte(float unit) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(unit, 0.0f, 1.0f) * 255.0f));
}

// Looked at on every draw, so it reads the name in place rather than building a new one.
bool IsSvg(const std::filesystem::path& file) {
  std::string_view name = file.native();
  constexpr std::string_view kSuffix = ".svg";
  if (name.size() < kSuffix.size()) return false;
  std::string_view tail = name.substr(name.size() - kSuffix.size());
  return std::equal(tail.begin(), tail.end(), kSuffix.begin(), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == b;
  });
}

// Marks (as its user data) a picture texture without a single translucent pixel. Such a picture
// drawn at full alpha is copied rather than blended, several times cheaper on the software
// renderer for the full-screen backgrounds.
char kOpaqueTexture;

bool IsOpaque(const SDL_Surface* surface) {
  const SDL_PixelFormat* f = surface->format;
  Uint32 key = 0;
  if (SDL_GetColorKey(const_cast<SDL_Surface*>(surface), &key) == 0) return false;
  if (f->Amask == 0) return true;
  if (f->BytesPerPixel != 4) return false;
  for (int y = 0; y < surface->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                                      y * surface->pitch);
    for (int x = 0; x < surface->w; ++x)
      if ((row[x] & f->Amask) != f->Amask) return false;
  }
  return true;
}

// A drawn size folded into the hash of what is drawn.
std::uint64_t Size(int a, int b) {
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) << 32) |
         static_cast<std::uint32_t>(b);
}

std::uint32_t Rgba(Color c) {
  return (static_cast<std::uint32_t>(c.r) << 24) | (static_cast<std::uint32_t>(c.g) << 16) |
         (static_cast<std::uint32_t>(c.b) << 8) | c.a;
}

// Whole pixels covered by a rectangle: every pixel it touches.
SDL_Rect Covering(const Rect& r) {
  int x0 = static_cast<int>(std::floor(r.x)), y0 = static_cast<int>(std::floor(r.y));
  int x1 = static_cast<int>(std::ceil(r.x + r.w)), y1 = static_cast<int>(std::ceil(r.y + r.h));
  return SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// The raster side for a picture drawn pixels long.
int RasterSide(float pixels) {
  int side = static_cast<int>(std::ceil(pixels - 0.01f));
  if (side > kExactRasterPixels) side = (side + kRasterStep - 1) / kRasterStep * kRasterStep;
  return std::clamp(side, 1, kMaxPixels);
}

// How many window pixels the triangles stretch the whole picture across and down: the lengths of
// the position's change per unit of u and of v, the largest over the triangles.
std::pair<float, float> StretchedSize(std::span<const Vertex> vertices) {
  float w = 0, h = 0;
  for (std::size_t i = 0; i + 2 < vertices.size(); i += 3) {
    const Vertex &p0 = vertices[i], &p1 = vertices[i + 1], &p2 = vertices[i + 2];
    float du1 = p1.u - p0.u, dv1 = p1.v - p0.v, du2 = p2.u - p0.u, dv2 = p2.v - p0.v;
    float det = du1 * dv2 - du2 * dv1;
    if (std::abs(det) < 1e-9f) continue;
    float dx1 = p1.x - p0.x, dy1 = p1.y - p0.y, dx2 = p2.x - p0.x, dy2 = p2.y - p0.y;
    float perUx = (dx1 * dv2 - dx2 * dv1) / det, perUy = (dy1 * dv2 - dy2 * dv1) / det;
    float perVx = (dx2 * du1 - dx1 * du2) / det, perVy = (dy2 * du1 - dy1 * du2) / det;
    w = std::max(w, std::hypot(perUx, perUy));
    h = std::max(h, std::hypot(perVx, perVy));
  }
  return {w, h};
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* target, std::filesystem::path fontFile)
    : target_(target), fontFile_(std::move(fontFile)) {
  ttfReady_ = TTF_Init() == 0;
  if (!ttfReady_) engine::Log::Error(std::string("cannot start SDL_ttf: ") + TTF_GetError());
  SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_BLEND);
}

SdlRenderer::~SdlRenderer() {
  for (auto& [key, entry] : pictures_)
    if (entry.texture) SDL_DestroyTexture(entry.texture);
  for (auto& [key, entry] : texts_)
    if (entry.texture) SDL_DestroyTexture(entry.texture);
  for (auto& [key, font] : fonts_)
    if (font) TTF_CloseFont(font);
  if (ttfReady_) TTF_Quit();
}

void SdlRenderer::BeginFrame(Color clear) {
  seq_ = 0;
  if (surveying_) {
    constexpr int kEverywhere = 1 << 30;
    changes_.Note(
        {FrameChanges::kClear, 0, Rgba(clear), 0, 0, SDL_Rect{0, 0, kEverywhere, kEverywhere}});
    return;
  }
  ++frame_;
  clips_.clear();
  clippedAway_ = false;
  SDL_SetRenderDrawColor(target_, clear.r, clear.g, clear.b, clear.a);
  if (parts_.empty()) {
    SDL_RenderSetClipRect(target_, nullptr);
    SDL_RenderClear(target_);
    return;
  }
  // Only the changed part is drawn again; the rest of the kept frame stays as it is. What a
  // picture hides needs no clearing: the picture covers it.
  SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_NONE);
  for (const Part& p : parts_)
    if (p.from == 0 && ClipToPart(p.area)) SDL_RenderFillRect(target_, &p.area);
  SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::SetFramePart(const SDL_Rect* part) {
  parts_.clear();
  if (!part) return;
  hidden_.reset();
  // The topmost picture that hides enough of the part: it hides the most layers.
  const Cover* best = nullptr;
  SDL_Rect hidden{};
  const long long enough = static_cast<long long>(part->w) * part->h / kMinHiddenShare;
  for (auto c = covers_.rbegin(); c != covers_.rend() && !best; ++c)
    if (SDL_IntersectRect(&c->hides, part, &hidden) &&
        static_cast<long long>(hidden.w) * hidden.h >= enough)
      best = &*c;
  if (!best) {
    parts_.push_back({*part, 0});
    return;
  }
  // The rest of the part: the rows above and below the hidden rectangle, and beside it.
  const int right = part->x + part->w, bottom = part->y + part->h;
  const int hiddenRight = hidden.x + hidden.w, hiddenBottom = hidden.y + hidden.h;
  if (hidden.y > part->y) parts_.push_back({{part->x, part->y, part->w, hidden.y - part->y}, 0});
  if (hiddenBottom < bottom)
    parts_.push_back({{part->x, hiddenBottom, part->w, bottom - hiddenBottom}, 0});
  if (hidden.x > part->x) parts_.push_back({{part->x, hidden.y, hidden.x - part->x, hidden.h}, 0});
  if (hiddenRight < right)
    parts_.push_back({{hiddenRight, hidden.y, right - hiddenRight, hidden.h}, 0});
  parts_.push_back({hidden, best->seq});
  hidden_ = hidden;
}

bool SdlRenderer::ClipToPart(const SDL_Rect& part) {
  SDL_Rect clip = part;
  if (!clips_.empty() && !SDL_IntersectRect(&clips_.back(), &part, &clip)) return false;
  if (clip.w <= 0 || clip.h <= 0) return false;
  SDL_RenderSetClipRect(target_, &clip);
  return true;
}

template <class Draw>
void SdlRenderer::InParts(int seq, Draw&& draw) {
  if (parts_.empty()) {
    draw();
    return;
  }
  for (const Part& p : parts_)
    if (seq >= p.from && ClipToPart(p.area)) draw();
}

void SdlRenderer::EndFrame() {
  if (surveying_) return;
  surveyed_ = false;
  // The survey's covers count its draw calls; only the frame drawn next has the same.
  covers_.clear();
  Trim(pictures_, kMaxCachedPictures);
  Trim(texts_, kMaxCachedTexts);
  SDL_RenderPresent(target_);
}

template <class Map>
void SdlRenderer::Trim(Map& cache, std::size_t bound) {
  if (cache.size() <= bound) return;
  for (auto it = cache.begin(); it != cache.end();) {
    if (it->second.lastFrame == frame_) {
      ++it;
      continue;
    }
    if (it->second.texture) SDL_DestroyTexture(it->second.texture);
    it = cache.erase(it);
  }
}

// --- pictures --------------------------------------------------------------------------------

void SdlRenderer::DrawPicture(const Picture& picture, const Rect& dest, bool flipX, bool flipY,
                              float alpha) {
  const int seq = seq_++;
  if (clippedAway_ || alpha <= 0 || dest.w <= 0 || dest.h <= 0) return;
  int w = std::min(kMaxPixels, static_cast<int>(std::lround(dest.w)));
  int h = std::min(kMaxPixels, static_cast<int>(std::lround(dest.h)));
  if (w < 1 || h < 1) return;
  if (surveying_) {
    const std::string& file = picture.file.native();
    const std::uint64_t drawn = FrameChanges::Hash(file, Size(w, h));
    std::uint64_t noted = drawn;
    const bool svg = IsSvg(picture.file);
    if (surveyClips_ == 0 && ToByte(alpha) == 255)
      if (auto it = pictures_.find(PictureKeyView{file, svg ? w : 0, svg ? h : 0});
          it != pictures_.end())
        NoteCover(seq, it->second, dest, flipY);
    if (svg) {
      drawnThisFrame_.push_back(drawn);
      if (!unreadable_.contains(file) &&
          pictures_.find(PictureKeyView{file, w, h}) == pictures_.end()) {
        // A size not drawn in the last frame is passing by (a pop-in, a zoom): a raster the
        // picture has stands in, scaled, rather than a new one at every size of the way. A
        // stand-in draws as a change of its own, so the sharp raster replaces it once made.
        const Cached* standIn = StandIn(file, w, h);
        const bool firstCoarse =
            surveys_ == 0 && rasterPixelsPerFrame_ > 0 && firstFrameCoarseness_ > 1;
        if (standIn && !std::binary_search(drawnLastFrame_.begin(), drawnLastFrame_.end(), drawn)) {
          noted = drawn ^ kStandInMark;
          drewStandIns_ = true;
        } else if (!firstCoarse && Afford(w, h)) {
          wanted_.emplace_back(picture.file, w, h);
        } else {
          // Over this frame's share: the picture waits for a later frame, drawn meanwhile from
          // the raster it has or from a coarse one, cheap enough for any frame.
          noted = drawn ^ kStandInMark;
          drewStandIns_ = true;
          if (standIn) {
            Raster& waiting = deferred_.emplace_back(picture.file, w, h);
            waiting.call = changes_.Noted();
            waiting.drawn = drawn;
          } else {
            const int divisor = firstCoarse ? firstFrameCoarseness_ : kCoarseDivisor;
            const int coarseW = (w + divisor - 1) / divisor;
            const int coarseH = (h + divisor - 1) / divisor;
            rasterPixelsLeft_ -= static_cast<long long>(coarseW) * coarseH;
            wanted_.emplace_back(picture.file, coarseW, coarseH).coarse = true;
          }
        }
      }
    }
    changes_.Note({FrameChanges::kPicture, noted, 0, ToByte(alpha),
                   static_cast<std::uint8_t>((flipX ? 1 : 0) | (flipY ? 2 : 0)), Covering(dest)});
    return;
  }
  Cached* cached = PictureTexture(picture, w, h);
  if (!cached) return;
  SDL_Texture* texture = cached->texture;
  SDL_SetTextureAlphaMod(texture, ToByte(alpha));
  bool copy = alpha >= 1.0f && SDL_GetTextureUserData(texture) == &kOpaqueTexture;
  SDL_SetTextureBlendMode(texture, copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_FRect to{dest.x, dest.y, dest.w, dest.h};
  int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
  InParts(seq, [&] {
    SDL_RenderCopyExF(target_, texture, nullptr, &to, 0.0, nullptr,
                      static_cast<SDL_RendererFlip>(flip));
  });
}

// A picture drawn whole at full alpha, unclipped, hides what lies below its opaque rows, less a
// texel at their edges, into which linear scaling blends the rows beside them.
void SdlRenderer::NoteCover(int seq, const Cached& picture, const Rect& dest, bool flipY) {
  const auto [first, rows] = picture.opaqueRows;
  int tw = 0, th = 0;
  if (rows <= 2 || SDL_QueryTexture(picture.texture, nullptr, nullptr, &tw, &th) != 0 || th <= 0)
    return;
  const float perRow = dest.h / static_cast<float>(th);
  const float top = static_cast<float>(flipY ? th - first - rows : first);
  const int x0 = static_cast<int>(std::ceil(dest.x)) + kCoverInset;
  const int x1 = static_cast<int>(std::floor(dest.x + dest.w)) - kCoverInset;
  const int y0 = static_cast<int>(std::ceil(dest.y + (top + 1) * perRow)) + kCoverInset;
  const int y1 = static_cast<int>(std::floor(dest.y + (top + rows - 1) * perRow)) - kCoverInset;
  if (x1 > x0 && y1 > y0) covers_.push_back({seq, SDL_Rect{x0, y0, x1 - x0, y1 - y0}});
}

void SdlRenderer::DrawTriangles(const Picture& picture, std::span<const Vertex> vertices,
                                float alpha) {
  const int seq = seq_++;
  std::size_t count = vertices.size() / 3 * 3;
  if (clippedAway_ || alpha <= 0 || count == 0) return;
  auto [pw, ph] = StretchedSize(vertices.first(count));
  if (pw < 0.5f || ph < 0.5f) return;
  int w = RasterSide(pw), h = RasterSide(ph);
  if (surveying_) {
    const std::string& file = picture.file.native();
    if (IsSvg(picture.file) && !unreadable_.contains(file) &&
        pictures_.find(PictureKeyView{file, w, h}) == pictures_.end())
      wanted_.emplace_back(picture.file, w, h);
    // The same picture may turn inside the same box, so the corners themselves tell the change.
    static_assert(sizeof(Vertex) == 5 * sizeof(float), "vertices are hashed as bytes");
    std::string_view corners(reinterpret_cast<const char*>(vertices.data()),
                             count * sizeof(Vertex));
    float x0 = vertices[0].x, x1 = x0, y0 = vertices[0].y, y1 = y0;
    for (const Vertex& v : vertices.first(count)) {
      x0 = std::min(x0, v.x);
      x1 = std::max(x1, v.x);
      y0 = std::min(y0, v.y);
      y1 = std::max(y1, v.y);
    }
    changes_.Note({FrameChanges::kTriangles,
                   FrameChanges::Hash(corners, FrameChanges::Hash(file, Size(w, h))), 0,
                   ToByte(alpha), 0, Covering({x0, y0, x1 - x0, y1 - y0})});
    return;
  }
  Cached* cached = PictureTexture(picture, w, h);
  if (!cached) return;
  SDL_Texture* texture = cached->texture;
  // The texture is shared with plain picture draws, which fade it through its alpha modulation and
  // may copy an opaque one unblended; triangles always blend, so their vertex alpha fades them.
  SDL_SetTextureAlphaMod(texture, 255);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  fan_.clear();
  for (std::size_t i = 0; i < count; ++i) {
    const Vertex& v = vertices[i];
    SDL_Color c{v.color.r, v.color.g, v.color.b, ToByte(alpha * (v.color.a / 255.0f))};
    fan_.push_back(SDL_Vertex{{v.x, v.y}, c, {v.u, v.v}});
  }
  InParts(seq, [&] {
    SDL_RenderGeometry(target_, texture, fan_.data(), static_cast<int>(fan_.size()), nullptr, 0);
  });
}

SdlRenderer::Cached* SdlRenderer::PictureTexture(const Picture& picture, int w, int h) {
  const std::string& file = picture.file.native();
  bool svg = IsSvg(picture.file);
  PictureKeyView view{file, svg ? w : 0, svg ? h : 0};
  auto it = pictures_.find(view);
  if (it == pictures_.end()) {
    if (unreadable_.contains(file)) return nullptr;
    if (svg && surveyed_)
      if (Cached* standIn = StandIn(file, w, h)) {
        standIn->lastFrame = frame_;
        return standIn;
      }
    Cached loaded = LoadPicture(picture.file, svg, w, h);
    if (!loaded.texture) return nullptr;
    it = pictures_.emplace(PictureKey{file, view.w, view.h}, loaded).first;
  }
  it->second.lastFrame = frame_;
  return &it->second;
}

// Whether this frame's share of rasterising has room for a w x h raster, which is then counted.
bool SdlRenderer::Afford(int w, int h) {
  if (rasterPixelsPerFrame_ == 0) return true;
  const long long area = static_cast<long long>(w) * h;
  if (area > rasterPixelsLeft_) return false;
  rasterPixelsLeft_ -= area;
  return true;
}

// The raster of file that best stands in at w x h: the smallest that needs no enlarging, else the
// largest if it needs enlarging at most kMaxStandInScale times; null when there is none.
SdlRenderer::Cached* SdlRenderer::StandIn(std::string_view file, int w, int h) {
  Cached *fits = nullptr, *largest = nullptr;
  long long fitsArea = 0, largestArea = 0;
  bool largestNear = false;
  for (auto it = pictures_.lower_bound(PictureKeyView{file, 0, 0});
       it != pictures_.end() && it->first.file == file; ++it) {
    const int rw = it->first.w, rh = it->first.h;
    const long long area = static_cast<long long>(rw) * rh;
    if (rw >= w && rh >= h && (!fits || area < fitsArea)) fits = &it->second, fitsArea = area;
    if (!largest || area > largestArea) {
      largest = &it->second, largestArea = area;
      largestNear = it->second.coarse || (rw * kMaxStandInScale >= w && rh * kMaxStandInScale >= h);
    }
  }
  if (fits) return fits;
  return largestNear ? largest : nullptr;
}

SdlRenderer::Cached SdlRenderer::LoadPicture(const std::filesystem::path& file, bool svg, int w,
                                             int h) {
  if (svg) {
    std::vector<Raster> one;
    one.emplace_back(file, w, h);
    MakeRasters(one);
    return Cached{one.front().texture, 0, one.front().opaqueRows};
  }
  std::string error;
  SDL_Surface* surface = image::Load(file.c_str(), error);
  if (!surface) {
    CannotRead(file, error);
    return {};
  }
  const bool opaque = IsOpaque(surface);
  const std::pair<int, int> opaqueRows{0, opaque ? surface->h : 0};
  SDL_Texture* texture = SDL_CreateTextureFromSurface(target_, surface);
  SDL_FreeSurface(surface);
  if (!texture) {
    Unreadable(file, "cannot make a texture of picture " + file.string() + ": " + SDL_GetError());
    return {};
  }
  Finish(texture, opaque);
  return Cached{texture, 0, opaqueRows};
}

// A picture that fails is not tried again at any size, so it is read and logged once.
void SdlRenderer::Unreadable(const std::filesystem::path& file, const std::string& why) {
  unreadable_.insert(file.native());
  engine::Log::Error(why);
}

// Without the image library no picture can be read at all: that is said once, naming the
// library, rather than once for every picture.
void SdlRenderer::CannotRead(const std::filesystem::path& file, const std::string& error) {
  const std::string& library = image::LibraryFailure();
  if (library.empty() || error != library) {
    Unreadable(file, "cannot read picture " + file.string() + ": " + error);
    return;
  }
  unreadable_.insert(file.native());
  ReportOnce(library, library + "; no picture is drawn");
}

void SdlRenderer::Finish(SDL_Texture* texture, bool opaque) {
  if (opaque) SDL_SetTextureUserData(texture, &kOpaqueTexture);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
}

// Each raster goes straight into the texture it is drawn from: the textures are made and locked
// here, filled by workers (from the cache, or rasterised) and unlocked again, so a cached raster
// costs one read into the texture's memory and no copy.
void SdlRenderer::MakeRasters(std::vector<Raster>& rasters) {
  for (Raster& r : rasters) {
    r.texture = SDL_CreateTexture(target_, kTextureFormat, SDL_TEXTUREACCESS_STREAMING, r.pixels.w,
                                  r.pixels.h);
    if (r.texture && SDL_LockTexture(r.texture, nullptr, &r.pixels.pixels, &r.pixels.pitch) == 0)
      continue;
    Unreadable(r.file,
               "cannot make a texture of picture " + r.file.string() + ": " + SDL_GetError());
    if (r.texture) SDL_DestroyTexture(r.texture);
    r.texture = nullptr;
  }
  // Each worker takes the next raster until none is left. The workers are SDL threads because SDL
  // keeps its error text per thread and frees it only for threads it started.
  struct Job {
    std::vector<Raster>* rasters;
    const RasterCache* cache;
    std::atomic<std::size_t> next{0};
  } job{&rasters, rasterCache_.get()};
  SDL_ThreadFunction work = [](void* data) {
    auto* j = static_cast<Job*>(data);
    for (std::size_t i = j->next++; i < j->rasters->size(); i = j->next++) {
      Raster& r = (*j->rasters)[i];
      if (!r.texture) continue;
      r.done = RasteriseSvg(r.file, r.pixels, j->cache, r.error);
      if (r.done) r.opaqueRows = OpaqueRows(r.pixels);
    }
    return 0;
  };
  unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, kMaxRasterThreads);
  threads = std::min<unsigned>(threads, static_cast<unsigned>(rasters.size()));
  std::vector<SDL_Thread*> workers;
  for (unsigned i = 1; i < threads; ++i)
    if (SDL_Thread* t = SDL_CreateThread(work, "svg raster", &job)) workers.push_back(t);
  work(&job);
  for (SDL_Thread* t : workers) SDL_WaitThread(t, nullptr);
  for (Raster& r : rasters) {
    if (!r.texture) continue;
    SDL_UnlockTexture(r.texture);
    if (r.done) {
      Finish(r.texture, r.opaqueRows.second == r.pixels.h);
      continue;
    }
    SDL_DestroyTexture(r.texture);
    r.texture = nullptr;
    CannotRead(r.file, r.error);
  }
}

void SdlRenderer::UseRasterCache(const std::filesystem::path& folder,
                                 const std::filesystem::path& prepared,
                                 RasterCache::FailureHandler onFailure) {
  rasterCache_ = folder.empty() ? nullptr
                                : std::make_unique<RasterCache>(
                                      folder, RasterCache::kDefaultMaxBytes, std::move(onFailure));
  if (rasterCache_ && !rasterCache_->Enabled()) rasterCache_.reset();
  if (rasterCache_) rasterCache_->ReadAlsoFrom(prepared);
}

// --- surveys ---------------------------------------------------------------------------------

void SdlRenderer::BeginSurvey() {
  surveying_ = true;
  surveyClips_ = 0;
  covers_.clear();
  drewStandIns_ = false;
  rasterPixelsLeft_ = rasterPixelsPerFrame_;
  deferred_.clear();
  changes_.Begin();
  wanted_.clear();
  drawnThisFrame_.clear();
}

void SdlRenderer::EndSurvey() {
  surveying_ = false;
  surveyed_ = true;
  ++surveys_;
  std::sort(drawnThisFrame_.begin(), drawnThisFrame_.end());
  drawnLastFrame_.swap(drawnThisFrame_);
  // A frame whose share no picture fits still makes one raster, the smallest waiting, so that
  // every picture gets its own in the end. Its calls were noted as drawn from a stand-in: they
  // are noted again as drawn from the raster they now have, so that the frame draws them sharp
  // where they are, and only there.
  if (rasterPixelsLeft_ == rasterPixelsPerFrame_ && !deferred_.empty()) {
    const Raster smallest =
        *std::min_element(deferred_.begin(), deferred_.end(), [](const Raster& a, const Raster& b) {
          return static_cast<long long>(a.pixels.w) * a.pixels.h <
                 static_cast<long long>(b.pixels.w) * b.pixels.h;
        });
    for (const Raster& waiting : deferred_)
      if (waiting.drawn == smallest.drawn) changes_.Renote(waiting.call, waiting.drawn);
    wanted_.push_back(smallest);
  }
  if (wanted_.empty()) return;
  // Paths compare as strings here: comparing them as paths splits them into parts every time.
  std::sort(wanted_.begin(), wanted_.end(), [](const Raster& a, const Raster& b) {
    return std::tie(a.file.native(), a.pixels.w, a.pixels.h) <
           std::tie(b.file.native(), b.pixels.w, b.pixels.h);
  });
  wanted_.erase(std::unique(wanted_.begin(), wanted_.end(),
                            [](const Raster& a, const Raster& b) {
                              return a.file.native() == b.file.native() &&
                                     a.pixels.w == b.pixels.w && a.pixels.h == b.pixels.h;
                            }),
                wanted_.end());
  // The largest first, so the last worker to finish does not start on the full-screen picture.
  std::stable_sort(wanted_.begin(), wanted_.end(), [](const Raster& a, const Raster& b) {
    return static_cast<long long>(a.pixels.w) * a.pixels.h >
           static_cast<long long>(b.pixels.w) * b.pixels.h;
  });
  MakeRasters(wanted_);
  for (Raster& r : wanted_)
    if (r.texture)
      pictures_.insert_or_assign(PictureKey{r.file.native(), r.pixels.w, r.pixels.h},
                                 Cached{r.texture, frame_, r.opaqueRows, r.coarse});
  wanted_.clear();
}

std::vector<std::pair<int, int>> SdlRenderer::RasterSizes(const std::filesystem::path& file) const {
  std::vector<std::pair<int, int>> sizes;
  for (const auto& [key, entry] : pictures_)
    if (key.file == file.native()) sizes.emplace_back(key.w, key.h);
  std::sort(sizes.begin(), sizes.end());
  return sizes;
}

// --- text ------------------------------------------------------------------------------------

void SdlRenderer::DrawText(const std::string& utf8, const TextStyle& style, float x, float y,
                           float scale, float alpha) {
  const int seq = seq_++;
  float opacity = alpha * (style.color.a / 255.0f);
  if (clippedAway_ || utf8.empty() || opacity <= 0) return;
  int px = std::min(kMaxPixels, static_cast<int>(std::lround(style.size * scale)));
  if (px < 1) return;
  SDL_Texture* texture = TextTexture(utf8, px, style.bold);
  if (!texture) return;
  int w = 0, h = 0;
  SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
  if (surveying_) {
    changes_.Note({FrameChanges::kText, FrameChanges::Hash(utf8, Size(px, style.bold)),
                   Rgba(style.color), ToByte(opacity), 0,
                   Covering(Rect{x, y, static_cast<float>(w), static_cast<float>(h)})});
    return;
  }
  SDL_SetTextureColorMod(texture, style.color.r, style.color.g, style.color.b);
  SDL_SetTextureAlphaMod(texture, ToByte(opacity));
  SDL_FRect to{x, y, static_cast<float>(w), static_cast<float>(h)};
  InParts(seq, [&] { SDL_RenderCopyF(target_, texture, nullptr, &to); });
}

namespace {
// Bold text is the regular glyphs struck twice, this far apart: SDL_ttf's own bold thickens every
// stroke by a fixed share of the size, which fills the dense Chinese glyphs in (圈 at 22 pixels is
// a dark square), while a second strike keeps their inner gaps open at every size.
int BoldStrike(int px) {
  constexpr int kPixelsPerStrikePixel = 24;
  return std::max(1, (px + kPixelsPerStrikePixel / 2) / kPixelsPerStrikePixel);
}

// The white text drawn again `offset` pixels to the right of itself; the input is freed. Null
// when the wider surface cannot be made.
SDL_Surface* StrikeTwice(SDL_Surface* text, int offset) {
  SDL_Surface* wide =
      SDL_CreateRGBSurfaceWithFormat(0, text->w + offset, text->h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (wide) {
    SDL_FillRect(wide, nullptr, 0);
    SDL_SetSurfaceBlendMode(text, SDL_BLENDMODE_BLEND);
    for (int dx : {0, offset}) {
      SDL_Rect at{dx, 0, 0, 0};
      SDL_BlitSurface(text, nullptr, wide, &at);
    }
  }
  SDL_FreeSurface(text);
  return wide;
}
}  // namespace

SDL_Texture* SdlRenderer::TextTexture(const std::string& utf8, int px, bool bold) {
  auto it = texts_.find(TextKeyView{utf8, px, bold});
  if (it == texts_.end()) {
    SDL_Texture* texture = nullptr;
    if (TTF_Font* font = Font(px)) {
      SDL_Surface* surface =
          TTF_RenderUTF8_Blended(font, utf8.c_str(), SDL_Color{255, 255, 255, 255});
      if (surface && bold) surface = StrikeTwice(surface, BoldStrike(px));
      if (surface) {
        texture = SDL_CreateTextureFromSurface(target_, surface);
        SDL_FreeSurface(surface);
        if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
      }
      if (!texture)
        ReportOnce("text:" + utf8, "cannot draw the text \"" + utf8 + "\": " + TTF_GetError());
    }
    it = texts_.emplace(TextKey{utf8, px, bold}, Cached{texture, 0}).first;
  }
  it->second.lastFrame = frame_;
  return it->second.texture;
}

TTF_Font* SdlRenderer::Font(int px) {
  auto [it, added] = fonts_.try_emplace(px, nullptr);
  if (added && ttfReady_) {
    SDL_RWops* stream = OpenFontStream(fontFile_.c_str());
    it->second = stream ? TTF_OpenFontIndexRW(stream, 1, px, 0) : nullptr;
    // Light hinting fits the strokes to whole pixels vertically only: small Chinese glyphs keep
    // their shapes instead of snapping into blocks.
    if (it->second) TTF_SetFontHinting(it->second, TTF_HINTING_LIGHT);
  }
  if (!it->second)
    ReportOnce(fontFile_.string(),
               "cannot open the font " + fontFile_.string() + ": " + TTF_GetError());
  return it->second;
}

// --- shapes and clipping -----------------------------------------------------------------------

void SdlRenderer::FillShape(Shape shape, const Rect& dest, Color color, float alpha) {
  const int seq = seq_++;
  std::uint8_t a = ToByte(alpha * (color.a / 255.0f));
  if (clippedAway_ || a == 0 || dest.w <= 0 || dest.h <= 0) return;
  if (surveying_) {
    changes_.Note({FrameChanges::kShape, static_cast<std::uint64_t>(shape), Rgba(color), a, 0,
                   Covering(dest)});
    return;
  }
  if (shape == Shape::Rect) {
    SDL_SetRenderDrawColor(target_, color.r, color.g, color.b, a);
    SDL_FRect r{dest.x, dest.y, dest.w, dest.h};
    InParts(seq, [&] { SDL_RenderFillRectF(target_, &r); });
    return;
  }
  float rx = dest.w / 2, ry = dest.h / 2, cx = dest.x + rx, cy = dest.y + ry;
  float perimeter = 2 * std::numbers::pi_v<float> * std::sqrt((rx * rx + ry * ry) / 2);
  int segments = std::clamp(static_cast<int>(perimeter / kEllipseEdgePixels), kMinEllipseSegments,
                            kMaxEllipseSegments);
  SDL_Color c{color.r, color.g, color.b, a};
  fan_.clear();
  for (int i = 0; i < segments; ++i) {
    float a0 = 2 * std::numbers::pi_v<float> * i / segments;
    float a1 = 2 * std::numbers::pi_v<float> * (i + 1) / segments;
    fan_.push_back(SDL_Vertex{{cx, cy}, c, {0, 0}});
    fan_.push_back(SDL_Vertex{{cx + rx * std::cos(a0), cy + ry * std::sin(a0)}, c, {0, 0}});
    fan_.push_back(SDL_Vertex{{cx + rx * std::cos(a1), cy + ry * std::sin(a1)}, c, {0, 0}});
  }
  InParts(seq, [&] {
    SDL_RenderGeometry(target_, nullptr, fan_.data(), static_cast<int>(fan_.size()), nullptr, 0);
  });
}

void SdlRenderer::PushClip(const Rect& clip) {
  if (surveying_) {
    ++surveyClips_;
    changes_.Note({FrameChanges::kClipPush, 0, 0, 0, 0, Covering(clip)});
    return;
  }
  SDL_Rect r = Covering(clip);
  if (!clips_.empty()) {
    SDL_Rect both;
    if (!SDL_IntersectRect(&r, &clips_.back(), &both)) both = SDL_Rect{r.x, r.y, 0, 0};
    r = both;
  }
  clips_.push_back(r);
  ApplyClip();
}

void SdlRenderer::PopClip() {
  if (surveying_) {
    --surveyClips_;
    changes_.Note({FrameChanges::kClipPop, 0, 0, 0, 0, SDL_Rect{0, 0, 0, 0}});
    return;
  }
  if (clips_.empty()) {
    engine::Log::Error("UI drawing: PopClip without a matching PushClip");
    return;
  }
  clips_.pop_back();
  ApplyClip();
}

// With parts of the frame to draw, each draw sets its clip in each part (InParts); here a clip
// outside them all only skips the draws.
void SdlRenderer::ApplyClip() {
  if (clips_.empty()) {
    clippedAway_ = false;
    if (parts_.empty()) SDL_RenderSetClipRect(target_, nullptr);
    return;
  }
  const SDL_Rect& clip = clips_.back();
  // SDL treats an empty clip rectangle as no clipping at all, so an empty clip skips the draws.
  clippedAway_ = clip.w <= 0 || clip.h <= 0;
  if (!clippedAway_ && !parts_.empty())
    clippedAway_ = std::none_of(parts_.begin(), parts_.end(), [&](const Part& p) {
      return SDL_HasIntersection(&p.area, &clip) == SDL_TRUE;
    });
  if (!clippedAway_ && parts_.empty()) SDL_RenderSetClipRect(target_, &clip);
}

void SdlRenderer::ReportOnce(const std::string& file, const std::string& what) {
  if (reported_.insert(file).second) engine::Log::Error(what);
}

}  // namespace ui::sdl
