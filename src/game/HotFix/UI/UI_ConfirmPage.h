// Bindings of the confirm page (component "ConfirmPage"), its panel and the card shown on it
// (UI_ItemCardDetail, also shown by the item detail page).
#pragma once

#include <memory>

#include "HotFix/UI/HomePageComp.h"
#include "UI/Base/BindingTable.h"

namespace HotFix::UI {

// Declares the bindings of the confirm page from the inside out: the card, the panel holding it,
// and the page holding the panel. Inner bindings are held by value, so each must be fully defined
// before the struct that contains it, and this order cannot be swapped. A default-constructed
// binding has null handles throughout.
struct HomePageComp::UI_ItemCardDetail {
  static const UIBinding::Table kTable;
  UI_ItemCardDetail() = default;
  explicit UI_ItemCardDetail(const std::shared_ptr<ui::Widget>& go);
  std::shared_ptr<ui::ImageLoader> m_bg;
  std::shared_ptr<ui::ImageLoader> m_itemIcon;
  std::shared_ptr<ui::TextField> m_count;
  // The card's own component seen as a button; there is no separate m_com here.
  std::shared_ptr<ui::Button> m_btn;
};

struct HomePageComp::UI_ConfirmComp {
  static const UIBinding::Table kTable;
  UI_ConfirmComp() = default;
  explicit UI_ConfirmComp(const std::shared_ptr<ui::Widget>& go);
  std::shared_ptr<ui::ImageLoader> m_bg;
  UI_ItemCardDetail m_cardItem;
  std::shared_ptr<ui::TextField> m_useText;
  std::shared_ptr<ui::Button> m_confirmBtn;
  std::shared_ptr<ui::Button> m_cancelBtn;
  std::shared_ptr<ui::TextField> m_timerText;
  std::shared_ptr<ui::Component> m_com;
};

struct HomePageComp::UI_ConfirmPage {
  static constexpr const char* kComponent = "ConfirmPage";
  static const UIBinding::Table kTable;
  UI_ConfirmPage() = default;
  explicit UI_ConfirmPage(const std::shared_ptr<ui::Widget>& go);
  UI_ConfirmComp m_confirmComp;
  // Null when the page was built from something that is not a component.
  std::shared_ptr<ui::Component> m_com;
};

}  // namespace HotFix::UI
