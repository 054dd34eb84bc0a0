// Children, controllers, relations, drawing and hit testing of a component.
#include "ui/Component.h"

#include <algorithm>

namespace ui {

const std::shared_ptr<Widget>& Component::GetChildAt(int index) const {
  // A reference is returned, so the null for a bad index has to be an object that outlives the
  // call.
  static const std::shared_ptr<Widget> kNone;
  if (index < 0 || index >= NumChildren()) return kNone;
  return children_[index];
}

std::shared_ptr<Widget> Component::GetChild(const std::string& name) const {
  for (const auto& c : children_)
    if (c->Name() == name) return c;
  return nullptr;
}

int Component::GetChildIndex(const Widget& child) const {
  // From the bottom: the child asked for is most often one raised or added long ago (the icon
  // that came back to its pool first, the oldest floater taken off).
  for (int i = 0; i < NumChildren(); ++i)
    if (children_[i].get() == &child) return i;
  return -1;
}

Component::~Component() {
  if (!children_.empty()) ++treeChanges_, ++treeRemovals_;
  for (auto& c : children_) c->parent_ = nullptr;
}

void Component::AddChild(std::shared_ptr<Widget> child) {
  AddChildAt(std::move(child), NumChildren());
}

void Component::AddChildAt(std::shared_ptr<Widget> child, int index) {
  if (!child || child.get() == this) return;
  if (child->parent_ == this) {
    // The child already counts among the children here, so AddChild's NumChildren() is one too
    // many and gets clamped: with 3 children it passes 3 and the child lands at 2, the top.
    SetChildIndex(*child, index);
    return;
  }
  // Done before the index is clamped, because the old parent's OnChildrenChanged runs inside this
  // call. The by-value pointer keeps the child alive between the two parents.
  if (child->parent_) child->parent_->RemoveChild(*child);
  index = std::clamp(index, 0, NumChildren());
  ++treeChanges_;
  // A root under a parent is no root of its widgets any more.
  if (child->IsRoot()) ++treeRemovals_;
  child->parent_ = this;
  children_.insert(children_.begin() + index, std::move(child));
  OnChildrenChanged();
}

bool Component::RemoveChild(const Widget& child) {
  int index = GetChildIndex(child);
  if (index < 0) return false;
  // Keep the child alive until it is detached; the caller may hold the last other reference.
  std::shared_ptr<Widget> keep = children_[index];
  children_.erase(children_.begin() + index);
  Detach(*keep);
  OnChildrenChanged();
  return true;
}

void Component::RemoveChildren() {
  // Moved out first, so the children stay alive until each is detached and OnChildrenChanged finds
  // the list already empty.
  auto old = std::move(children_);
  children_.clear();
  for (auto& c : old) Detach(*c);
  OnChildrenChanged();
}

void Component::Detach(Widget& child) {
  ++treeChanges_;
  ++treeRemovals_;
  child.parent_ = nullptr;
  // Relations hold plain pointers; one left behind would have OnSizeChanged write to a widget that
  // may be gone.
  std::erase_if(relations_, [&](const Follow& f) { return f.child == &child; });
}

void Component::SetChildIndex(const Widget& child, int index) {
  int from = GetChildIndex(child);
  if (from < 0) return;
  index = std::clamp(index, 0, NumChildren() - 1);
  if (from == index) return;
  auto at = children_.begin();
  // Only the children between the two places shift, by one each: in A B C D, moving 1 to 3 gives A
  // C D B, and moving 3 to 1 gives A D B C.
  if (from < index)
    std::rotate(at + from, at + from + 1, at + index + 1);
  else
    std::rotate(at + index, at + from, at + from + 1);
  OnChildrenChanged();
}

void Component::SetRelation(const Widget& child, Relation relation) {
  // A child has at most one relation; setting it again starts its shift from zero.
  std::erase_if(relations_, [&](const Follow& f) { return f.child == &child; });
  if (relation != Relation::None && GetChildIndex(child) >= 0)
    relations_.push_back({&child, relation, {}});
  laidOutWidth_ = Width();
  laidOutHeight_ = Height();
}

Vec2 Component::RelationShift(const Widget& child) const {
  for (const Follow& f : relations_)
    if (f.child == &child) return f.shift;
  return {};
}

Controller* Component::GetControllerAt(int index) const {
  if (index < 0 || index >= NumControllers()) return nullptr;
  return controllers_[index].get();
}

Controller* Component::GetController(const std::string& name) const {
  for (const auto& c : controllers_)
    if (c->Name() == name) return c.get();
  return nullptr;
}

Controller& Component::AddController(std::string name, std::vector<std::string> pageNames) {
  // Each controller is allocated on its own, so the returned reference stays good when the vector
  // grows.
  controllers_.push_back(
      std::make_unique<Controller>(*this, std::move(name), std::move(pageNames)));
  return *controllers_.back();
}

void Component::OnSizeChanged() {
  // From 1080 to 1200 wide, dw is 120: a CenterX child moves right by 60, and a Stretch child
  // becomes 120 wider, keeping whatever margin it had.
  float dw = Width() - laidOutWidth_, dh = Height() - laidOutHeight_;
  laidOutWidth_ = Width();
  laidOutHeight_ = Height();
  for (Follow& f : relations_) {
    Widget& c = const_cast<Widget&>(*f.child);
    if (f.relation == Relation::CenterX) {
      c.SetX(c.X() + dw / 2);
      f.shift.x += dw / 2;
    }
    if (f.relation == Relation::Stretch) c.SetSize(c.Width() + dw, c.Height() + dh);
  }
}

void Component::Draw(Renderer& renderer, const Xform& toWindow, float alpha) const {
  DrawSelf(renderer, toWindow, alpha);
  // By index: a draw hook that changes the tree cannot invalidate the walk.
  for (std::size_t i = 0; i < children_.size(); ++i) {
    // The copy keeps the child alive through its own Draw, even if that takes it off the tree.
    std::shared_ptr<const Widget> c = children_[i];
    if (!c->Visible()) continue;
    float a = alpha * c->Alpha();
    if (a <= 0) continue;
    c->Draw(renderer, toWindow.Then(c->LocalXform()), a);
  }
}

Widget* Component::HitTest(Vec2 local) {
  for (int i = NumChildren() - 1; i >= 0; --i) {
    Widget& c = *children_[i];
    if (!c.visible_ || !c.touchable_) continue;
    c.SettledTweens();
    // A zero scale shows nothing and would divide by zero below.
    if (c.scaleX_ == 0 || c.scaleY_ == 0) continue;
    Xform x = c.LocalXform();
    // Undoes the child's transform: with tx 100 and sx 2, a local x of 140 is 20 inside the child.
    Vec2 p{(local.x - x.tx) / x.sx, (local.y - x.ty) / x.sy};
    if (Widget* hit = c.HitTest(p)) return hit;
  }
  // Null lets the parent's loop go on to the sibling below.
  return opaque_ ? Widget::HitTest(local) : nullptr;
}

}  // namespace ui
