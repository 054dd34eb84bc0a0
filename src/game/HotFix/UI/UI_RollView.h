// The whole board screen: binding of the "HomePage" package's component "RollView".
#pragma once

#include <memory>

#include "HotFix/UI/HomePageComp.h"
#include "HotFix/UI/UI_ItemComp.h"
#include "HotFix/UI/UI_Map.h"
#include "HotFix/UI/UI_RollBtnComp.h"
#include "HotFix/UI/UI_ScoreComp.h"
#include "UI/Base/BindingTable.h"

namespace HotFix::UI {

struct HomePageComp::UI_RollView {
  static constexpr const char* kComponent = "RollView";
  static const UIBinding::Table kTable;
  UI_RollView() = default;
  explicit UI_RollView(const std::shared_ptr<ui::Widget>& go);
  std::shared_ptr<ui::Component> m_bg;
  UI_RewardComp m_oneTurnReward;
  UI_RewardComp m_turnsReward;
  UI_Map m_map;
  std::shared_ptr<ui::Button> m_descBtn;
  UI_TurnsComp m_turnsComp;
  UI_ScoreComp m_score;
  std::shared_ptr<ui::Graph> m_rewardRoot;  // where flying rewards start by default
  UI_RollBtnComp m_rollBtnComp;
  UI_ItemComp m_itemComp;
  std::shared_ptr<ui::AnimationLoader> m_shaizi;
  UI_StartPage m_startComp;
  std::shared_ptr<ui::Component> m_com;
};

}  // namespace HotFix::UI
