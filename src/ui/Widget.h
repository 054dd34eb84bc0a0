// The base of everything the UI tree shows: a box with a position, size, scale, pivot, alpha,
// visibility and a parent.
//
// Spaces. A widget's local space has (0, 0) at its top-left corner and (Width, Height) at the
// bottom-right. Its position is where that corner sits in the parent's space before scaling; the
// scale is applied around the pivot (a fraction of the size, (0, 0) = top-left corner, (0.5, 0.5)
// = middle), so scaling about the middle leaves the middle where it is. "Global" space is the UI
// root's space, in design units (the content scale to window pixels is the root's business).
//
// Widgets are held by shared_ptr: a parent owns its children, tweens and pools hold weak or
// shared references. A widget that is removed from its parent lives on while someone holds it.
//
// Clicks. Any widget may carry click listeners; a click is delivered to the deepest touchable
// widget under the pointer that is a button or has listeners (so a text inside a button passes
// the click to the button). Main thread only; no operation here fails.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/Renderer.h"

namespace ui {

struct Vec2 {
  float x = 0, y = 0;
  bool operator==(const Vec2&) const = default;
};

// Local -> window mapping of a widget while the tree is drawn or hit-tested: scale, then offset.
struct Xform {
  float sx = 1, sy = 1, tx = 0, ty = 0;
  Vec2 Apply(Vec2 p) const { return {tx + sx * p.x, ty + sy * p.y}; }
  // This mapping applied after `inner` (inner maps a child's space into ours).
  Xform Then(const Xform& inner) const {
    return {sx * inner.sx, sy * inner.sy, tx + sx * inner.tx, ty + sy * inner.ty};
  }
};

class Component;

class Widget : public std::enable_shared_from_this<Widget> {
 public:
  Widget() = default;
  virtual ~Widget();
  Widget(const Widget&) = delete;
  Widget& operator=(const Widget&) = delete;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  // The package item this widget was made from ("ui://Package/Item"), empty when made in code.
  const std::string& ResourceUrl() const { return resourceUrl_; }
  // The item name of ResourceUrl ("Item"), the key of the view's child pool.
  std::string PackageItemName() const;
  void SetResourceUrl(std::string url) { resourceUrl_ = std::move(url); }

  // --- geometry ---------------------------------------------------------------------------
  // Every read and write of the position, scale and alpha first puts on the values that running
  // tweens worked out for the widget and left waiting (ui/Tween.h); every read of the size first
  // lays out what a text field left waiting (ui/TextField.h).
  float X() const { return SettledTweens().x_; }
  float Y() const { return SettledTweens().y_; }
  Vec2 Position() const { return {X(), Y()}; }
  void SetX(float x) { SettleTweens().x_ = x; }
  void SetY(float y) { SettleTweens().y_ = y; }
  void SetPosition(float x, float y) {
    SettleTweens();
    x_ = x;
    y_ = y;
  }
  float Width() const { return SettledLayout().width_; }
  float Height() const { return SettledLayout().height_; }
  Vec2 Size() const { return {Width(), Height()}; }
  void SetSize(float width, float height);
  float ScaleX() const { return SettledTweens().scaleX_; }
  float ScaleY() const { return SettledTweens().scaleY_; }
  Vec2 Scale() const { return {ScaleX(), ScaleY()}; }
  void SetScale(float sx, float sy) {
    SettleTweens();
    scaleX_ = sx;
    scaleY_ = sy;
  }
  Vec2 Pivot() const { return {pivotX_, pivotY_}; }
  void SetPivot(float px, float py) {
    pivotX_ = px;
    pivotY_ = py;
  }
  // Places the widget in the middle of its parent; one without a parent stays where it is.
  void Center();
  // Places the widget in the middle of another's box (a widget about to be added to it).
  void CenterIn(const Widget& area);

  // --- look -------------------------------------------------------------------------------
  float Alpha() const { return SettledTweens().alpha_; }
  void SetAlpha(float alpha) { SettleTweens().alpha_ = alpha; }
  bool Visible() const { return visible_; }
  void SetVisible(bool visible) { visible_ = visible; }
  // A widget that is not touchable is skipped by hit testing (its children too).
  bool Touchable() const { return touchable_; }
  void SetTouchable(bool touchable) { touchable_ = touchable; }

  // --- tree -------------------------------------------------------------------------------
  Component* Parent() const { return parent_; }
  // Removes this widget from its parent's children; nothing when it has none.
  void RemoveFromParent();
  // True when the widget hangs (through its parents) on a UI root: the top of its parent chain
  // is one. A widget knows its root only that way, never through the session.
  bool OnRoot() const;
  // Whether this widget is a UI root (ui::Root).
  virtual bool IsRoot() const { return false; }
  // A number that changes whenever a widget of the process gains or loses a parent or is
  // destroyed: while it stays the same, no widget came onto a UI root, left one or went (the
  // tweens ask before every event).
  static std::uint64_t TreeChanges() { return treeChanges_; }
  // A number that changes whenever a widget loses its parent, a component with children goes or
  // a UI root is given a parent: what alone can take a widget off a UI root. While it stays the
  // same, a widget seen on a root is still there (a tween asks at every event).
  static std::uint64_t TreeRemovals() { return treeRemovals_; }

  // --- coordinates (global = the UI root's space) ------------------------------------------
  // This widget's local space mapped into its parent's space.
  Xform LocalXform() const {
    // The pivot point stays where it is when the widget is scaled.
    SettledLayout();
    SettledTweens();
    float pivotX = pivotX_ * width_, pivotY = pivotY_ * height_;
    return {scaleX_, scaleY_, x_ + pivotX - scaleX_ * pivotX, y_ + pivotY - scaleY_ * pivotY};
  }
  Vec2 LocalToGlobal(Vec2 local) const;
  Vec2 GlobalToLocal(Vec2 global) const;

  // --- clicks -----------------------------------------------------------------------------
  using ListenerId = std::uint64_t;
  ListenerId AddClickListener(std::function<void()> listener);
  void RemoveClickListener(ListenerId id);
  // Replaces every click listener with this one (an empty function just clears them).
  void SetClickHandler(std::function<void()> listener);
  void ClearClickListeners() { clickListeners_.clear(); }
  bool HasClickListeners() const { return !clickListeners_.empty(); }
  // Whether a click under the pointer stops at this widget.
  virtual bool Clickable() const { return HasClickListeners(); }
  // Runs the click (listeners in the order added). The UI root calls it for a pointer click,
  // after the click sound; tests of a single widget may call it directly.
  virtual void PerformClick();

  // --- drawing and hit testing (the UI root's walk) ----------------------------------------
  // toWindow maps this widget's local space into window pixels; alpha is the product of the
  // parents' alphas.
  virtual void Draw(Renderer& renderer, const Xform& toWindow, float alpha) const;
  // The deepest touchable widget at a point of this widget's local space, or null.
  virtual Widget* HitTest(Vec2 local);

 protected:
  virtual void OnSizeChanged() {}

  // Work put off until something reads what it decides. A text field marks its layout waiting
  // and lays it out in SettleLayoutNow; the tweens mark their values waiting (ui/Tween.cpp).
  void MarkLayoutWaiting() const { layoutWaiting_ = true; }
  virtual void SettleLayoutNow() {}
  const Widget& SettledLayout() const {
    if (layoutWaiting_) SettleLayout();
    return *this;
  }

 private:
  friend class Component;
  friend class Tween;
  friend class TweenManager;
  // Drawing and reading the tree are const; what they settle is a cache of the widget's own
  // state, so they may.
  void SettleLayout() const {
    layoutWaiting_ = false;
    const_cast<Widget*>(this)->SettleLayoutNow();
  }
  const Widget& SettledTweens() const {
    if (waitingTweens_ > 0) SettleTweensNow();
    return *this;
  }
  Widget& SettleTweens() {
    if (waitingTweens_ > 0) SettleTweensNow();
    return *this;
  }
  void SettleTweensNow() const;  // ui/Tween.cpp

  std::string name_, resourceUrl_;
  float x_ = 0, y_ = 0, width_ = 0, height_ = 0;
  float scaleX_ = 1, scaleY_ = 1, pivotX_ = 0, pivotY_ = 0;
  float alpha_ = 1;
  bool visible_ = true, touchable_ = true;
  static inline std::uint64_t treeChanges_ = 0;
  static inline std::uint64_t treeRemovals_ = 0;
  mutable bool layoutWaiting_ = false;
  mutable std::uint32_t waitingTweens_ = 0;  // tweens whose values wait to go on
  Component* parent_ = nullptr;
  std::vector<std::pair<ListenerId, std::function<void()>>> clickListeners_;
  ListenerId nextListener_ = 0;
};

// The widget as a T, or null when it is absent or of another kind.
template <class T>
std::shared_ptr<T> As(const std::shared_ptr<Widget>& widget) {
  return std::dynamic_pointer_cast<T>(widget);
}

}  // namespace ui
