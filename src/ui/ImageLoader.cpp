// Image loaders, images, graphs and animation hosts: their boxes mapped to window pixels.
#include "ui/ImageLoader.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "ui/Context.h"
#include "ui/Package.h"

namespace ui {

// Maps two opposite corners and sorts them, because a negative scale swaps them. With a scale of
// -2 and an offset of 100, local x from 0 to 10 lands on 100 and 80, giving x = 80, width 20 and
// flipX set.
Rect ToWindowRect(const Xform& toWindow, const Rect& local, bool* flipX, bool* flipY) {
  Vec2 a = toWindow.Apply({local.x, local.y});
  Vec2 b = toWindow.Apply({local.x + local.w, local.y + local.h});
  if (flipX) *flipX = toWindow.sx < 0;
  if (flipY) *flipY = toWindow.sy < 0;
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

void ImageLoader::SetUrl(std::string_view url) {
  // The address alone does not decide: after SetTexture it is empty while a picture still shows,
  // so an empty address must go on and clear it. An address whose picture was missing is looked up
  // again.
  if (url == url_ && (url.empty() ? !content_ : content_ != nullptr)) return;
  // Swapping both pairs keeps the current picture as the one before, so two addresses can
  // alternate without a look-up.
  if (!url.empty() && url == beforeUrl_ && before_) {
    url_.swap(beforeUrl_);
    content_.swap(before_);
    FitSize();
    return;
  }
  // The swap hands url_ the older string, whose storage the assign below can reuse.
  beforeUrl_.swap(url_);
  before_ = std::move(content_);
  url_.assign(url);
  content_.reset();
  if (!url_.empty()) {
    content_ = Packages::SharedPictureFor(url_);
    if (!content_) {
      // Logged once per address, so a missing icon does not flood the log every redraw.
      if (Context::Current().missingPictures.insert(url_).second)
        engine::Log::Warning("image loader '" + Name() + "': no picture at " + url_);
    }
  }
  FitSize();
}

void ImageLoader::SetTexture(std::optional<Picture> texture) {
  url_.clear();
  content_.reset();
  if (texture) content_ = std::make_shared<const Picture>(std::move(*texture));
  FitSize();
}

void ImageLoader::SetAutoSize(bool autoSize) {
  autoSize_ = autoSize;
  FitSize();
}

void ImageLoader::FitSize() {
  // Clearing the loader leaves the box at its last size.
  if (autoSize_ && content_) SetSize(content_->width, content_->height);
}

Rect ImageLoader::ContentRect() const {
  // Guards the divisions below against a picture with no width or height.
  if (!content_ || content_->width <= 0 || content_->height <= 0) return {0, 0, Width(), Height()};
  float pw = content_->width, ph = content_->height;
  float sx = 1, sy = 1;
  switch (fill_) {
    case FillMode::None:
      break;
    case FillMode::Scale:
      // A 100 x 50 picture in a 200 x 200 box gets min(2, 4) = 2, so 200 x 100 at y = 50.
      // ScaleNoBorder takes the 4 instead: 400 x 200 at x = -100 when centred.
      sx = sy = std::min(Width() / pw, Height() / ph);
      break;
    case FillMode::ScaleMatchHeight:
      sx = sy = Height() / ph;
      break;
    case FillMode::ScaleMatchWidth:
      sx = sy = Width() / pw;
      break;
    case FillMode::ScaleFree:
      sx = Width() / pw;
      sy = Height() / ph;
      break;
    case FillMode::ScaleNoBorder:
      sx = sy = std::max(Width() / pw, Height() / ph);
      break;
  }
  float w = pw * sx, h = ph * sy;
  // Alignment is horizontal only; vertically the picture is centred.
  float x = align_ == HAlign::Left ? 0 : align_ == HAlign::Right ? Width() - w : (Width() - w) / 2;
  return {x, (Height() - h) / 2, w, h};
}

void ImageLoader::Draw(Renderer& renderer, const Xform& toWindow, float alpha) const {
  if (!content_) return;
  bool flipX = false, flipY = false;
  Rect dest = ToWindowRect(toWindow, ContentRect(), &flipX, &flipY);
  bool clip = fill_ == FillMode::ScaleNoBorder;
  // The clip is the loader's box, not the picture's rectangle, and must be popped after the draw.
  if (clip) renderer.PushClip(ToWindowRect(toWindow, {0, 0, Width(), Height()}));
  renderer.DrawPicture(*content_, dest, flipX, flipY, alpha);
  if (clip) renderer.PopClip();
}

void Image::Draw(Renderer& renderer, const Xform& toWindow, float alpha) const {
  if (!content_) return;
  bool flipX = false, flipY = false;
  Rect dest = ToWindowRect(toWindow, {0, 0, Width(), Height()}, &flipX, &flipY);
  renderer.DrawPicture(*content_, dest, flipX, flipY, alpha);
}

void Graph::Draw(Renderer& renderer, const Xform& toWindow, float alpha) const {
  if (!filled_) return;
  renderer.FillShape(shape_, ToWindowRect(toWindow, {0, 0, Width(), Height()}), color_, alpha);
}

void AnimationLoader::SetContent(std::shared_ptr<const AnimationContent> content, float sourceWidth,
                                 float sourceHeight, Vec2 anchor) {
  content_ = std::move(content);
  sourceSize_ = {sourceWidth, sourceHeight};
  anchor_ = anchor;
}

Vec2 AnimationLoader::ContentOrigin() const {
  // With a box 200 wide, a source 100 wide and an anchor of 0.5, x is 50 + 50 = 100.
  return {(Width() - sourceSize_.x) / 2 + anchor_.x * sourceSize_.x,
          (Height() - sourceSize_.y) / 2 + anchor_.y * sourceSize_.y};
}

void AnimationLoader::Draw(Renderer& renderer, const Xform& toWindow, float alpha) const {
  // The hook runs first, so attached content is drawn over it.
  if (hook_) hook_(renderer, ToWindowRect(toWindow, {0, 0, Width(), Height()}), alpha);
  if (content_) {
    Vec2 origin = ContentOrigin();
    content_->Draw(renderer, toWindow.Then({1, 1, origin.x, origin.y}), alpha);
  }
}

}  // namespace ui
