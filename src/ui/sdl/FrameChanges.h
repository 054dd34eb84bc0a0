// What a frame changes on the screen against the frame drawn before it, found from the frames'
// draw calls. The renderer's survey (SdlRenderer::BeginSurvey) notes each call of the frame to
// come (what it draws, where, in which colour and alpha, and each clip pushed or popped); the
// frame then differs from the last drawn one only inside the pixels of the calls that differ,
// the old call's area and the new one's. With the same calls in the same order nothing changed.
// With another number of calls, the calls both frames begin and end with are the same, and those
// in between (a sprite that came or went) change the pixels they touch; where those clip the
// calls around them, or clear the frame, the whole frame is taken as changed.
//
// The window uses this to draw nothing when nothing changed and, where its frame is kept between
// presents (the software renderer), to draw only the changed part. Main thread only; an idle
// frame allocates nothing (the two call lists keep their capacity).
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace ui::sdl {

class FrameChanges {
 public:
  enum class Change { None, Part, Whole };

  struct Call {
    std::uint8_t kind = 0;      // the clear, picture, text, shape, triangles, clip push or pop
    std::uint64_t what = 0;     // what is drawn: a hash of the file or text and its size
    std::uint32_t colour = 0;   // RGBA
    std::uint8_t alpha = 0;     // the call's own alpha
    std::uint8_t flips = 0;     // 1: mirrored left to right, 2: upside down
    SDL_Rect area{0, 0, 0, 0};  // the pixels it may touch
    bool operator==(const Call& o) const {
      return kind == o.kind && what == o.what && colour == o.colour && alpha == o.alpha &&
             flips == o.flips && area.x == o.area.x && area.y == o.area.y && area.w == o.area.w &&
             area.h == o.area.h;
    }
  };
  enum Kind : std::uint8_t { kClear = 1, kPicture, kText, kShape, kTriangles, kClipPush, kClipPop };

  static std::uint64_t Hash(std::string_view bytes, std::uint64_t seed = 0);

  // Starts noting the calls of the frame to come.
  void Begin() { next_.clear(); }
  void Note(const Call& call) { next_.push_back(call); }
  // The calls noted so far; the index of the next one.
  std::size_t Noted() const { return next_.size(); }
  // The index-th noted call draws this after all (a picture noted as drawn from a stand-in gets
  // its own raster in the same frame).
  void Renote(std::size_t index, std::uint64_t what) { next_.at(index).what = what; }
  // What the noted frame changes against the last drawn one; `part` is set for Change::Part
  // (clipped to the width x height frame).
  Change Compare(int width, int height, SDL_Rect& part) const;
  // The noted frame has been drawn: it is the one later frames are compared with.
  void Drawn() {
    drawn_.swap(next_);
    forgotten_ = false;
  }
  // Forget the last drawn frame (the window was resized or exposed): the next one is whole.
  void Forget() {
    drawn_.clear();
    forgotten_ = true;
  }

 private:
  static bool Gap(const std::vector<Call>& calls, std::size_t from, std::size_t to, SDL_Rect& part,
                  bool& any);

  std::vector<Call> next_, drawn_;
  bool forgotten_ = true;
};

}  // namespace ui::sdl
