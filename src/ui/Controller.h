// A controller of a component: a switch with numbered pages. Each page may set, for any child of
// the component, its visibility, its position and its scale; selecting a page applies those states,
// so a package can design several looks of one component and the code only picks the page number.
//
// A page change with no state for a child leaves that child as it is. Selecting a page outside
// 0 .. PageCount()-1 is refused with a warning in the log (the page stays). Main thread only.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/Widget.h"

namespace ui {

class Component;

// What one page sets on one child; unset fields are left alone.
struct ChildPageState {
  std::optional<bool> visible;
  std::optional<float> x, y;
  std::optional<Vec2> scale;
};

class Controller {
 public:
  Controller(Component& owner, std::string name, std::vector<std::string> pageNames);

  const std::string& Name() const { return name_; }
  int PageCount() const { return static_cast<int>(pageNames_.size()); }
  const std::string& PageName(int page) const { return pageNames_.at(page); }
  int SelectedIndex() const { return selected_; }
  // Applies the page's child states, then tells the change listeners.
  void SetSelectedIndex(int page);
  // Selects the page with this name; false (nothing changes) when there is none.
  bool SetSelectedPage(const std::string& pageName);

  // The state page `page` gives the child at `childIndex` (indices of the owner's children).
  void SetChildState(int childIndex, int page, ChildPageState state);
  void OnChanged(std::function<void(int page)> listener) {
    listeners_.push_back(std::move(listener));
  }
  // Whether selecting page `first` and then page `then` would leave every child of the owner as
  // it is now, bit for bit, and tell no listener (a button's press and release, ui/Button.h).
  bool LeavesChildrenAsTheyAre(int first, int then) const;

 private:
  void Apply(int page);

  Component& owner_;
  std::string name_;
  std::vector<std::string> pageNames_;
  int selected_ = 0;
  // One state per page for each child that has any, in the order of the child indices.
  struct ChildStates {
    int childIndex;
    std::vector<ChildPageState> perPage;
  };
  std::vector<ChildStates> states_;
  std::vector<std::function<void(int)>> listeners_;
};

}  // namespace ui
