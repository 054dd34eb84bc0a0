// Comparing a frame's draw calls with the last drawn frame's (see FrameChanges.h).
#include "ui/sdl/FrameChanges.h"

#include "ui/sdl/Fnv1a.h"

namespace ui::sdl {
namespace {

void Grow(SDL_Rect& into, const SDL_Rect& add, bool& any) {
  if (add.w <= 0 || add.h <= 0) return;
  if (!any) {
    into = add;
    any = true;
    return;
  }
  SDL_UnionRect(&into, &add, &into);
}
}  // namespace

std::uint64_t FrameChanges::Hash(std::string_view bytes, std::uint64_t seed) {
  return Fnv1a(bytes, seed);
}

FrameChanges::Change FrameChanges::Compare(int width, int height, SDL_Rect& part) const {
  if (forgotten_ || next_.size() != drawn_.size()) return Change::Whole;
  bool any = false;
  for (std::size_t i = 0; i < next_.size(); ++i) {
    if (next_[i] == drawn_[i]) continue;
    // A changed clip changes what every call inside it shows; its old and new rectangles hold
    // all of that.
    Grow(part, drawn_[i].area, any);
    Grow(part, next_[i].area, any);
  }
  if (!any) return Change::None;
  SDL_Rect frame{0, 0, width, height};
  if (!SDL_IntersectRect(&part, &frame, &part)) return Change::None;
  if (part.w == width && part.h == height) return Change::Whole;
  return Change::Part;
}

}  // namespace ui::sdl
