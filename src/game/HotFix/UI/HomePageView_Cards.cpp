// Item cards, die fragments and the bomb of the home page: the cards' icons, counts and use
// rules, six fragments into a die, and the bomb countdown's checks and explosion.
//
// The bomb, from the landing on its cell (ShakeMap):
//   t = 0     armed, removable; the fuse sound starts
//   t = 1 s   check; t = 2 s check; t = 3 s last check (from here removal is refused)
//   t = 6 s   Boom: the board shakes, the token goes back to cell 0
// A remove-bomb card used while removable is spent at once and defuses at the next check.
#include "HotFix/Enum/GameEnums.h"
#include "HotFix/Enum/GameEvents.h"
#include "HotFix/UI/HomePageMgr.h"
#include "HotFix/UI/HomePageView.h"
#include "Mgr/AudioMgr.h"
#include "Utils/UIUtils.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "ui/Root.h"
#include "ui/Tween.h"

namespace HotFix::UI {

using Enum::AllItemType;
using Enum::CellType;
using Enum::ItemType;
namespace Events = Enum::GameEvents;

namespace {

void Dispatch(const char* event) {
  ui::Root::Instance().DispatchEvent(event);
}

void SetCount(const HomePageComp::UI_CardItem& card, int count) {
  if (card.m_useBtn.m_count) card.m_useBtn.m_count->SetText(std::to_string(count));
}

void SetIcon(const HomePageComp::UI_CardItem& card, int iconId) {
  if (card.m_useBtn.m_itemIcon) card.m_useBtn.m_itemIcon->SetUrl(UIUtils::GetIconUrl(iconId));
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

bool HomePageView::HasEnough(int itemType) {
  bool card = itemType >= static_cast<int>(ItemType::JumpOver) &&
              itemType <= static_cast<int>(ItemType::AddPointItem);
  if (card) {
    const std::int32_t* counter = CounterOf(Enum::ItemIdOf(static_cast<ItemType>(itemType)));
    if (counter && *counter > 0) return true;
  }
  Tip("道具不足");
  return false;
}

void HomePageView::OnUseItem(int itemType) {
  if (isJumping) {
    Tip("正在行进,无法使用");
    return;
  }
  auto spend = [this](ItemType card) { AddItemCount(Enum::ItemIdOf(card), -1); };
  switch (static_cast<ItemType>(itemType)) {
    case ItemType::RemoveItem: {
      if (boomingState == 1) {
        Tip("超过最佳时间,无法拆除");
        return;
      }
      if (!HasEnough(itemType)) break;
      const Data::RollCellData* cell = StandCell();
      if (!cell) return;
      if (static_cast<CellType>(cell->CellType) != CellType::GoZero) {
        Tip("被动道具,无法使用");
      } else {
        if (isRemovedBoom) {
          Tip("炸弹已拆,无需使用");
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
        Tip("踩中炸弹,无法使用");
        return;
      }
      if (static_cast<ItemType>(itemType) == ItemType::AddPointItem) {
        if (!HasEnough(itemType)) break;
        if (isAddPoint) {
          Tip("已经使用,不需再次使用");
        } else {
          spend(ItemType::AddPointItem);
          isAddPoint = true;
          Tip("使用成功");
        }
      } else if (static_cast<ItemType>(itemType) == ItemType::RefreshItem) {
        if (isUseRefreshItem) {
          Tip("正在更换地形,无法使用");
          return;
        }
        if (!HasEnough(itemType)) break;
        spend(ItemType::RefreshItem);
        PlaySound(kSoundRefreshCard);
        isUseRefreshItem = true;
        int next = Player().MapId;
        while (next == Player().MapId) next = engine::Random::Range(1, kMapCount + 1);
        InitMap(next, true, [this] {
          Run([this]() -> engine::Task<void> {
            InitPlayerPos();
            co_await GetReward();
            isUseRefreshItem = false;
          });
        });
      } else {
        if (!HasEnough(itemType)) break;
        const Data::RollCellData* cell = StandCell();
        if (!cell) return;
        if (static_cast<CellType>(cell->CellType) != CellType::GoBack) {
          Tip("被动道具,无法使用");
        } else {
          isUseJumpOverItem = true;
          spend(ItemType::JumpOver);
          Run([this] { return JumpToNextOne(); });
        }
      }
      break;
    default:
      break;
  }
  Dispatch(Events::RefreshPlayerItemData);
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
        Dispatch(Events::RefreshPlayerItemData);
      },
      nullptr);
}

engine::Task<void> HomePageView::CheckUseRemove(Mgr::AudioSourceHandle audioSourceData,
                                                int millisecondsDelay) {
  try {
    if (isUseRemoveItem) {
      Tip("炸弹拆除成功");
      if (audioSourceData)
        if (Mgr::AudioMgr* audio = Mgr::AudioMgr::Instance())
          audio->DoAudioState(audioSourceData, Mgr::AudioState::Stop);
      isUseRemoveItem = false;
      readyBooming = false;
      co_return;
    }
    if (millisecondsDelay == kBombLastCheckMs) boomingState = 1;
    co_await engine::Delay{millisecondsDelay};
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("HomePageView: a bomb check: ") + e.what());
  }
}

engine::Task<void> HomePageView::Boom() {
  try {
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
  ui::Vec2 rest = defalutMapPos;
  const std::shared_ptr<ui::Component>& board = m_UiComp.m_map.m_com;
  for (ui::Vec2 to : {ui::Vec2{rest.x + kShakeX, rest.y + kShakeY},
                      ui::Vec2{rest.x - kShakeX, rest.y - kShakeY}, rest}) {
    ui::TweenPtr shake = ui::TweenMove(board, to, kShakeSeconds);
    co_await shake->Done();
    if (shake->State() != ui::TweenState::Completed) co_return;
  }
  GoToZero();
}

}  // namespace HotFix::UI
