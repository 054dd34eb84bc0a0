// Rewards of the home page: the flight of reward icons toward the counter that grows, the grant
// of a reward record, the landing reward of 5 coins, the two lap-reward displays, and the redraw
// of the counters, which is also where the player's two records are saved during play.
//
// A credit is made when its flight's end comes (count x 0.15 s after the start), never before;
// the view counts each flight as pending until then.
#include <algorithm>
#include <string>

#include "DataSaveMgr.h"
#include "HotFix/Enum/GameEnums.h"
#include "HotFix/Enum/GameEvents.h"
#include "HotFix/UI/HomePageMgr.h"
#include "HotFix/UI/HomePageView.h"
#include "Mgr/AudioMgr.h"
#include "Mgr/DataMgr.h"
#include "Utils/RoutineHost.h"
#include "Utils/UIUtils.h"
#include "engine/Log.h"
#include "ui/Root.h"

namespace HotFix::UI {

using Enum::AllItemType;
using UIBinding::Need;
namespace Events = Enum::GameEvents;

namespace {

// A widget's top-left corner in the UI root's space.
ui::Vec2 GlobalCorner(const ui::Widget& w) {
  // A widget's position is expressed in its parent's space, so the parent does the conversion; a
  // widget without a parent converts its own origin instead.
  if (const ui::Component* parent = w.Parent()) return parent->LocalToGlobal(w.Position());
  return w.LocalToGlobal({0, 0});
}

}  // namespace

// Resolves both end points, counts the flight as pending and hands it to the running game's
// RoutineHost. A null fromObj starts the flight at m_rewardRoot. The target, the start and the
// host are all checked before BeginPending, so a missing host throws without leaving a pending
// flight behind.
void HomePageView::PlayRewardItems(const std::shared_ptr<ui::ImageLoader>& target, int count,
                                   std::function<void()> end,
                                   const std::shared_ptr<ui::Widget>& fromObj) {
  const ui::ImageLoader& to = Need(target, "the flight's target");
  std::shared_ptr<ui::Widget> source = fromObj;
  if (!source) source = m_UiComp.m_rewardRoot;
  const ui::Widget& from = Need(source, "UI_RollView.m_rewardRoot");
  RoutineHost* host = RoutineHost::Current();
  if (!host) throw std::logic_error("HomePageView: reward flights need the running game");
  // Both points in the fly layer's space, whatever the parents of the two widgets are.
  std::shared_ptr<ui::Component> layer = UIUtils::GetFlyRoot();
  ui::Vec2 toPoint = layer->GlobalToLocal(GlobalCorner(to));
  ui::Vec2 fromPoint = layer->GlobalToLocal(GlobalCorner(from));
  std::string url = to.Url();
  BeginPending();
  // The flight can outlive the view, so the weak life_ token is tested before the view is touched;
  // once it has expired, neither the credit nor EndPending runs. While the view lives, end goes
  // first, so the credit is made while the flight still counts as pending.
  std::function<void()> done = [this, alive = std::weak_ptr<int>(life_), end = std::move(end)] {
    if (alive.expired()) return;
    if (end) end();
    EndPending();
  };
  std::weak_ptr<ui::Widget> size = target;
  const int kind = FlyKindOf(*target);
  // Only the number of icons to expect is capped here. Reward and StandReward credit the full
  // count in their own callbacks, however few icons fly.
  floaters_.Expect(kind, std::min(count, UIUtils::kMaxFlyIcons));
  // The arrival sound needs no view and plays even after the view is gone; only the floaters_
  // update depends on the life_ token.
  std::function<void()> arrive = [this, alive = std::weak_ptr<int>(life_), kind] {
    if (Mgr::AudioMgr* audio = Mgr::AudioMgr::Instance()) audio->PlayerEAXAudio(kArriveSound, true);
    if (!alive.expired()) floaters_.Arrived(kind);
  };
  // The routine is called once: its captures move into the flight.
  host->StartRoutine([url = std::move(url), fromPoint, toPoint, done = std::move(done),
                      size = std::move(size), count, arrive = std::move(arrive)]() mutable {
    return UIUtils::FlyRewardIcon(std::move(url), fromPoint, toPoint, std::move(done),
                                  std::move(size), count, kFlySeconds, kFlyInterval,
                                  std::move(arrive));
  });
}

// Reverse lookup of GetFlyRewardTarget: it compares widget identity for ids 1 to kItemIds - 1 and
// returns the first match. 0 means the target belongs to no item kind.
int HomePageView::FlyKindOf(const ui::ImageLoader& target) const {
  for (int kind = 1; kind < kItemIds; ++kind)
    if (GetFlyRewardTarget(kind).get() == &target) return kind;
  return 0;
}

// Maps an item id to the icon its reward flies to. Ids outside the listed cases give null, and so
// does an icon that was not bound, so callers must be ready for a null result.
std::shared_ptr<ui::ImageLoader> HomePageView::GetFlyRewardTarget(int itemType) const {
  const auto& cards = m_UiComp.m_itemComp;
  switch (static_cast<AllItemType>(itemType)) {
    case AllItemType::Shaizi:
      return m_UiComp.m_rollBtnComp.m_btnRoll.m_itemIcon;
    case AllItemType::ShaiziBreak:
      return m_UiComp.m_rollBtnComp.m_btnComposite.m_itemIcon;
    case AllItemType::JumpOver:
      return cards.m_jumpOverCard.m_useBtn.m_itemIcon;
    case AllItemType::RefreshItem:
      return cards.m_refreshCard.m_useBtn.m_itemIcon;
    case AllItemType::RemoveItem:
      return cards.m_removeCard.m_useBtn.m_itemIcon;
    case AllItemType::AddPointItem:
      return cards.m_addPointCard.m_useBtn.m_itemIcon;
    case AllItemType::Coin:
      return m_UiComp.m_score.m_coinIcon.m_coinIcon;
    default:
      return nullptr;
  }
}

// A record whose item has no counter is dropped at once: no flight starts and end is not called.
// Otherwise a record with Count 4 is credited 4 x 0.15 = 0.6 s after the start.
void HomePageView::Reward(const Data::RollRewardData& rollRewardData,
                          const std::shared_ptr<ui::Widget>& fromObj, std::function<void()> end) {
  int kind = rollRewardData.RewardItemId;
  if (!CounterOf(kind)) return;
  int count = rollRewardData.Count;
  // kind and count are captured by value, so the callback does not need rollRewardData to live
  // until the flight ends. The count is added before end runs, so end already sees the new amount,
  // and the two refresh events follow both.
  PlayRewardItems(
      GetFlyRewardTarget(kind), count,
      [this, kind, count, end = std::move(end)] {
        AddItemCount(kind, count);
        if (end) end();
        Raise(Events::RefreshPlayerData);
        Raise(Events::RefreshPlayerItemData);
      },
      fromObj);
}

// Only coins change here, so the item refresh event is not raised. The null source makes the icons
// start at m_rewardRoot, and 5 coins are credited after 5 x 0.15 = 0.75 s.
void HomePageView::StandReward() {
  PlayRewardItems(
      m_UiComp.m_score.m_coinIcon.m_coinIcon, kStandRewardCoins,
      [this] {
        AddItemCount(static_cast<int>(AllItemType::Coin), kStandRewardCoins);
        Raise(Events::RefreshPlayerData);
      },
      nullptr);
}

// Credits immediately, without a flight or a pending mark, and raises no refresh event itself.
void HomePageView::SetRandomItemData(int itemType, int count) {
  AddItemCount(itemType, count);
}

void HomePageView::RefreshReward() {
  HomePageMgr& mgr = HomePageMgr::Instance();
  const Data::RollTurnData* turn = mgr.GetTurnData(false);
  if (!turn) return;
  const Data::Tables& tables = Mgr::DataMgr::Instance().CfgTables();
  // The displays depend on the tables object, the turn record and the lap number.
  // RefreshPlayerData calls this method on each redraw, so an unchanged key skips the lookups and
  // widget writes.
  const LapDisplaysFrom from{&tables, turn, mgr.GetTurnRewardTurn()};
  if (from == lapDisplaysFrom_) return;
  // The key is emptied before filling and stored only after both displays are done. A return on a
  // missing record therefore leaves it empty, and the next call tries again.
  lapDisplaysFrom_ = {};
  const Data::RollRewardData* one = tables.RollReward.GetOrDefault(turn->OneRewardId);
  if (!one) return;
  const Data::RollItemData* item = tables.RollItem.GetOrDefault(one->RewardItemId);
  if (!item) {
    engine::Log::Error("item id == null");
    return;
  }
  const auto& oneLap = m_UiComp.m_oneTurnReward;
  if (oneLap.m_rewardIcon) oneLap.m_rewardIcon->SetUrl(IconUrl(item->Icon));
  if (oneLap.m_count) oneLap.m_count->SetText(std::to_string(one->Count));
  if (oneLap.m_turnText) oneLap.m_turnText->SetText("单圈");
  const Data::RollRewardData* many = tables.RollReward.GetOrDefault(turn->TurnsRewardId);
  // By now the single-lap display is already written, and it stays so even if the multi-lap record
  // is missing.
  if (!many) return;
  const Data::RollItemData* item2 = tables.RollItem.GetOrDefault(many->RewardItemId);
  if (!item2) return;
  const auto& laps = m_UiComp.m_turnsReward;
  if (laps.m_rewardIcon) laps.m_rewardIcon->SetUrl(IconUrl(item2->Icon));
  if (laps.m_count) laps.m_count->SetText(std::to_string(many->Count));
  if (laps.m_turnText) laps.m_turnText->SetText(std::to_string(from.lapsToReward) + "圈");
  lapDisplaysFrom_ = from;
}

// Missing text widgets are skipped, and an early return in RefreshReward does not stop the save:
// the player record is still written.
void HomePageView::RefreshPlayerData() {
  const Enum::PlayerData& player = Player();
  if (const auto& coins = m_UiComp.m_score.m_coinIcon.m_count)
    coins->SetText(std::to_string(player.Coins));
  if (const auto& laps = m_UiComp.m_turnsComp.m_turnsText)
    laps->SetText(std::to_string(player.Turns) + "\n圈");
  RefreshReward();
  DataSaveMgr::Instance().Save(HomePageMgr::kPlayerData, player);
}

void HomePageView::RefreshItem() {
  const Enum::PlayerItemData& items = Items();
  const auto& buttons = m_UiComp.m_rollBtnComp;
  if (buttons.m_btnRoll.m_itemCount)
    buttons.m_btnRoll.m_itemCount->SetText(std::to_string(items.ShaiziCount));
  if (buttons.m_btnComposite.m_itemCount)
    buttons.m_btnComposite.m_itemCount->SetText(std::to_string(items.ShaiZiBreakCount) + "/" +
                                                std::to_string(kFragmentsPerDie));
  // One die is enough to roll, while the composite button needs a full set of kFragmentsPerDie
  // fragments. The glow below uses the same threshold as that button, so the two must change
  // together.
  ShowSpendable(buttons.m_btnRoll.m_btn, items.ShaiziCount > 0);
  ShowSpendable(buttons.m_btnComposite.m_btn, items.ShaiZiBreakCount >= kFragmentsPerDie);
  compositeGlow_.Show(items.ShaiZiBreakCount >= kFragmentsPerDie);
  RefreshCards();
  DataSaveMgr::Instance().Save(HomePageMgr::kPlayerItemData, items);
}

}  // namespace HotFix::UI
