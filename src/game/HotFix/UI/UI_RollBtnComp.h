// The three bottom buttons of the board screen: combine fragments, roll, watch an ad. The two
// button shapes (UI_CommonBtn, UI_RollBtn) are alike: a background, the item's icon (where
// flying icons land), an unbound child 2, the count text, and the component itself as m_btn.
#pragma once

#include <memory>

#include "HotFix/UI/HomePageComp.h"
#include "UI/Base/BindingTable.h"

namespace HotFix::UI {

struct HomePageComp::UI_CommonBtn {
  static const UIBinding::Table kTable;
  UI_CommonBtn() = default;
  explicit UI_CommonBtn(const std::shared_ptr<ui::Widget>& go);
  std::shared_ptr<ui::ImageLoader> m_bg;
  std::shared_ptr<ui::ImageLoader> m_itemIcon;
  std::shared_ptr<ui::TextField> m_itemCount;
  std::shared_ptr<ui::Button> m_btn;
};

struct HomePageComp::UI_RollBtn {
  static const UIBinding::Table kTable;
  UI_RollBtn() = default;
  explicit UI_RollBtn(const std::shared_ptr<ui::Widget>& go);
  std::shared_ptr<ui::ImageLoader> m_bg;
  std::shared_ptr<ui::ImageLoader> m_itemIcon;
  std::shared_ptr<ui::TextField> m_itemCount;
  std::shared_ptr<ui::Button> m_btn;
};

struct HomePageComp::UI_RollBtnComp {
  static const UIBinding::Table kTable;
  UI_RollBtnComp() = default;
  explicit UI_RollBtnComp(const std::shared_ptr<ui::Widget>& go);
  UI_CommonBtn m_btnComposite;
  UI_RollBtn m_btnRoll;
  UI_CommonBtn m_btnAd;
  std::shared_ptr<ui::Component> m_com;
};

}  // namespace HotFix::UI
