// Child indices of the board screen.
#include "HotFix/UI/UI_RollView.h"

namespace HotFix::UI {
namespace {

using UIBinding::Kind;
using UIBinding::Row;

// Binds the whole board screen, from the background to the opening overlay, in one step. The rows
// give the child index and kind of each part, and parts with an inner structure also point to the
// table of their own type. Constructing UI_RollView from the screen's widget fetches plain widgets
// directly and builds the others as nested bindings, so one constructor call fills the tree down
// to the single board cells. The rows hold only addresses of the other tables, so those tables
// need not be built before the rows.
const Row kRollViewRows[] = {
    {"m_bg", 0, Kind::Component},
    {"m_oneTurnReward", 1, Kind::Component, &HomePageComp::UI_RewardComp::kTable},
    {"m_turnsReward", 2, Kind::Component, &HomePageComp::UI_RewardComp::kTable},
    {"m_map", 3, Kind::Component, &HomePageComp::UI_Map::kTable},
    {"m_descBtn", 4, Kind::Button},
    {"m_turnsComp", 5, Kind::Component, &HomePageComp::UI_TurnsComp::kTable},
    {"m_score", 6, Kind::Component, &HomePageComp::UI_ScoreComp::kTable},
    {"m_rewardRoot", 7, Kind::Graph},
    {"m_rollBtnComp", 8, Kind::Component, &HomePageComp::UI_RollBtnComp::kTable},
    {"m_itemComp", 9, Kind::Component, &HomePageComp::UI_ItemComp::kTable},
    {"m_shaizi", 10, Kind::Animation},
    {"m_startComp", 11, Kind::Component, &HomePageComp::UI_StartPage::kTable},
};

}  // namespace

const UIBinding::Table HomePageComp::UI_RollView::kTable =
    UIBinding::MakeTable("UI_RollView", kRollViewRows);

HomePageComp::UI_RollView::UI_RollView(const std::shared_ptr<ui::Widget>& go) {
  auto com = UIBinding::AsComponent(go);
  // A null component leaves the nested parts default-built as well, so their widget pointers are
  // null too.
  if (!com) return;
  m_bg = UIBinding::Take<ui::Component>(com, kTable, "m_bg");
  // Both reward displays use one type and one table; only the name, and through it child 1 or 2,
  // tells them apart.
  m_oneTurnReward = UIBinding::TakeNested<UI_RewardComp>(com, kTable, "m_oneTurnReward");
  m_turnsReward = UIBinding::TakeNested<UI_RewardComp>(com, kTable, "m_turnsReward");
  m_map = UIBinding::TakeNested<UI_Map>(com, kTable, "m_map");
  m_descBtn = UIBinding::Take<ui::Button>(com, kTable, "m_descBtn");
  m_turnsComp = UIBinding::TakeNested<UI_TurnsComp>(com, kTable, "m_turnsComp");
  m_score = UIBinding::TakeNested<UI_ScoreComp>(com, kTable, "m_score");
  m_rewardRoot = UIBinding::Take<ui::Graph>(com, kTable, "m_rewardRoot");
  m_rollBtnComp = UIBinding::TakeNested<UI_RollBtnComp>(com, kTable, "m_rollBtnComp");
  m_itemComp = UIBinding::TakeNested<UI_ItemComp>(com, kTable, "m_itemComp");
  m_shaizi = UIBinding::Take<ui::AnimationLoader>(com, kTable, "m_shaizi");
  m_startComp = UIBinding::TakeNested<UI_StartPage>(com, kTable, "m_startComp");
  m_com = com;
}

}  // namespace HotFix::UI
