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
  if (forgotten_) return Change::Whole;
  const std::size_t before = drawn_.size(), now = next_.size();
  // The calls both frames begin and end with draw the same; the change lies in between.
  std::size_t head = 0;
  while (head < before && head < now && drawn_[head] == next_[head]) ++head;
  std::size_t tail = 0;
  while (tail < before - head && tail < now - head &&
         drawn_[before - 1 - tail] == next_[now - 1 - tail])
    ++tail;
  bool any = false;
  if (before == now) {
    for (std::size_t i = head; i < now - tail; ++i) {
      if (next_[i] == drawn_[i]) continue;
      // A changed clip changes what every call inside it shows; its old and new rectangles hold
      // all of that.
      Grow(part, drawn_[i].area, any);
      Grow(part, next_[i].area, any);
    }
  } else if (!Gap(drawn_, head, before - tail, part, any) ||
             !Gap(next_, head, now - tail, part, any)) {
    return Change::Whole;
  }
  if (!any) return Change::None;
  SDL_Rect frame{0, 0, width, height};
  if (!SDL_IntersectRect(&part, &frame, &part)) return Change::None;
  if (part.w == width && part.h == height) return Change::Whole;
  return Change::Part;
}

// Calls that one frame has and the other has not (a flight's sprite came or went): the pixels
// they touch hold the change, unless they clip the calls around them, which then show otherwise
// anywhere (false).
bool FrameChanges::Gap(const std::vector<Call>& calls, std::size_t from, std::size_t to,
                       SDL_Rect& part, bool& any) {
  int depth = 0;
  for (std::size_t i = from; i < to; ++i) {
    const Call& c = calls[i];
    if (c.kind == kClear) return false;
    if (c.kind == kClipPush) ++depth;
    if (c.kind == kClipPop && --depth < 0) return false;
    Grow(part, c.area, any);
  }
  return depth == 0;
}

}  // namespace ui::sdl
