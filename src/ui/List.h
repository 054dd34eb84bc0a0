// A list: a component that lays out its children as items, in a column (with a line gap) or a
// row (with a column gap), and reuses items through a pool keyed by package address.
//
// Items come from the list's default item address unless another is given. An item returned to
// the pool leaves the list and waits, hidden from nothing but the tree, for the next request of
// the same address. The layout runs at once whenever items are added, removed or resized.
// Failure: an address that names no component throws ui::PackageError. Main thread only.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ui/Component.h"

namespace ui {

enum class ListLayout { Column, Row };

// Idle widgets by package address, oldest first.
class ItemPool {
 public:
  // An idle widget made from url, or a new one from the packages.
  std::shared_ptr<Widget> Get(const std::string& url);
  void Return(std::shared_ptr<Widget> widget);
  std::size_t IdleCount() const;
  void Clear() { idle_.clear(); }

 private:
  std::map<std::string, std::vector<std::shared_ptr<Widget>>> idle_;
};

class List : public Component {
 public:
  List();

  const std::string& DefaultItem() const { return defaultItem_; }
  void SetDefaultItem(std::string url) { defaultItem_ = std::move(url); }
  ListLayout Layout() const { return layout_; }
  void SetLayout(ListLayout layout);
  float LineGap() const { return lineGap_; }
  void SetLineGap(float gap);
  float ColumnGap() const { return columnGap_; }
  void SetColumnGap(float gap);

  int NumItems() const { return NumChildren(); }
  // An item from the pool (or newly made), appended after the items already shown.
  std::shared_ptr<Widget> AddItemFromPool(const std::string& url = "");
  // Takes an item out of the list into the pool; false when it is not an item of this list.
  bool RemoveChildToPool(const Widget& item);
  void RemoveChildrenToPool();
  ItemPool& Pool() { return pool_; }

  // Virtual-style filling: makes exactly n items (from the pool) and calls the renderer for each.
  void SetItemRenderer(std::function<void(int index, Widget& item)> renderer) {
    renderer_ = std::move(renderer);
  }
  void SetNumItems(int n);

  // Lays the items out again (after a change the list could not see).
  void RefreshLayout();

 protected:
  void OnChildrenChanged() override { RefreshLayout(); }

 private:
  std::string defaultItem_;
  ListLayout layout_ = ListLayout::Column;
  float lineGap_ = 0, columnGap_ = 0;
  ItemPool pool_;
  std::function<void(int, Widget&)> renderer_;
};

}  // namespace ui
