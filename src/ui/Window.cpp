// Windows: content, show on the root's top, hide with listeners.
#include "ui/Window.h"

#include "ui/Root.h"

namespace ui {

void Window::SetContent(std::shared_ptr<Component> content) {
  if (content_) RemoveChild(*content_);
  content_ = std::move(content);
  // Null content leaves the window empty at its former size.
  if (!content_) return;
  content_->SetPosition(0, 0);
  SetSize(content_->Width(), content_->Height());
  AddChild(content_);
}

void Window::Show() {
  Root& root = Root::Instance();
  root.AddChild(std::static_pointer_cast<Window>(shared_from_this()));
  // Sizes are compared only now: a 400x300 window on an 800x600 root gets no relation.
  if (Size() == root.Size()) root.SetRelation(*this, Relation::Stretch);
}

void Window::OnSizeChanged() {
  Component::OnSizeChanged();
  if (content_) content_->SetSize(Width(), Height());
}

void Window::Hide() {
  // A copy, because a listener may add or remove hide listeners while the loop runs.
  auto listeners = hideListeners_;
  for (auto& l : listeners)
    if (l.fn) l.fn();
  // Checked after the listeners, as one of them may already have removed the window.
  if (IsShowing()) RemoveFromParent();
}

bool Window::IsShowing() const {
  return Parent() && Parent()->IsRoot();
}

void Window::AddHideListener(const void* owner, std::string op, std::function<void()> listener) {
  // A repeated owner and op gets the new function and runs last.
  RemoveHideListener(owner, op);
  hideListeners_.push_back({owner, std::move(op), std::move(listener)});
}

void Window::RemoveHideListener(const void* owner, const std::string& op) {
  std::erase_if(hideListeners_,
                [&](const HideListener& l) { return l.owner == owner && l.op == op; });
}

}  // namespace ui
