// Page selection of a controller: the states each page gives the owner's children.
#include "ui/Controller.h"

#include "engine/Log.h"
#include "ui/Component.h"

namespace ui {

Controller::Controller(Component& owner, std::string name, std::vector<std::string> pageNames)
    : owner_(owner), name_(std::move(name)), pageNames_(std::move(pageNames)) {}

void Controller::SetSelectedIndex(int page) {
  if (page < 0 || page >= PageCount()) {
    engine::Log::Warning("controller '" + name_ + "' of '" + owner_.Name() + "' has no page " +
                         std::to_string(page) + " (it has " + std::to_string(PageCount()) + ")");
    return;
  }
  selected_ = page;
  Apply(page);
  auto listeners = listeners_;
  for (auto& fn : listeners) fn(page);
}

bool Controller::SetSelectedPage(const std::string& pageName) {
  for (int i = 0; i < PageCount(); ++i) {
    if (pageNames_[i] == pageName) {
      SetSelectedIndex(i);
      return true;
    }
  }
  return false;
}

void Controller::SetChildState(int childIndex, int page, ChildPageState state) {
  auto& perPage = states_[childIndex];
  if (static_cast<int>(perPage.size()) < PageCount()) perPage.resize(PageCount());
  if (page >= 0 && page < PageCount()) perPage[page] = state;
}

void Controller::Apply(int page) {
  for (const auto& [index, perPage] : states_) {
    auto child = owner_.GetChildAt(index);
    if (!child || page >= static_cast<int>(perPage.size())) continue;
    const ChildPageState& s = perPage[page];
    if (s.visible) child->SetVisible(*s.visible);
    if (s.x) child->SetX(*s.x);
    if (s.y) child->SetY(*s.y);
    if (s.scale) child->SetScale(s.scale->x, s.scale->y);
  }
}

}  // namespace ui
