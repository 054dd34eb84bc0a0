// Lookups by name in skeleton data (see SkeletonData.h).
#include "anim/SkeletonData.h"

#include <algorithm>

namespace anim {
namespace {

// Scans from the front, so the first of several equal names wins; names are compared exactly, case
// included.
template <class T>
int IndexOf(const std::vector<T>& items, std::string_view name) {
  auto it = std::find_if(items.begin(), items.end(), [&](const T& t) { return t.name == name; });
  return it == items.end() ? -1 : static_cast<int>(it - items.begin());
}

}  // namespace

int SkeletonData::FindBone(std::string_view name) const {
  return IndexOf(bones, name);
}

int SkeletonData::FindSlot(std::string_view name) const {
  return IndexOf(slots, name);
}

int SkeletonData::FindAttachment(std::string_view name) const {
  return IndexOf(attachments, name);
}

const AnimationData* SkeletonData::FindAnimation(std::string_view name) const {
  int i = IndexOf(animations, name);
  // The pointer leads into the vector, so it holds only while this data lives and animations is
  // not changed.
  return i < 0 ? nullptr : &animations[static_cast<std::size_t>(i)];
}

}  // namespace anim
