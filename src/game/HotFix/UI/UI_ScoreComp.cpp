// Child indices of the counters and the opening overlay.
#include "HotFix/UI/UI_ScoreComp.h"

namespace HotFix::UI {
namespace {

using UIBinding::Kind;
using UIBinding::Row;

// Binds the coin counter, the reward displays, the lap counter and the opening overlay. Each type
// has a row array, a table made from it and a constructor that fetches the named children.
// UI_ScoreComp goes one level deeper and builds its coin counter and detail button as nested
// bindings. Rows without a name mark children that no constructor asks for.
const Row kCoinRows[] = {
    {"m_coinIcon", 0, Kind::Loader},
    {"m_count", 1, Kind::Text},
};

const Row kScoreRows[] = {
    {"m_bg", 0, Kind::Loader},
    {"m_coinIcon", 1, Kind::Component, &HomePageComp::UI_CoinComp::kTable},
    {"m_detailBtn", 2, Kind::Component, &HomePageComp::UI_CardItemDetailBtn::kTable},
};

// The unnamed row accounts for child 0, so the caption is child 1 and not child 0.
const Row kRewardRows[] = {
    {nullptr, 0, Kind::Any},
    {"m_turnText", 1, Kind::Text},
    {"m_rewardIcon", 2, Kind::Loader},
    {"m_count", 3, Kind::Text},
};

const Row kTurnsRows[] = {
    {nullptr, 0, Kind::Any},
    {"m_turnsText", 1, Kind::Text},
};

const Row kStartRows[] = {
    {nullptr, 0, Kind::Any},
    {"m_shaiziIcon", 1, Kind::Loader},
    {"m_content", 2, Kind::Text},
};

}  // namespace

// The extra true is passed for this table alone in this group; it is also the one type whose own
// component is taken as a button.
const UIBinding::Table HomePageComp::UI_CoinComp::kTable =
    UIBinding::MakeTable("UI_CoinComp", kCoinRows, true);
const UIBinding::Table HomePageComp::UI_ScoreComp::kTable =
    UIBinding::MakeTable("UI_ScoreComp", kScoreRows);
const UIBinding::Table HomePageComp::UI_RewardComp::kTable =
    UIBinding::MakeTable("UI_RewardComp", kRewardRows);
const UIBinding::Table HomePageComp::UI_TurnsComp::kTable =
    UIBinding::MakeTable("UI_TurnsComp", kTurnsRows);
const UIBinding::Table HomePageComp::UI_StartPage::kTable =
    UIBinding::MakeTable("UI_StartPage", kStartRows);

HomePageComp::UI_CoinComp::UI_CoinComp(const std::shared_ptr<ui::Widget>& go) {
  auto com = UIBinding::AsComponent(go);
  if (!com) return;
  m_coinIcon = UIBinding::Take<ui::ImageLoader>(com, kTable, "m_coinIcon");
  m_count = UIBinding::Take<ui::TextField>(com, kTable, "m_count");
  // Null if the component is not a button, even when the icon and the count were bound. This type
  // keeps no m_com, so the button is its only handle on the component.
  m_btn = std::dynamic_pointer_cast<ui::Button>(com);
}

HomePageComp::UI_ScoreComp::UI_ScoreComp(const std::shared_ptr<ui::Widget>& go) {
  auto com = UIBinding::AsComponent(go);
  if (!com) return;
  m_bg = UIBinding::Take<ui::ImageLoader>(com, kTable, "m_bg");
  m_coinIcon = UIBinding::TakeNested<UI_CoinComp>(com, kTable, "m_coinIcon");
  m_detailBtn = UIBinding::TakeNested<UI_CardItemDetailBtn>(com, kTable, "m_detailBtn");
  // Assigned after the nested parts, so m_com is set once they have been built.
  m_com = com;
}

HomePageComp::UI_RewardComp::UI_RewardComp(const std::shared_ptr<ui::Widget>& go) {
  auto com = UIBinding::AsComponent(go);
  if (!com) return;
  m_turnText = UIBinding::Take<ui::TextField>(com, kTable, "m_turnText");
  m_rewardIcon = UIBinding::Take<ui::ImageLoader>(com, kTable, "m_rewardIcon");
  m_count = UIBinding::Take<ui::TextField>(com, kTable, "m_count");
  m_com = com;
}

HomePageComp::UI_TurnsComp::UI_TurnsComp(const std::shared_ptr<ui::Widget>& go) {
  auto com = UIBinding::AsComponent(go);
  if (!com) return;
  m_turnsText = UIBinding::Take<ui::TextField>(com, kTable, "m_turnsText");
  m_com = com;
}

HomePageComp::UI_StartPage::UI_StartPage(const std::shared_ptr<ui::Widget>& go) {
  auto com = UIBinding::AsComponent(go);
  // Leaves the icon, the text and m_com null when there is no component to read from.
  if (!com) return;
  m_shaiziIcon = UIBinding::Take<ui::ImageLoader>(com, kTable, "m_shaiziIcon");
  m_content = UIBinding::Take<ui::TextField>(com, kTable, "m_content");
  m_com = com;
}

}  // namespace HotFix::UI
