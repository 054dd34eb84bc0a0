// The dice animation wrapper and the adapter that draws its skeleton in the loader (see
// SkeletonAni.h).
#include "Utils/SkeletonAni.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <stdexcept>
#include <vector>

#include "anim/Pose.h"
#include "anim/SkeletonFile.h"
#include "engine/Log.h"
#include "engine/Loop.h"
#include "ui/Package.h"

namespace {

// The animation layer's track the wrapper plays on.
constexpr int kTrack = 0;

std::uint8_t ToByte(float unit) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(unit, 0.0f, 1.0f) * 255.0f));
}

// Draws the pose of an animation state at the loop's current time: every attachment as two
// textured triangles, mapped from skeleton space to the window.
class SkeletonView : public ui::AnimationContent {
 public:
  SkeletonView(std::shared_ptr<const anim::AnimationState> state,
               std::vector<std::optional<ui::Picture>> pictures)
      : state_(std::move(state)), pictures_(std::move(pictures)) {}

  void Draw(ui::Renderer& renderer, const ui::Xform& toWindow, float alpha) const override {
    const anim::SkeletonData& data = state_->Data();
    state_->CurrentPose(pose_);
    anim::DrawList(data, pose_, quads_);
    // The picture's corners in the order of anim::DrawQuad, and the two triangles over them.
    static constexpr float kU[4] = {0, 1, 1, 0}, kV[4] = {0, 0, 1, 1};
    static constexpr int kCorners[6] = {0, 1, 2, 0, 2, 3};
    for (const anim::DrawQuad& quad : quads_) {
      auto index = static_cast<std::size_t>(quad.attachment - data.attachments.data());
      const std::optional<ui::Picture>& picture = pictures_[index];
      if (!picture) continue;
      ui::Color color{ToByte(quad.color.r), ToByte(quad.color.g), ToByte(quad.color.b),
                      ToByte(quad.color.a)};
      ui::Vertex vertices[6];
      for (int i = 0; i < 6; ++i) {
        int c = kCorners[i];
        ui::Vec2 p = toWindow.Apply({quad.corners[c].x, quad.corners[c].y});
        vertices[i] = ui::Vertex{p.x, p.y, kU[c], kV[c], color};
      }
      renderer.DrawTriangles(*picture, vertices, alpha);
    }
  }

 private:
  std::shared_ptr<const anim::AnimationState> state_;
  std::vector<std::optional<ui::Picture>> pictures_;  // by attachment index
  // Kept between frames, so each frame reuses their storage.
  mutable anim::Pose pose_;
  mutable std::vector<anim::DrawQuad> quads_;
};

// The pictures of the skeleton's attachments, loading the packages their addresses name. What
// cannot be found is logged once per session, skeleton file and attachment, and stays empty.
std::vector<std::optional<ui::Picture>> ResolvePictures(const anim::SkeletonData& data) {
  std::set<std::string>& reported = SkeletonAni::MissingPictures::Current().reported;
  std::vector<std::optional<ui::Picture>> pictures;
  for (const anim::AttachmentData& a : data.attachments) {
    std::string package, item, problem;
    if (!ui::ParseUrl(a.picture, package, item)) {
      problem = "'" + a.picture + "' is not a ui:// address";
    } else {
      try {
        ui::Packages::Add(ui::kPackageResourceDir + package);
      } catch (const ui::PackageError& e) {
        problem = e.what();
      }
    }
    std::optional<ui::Picture> picture;
    if (problem.empty()) {
      picture = ui::Packages::PictureFor(a.picture);
      if (!picture) problem = "no picture at " + a.picture;
    }
    if (!problem.empty() && reported.insert(data.file + "\n" + a.name).second)
      engine::Log::Error(data.file + ": attachment '" + a.name + "': " + problem);
    pictures.push_back(std::move(picture));
  }
  return pictures;
}

}  // namespace

SkeletonAni::SkeletonAni(std::shared_ptr<ui::AnimationLoader> loader, std::string resPath)
    : resPath(std::move(resPath)), Loader(std::move(loader)) {}

SkeletonAni::~SkeletonAni() = default;

ui::AnimationLoader& SkeletonAni::RequireLoader(const char* operation) const {
  if (!Loader)
    throw std::logic_error(std::string("SkeletonAni::") + operation + ": no loader (" + resPath +
                           "; after UnInit the wrapper is unusable)");
  return *Loader;
}

void SkeletonAni::InitAnimation(float scaleX, float scaleY) {
  ui::AnimationLoader& loader = RequireLoader("InitAnimation");
  state_.reset();
  missingReason_.clear();
  engine::Resources* resources = engine::Resources::CurrentOrNull();
  if (resources) anim::RegisterSkeletonLoader(*resources);
  dataAsset = resources ? resources->Load<anim::SkeletonData>(resPath) : nullptr;
  if (dataAsset) {
    state_ = std::make_shared<anim::AnimationState>(dataAsset, engine::Loop::Main());
    state_->SetTimeScale(speed_);
    loader.SetContent(std::make_shared<SkeletonView>(state_, ResolvePictures(*dataAsset)),
                      kSourceWidth, kSourceHeight, {kAnchorX, kAnchorY});
  } else {
    missingReason_ = resources ? resources->LastError() : "there is no resource root";
    loader.SetContent(nullptr, kSourceWidth, kSourceHeight, {kAnchorX, kAnchorY});
  }
  loader.SetScale(scaleX, scaleY);
  loader.SetVisible(false);
}

void SkeletonAni::SetLoaderPos(float posX, float posY) {
  RequireLoader("SetLoaderPos").SetPosition(posX, posY);
}

void SkeletonAni::PlayAnimation(const std::string& aniName, bool loop, Handler complete) {
  RequireLoader("PlayAnimation");
  if (!state_)
    throw anim::AnimationError(
        resPath + ": no skeleton data to play '" + aniName + "' (" +
        (missingReason_.empty() ? "InitAnimation was not called" : missingReason_) + ")");
  std::shared_ptr<anim::TrackEntry> entry = state_->SetAnimation(kTrack, aniName, loop);
  // A new entry has no handlers yet, so adding the handler once registers it exactly once.
  if (complete) entry->AddCompletion(std::move(complete));
}

void SkeletonAni::TurnRight() {
  ui::AnimationLoader& loader = RequireLoader("TurnRight");
  loader.SetScale(std::abs(loader.ScaleX()), loader.ScaleY());
}

void SkeletonAni::TurnLeft() {
  ui::AnimationLoader& loader = RequireLoader("TurnLeft");
  loader.SetScale(-std::abs(loader.ScaleX()), loader.ScaleY());
}

void SkeletonAni::SetSpeed(float speed) {
  speed_ = speed > 0 ? speed : 0;
  if (state_) state_->SetTimeScale(speed_);
}

float SkeletonAni::GetSpeed() const {
  return state_ ? state_->TimeScale() : speed_;
}

void SkeletonAni::UnInit() {
  if (Loader && state_)
    Loader->SetContent(nullptr, kSourceWidth, kSourceHeight, {kAnchorX, kAnchorY});
  state_.reset();
  dataAsset.reset();
  Loader.reset();
}

std::shared_ptr<anim::TrackEntry> SkeletonAni::CurrentEntry() const {
  return state_ ? state_->Current(kTrack) : nullptr;
}
