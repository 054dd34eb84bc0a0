// Timeline sampling and the bone hierarchy (see Pose.h).
#include "anim/Pose.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace anim {
namespace {

float Lerp(float a, float b, float f) {
  return a + (b - a) * f;
}
Point Lerp(Point a, Point b, float f) {
  return {Lerp(a.x, b.x, f), Lerp(a.y, b.y, f)};
}
Rgba Lerp(const Rgba& a, const Rgba& b, float f) {
  return {Lerp(a.r, b.r, f), Lerp(a.g, b.g, f), Lerp(a.b, b.b, f), Lerp(a.a, b.a, f)};
}
// Attachment indices have no value in between, so the earlier one stands. The overload lets Sample
// compile for attachment keys, which ReadKeys marks as stepped, so they return before the
// interpolation.
int Lerp(int a, int, float) {
  return a;
}

// The value of a timeline (at least one key) at time t.
template <class V>
V Sample(const std::vector<Key<V>>& keys, float t) {
  // The first key after t; the one before it is the key in force.
  auto next = std::upper_bound(keys.begin(), keys.end(), t,
                               [](float time, const Key<V>& k) { return time < k.time; });
  // Without this return, std::prev below would step off the front of the vector.
  if (next == keys.begin()) return keys.front().value;
  auto at = std::prev(next);
  // The end test must come first, as next cannot be dereferenced past the last key. At exactly a
  // key's time that key's own value applies, since upper_bound moves past equal times.
  if (next == keys.end() || at->curve == Curve::Stepped) return at->value;
  // The file reader refuses keys that do not rise in time, so the divisor is above 0. Linear keys
  // 0 at 1 s and 720 at 2 s give f = 0.25 and the value 180 at t = 1.25.
  float f = (t - at->time) / (next->time - at->time);
  return Lerp(at->value, next->value, f);
}

}  // namespace

// Multiplies the matrices so that the result applied to p equals Apply(inner.Apply(p)); inner's
// translation goes through this map's linear part before tx and ty are added.
Affine Affine::Then(const Affine& inner) const {
  return {a * inner.a + c * inner.b,        b * inner.a + d * inner.b,
          a * inner.c + c * inner.d,        b * inner.c + d * inner.d,
          a * inner.tx + c * inner.ty + tx, b * inner.tx + d * inner.ty + ty};
}

Affine Affine::FromParts(float x, float y, float degrees, float sx, float sy) {
  float r = degrees * std::numbers::pi_v<float> / 180.0f;
  float cs = std::cos(r), sn = std::sin(r);
  // The first pair is where the x axis goes, the second where the y axis goes. At 90 degrees and
  // scale 1, (1, 0) lands at about (0, 1), which is downward on screen.
  return {cs * sx, sn * sx, -sn * sy, cs * sy, x, y};
}

Pose SetupPose(const SkeletonData& data) {
  Pose pose;
  SetupPose(data, pose);
  return pose;
}

void SetupPose(const SkeletonData& data, Pose& pose) {
  pose.bones.resize(data.bones.size());
  for (std::size_t i = 0; i < data.bones.size(); ++i) {
    const BoneData& b = data.bones[i];
    pose.bones[i] = {b.x, b.y, b.rotation, b.scaleX, b.scaleY};
  }
  pose.slots.resize(data.slots.size());
  for (std::size_t i = 0; i < data.slots.size(); ++i)
    pose.slots[i] = {data.slots[i].attachment, data.slots[i].color};
  pose.world.assign(data.bones.size(), Affine{});
}

// Bone values are worked out from the set-up pose, not from what pose holds, so a later animation
// replaces an earlier one's value instead of adding to it: setup.x 10 and a key of 5 give 15
// whatever bone.x was. SetupPose must have sized pose first.
void Apply(const SkeletonData& data, const AnimationData& animation, float time, Pose& pose) {
  for (const BoneTimelines& t : animation.bones) {
    const BoneData& setup = data.bones[static_cast<std::size_t>(t.bone)];
    BonePose& bone = pose.bones[static_cast<std::size_t>(t.bone)];
    if (!t.translate.empty()) {
      Point p = Sample(t.translate, time);
      bone.x = setup.x + p.x;
      bone.y = setup.y + p.y;
    }
    if (!t.rotate.empty()) bone.rotation = setup.rotation + Sample(t.rotate, time);
    if (!t.scale.empty()) {
      Point s = Sample(t.scale, time);
      bone.scaleX = setup.scaleX * s.x;
      bone.scaleY = setup.scaleY * s.y;
    }
  }
  for (const SlotTimelines& t : animation.slots) {
    SlotPose& slot = pose.slots[static_cast<std::size_t>(t.slot)];
    // Slot keys are absolute, unlike bone keys: they replace the set-up attachment and colour.
    if (!t.attachment.empty()) slot.attachment = Sample(t.attachment, time);
    if (!t.color.empty()) slot.color = Sample(t.color, time);
  }
}

void UpdateWorld(const SkeletonData& data, Pose& pose) {
  pose.world.resize(data.bones.size());
  // A parent is always listed before its children, so one pass in order suffices.
  for (std::size_t i = 0; i < data.bones.size(); ++i) {
    const BonePose& b = pose.bones[i];
    Affine local = Affine::FromParts(b.x, b.y, b.rotation, b.scaleX, b.scaleY);
    int parent = data.bones[i].parent;
    pose.world[i] = parent < 0 ? local : pose.world[static_cast<std::size_t>(parent)].Then(local);
  }
}

std::vector<DrawQuad> DrawList(const SkeletonData& data, const Pose& pose) {
  std::vector<DrawQuad> quads;
  DrawList(data, pose, quads);
  return quads;
}

void DrawList(const SkeletonData& data, const Pose& pose, std::vector<DrawQuad>& out) {
  out.clear();
  for (std::size_t i = 0; i < data.slots.size(); ++i) {
    const SlotPose& slot = pose.slots[i];
    if (slot.attachment < 0) continue;
    const AttachmentData& a = data.attachments[static_cast<std::size_t>(slot.attachment)];
    Affine toSkeleton = pose.world[static_cast<std::size_t>(data.slots[i].bone)].Then(
        Affine::FromParts(a.x, a.y, a.rotation, 1, 1));
    float hw = a.width / 2, hh = a.height / 2;
    DrawQuad q;
    q.slot = static_cast<int>(i);
    // Points into data, so the quads must not outlive it.
    q.attachment = &a;
    q.corners = {toSkeleton.Apply({-hw, -hh}), toSkeleton.Apply({hw, -hh}),
                 toSkeleton.Apply({hw, hh}), toSkeleton.Apply({-hw, hh})};
    q.color = slot.color;
    out.push_back(q);
  }
}

}  // namespace anim
