// Pictures in boxes: the image loader (shows a "ui://Package/Item" address or a texture, fitted
// into its box by a fill mode), the fixed image, the plain shape (graph) and the loader that
// hosts an animation player.
//
// An address that names no picture shows nothing and is logged once (with the address). Main
// thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ui/Widget.h"

namespace ui {

enum class FillMode {
  None,              // the picture at its own size, aligned in the box
  Scale,             // aspect kept, whole picture inside the box
  ScaleMatchHeight,  // aspect kept, picture as tall as the box
  ScaleMatchWidth,   // aspect kept, picture as wide as the box
  ScaleFree,         // stretched to the box
  ScaleNoBorder,     // aspect kept, the whole box covered (the overflow is clipped)
};

class ImageLoader : public Widget {
 public:
  const std::string& Url() const { return url_; }
  // An empty address clears the loader. With auto size on, the box takes the picture's size.
  // The same address again, its picture found, changes nothing and copies nothing (the board's
  // redraws set the same icons again and again); the address shown before it, its picture
  // found, is taken back without looking the picture up (the token switches between two).
  void SetUrl(std::string_view url);
  // Shows a picture that is not in a package (a downloaded one); clears the address.
  void SetTexture(std::optional<Picture> texture);
  // The picture shown, or null.
  const Picture* Content() const { return content_.get(); }
  FillMode Fill() const { return fill_; }
  void SetFill(FillMode fill) { fill_ = fill; }
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool autoSize);
  HAlign Align() const { return align_; }
  void SetAlign(HAlign align) { align_ = align; }

  // Where the picture goes in the box for the current fill mode (local space).
  Rect ContentRect() const;

  void Draw(Renderer& renderer, const Xform& toWindow, float alpha) const override;

 private:
  void FitSize();

  std::string url_;
  // Shared with the look-up by address: a board's cells and its flying icons change pictures
  // all the time, and a picture's file name is costly to copy.
  std::shared_ptr<const Picture> content_;
  // What the loader showed before its last change of address.
  std::string beforeUrl_;
  std::shared_ptr<const Picture> before_;
  FillMode fill_ = FillMode::Scale;
  bool autoSize_ = false;
  HAlign align_ = HAlign::Center;
};

class Image : public Widget {
 public:
  const std::optional<Picture>& Content() const { return content_; }
  void SetPicture(std::optional<Picture> picture) { content_ = std::move(picture); }
  void Draw(Renderer& renderer, const Xform& toWindow, float alpha) const override;

 private:
  std::optional<Picture> content_;
};

class Graph : public Widget {
 public:
  Shape GetShape() const { return shape_; }
  void SetShape(Shape shape) { shape_ = shape; }
  Color FillColor() const { return color_; }
  void SetFillColor(Color color) { color_ = color; }
  // A graph with no fill colour set draws nothing (an anchor only).
  bool Filled() const { return filled_; }
  void SetFilled(bool filled) { filled_ = filled; }
  void Draw(Renderer& renderer, const Xform& toWindow, float alpha) const override;

 private:
  Shape shape_ = Shape::Rect;
  Color color_;
  bool filled_ = false;
};

// What an animation loader shows (a skeleton, for the dice): something that draws itself in its
// own space, given the map from that space to window pixels (scale and offset; the content turns
// its own pictures) and the alpha. The UI does not know what plays it.
class AnimationContent {
 public:
  virtual ~AnimationContent() = default;
  virtual void Draw(Renderer& renderer, const Xform& toWindow, float alpha) const = 0;
};

// Hosts a player. Content is attached with a source size and an anchor: the content's origin sits
// at the anchor (fractions of the source size) of a source-size box, and that box sits in the
// middle of the loader's box, one content unit to one design unit (the loader's scale applies, so
// a negative horizontal scale mirrors it). The content may reach outside both boxes. A draw hook
// is the simpler host: it is given the renderer, the loader's box in window pixels and the alpha.
class AnimationLoader : public Widget {
 public:
  using DrawHook = std::function<void(Renderer&, const Rect& windowBox, float alpha)>;
  void SetDrawHook(DrawHook hook) { hook_ = std::move(hook); }
  bool HasDrawHook() const { return static_cast<bool>(hook_); }

  // Null content clears the loader.
  void SetContent(std::shared_ptr<const AnimationContent> content, float sourceWidth,
                  float sourceHeight, Vec2 anchor);
  const AnimationContent* Content() const { return content_.get(); }
  Vec2 SourceSize() const { return sourceSize_; }
  Vec2 Anchor() const { return anchor_; }
  // Where the content's origin is in the loader's local space.
  Vec2 ContentOrigin() const;

  void Draw(Renderer& renderer, const Xform& toWindow, float alpha) const override;

 private:
  DrawHook hook_;
  std::shared_ptr<const AnimationContent> content_;
  Vec2 sourceSize_, anchor_;
};

// A local box mapped to window pixels (width and height kept positive; flips are reported).
Rect ToWindowRect(const Xform& toWindow, const Rect& local, bool* flipX = nullptr,
                  bool* flipY = nullptr);

}  // namespace ui
