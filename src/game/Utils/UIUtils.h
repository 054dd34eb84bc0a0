// UI helpers of the game: the address of an icon, pictures downloaded into an image loader, and
// the flights of reward icons.
//
// A flight carries up to kMaxFlyIcons icons, one every `interval` seconds of game time, from a
// source point to a target point of the fly layer, each icon moving there in `dua` seconds while
// fading to half alpha; on arrival it runs onArrive (the board plays its arrival sound there) and
// goes back to the pool. The
// flight's callback runs after the wait that follows the last launch (count x interval after the
// start), before the last icon arrives. Flights are routines of the root behaviour, so they go
// on when the view that started them closes.
//
// The fly layer "FlyRoot" is a plain component on the UI root, made on first use; the pool of
// icon loaders is first-in first-out and never shrinks. Both belong to the session (FlyIcons, a
// member of GameContext.h) and go with it. Main thread only; nothing here throws.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "engine/SessionPart.h"
#include "engine/Task.h"
#include "ui/ImageLoader.h"

namespace Data {
class Icon;
}

class UIUtils {
 public:
  // "ui://" + package + "/" + resource of the Icon table's row (the table owner's, which the caller
  // passes: Mgr::DataMgr::Instance().CfgTables().Icon); empty when there is no such row. The
  // table's own string, valid as long as the table.
  static const std::string& GetIconUrl(const Data::Icon& icons, int iconId);
  // Starts downloading the picture at imageUrl (http or https) into loader, as a routine of the
  // root behaviour, and returns at once. A failure writes "Failed to load image. Error: " and the
  // reason to the error log and leaves the loader as it was; a loader that is gone by the time the
  // picture arrives is left alone.
  static void LoadImageAsync(const std::string& imageUrl, std::shared_ptr<ui::ImageLoader> loader);
  // The download itself (LoadImageAsync runs it on the root behaviour).
  static engine::Task<void> LoadImage(std::string imageUrl, std::weak_ptr<ui::ImageLoader> loader);

  static constexpr const char* kFlyRootName = "FlyRoot";
  static constexpr int kMaxFlyIcons = 8;
  // An icon fades to this alpha on its way.
  static constexpr float kFlyEndAlpha = 0.5f;

  // The flight routine; the caller hands it to the root behaviour (RoutineHost::Current).
  // from and to are points of the fly layer; the icons take the target's size at launch.
  // count <= 0 flies nothing and calls onComplete at once.
  static engine::Task<void> FlyRewardIcon(std::string url, ui::Vec2 from, ui::Vec2 to,
                                          std::function<void()> onComplete,
                                          std::weak_ptr<ui::Widget> target, int count, float dua,
                                          float interval, std::function<void()> onArrive);
  // The fly layer, made (empty, named kFlyRootName, the UI root's last child) when the root has
  // no child of that name.
  static std::shared_ptr<ui::Component> GetFlyRoot();
  // An icon loader: the pool's oldest, or a new one.
  static std::shared_ptr<ui::ImageLoader> CreateObject();
  static void ReturnObject(std::shared_ptr<ui::ImageLoader> go);
  static std::size_t FlyPoolSize() { return FlyIcons::Current().pool.size(); }

  // The session's fly layer and its pool of icon loaders (a member of GameContext.h); when it
  // goes, the layer is emptied and taken off its root.
  struct FlyIcons : engine::SessionPart<FlyIcons> {
    FlyIcons() = default;
    ~FlyIcons();
    std::deque<std::shared_ptr<ui::ImageLoader>> pool;
    std::shared_ptr<ui::Component> layer;
  };
};
