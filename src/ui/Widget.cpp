// Geometry, coordinate conversion, clicks and hit testing of the widget base.
#include "ui/Widget.h"

#include "ui/Component.h"

namespace ui {

Widget::~Widget() {
  ++treeChanges_;
}

std::string Widget::PackageItemName() const {
  std::size_t slash = resourceUrl_.rfind('/');
  return slash == std::string::npos ? resourceUrl_ : resourceUrl_.substr(slash + 1);
}

void Widget::SetSize(float width, float height) {
  // A text field's layout may wait: what it sizes comes out the same whatever the box was
  // meanwhile.
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  OnSizeChanged();
}

void Widget::Center() {
  if (parent_) CenterIn(*parent_);
}

void Widget::CenterIn(const Widget& area) {
  SetPosition((area.Width() - Width()) / 2, (area.Height() - Height()) / 2);
}

void Widget::RemoveFromParent() {
  if (parent_) parent_->RemoveChild(*this);
}

bool Widget::OnRoot() const {
  const Widget* w = this;
  while (w->parent_) w = w->parent_;
  return w->IsRoot();
}

Vec2 Widget::LocalToGlobal(Vec2 local) const {
  Vec2 p = local;
  for (const Widget* w = this; w && !w->IsRoot(); w = w->parent_) p = w->LocalXform().Apply(p);
  return p;
}

Vec2 Widget::GlobalToLocal(Vec2 global) const {
  if (IsRoot()) return global;
  // From the top down: each ancestor's mapping is undone before this widget's own.
  Vec2 p = parent_ ? parent_->GlobalToLocal(global) : global;
  Xform x = LocalXform();
  return {x.sx != 0 ? (p.x - x.tx) / x.sx : 0, x.sy != 0 ? (p.y - x.ty) / x.sy : 0};
}

Widget::ListenerId Widget::AddClickListener(std::function<void()> listener) {
  ListenerId id = ++nextListener_;
  clickListeners_.emplace_back(id, std::move(listener));
  return id;
}

void Widget::RemoveClickListener(ListenerId id) {
  std::erase_if(clickListeners_, [id](const auto& l) { return l.first == id; });
}

void Widget::SetClickHandler(std::function<void()> listener) {
  clickListeners_.clear();
  if (listener) AddClickListener(std::move(listener));
}

void Widget::PerformClick() {
  // A listener may change the listeners (or drop the widget): run a copy, keep ourselves alive.
  auto self = weak_from_this().lock();
  auto listeners = clickListeners_;
  for (auto& [id, fn] : listeners)
    if (fn) fn();
}

void Widget::Draw(Renderer&, const Xform&, float) const {}

Widget* Widget::HitTest(Vec2 local) {
  SettledLayout();
  if (local.x >= 0 && local.y >= 0 && local.x < width_ && local.y < height_) return this;
  return nullptr;
}

}  // namespace ui
