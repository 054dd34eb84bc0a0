// Item cards, die fragments and the bomb of the home page: the cards' icons, counts and use
// rules, six fragments into a die, and the bomb countdown's checks and explosion.
//
// The bomb, from the landing on its cell (ShakeMap):
//   t = 0     armed, removable; the fuse sound starts, the fuse on the cell is lit (BombFx.h)
//   t = 1 s   check; t = 2 s check; t = 3 s last check (from here removal is refused)
//   t = 6 s   Boom: a burst, the board shakes, the token goes back to cell 0 (a puff at each end)
// A remove-bomb card used while removable is spent at once and defuses at the next check.
//
// A card's use: OnUseItem and the table of CardRuleOf, one handler per card.
//
// Trace: "card" {item, result, tip} at every use of a card (its use button or the confirm page's
// confirm): "used" when a card was spent or set, else "refused", with the tip shown (null for
// none); "bomb" {stage} at every step of the countdown: "armed" (ShakeMap), "check", "too-late",
// "defused", "boom".
#include "HotFix/Enum/GameEnums.h"
#include "HotFix/Enum/GameEvents.h"
#include "HotFix/UI/BombFx.h"
#include "HotFix/UI/HomePageMgr.h"
#include "HotFix/UI/HomePageView.h"
#include "HotFix/UI/ItemDetailPageView.h"
#include "Mgr/AudioMgr.h"
#include "Mgr/DataMgr.h"
#include "Mgr/UIMgr.h"
#include "Utils/UIUtils.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Trace.h"
#include "ui/Root.h"
#include "ui/Tween.h"

namespace HotFix::UI {

using Enum::AllItemType;
using Enum::CellType;
using Enum::ItemType;
namespace Events = Enum::GameEvents;

namespace {

constexpr const char* kTipNotEnough = "道具不足";

void SetCount(const HomePageComp::UI_CardItem& card, int count) {
  if (card.m_useBtn.m_count) card.m_useBtn.m_count->SetText(std::to_string(count));
  HomePageView::ShowSpendable(card.m_useBtn.m_btn, count > 0);
}

void TraceBomb(const char* stage) {
  if (engine::trace::On()) engine::trace::Emit("bomb", {{"stage", stage}});
}

}  // namespace

void HomePageView::InitItemCard() {
  const auto& cards = m_UiComp.m_itemComp;
  auto setIcon = [](const HomePageComp::UI_CardItem& card, int iconId) {
    if (card.m_useBtn.m_itemIcon) card.m_useBtn.m_itemIcon->SetUrl(IconUrl(iconId));
  };
  setIcon(cards.m_refreshCard, kIconRefreshCard);
  setIcon(cards.m_addPointCard, kIconAddPointCard);
  setIcon(cards.m_removeCard, kIconRemoveCard);
  setIcon(cards.m_jumpOverCard, kIconJumpOverCard);
  auto bind = [this](const HomePageComp::UI_CardItem& card, ItemType type) {
    if (card.m_useBtn.m_btn)
      card.m_useBtn.m_btn->SetClickHandler([this, type] { OnUseItem(static_cast<int>(type)); });
    const int itemId = Enum::ItemIdOf(type);
    if (card.m_detailBtn.m_btn)
      card.m_detailBtn.m_btn->SetClickHandler([this, itemId] { OnDetailItem(itemId); });
  };
  bind(cards.m_jumpOverCard, ItemType::JumpOver);
  bind(cards.m_refreshCard, ItemType::RefreshItem);
  bind(cards.m_removeCard, ItemType::RemoveItem);
  bind(cards.m_addPointCard, ItemType::AddPointItem);
}

void HomePageView::RefreshCards() {
  RefreshRemoveCard();
  RefreshJumpOverCard();
  RefreshRefreshCard();
  RefreshAddPointCard();
}

void HomePageView::RefreshRemoveCard() {
  SetCount(m_UiComp.m_itemComp.m_removeCard, Items().BoomItemCount);
}

void HomePageView::RefreshJumpOverCard() {
  SetCount(m_UiComp.m_itemComp.m_jumpOverCard, Items().JumpItemCount);
}

void HomePageView::RefreshRefreshCard() {
  SetCount(m_UiComp.m_itemComp.m_refreshCard, Items().RefreshItemCount);
}

void HomePageView::RefreshAddPointCard() {
  SetCount(m_UiComp.m_itemComp.m_addPointCard, Items().AddPointItemCount);
}

void HomePageView::OnDetailItem(int rollItemId) {
  if (!Mgr::DataMgr::Instance().CfgTables().RollItem.GetOrDefault(rollItemId)) return;
  Mgr::UIMgr::Instance().Open<ItemDetailPageView>(false, {rollItemId});
}

bool HomePageView::HasEnough(int itemType) {
  bool card = itemType >= static_cast<int>(ItemType::JumpOver) &&
              itemType <= static_cast<int>(ItemType::AddPointItem);
  if (card) {
    const std::int32_t* counter = CounterOf(Enum::ItemIdOf(static_cast<ItemType>(itemType)));
    if (counter && *counter > 0) return true;
  }
  Tip(kTipNotEnough);
  return false;
}

// One use of a card and what the trace says of it: whether a card was spent (or set), and the
// tip shown. The trace line is written once: before a move or a board build the use starts (so
// that their events follow it), else at the end.
struct HomePageView::CardUse {
  HomePageView& view;
  int itemType;
  bool used = false;
  const char* tip = nullptr;
  bool traced = false;

  void Say(const char* text) {
    tip = text;
    Tip(text);
  }
  // A refusal that stops before the redraw.
  UseEnd Refuse(const char* text) {
    Say(text);
    return UseEnd::Stop;
  }
  bool Enough(ItemType card) {
    if (view.HasEnough(static_cast<int>(card))) return true;
    tip = kTipNotEnough;
    return false;
  }
  void Spend(ItemType card) {
    view.AddItemCount(Enum::ItemIdOf(card), -1);
    used = true;
  }
  void Trace() {
    if (traced || !engine::trace::On()) return;
    traced = true;
    engine::trace::Emit("card", {{"item", Enum::ItemIdOf(static_cast<ItemType>(itemType))},
                                 {"result", used ? "used" : "refused"},
                                 {"tip", tip ? engine::trace::Fields(tip) : nullptr}});
  }
  void Finish(UseEnd end) {
    Trace();
    if (end == UseEnd::Redraw) Raise(Events::RefreshPlayerItemData);
  }
};

struct HomePageView::CardRule {
  ItemType card;
  bool refusedOnBomb;  // an armed bomb refuses the card ("踩中炸弹,无法使用")
  UseEnd (HomePageView::*use)(CardUse&);
};

const HomePageView::CardRule* HomePageView::CardRuleOf(int itemType) {
  // The checks of a use, in order: a move under way refuses every card; then the card's row: an
  // armed bomb refuses it when its row says so, then its handler checks, each in the order of
  // its comment. A value that is no card passes straight to the redraw.
  static constexpr CardRule kCardRules[] = {
      // enough cards, a stand cell record, a go-back cell: one cell forward instead of back
      {ItemType::JumpOver, true, &HomePageView::UseJumpOver},
      // no rebuild by card under way, enough cards: a new board other than this one, landed on
      {ItemType::RefreshItem, true, &HomePageView::UseRefresh},
      // not past the best time, enough cards, a stand cell record, the bomb cell, not defused
      {ItemType::RemoveItem, false, &HomePageView::UseRemove},
      // enough cards, not set already: the next move doubles
      {ItemType::AddPointItem, true, &HomePageView::UseAddPoint},
  };
  for (const CardRule& rule : kCardRules)
    if (static_cast<int>(rule.card) == itemType) return &rule;
  return nullptr;
}

void HomePageView::OnUseItem(int itemType) {
  CardUse use{*this, itemType};
  const CardRule* rule = CardRuleOf(itemType);
  UseEnd end = UseEnd::Redraw;
  if (isJumping)
    end = use.Refuse("正在行进,无法使用");
  else if (rule && rule->refusedOnBomb && readyBooming)
    end = use.Refuse("踩中炸弹,无法使用");
  else if (rule)
    end = (this->*rule->use)(use);
  use.Finish(end);
}

HomePageView::UseEnd HomePageView::UseJumpOver(CardUse& use) {
  if (!use.Enough(ItemType::JumpOver)) return UseEnd::Redraw;
  const Data::RollCellData* cell = StandCell();
  if (!cell) return UseEnd::Stop;
  if (static_cast<CellType>(cell->CellType) != CellType::GoBack) {
    use.Say("被动道具,无法使用");
    return UseEnd::Redraw;
  }
  // The go-back cell's wait sees the flag and skips its step back.
  isUseJumpOverItem = true;
  use.Spend(ItemType::JumpOver);
  use.Trace();
  Run([this] { return JumpToNextOne(); });
  return UseEnd::Redraw;
}

HomePageView::UseEnd HomePageView::UseRefresh(CardUse& use) {
  if (isUseRefreshItem) return use.Refuse("正在更换地形,无法使用");
  if (!use.Enough(ItemType::RefreshItem)) return UseEnd::Redraw;
  use.Spend(ItemType::RefreshItem);
  PlaySound(kSoundRefreshCard);
  isUseRefreshItem = true;
  int next = Player().MapId;
  while (next == Player().MapId) next = engine::Random::Range(1, kMapCount + 1);
  use.Trace();
  RebuildAndLandAgain(next, [this] { isUseRefreshItem = false; });
  return UseEnd::Redraw;
}

HomePageView::UseEnd HomePageView::UseRemove(CardUse& use) {
  if (boomingState == 1) return use.Refuse("超过最佳时间,无法拆除");
  if (!use.Enough(ItemType::RemoveItem)) return UseEnd::Redraw;
  const Data::RollCellData* cell = StandCell();
  if (!cell) return UseEnd::Stop;
  if (static_cast<CellType>(cell->CellType) != CellType::GoZero) {
    use.Say("被动道具,无法使用");
    return UseEnd::Redraw;
  }
  // No tip confirms the removal here: the countdown's next check does.
  if (isRemovedBoom) {
    use.Say("炸弹已拆,无需使用");
  } else {
    use.Spend(ItemType::RemoveItem);
    isRemovedBoom = true;
    isUseRemoveItem = true;
  }
  boomingState = 0;
  return UseEnd::Redraw;
}

HomePageView::UseEnd HomePageView::UseAddPoint(CardUse& use) {
  if (!use.Enough(ItemType::AddPointItem)) return UseEnd::Redraw;
  if (isAddPoint) {
    use.Say("已经使用,不需再次使用");
  } else {
    use.Spend(ItemType::AddPointItem);
    isAddPoint = true;
    use.Say("使用成功");
  }
  return UseEnd::Redraw;
}

void HomePageView::RefreshUseRemoveItem() {
  PlaySound(kSoundRemoveBomb);
  OnUseItem(static_cast<int>(ItemType::RemoveItem));
}

void HomePageView::RefreshUseJumpOverItem() {
  PlaySound(kSoundJumpOver);
  OnUseItem(static_cast<int>(ItemType::JumpOver));
}

void HomePageView::Composite() {
  if (Items().ShaiZiBreakCount < kFragmentsPerDie) {
    Tip("骰子碎片不足");
    return;
  }
  AddItemCount(static_cast<int>(AllItemType::ShaiziBreak), -kFragmentsPerDie);
  // The glow says at once whether another die can be made; the counts redraw when the die lands.
  compositeGlow_.Show(Items().ShaiZiBreakCount >= kFragmentsPerDie);
  PlayRewardItems(
      m_UiComp.m_rollBtnComp.m_btnRoll.m_itemIcon, 1,
      [this] {
        AddItemCount(static_cast<int>(AllItemType::Shaizi), 1);
        Raise(Events::RefreshPlayerItemData);
      },
      nullptr);
}

engine::Task<void> HomePageView::CheckUseRemove(Mgr::AudioSourceHandle audioSourceData,
                                                int millisecondsDelay) {
  try {
    TraceBomb("check");
    if (isUseRemoveItem) {
      Tip("炸弹拆除成功");
      if (audioSourceData)
        if (Mgr::AudioMgr* audio = Mgr::AudioMgr::Instance())
          audio->DoAudioState(audioSourceData, Mgr::AudioState::Stop);
      isUseRemoveItem = false;
      readyBooming = false;
      ++bombsDefused;
      TraceBomb("defused");
      co_return;
    }
    if (millisecondsDelay == kBombLastCheckMs) {
      boomingState = 1;
      TraceBomb("too-late");
    }
    co_await engine::Delay{millisecondsDelay};
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("HomePageView: a bomb check: ") + e.what());
  }
}

engine::Task<void> HomePageView::Boom() {
  try {
    ++bombsExploded;
    TraceBomb("boom");
    ShowBurst(m_UiComp.m_map, Player().CurStandCellIndex);
    Run([this] { return ShakeBoard(); });
    engine::Device::Current().Vibrate();
    co_await engine::Delay{kBoomMs};
    readyBooming = false;
    boomingState = 0;
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("HomePageView: the explosion: ") + e.what());
  }
}

engine::Task<void> HomePageView::ShakeBoard() {
  const std::shared_ptr<ui::Component>& board = m_UiComp.m_map.m_com;
  // Where the layout has the board now: the place recorded at opening, moved as far as a resize
  // of the window has moved it since.
  ui::Vec2 rest = defalutMapPos;
  if (const ui::Component* parent = board->Parent()) {
    ui::Vec2 shift = parent->RelationShift(*board);
    rest.x += shift.x - mapShiftAtOpen_.x;
    rest.y += shift.y - mapShiftAtOpen_.y;
  }
  for (ui::Vec2 to : {ui::Vec2{rest.x + kShakeX, rest.y + kShakeY},
                      ui::Vec2{rest.x - kShakeX, rest.y - kShakeY}, rest}) {
    ui::TweenPtr shake = ui::TweenMove(board, to, kShakeSeconds);
    co_await shake->Done();
    if (shake->State() != ui::TweenState::Completed) co_return;
  }
  // The token vanishes in a puff where it stood and appears in one at the start.
  const ui::Vec2 left = Token().Position();
  GoToZero();
  ShowPuff(m_UiComp.m_map, left);
  ShowPuff(m_UiComp.m_map, Token().Position());
}

}  // namespace HotFix::UI
