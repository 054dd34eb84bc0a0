// The pop-up bindings, child by child as listed in PopupBindings.h.
#include "HotFix/UI/PopupBindings.h"

#include "UI/Base/UIBinding.h"

namespace HotFix::UI {

using UIBinding::AsComponent;
using UIBinding::Child;

// Turns a widget from the UI package into a struct of typed handles, one constructor per component
// shape. The constructors share one path: view the widget as a component, leave every member at
// its default if that fails, then fetch children by fixed index. Pages nest, so a page constructor
// hands a child to the panel's constructor, which in turn hands children to the card or close
// button. The indices have to match the child order in the package.
UI_ItemCardDetail::UI_ItemCardDetail(const std::shared_ptr<ui::Widget>& go) {
  auto com = AsComponent(go);
  if (!com) return;
  m_bg = Child<ui::ImageLoader>(com, 0);
  m_itemIcon = Child<ui::ImageLoader>(com, 1);
  m_count = Child<ui::TextField>(com, 2);
  m_btn = std::dynamic_pointer_cast<ui::Button>(com);
}

UI_CLoseBtn::UI_CLoseBtn(const std::shared_ptr<ui::Widget>& go) {
  auto com = AsComponent(go);
  if (!com) return;
  m_closeIcon = Child<ui::Image>(com, 1);
  // The button is the bound component itself, not a child, so the cast gives null when the
  // component is of another kind.
  m_btn = std::dynamic_pointer_cast<ui::Button>(com);
}

UI_ConfirmComp::UI_ConfirmComp(const std::shared_ptr<ui::Widget>& go) {
  auto com = AsComponent(go);
  if (!com) return;
  m_bg = Child<ui::ImageLoader>(com, 0);
  // The raw child goes straight to the card's constructor, which makes its own component check; a
  // child that is not a component gives an empty card while the rest of the panel still binds.
  m_cardItem = UI_ItemCardDetail(com->GetChildAt(1));
  m_useText = Child<ui::TextField>(com, 2);
  m_confirmBtn = Child<ui::Button>(com, 3);
  m_cancelBtn = Child<ui::Button>(com, 4);
  m_timerText = Child<ui::TextField>(com, 5);
  m_com = com;
}

UI_ConfirmPage::UI_ConfirmPage(const std::shared_ptr<ui::Widget>& go) {
  auto com = AsComponent(go);
  if (!com) return;
  m_confirmComp = UI_ConfirmComp(com->GetChildAt(1));
  // Set last and only after the early return, so a null m_com means nothing was bound.
  m_com = com;
}

UI_detailComp::UI_detailComp(const std::shared_ptr<ui::Widget>& go) {
  auto com = AsComponent(go);
  if (!com) return;
  m_bg = Child<ui::ImageLoader>(com, 0);
  m_itemName = Child<ui::TextField>(com, 1);
  m_cardItem = UI_ItemCardDetail(com->GetChildAt(2));
  m_descText = Child<ui::TextField>(com, 3);
  m_closeText = Child<ui::TextField>(com, 4);
  m_com = com;
}

UI_ItemDetailPage::UI_ItemDetailPage(const std::shared_ptr<ui::Widget>& go) {
  auto com = AsComponent(go);
  if (!com) return;
  m_blackBg = Child<ui::ImageLoader>(com, 0);
  m_detailComp = UI_detailComp(com->GetChildAt(1));
  m_com = com;
}

UI_DirectionsComp::UI_DirectionsComp(const std::shared_ptr<ui::Widget>& go) {
  auto com = AsComponent(go);
  if (!com) return;
  m_titleText = Child<ui::TextField>(com, 0);
  m_bg = Child<ui::ImageLoader>(com, 1);
  m_descText = Child<ui::TextField>(com, 2);
  m_checkBox = Child<ui::Button>(com, 3);
  m_closeBtn = UI_CLoseBtn(com->GetChildAt(4));
  m_com = com;
}

UI_DirectionsView::UI_DirectionsView(const std::shared_ptr<ui::Widget>& go) {
  auto com = AsComponent(go);
  if (!com) return;
  m_blackBg = Child<ui::ImageLoader>(com, 0);
  m_directionsComp = UI_DirectionsComp(com->GetChildAt(1));
  m_com = com;
}

}  // namespace HotFix::UI
