// Bindings of the pop-up pages of the "HomePage" package: the confirm page, the item detail page,
// the directions page, and the card and close button shapes they share. Members are taken by
// child index (the package's contract) and stay null when the widget is absent or a child is of
// another kind; `m_btn` of a button-like binding is the bound component itself. Main thread only.
#pragma once

#include <memory>

#include "ui/Button.h"
#include "ui/Component.h"
#include "ui/ImageLoader.h"
#include "ui/TextField.h"

namespace HotFix::UI {

// A card picture with its count: 0 background, 1 the item's icon, 2 the count.
struct UI_ItemCardDetail {
  UI_ItemCardDetail() = default;
  explicit UI_ItemCardDetail(const std::shared_ptr<ui::Widget>& go);
  std::shared_ptr<ui::ImageLoader> m_bg;
  std::shared_ptr<ui::ImageLoader> m_itemIcon;
  std::shared_ptr<ui::TextField> m_count;
  std::shared_ptr<ui::Button> m_btn;
};

// A close button: child 0 its look (not bound), 1 the close icon.
struct UI_CLoseBtn {
  UI_CLoseBtn() = default;
  explicit UI_CLoseBtn(const std::shared_ptr<ui::Widget>& go);
  std::shared_ptr<ui::Image> m_closeIcon;
  std::shared_ptr<ui::Button> m_btn;
};

// The confirm page's panel: 0 background, 1 the card, 2 the question (not used), 3 confirm,
// 4 cancel, 5 the countdown.
struct UI_ConfirmComp {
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

// Component "ConfirmPage": child 0 its backdrop (not bound), 1 the panel.
struct UI_ConfirmPage {
  UI_ConfirmPage() = default;
  explicit UI_ConfirmPage(const std::shared_ptr<ui::Widget>& go);
  UI_ConfirmComp m_confirmComp;
  std::shared_ptr<ui::Component> m_com;
};

// The item detail panel: 0 background, 1 the name, 2 the card, 3 the description, 4 the closing
// hint (not used).
struct UI_detailComp {
  UI_detailComp() = default;
  explicit UI_detailComp(const std::shared_ptr<ui::Widget>& go);
  std::shared_ptr<ui::ImageLoader> m_bg;
  std::shared_ptr<ui::TextField> m_itemName;
  UI_ItemCardDetail m_cardItem;
  std::shared_ptr<ui::TextField> m_descText;
  std::shared_ptr<ui::TextField> m_closeText;
  std::shared_ptr<ui::Component> m_com;
};

// Component "ItemDetailPage": child 0 the dark background (a click closes the page), 1 the panel.
struct UI_ItemDetailPage {
  UI_ItemDetailPage() = default;
  explicit UI_ItemDetailPage(const std::shared_ptr<ui::Widget>& go);
  std::shared_ptr<ui::ImageLoader> m_blackBg;
  UI_detailComp m_detailComp;
  std::shared_ptr<ui::Component> m_com;
};

// The directions panel: 0 the title (not used), 1 background, 2 the directions (not used), 3 the
// tick box, 4 the close button.
struct UI_DirectionsComp {
  UI_DirectionsComp() = default;
  explicit UI_DirectionsComp(const std::shared_ptr<ui::Widget>& go);
  std::shared_ptr<ui::TextField> m_titleText;
  std::shared_ptr<ui::ImageLoader> m_bg;
  std::shared_ptr<ui::TextField> m_descText;
  std::shared_ptr<ui::Button> m_checkBox;
  UI_CLoseBtn m_closeBtn;
  std::shared_ptr<ui::Component> m_com;
};

// Component "DirectionsView": child 0 the dark background (a click closes the page), 1 the panel.
struct UI_DirectionsView {
  UI_DirectionsView() = default;
  explicit UI_DirectionsView(const std::shared_ptr<ui::Widget>& go);
  std::shared_ptr<ui::ImageLoader> m_blackBg;
  UI_DirectionsComp m_directionsComp;
  std::shared_ptr<ui::Component> m_com;
};

}  // namespace HotFix::UI
