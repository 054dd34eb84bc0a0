// Skeleton data: the bones, slots, attachments and animations of one skeleton, as read from its
// file (the format is described in docs/anim.md). The data is immutable once loaded and shared by
// every animation state that plays it.
//
// Space. Skeleton space has x to the right and y down, like the UI; rotations are in degrees and
// turn clockwise on screen. A bone's local transform is translate(x, y) * rotate * scale(sx, sy),
// applied after its parent's. An attachment is a picture of width x height centred at (x, y) of
// its bone, turned by its own rotation.
//
// Nothing here fails: lookups by name return -1 or null for a name that is not there.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace anim {

// A skeleton file that cannot be used: the message names the file and the place in it.
class SkeletonDataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A request the skeleton cannot serve (an animation it does not have); the message names the
// skeleton file and the animation.
class AnimationError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Bounds of one skeleton file, so a damaged or hostile file cannot make the game allocate without
// end. The dice need a small part of each.
inline constexpr std::size_t kMaxSkeletonFileBytes = 4 * 1024 * 1024;
inline constexpr std::size_t kMaxBones = 128;
inline constexpr std::size_t kMaxSlots = 128;
inline constexpr std::size_t kMaxAttachments = 512;
inline constexpr std::size_t kMaxAnimations = 128;
inline constexpr std::size_t kMaxKeysPerTimeline = 4096;
inline constexpr std::size_t kMaxNameBytes = 128;
// No coordinate, angle or scale of a file may be larger than this in size.
inline constexpr float kMaxMagnitude = 1.0e6f;
// No key may come later than this many seconds.
inline constexpr float kMaxKeyTime = 3600.0f;

struct Rgba {
  float r = 1, g = 1, b = 1, a = 1;  // each 0 .. 1
  bool operator==(const Rgba&) const = default;
};

struct Point {
  float x = 0, y = 0;
  bool operator==(const Point&) const = default;
};

struct BoneData {
  std::string name;
  int parent = -1;  // index of a bone listed before this one; -1 for a root bone
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

struct AttachmentData {
  std::string name;
  std::string picture;  // the picture's address, "ui://Package/Picture"
  float width = 0, height = 0;
  float x = 0, y = 0, rotation = 0;  // the picture's centre and turn in its bone's space
};

struct SlotData {
  std::string name;
  int bone = 0;
  int attachment = -1;  // the set-up attachment, -1 for none
  Rgba color;           // multiplies the picture's colours
};

// How a key leads to the next one: by straight interpolation, or by holding its value.
enum class Curve { Linear, Stepped };

template <class V>
struct Key {
  float time = 0;
  V value{};
  Curve curve = Curve::Linear;
};

// A bone's keyframes. Values are relative to the set-up pose: translations are added to it,
// rotations added, scales multiplied.
struct BoneTimelines {
  int bone = 0;
  std::vector<Key<Point>> translate;
  std::vector<Key<float>> rotate;
  std::vector<Key<Point>> scale;
};

// A slot's keyframes: which attachment it shows (always stepped; -1 shows none) and its colour.
struct SlotTimelines {
  int slot = 0;
  std::vector<Key<int>> attachment;
  std::vector<Key<Rgba>> color;
};

struct AnimationData {
  std::string name;
  float duration = 0;  // seconds, above 0
  std::vector<BoneTimelines> bones;
  std::vector<SlotTimelines> slots;
};

struct SkeletonData {
  std::string file;  // where it was read from, for messages
  std::vector<BoneData> bones;
  std::vector<SlotData> slots;  // in draw order, back to front
  std::vector<AttachmentData> attachments;
  std::vector<AnimationData> animations;

  int FindBone(std::string_view name) const;
  int FindSlot(std::string_view name) const;
  int FindAttachment(std::string_view name) const;
  const AnimationData* FindAnimation(std::string_view name) const;
};

}  // namespace anim
