// Bindings of the item detail page (component "ItemDetailPage") and its panel.
#pragma once

#include <memory>

#include "HotFix/UI/HomePageComp.h"
#include "HotFix/UI/UI_ConfirmPage.h"
#include "UI/Base/BindingTable.h"

namespace HotFix::UI {

// Declares the item detail page's bindings, with the panel ahead of the page because the page
// holds it by value. The card type comes complete from the confirm page's header, which is why
// that header is included.
struct HomePageComp::UI_detailComp {
  static const UIBinding::Table kTable;
  UI_detailComp() = default;
  explicit UI_detailComp(const std::shared_ptr<ui::Widget>& go);
  std::shared_ptr<ui::ImageLoader> m_bg;
  std::shared_ptr<ui::TextField> m_itemName;
  UI_ItemCardDetail m_cardItem;
  std::shared_ptr<ui::TextField> m_descText;
  std::shared_ptr<ui::TextField> m_closeText;
  std::shared_ptr<ui::Component> m_com;
};

struct HomePageComp::UI_ItemDetailPage {
  // The package component this binding is written for.
  static constexpr const char* kComponent = "ItemDetailPage";
  static const UIBinding::Table kTable;
  UI_ItemDetailPage() = default;
  explicit UI_ItemDetailPage(const std::shared_ptr<ui::Widget>& go);
  std::shared_ptr<ui::ImageLoader> m_blackBg;  // closes the page when clicked
  // Default-constructed, with null handles, until the page is built from a component.
  UI_detailComp m_detailComp;
  std::shared_ptr<ui::Component> m_com;
};

}  // namespace HotFix::UI
