// The dice animation wrapper: one skeleton shown inside a UI animation loader. It loads the
// skeleton data from the packed resources, attaches it to the loader and plays animations by name
// with a completion handler, facing, speed and position.
//
// The skeleton is drawn by a small adapter that turns each frame's pose into textured triangles
// (the animation layer knows nothing of the UI, and the UI nothing of skeletons; the game joins
// them here). Pictures of the attachments come from the UI packages their addresses name, loaded
// when the animation is initialised; a picture that cannot be found is logged once and left out.
//
// Failures: missing skeleton data (or data that does not read) leaves the loader empty, and then
// PlayAnimation, like PlayAnimation of a name the skeleton does not have, throws
// anim::AnimationError with the reason. Using the wrapper after UnInit is a programming error
// (std::logic_error). Main thread only; needs engine::Loop::Main() from InitAnimation on.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>

#include "anim/AnimationState.h"
#include "anim/SkeletonData.h"
#include "engine/SessionPart.h"
#include "ui/ImageLoader.h"

class SkeletonAni {
 public:
  using Handler = std::function<void()>;
  // The box the skeleton is attached with: its origin sits in the middle of a 50 x 50 box.
  static constexpr float kSourceWidth = 50, kSourceHeight = 50;
  static constexpr float kAnchorX = 0.5f, kAnchorY = 0.5f;

  // Stores both; loads nothing.
  SkeletonAni(std::shared_ptr<ui::AnimationLoader> loader, std::string resPath);
  ~SkeletonAni();
  SkeletonAni(const SkeletonAni&) = delete;
  SkeletonAni& operator=(const SkeletonAni&) = delete;
  SkeletonAni(SkeletonAni&&) noexcept = default;
  SkeletonAni& operator=(SkeletonAni&&) noexcept = default;

  // Loads the skeleton data at resPath from the resource root (as ResMgr::Get would), attaches it
  // to the loader (source box 50 x 50, anchor (0.5, 0.5)), sets the loader's scale and hides the
  // loader. Missing data is kept as the reason PlayAnimation gives; the loader then shows nothing.
  void InitAnimation(float scaleX, float scaleY);
  // Moves the loader to (posX, posY) in its parent's space.
  void SetLoaderPos(float posX, float posY);
  // Starts aniName on track 0, replacing what it played, and registers complete (if any) once on
  // the new entry: it runs when the animation ends, or at the end of every cycle when looping.
  // Does not show the loader. Throws anim::AnimationError when there is no skeleton data or the
  // skeleton has no animation of that name; no handler is registered then.
  void PlayAnimation(const std::string& aniName, bool loop, Handler complete);
  // Horizontal scale = its absolute value / minus its absolute value; the vertical one stays.
  void TurnRight();
  void TurnLeft();
  // The animation state's time scale (1 is normal speed); it applies to the running animation and
  // to the next ones. Below 0 counts as 0.
  void SetSpeed(float speed);
  float GetSpeed() const;
  // Drops the skeleton data and the loader (and takes the skeleton off the loader); the wrapper is
  // unusable afterwards.
  void UnInit();

  // The entry track 0 plays, or null (for tests and tools).
  std::shared_ptr<anim::TrackEntry> CurrentEntry() const;

  // The attachments whose pictures the session already reported missing (a member of
  // GameContext.h), so each is logged once per session.
  struct MissingPictures : engine::SessionPart<MissingPictures> {
    std::set<std::string> reported;
  };

  std::string resPath;
  std::shared_ptr<const anim::SkeletonData> dataAsset;
  std::shared_ptr<ui::AnimationLoader> Loader;

 private:
  ui::AnimationLoader& RequireLoader(const char* operation) const;

  std::shared_ptr<anim::AnimationState> state_;
  std::string missingReason_;
  float speed_ = 1;
};
