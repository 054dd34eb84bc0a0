// The four item cards under the board (UI_ItemComp), one card (UI_CardItem: an unbound look, the
// use button, the detail button), and the two buttons of a card.
#pragma once

#include <memory>

#include "HotFix/UI/HomePageComp.h"
#include "UI/Base/BindingTable.h"

namespace HotFix::UI {

// The card's use button: background, the card's icon (where flying cards land), its count.
struct HomePageComp::UI_CardItemUseBtn {
  static const UIBinding::Table kTable;
  UI_CardItemUseBtn() = default;
  explicit UI_CardItemUseBtn(const std::shared_ptr<ui::Widget>& go);
  std::shared_ptr<ui::ImageLoader> m_bg;
  std::shared_ptr<ui::ImageLoader> m_itemIcon;
  std::shared_ptr<ui::TextField> m_count;
  std::shared_ptr<ui::Button> m_btn;
};

// A small button with a fixed picture (also the coin detail button and the rank page's).
struct HomePageComp::UI_CardItemDetailBtn {
  static const UIBinding::Table kTable;
  UI_CardItemDetailBtn() = default;
  explicit UI_CardItemDetailBtn(const std::shared_ptr<ui::Widget>& go);
  std::shared_ptr<ui::Image> m_img;
  std::shared_ptr<ui::Button> m_btn;
};

struct HomePageComp::UI_CardItem {
  static const UIBinding::Table kTable;
  UI_CardItem() = default;
  explicit UI_CardItem(const std::shared_ptr<ui::Widget>& go);
  UI_CardItemUseBtn m_useBtn;
  UI_CardItemDetailBtn m_detailBtn;
  std::shared_ptr<ui::Component> m_com;
};

struct HomePageComp::UI_ItemComp {
  static const UIBinding::Table kTable;
  UI_ItemComp() = default;
  explicit UI_ItemComp(const std::shared_ptr<ui::Widget>& go);
  UI_CardItem m_jumpOverCard;
  UI_CardItem m_refreshCard;
  UI_CardItem m_removeCard;
  UI_CardItem m_addPointCard;
  std::shared_ptr<ui::Component> m_com;
};

}  // namespace HotFix::UI
