// Page selection of a controller: the states each page gives the owner's children.
#include "ui/Controller.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/Log.h"
#include "ui/Component.h"

namespace ui {
namespace {

// What selecting two pages in turn leaves in one field: the later page's value where it sets
// one, else the earlier page's (none: the field is left alone).
template <class T>
std::optional<T> Last(const ChildPageState* first, const ChildPageState* then,
                      std::optional<T> ChildPageState::*field) {
  if (then && then->*field) return then->*field;
  return first ? first->*field : std::nullopt;
}

// Bit for bit, so that a NaN equals itself and -0 differs from 0 (the browser build's C++
// library has no std::bit_cast).
bool Same(float a, float b) {
  std::uint32_t x, y;
  std::memcpy(&x, &a, sizeof x);
  std::memcpy(&y, &b, sizeof y);
  return x == y;
}

}  // namespace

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
  auto at = std::lower_bound(states_.begin(), states_.end(), childIndex,
                             [](const ChildStates& c, int index) { return c.childIndex < index; });
  if (at == states_.end() || at->childIndex != childIndex)
    at = states_.insert(at, {childIndex, {}});
  auto& perPage = at->perPage;
  if (static_cast<int>(perPage.size()) < PageCount()) perPage.resize(PageCount());
  if (page >= 0 && page < PageCount()) perPage[page] = state;
}

void Controller::Apply(int page) {
  // No state changes the owner's children, so they may be walked in place.
  const auto& children = owner_.Children();
  for (const ChildStates& c : states_) {
    if (c.childIndex < 0 || c.childIndex >= static_cast<int>(children.size()) ||
        page >= static_cast<int>(c.perPage.size()))
      continue;
    Widget& child = *children[c.childIndex];
    const ChildPageState& s = c.perPage[page];
    if (s.visible) child.SetVisible(*s.visible);
    if (s.x) child.SetX(*s.x);
    if (s.y) child.SetY(*s.y);
    if (s.scale) child.SetScale(s.scale->x, s.scale->y);
  }
}

bool Controller::LeavesChildrenAsTheyAre(int first, int then) const {
  if (!listeners_.empty() || first < 0 || first >= PageCount() || then < 0 || then >= PageCount())
    return false;
  const auto& children = owner_.Children();
  for (const ChildStates& c : states_) {
    if (c.childIndex < 0 || c.childIndex >= static_cast<int>(children.size())) continue;
    const Widget& child = *children[c.childIndex];
    const int pages = static_cast<int>(c.perPage.size());
    const ChildPageState* a = first < pages ? &c.perPage[first] : nullptr;
    const ChildPageState* b = then < pages ? &c.perPage[then] : nullptr;
    if (auto v = Last(a, b, &ChildPageState::visible); v && *v != child.Visible()) return false;
    if (auto x = Last(a, b, &ChildPageState::x); x && !Same(*x, child.X())) return false;
    if (auto y = Last(a, b, &ChildPageState::y); y && !Same(*y, child.Y())) return false;
    if (auto s = Last(a, b, &ChildPageState::scale);
        s && !(Same(s->x, child.ScaleX()) && Same(s->y, child.ScaleY())))
      return false;
  }
  return true;
}

}  // namespace ui
