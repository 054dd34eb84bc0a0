// The counters of the board screen: coins (UI_ScoreComp with its UI_CoinComp, whose component is
// the exchange-code button), the two lap-reward displays (UI_RewardComp), the lap counter
// (UI_TurnsComp) and the opening overlay (UI_StartPage).
#pragma once

#include <memory>

#include "HotFix/UI/HomePageComp.h"
#include "HotFix/UI/UI_ItemComp.h"
#include "UI/Base/BindingTable.h"

namespace HotFix::UI {

struct HomePageComp::UI_CoinComp {
  static const UIBinding::Table kTable;
  UI_CoinComp() = default;
  explicit UI_CoinComp(const std::shared_ptr<ui::Widget>& go);
  std::shared_ptr<ui::ImageLoader> m_coinIcon;  // where flying coins land
  std::shared_ptr<ui::TextField> m_count;
  std::shared_ptr<ui::Button> m_btn;
};

struct HomePageComp::UI_ScoreComp {
  static const UIBinding::Table kTable;
  UI_ScoreComp() = default;
  explicit UI_ScoreComp(const std::shared_ptr<ui::Widget>& go);
  std::shared_ptr<ui::ImageLoader> m_bg;
  UI_CoinComp m_coinIcon;
  UI_CardItemDetailBtn m_detailBtn;
  std::shared_ptr<ui::Component> m_com;
};

// A lap-reward display: an unbound look, the caption, the reward's icon (where its flight
// starts) and the count.
struct HomePageComp::UI_RewardComp {
  static const UIBinding::Table kTable;
  UI_RewardComp() = default;
  explicit UI_RewardComp(const std::shared_ptr<ui::Widget>& go);
  std::shared_ptr<ui::TextField> m_turnText;
  std::shared_ptr<ui::ImageLoader> m_rewardIcon;
  std::shared_ptr<ui::TextField> m_count;
  std::shared_ptr<ui::Component> m_com;
};

struct HomePageComp::UI_TurnsComp {
  static const UIBinding::Table kTable;
  UI_TurnsComp() = default;
  explicit UI_TurnsComp(const std::shared_ptr<ui::Widget>& go);
  std::shared_ptr<ui::TextField> m_turnsText;
  std::shared_ptr<ui::Component> m_com;
};

struct HomePageComp::UI_StartPage {
  static const UIBinding::Table kTable;
  UI_StartPage() = default;
  explicit UI_StartPage(const std::shared_ptr<ui::Widget>& go);
  std::shared_ptr<ui::ImageLoader> m_shaiziIcon;
  std::shared_ptr<ui::TextField> m_content;
  std::shared_ptr<ui::Component> m_com;
};

}  // namespace HotFix::UI
