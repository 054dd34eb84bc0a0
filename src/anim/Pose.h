// A pose: where every bone is and what every slot shows at one moment, and the pictures it draws.
//
// A pose starts as the set-up pose of the data; Apply lays an animation at a time over it (only the
// bones and slots that the animation has timelines for change); UpdateWorld then turns the bones'
// local transforms into skeleton space, parent before child. Between two keys a value moves in a
// straight line unless the first key is stepped; before the first key a timeline holds the first
// value, after the last key the last one. Rotations interpolate as the numbers say (no wrapping to
// the short way round), so a key from 0 to 720 turns twice.
//
// Nothing here fails; the data was checked when it was read.
#pragma once

#include <array>
#include <vector>

#include "anim/SkeletonData.h"

namespace anim {

// An affine map of the plane: x' = a x + c y + tx, y' = b x + d y + ty.
struct Affine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  Point Apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // This map after inner.
  Affine Then(const Affine& inner) const;
  // translate(x, y) * rotate(degrees, clockwise on screen) * scale(sx, sy)
  static Affine FromParts(float x, float y, float degrees, float sx, float sy);
};

struct BonePose {
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

struct SlotPose {
  int attachment = -1;
  Rgba color;
};

struct Pose {
  std::vector<BonePose> bones;  // local, as the animation leaves them
  std::vector<Affine> world;    // bone space -> skeleton space, after UpdateWorld
  std::vector<SlotPose> slots;
};

// One attachment to draw: its picture stretched over the four corners (skeleton space, in the
// picture's order top-left, top-right, bottom-right, bottom-left), tinted by color.
struct DrawQuad {
  int slot = 0;
  const AttachmentData* attachment = nullptr;
  std::array<Point, 4> corners;
  Rgba color;
};

Pose SetupPose(const SkeletonData& data);
// The same into an existing pose, reusing its storage.
void SetupPose(const SkeletonData& data, Pose& pose);
// Lays animation at time seconds (0 .. its duration) over pose.
void Apply(const SkeletonData& data, const AnimationData& animation, float time, Pose& pose);
void UpdateWorld(const SkeletonData& data, Pose& pose);
// The attachments of a world-updated pose in draw order; a slot showing none is left out.
std::vector<DrawQuad> DrawList(const SkeletonData& data, const Pose& pose);
// The same into out (emptied first), reusing its storage.
void DrawList(const SkeletonData& data, const Pose& pose, std::vector<DrawQuad>& out);

}  // namespace anim
