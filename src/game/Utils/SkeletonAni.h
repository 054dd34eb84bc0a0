// Placeholder of the dice animation wrapper until the animation layer's own SkeletonAni lands
// (it replaces this file on merge): it keeps the widget and the path, hides and scales the
// widget at InitAnimation, and plays nothing (PlayAnimation reports that with false).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ui/ImageLoader.h"

class SkeletonAni {
 public:
  SkeletonAni(std::shared_ptr<ui::AnimationLoader> loader, std::string resPath)
      : loader_(std::move(loader)), resPath_(std::move(resPath)) {}
  void InitAnimation(float scaleX, float scaleY) {
    if (!loader_) return;
    loader_->SetScale(scaleX, scaleY);
    loader_->SetVisible(false);
  }
  bool PlayAnimation(const std::string& name, bool loop, std::function<void()> complete) {
    (void)name;
    (void)loop;
    (void)complete;
    return false;
  }

 private:
  std::shared_ptr<ui::AnimationLoader> loader_;
  std::string resPath_;
};
