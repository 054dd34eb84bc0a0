// Lists: items from a pool, laid out in a column or a row.
#include "ui/List.h"

#include "ui/Package.h"

namespace ui {

// Hands out the item that has been idle longest, and builds a new one only when none is idle under
// this address.
std::shared_ptr<Widget> ItemPool::Get(const std::string& url) {
  auto it = idle_.find(url);
  if (it != idle_.end() && !it->second.empty()) {
    std::shared_ptr<Widget> w = std::move(it->second.front());
    // Drops the moved-from slot, which would otherwise be handed out later as null.
    it->second.erase(it->second.begin());
    return w;
  }
  return Packages::CreateFromUrl(url);
}

void ItemPool::Return(std::shared_ptr<Widget> widget) {
  if (!widget) return;
  // The by-value parameter keeps the widget alive while its parent lets go of it.
  widget->RemoveFromParent();
  idle_[widget->ResourceUrl()].push_back(std::move(widget));
}

std::size_t ItemPool::IdleCount() const {
  std::size_t n = 0;
  for (const auto& [url, items] : idle_) n += items.size();
  return n;
}

List::List() {
  SetOpaque(false);
}

void List::SetLayout(ListLayout layout) {
  layout_ = layout;
  RefreshLayout();
}

void List::SetLineGap(float gap) {
  lineGap_ = gap;
  RefreshLayout();
}

void List::SetColumnGap(float gap) {
  columnGap_ = gap;
  RefreshLayout();
}

std::shared_ptr<Widget> List::AddItemFromPool(const std::string& url) {
  std::shared_ptr<Widget> item = pool_.Get(url.empty() ? defaultItem_ : url);
  // A pooled item may come back hidden. Nothing else is reset here, so the item renderer has to
  // set whatever differs between items.
  item->SetVisible(true);
  AddChild(item);
  return item;
}

bool List::RemoveChildToPool(const Widget& item) {
  int index = GetChildIndex(item);
  if (index < 0) return false;
  pool_.Return(GetChildAt(index));
  return true;
}

void List::RemoveChildrenToPool() {
  while (NumChildren() > 0) pool_.Return(GetChildAt(NumChildren() - 1));
}

// Trims and grows at the end, so the leading items keep their widgets. Layout comes last because
// the renderer may resize items.
void List::SetNumItems(int n) {
  while (NumChildren() > n) pool_.Return(GetChildAt(NumChildren() - 1));
  while (NumChildren() < n) AddItemFromPool();
  if (renderer_)
    for (int i = 0; i < n; ++i) {
      // Held for the call: the renderer is the game's code, and may take the item out.
      std::shared_ptr<Widget> item = GetChildAt(i);
      renderer_(i, *item);
    }
  RefreshLayout();
}

void List::RefreshLayout() {
  // Heights 20 and 30 with a gap of 5 put the items at 0 and 25. The other coordinate is kept, and
  // hidden items still take up room.
  float at = 0;
  for (const auto& item : Children()) {
    if (layout_ == ListLayout::Column) {
      item->SetPosition(item->X(), at);
      at += item->Height() + lineGap_;
    } else {
      item->SetPosition(at, item->Y());
      at += item->Width() + columnGap_;
    }
  }
}

}  // namespace ui
