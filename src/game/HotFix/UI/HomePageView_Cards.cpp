// Item cards, die fragments and the bomb of the home page: the cards' icons, counts and use
// rules, six fragments into a die, and the bomb countdown's checks and explosion.
//
// The bomb, from the landing on its cell (ShakeMap):
//   t = 0     armed, removable; the fuse sound starts
//   t = 1 s   check; t = 2 s check; t = 3 s last check (from here removal is refused)
//   t = 6 s   Boom: the board shakes, the token goes back to cell 0
// A remove-bomb card used while removable is spent at once and defuses at the next check.
//
// Trace: "card" {item, result, tip} at every use of a card (its use button or the confirm page's
// confirm): "used" when a card was spent or set, else "refused", with the tip shown (null for
// none); "bomb" {stage} at every step of the countdown: "armed" (ShakeMap), "check", "too-late",
// "defused", "boom".
#include "HotFix/Enum/GameEnums.h"
#include "HotFix/Enum/GameEvents.h"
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
}

void SetIcon(const HomePageComp::UI_CardItem& card, int iconId) {
  if (card.m_useBtn.m_itemIcon)
    card.m_useBtn.m_itemIcon->SetUrl(
        UIUtils::GetIconUrl(Mgr::DataMgr::Instance().CfgTables().Icon, iconId));
}

void TraceBomb(const char* stage) {
  if (engine::trace::On()) engine::trace::Emit("bomb", {{"stage", stage}});
}

}  // namespace

void HomePageView::InitItemCard() {
  const auto& cards = m_UiComp.m_itemComp;
  SetIcon(cards.m_refreshCard, kIconRefreshCard);
  SetIcon(cards.m_addPointCard, kIconAddPointCard);
  SetIcon(cards.m_removeCard, kIconRemoveCard);
  SetIcon(cards.m_jumpOverCard, kIconJumpOverCard);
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

void HomePageView::OnUseItem(int itemType) {
  // What the trace says of this use: whether a card was spent (or set), and the tip shown.
  bool used = false;
  const char* tip = nullptr;
  auto say = [&tip](const char* text) {
    tip = text;
    Tip(text);
  };
  auto enough = [&](ItemType card) {
    if (HasEnough(static_cast<int>(card))) return true;
    tip = kTipNotEnough;
    return false;
  };
  auto spend = [this, &used](ItemType card) {
    AddItemCount(Enum::ItemIdOf(card), -1);
    used = true;
  };
  // The trace line of this use, written once: before a move or a board build the use starts (so
  // that their events follow it), else at the end.
  bool traced = false;
  auto trace = [&] {
    if (traced || !engine::trace::On()) return;
    traced = true;
    engine::trace::Emit("card", {{"item", Enum::ItemIdOf(static_cast<ItemType>(itemType))},
                                 {"result", used ? "used" : "refused"},
                                 {"tip", tip ? engine::trace::Fields(tip) : nullptr}});
  };
  // The end of every use; `redraw` is false for the refusals that stop before the redraw.
  auto finish = [&](bool redraw) {
    trace();
    if (redraw) Raise(Events::RefreshPlayerItemData);
  };

  if (isJumping) {
    say("正在行进,无法使用");
    return finish(false);
  }
  switch (static_cast<ItemType>(itemType)) {
    case ItemType::RemoveItem: {
      if (boomingState == 1) {
        say("超过最佳时间,无法拆除");
        return finish(false);
      }
      if (!enough(ItemType::RemoveItem)) break;
      const Data::RollCellData* cell = StandCell();
      if (!cell) return finish(false);
      if (static_cast<CellType>(cell->CellType) != CellType::GoZero) {
        say("被动道具,无法使用");
      } else {
        if (isRemovedBoom) {
          say("炸弹已拆,无需使用");
        } else {
          spend(ItemType::RemoveItem);
          isRemovedBoom = true;
          isUseRemoveItem = true;
        }
        boomingState = 0;
      }
      break;
    }
    case ItemType::AddPointItem:
    case ItemType::RefreshItem:
    case ItemType::JumpOver:
      if (readyBooming) {
        say("踩中炸弹,无法使用");
        return finish(false);
      }
      if (static_cast<ItemType>(itemType) == ItemType::AddPointItem) {
        if (!enough(ItemType::AddPointItem)) break;
        if (isAddPoint) {
          say("已经使用,不需再次使用");
        } else {
          spend(ItemType::AddPointItem);
          isAddPoint = true;
          say("使用成功");
        }
      } else if (static_cast<ItemType>(itemType) == ItemType::RefreshItem) {
        if (isUseRefreshItem) {
          say("正在更换地形,无法使用");
          return finish(false);
        }
        if (!enough(ItemType::RefreshItem)) break;
        spend(ItemType::RefreshItem);
        PlaySound(kSoundRefreshCard);
        isUseRefreshItem = true;
        int next = Player().MapId;
        while (next == Player().MapId) next = engine::Random::Range(1, kMapCount + 1);
        trace();
        InitMap(next, true, [this] {
          Run([this]() -> engine::Task<void> {
            InitPlayerPos();
            co_await GetReward();
            isUseRefreshItem = false;
          });
        });
      } else {
        if (!enough(ItemType::JumpOver)) break;
        const Data::RollCellData* cell = StandCell();
        if (!cell) return finish(false);
        if (static_cast<CellType>(cell->CellType) != CellType::GoBack) {
          say("被动道具,无法使用");
        } else {
          isUseJumpOverItem = true;
          spend(ItemType::JumpOver);
          trace();
          Run([this] { return JumpToNextOne(); });
        }
      }
      break;
    default:
      break;
  }
  finish(true);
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
  GoToZero();
}

}  // namespace HotFix::UI
