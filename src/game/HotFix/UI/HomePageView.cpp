// The board screen's frame: construction and bindings, the buttons and listeners, showing and
// hiding, the opening overlay with its phrase and the first-run gifts, the roll button, the
// pending work behind IsIdle, the one path of every counter change, and the trace events.
#include "HotFix/UI/HomePageView.h"

#include <nlohmann/json.hpp>

#include "DataSaveMgr.h"
#include "HotFix/Enum/GameConst.h"
#include "HotFix/Enum/GameEnums.h"
#include "HotFix/Enum/GameEvents.h"
#include "HotFix/UI/DirectionsViewPage.h"
#include "HotFix/UI/HomePageMgr.h"
#include "Mgr/AudioMgr.h"
#include "Mgr/DataMgr.h"
#include "Mgr/TipsMgr.h"
#include "Mgr/UIMgr.h"
#include "Utils/Saturating.h"
#include "Utils/SkeletonAni.h"
#include "Utils/UIUtils.h"
#include "engine/Log.h"
#include "engine/Trace.h"
#include "ui/Package.h"
#include "ui/Root.h"
#include "ui/Tween.h"

namespace HotFix::UI {

using Enum::AllItemType;
using UIBinding::Need;
namespace Events = Enum::GameEvents;

HomePageView::HomePageView() {
  isJumpOver = true;
  isNeedShowTalk = true;
  host_ = engine::Loop::Main().NewHost();
  // A board screen that does not match its bindings throws (InitElements), and then no destructor
  // runs to let the host go.
  try {
    CreateWindow("HomePage", UI_RollView::kComponent, false);
  } catch (...) {
    engine::Loop::Main().CancelHost(host_);
    throw;
  }
}

// Order matters. Cancelling the host can destroy suspended coroutines, whose Pending guards call
// EndPending; dying_ makes that return before it looks at the rest of the view. Resetting life_
// turns off the callbacks made by Guard. The main loop may already be gone, hence MainOrNull.
HomePageView::~HomePageView() {
  dying_ = true;
  life_.reset();
  if (engine::Loop* loop = engine::Loop::MainOrNull()) loop->CancelHost(host_);
}

void HomePageView::InitElements() {
  // A board screen that does not match its bindings (a child removed or moved) would stop at the
  // first member the board happens to use, named as that member's failure; it is named here as
  // what it is: the package, the component and the child.
  const std::vector<std::string> mismatch =
      UIBinding::Check(UI_RollView::kTable, WndComp,
                       std::string(ui::kUrlScheme) + "HomePage/" + UI_RollView::kComponent);
  // Names the first mismatch and counts the others: three mismatches give the first one followed
  // by "(and 2 more; ...". The exception leaves through CreateWindow to the constructor, which
  // cancels the host.
  if (!mismatch.empty())
    throw UIBinding::MissingWidget(
        mismatch.front() + (mismatch.size() > 1 ? " (and " + std::to_string(mismatch.size() - 1) +
                                                      " more; rollgame check lists them)"
                                                : std::string()));
  m_UiComp = UI_RollView(WndComp);
  auto& buttons = m_UiComp.m_rollBtnComp;
  if (buttons.m_btnRoll.m_btn) buttons.m_btnRoll.m_btn->SetClickHandler([this] { OnRollClick(); });
  if (buttons.m_btnComposite.m_btn)
    buttons.m_btnComposite.m_btn->SetClickHandler([this] { Composite(); });
  if (buttons.m_btnAd.m_btn) buttons.m_btnAd.m_btn->SetClickHandler([this] { OnAdClick(); });
  if (m_UiComp.m_score.m_coinIcon.m_btn)
    m_UiComp.m_score.m_coinIcon.m_btn->SetClickHandler([this] { OnExchangeClick(); });
  if (m_UiComp.m_score.m_detailBtn.m_btn)
    m_UiComp.m_score.m_detailBtn.m_btn->SetClickHandler([this] { OnDetailClick(); });
  if (m_UiComp.m_descBtn)
    m_UiComp.m_descBtn->SetClickHandler(
        [] { Mgr::UIMgr::Instance().Open<DirectionsViewPage>(false, {}); });
  // This button has no counter to show, so its count label carries a fixed caption, "give dice",
  // and it is not among the labels watched below.
  if (buttons.m_btnAd.m_itemCount) buttons.m_btnAd.m_itemCount->SetText("赠送骰子");
  shaiziAni = std::make_unique<SkeletonAni>(m_UiComp.m_shaizi, Enum::GameConst::ShaiziPath);
  shaiziAni->InitAnimation(1.0f, 1.0f);
  if (WndComp) soundMark_.Attach(*WndComp);
  compositeGlow_.Attach(buttons.m_btnComposite.m_btn);
  const auto& cards = m_UiComp.m_itemComp;
  floaters_.Attach(m_UiComp.m_com);
  // Ties each item id to the label that shows its counter. AddItemCount reports changes to
  // floaters_ under the same ids, so a new counter needs its Watch here to be tied to a label.
  floaters_.Watch(static_cast<int>(AllItemType::Shaizi), buttons.m_btnRoll.m_itemCount);
  floaters_.Watch(static_cast<int>(AllItemType::ShaiziBreak), buttons.m_btnComposite.m_itemCount);
  floaters_.Watch(static_cast<int>(AllItemType::JumpOver), cards.m_jumpOverCard.m_useBtn.m_count);
  floaters_.Watch(static_cast<int>(AllItemType::RefreshItem), cards.m_refreshCard.m_useBtn.m_count);
  floaters_.Watch(static_cast<int>(AllItemType::RemoveItem), cards.m_removeCard.m_useBtn.m_count);
  floaters_.Watch(static_cast<int>(AllItemType::AddPointItem),
                  cards.m_addPointCard.m_useBtn.m_count);
  floaters_.Watch(static_cast<int>(AllItemType::Coin), m_UiComp.m_score.m_coinIcon.m_count);
}

void HomePageView::RegisterEvent() {
  ui::Root& root = ui::Root::Instance();
  root.AddEventListener(Events::RefreshPlayerData, this, "RefreshPlayerData",
                        [this] { RefreshPlayerData(); });
  root.AddEventListener(Events::RefreshPlayerItemData, this, "RefreshItem",
                        [this] { RefreshItem(); });
  root.AddEventListener(Events::OnAdReward, this, "AdReward", [this] { AdReward(); });
  root.AddEventListener(Events::UseRemoveItem, this, "RefreshUseRemoveItem",
                        [this] { RefreshUseRemoveItem(); });
  root.AddEventListener(Events::UseJumpOverItem, this, "RefreshUseJumpOverItem",
                        [this] { RefreshUseJumpOverItem(); });
}

// Each removal repeats the event, owner and name used in RegisterEvent. A listener added there
// needs its counterpart here, because its lambda holds a bare this.
void HomePageView::UnRegisterEvent() {
  ui::Root& root = ui::Root::Instance();
  root.RemoveEventListener(Events::RefreshPlayerData, this, "RefreshPlayerData");
  root.RemoveEventListener(Events::RefreshPlayerItemData, this, "RefreshItem");
  root.RemoveEventListener(Events::OnAdReward, this, "AdReward");
  root.RemoveEventListener(Events::UseRemoveItem, this, "RefreshUseRemoveItem");
  root.RemoveEventListener(Events::UseJumpOverItem, this, "RefreshUseJumpOverItem");
}

void HomePageView::OnShow(const UIViewParams& parameters) {
  (void)parameters;
  InitView();
}

void HomePageView::OnHide() {
  OnCloseGame();
}

void HomePageView::InitView() {
  ui::Component& board = MapCom();
  // The board's resting position and the layout shift at that moment are taken as a pair, before
  // anything below can move the board.
  defalutMapPos = board.Position();
  if (const ui::Component* parent = board.Parent()) mapShiftAtOpen_ = parent->RelationShift(board);
  if (Mgr::AudioMgr* audio = Mgr::AudioMgr::Instance()) audio->PlayerBgAudio(kMusic);
  StartAni();
  // The token is placed from the callback because its position depends on cells that InitMap has
  // yet to build.
  InitMap(Player().MapId, false, [this] { InitPlayerPos(); });
  InitItemCard();
  RefreshCards();
  auto& buttons = m_UiComp.m_rollBtnComp;
  if (buttons.m_btnComposite.m_itemIcon)
    buttons.m_btnComposite.m_itemIcon->SetUrl(IconUrl(kIconComposite));
  if (buttons.m_btnRoll.m_itemIcon) buttons.m_btnRoll.m_itemIcon->SetUrl(IconUrl(kIconRoll));
  if (buttons.m_btnAd.m_itemIcon) buttons.m_btnAd.m_itemIcon->SetUrl(IconUrl(kIconAd));
  RefreshReward();
  // These events come back to this view's RefreshItem and RefreshPlayerData through the listeners
  // of RegisterEvent, which must already be in place, and also reach other listeners.
  Raise(Events::RefreshPlayerItemData);
  Raise(Events::RefreshPlayerData);
}

void HomePageView::StartAni() {
  const HomePageComp::UI_StartPage& start = m_UiComp.m_startComp;
  // The overlay is disposed after its first showing; a later showing has none.
  if (!start.m_com) return;
  startWordsIndex = DataSaveMgr::Instance().Load<std::int32_t>(kStartWordsKey).ValueOr(0);
  const auto& phrases = Mgr::DataMgr::Instance().CfgTables().RollStartWords.DataList();
  // Signed, so that the wrap below also works for a negative index. With 10 phrases, 12 becomes 2,
  // and -3 becomes (-3 + 10) % 10 = 7.
  int count = static_cast<int>(phrases.size());
  // A saved index past the table (a shorter table than when it was saved) wraps into range.
  if (count > 0 && (startWordsIndex < 0 || startWordsIndex >= count))
    startWordsIndex = ((startWordsIndex % count) + count) % count;
  if (start.m_content && count > 0) start.m_content->SetText(phrases[startWordsIndex]->Desc);
  // The index for the next showing: with 10 phrases, 9 is followed by 0. An empty table stores 0
  // and avoids a division by zero. It is saved before the animation starts, so an opening that is
  // cut short still moves on to the next phrase.
  startWordsIndex = count > 0 ? (startWordsIndex + 1) % count : 0;
  DataSaveMgr::Instance().Save(kStartWordsKey, startWordsIndex);
  Run([this] { return OpeningTask(); });
}

engine::Task<void> HomePageView::OpeningTask() {
  // A copy of the bindings, so that start stays usable after the member is emptied further down.
  HomePageComp::UI_StartPage start = m_UiComp.m_startComp;
  auto& icon = Need(start.m_shaiziIcon, "UI_StartPage.m_shaiziIcon");
  auto& content = Need(start.m_content, "UI_StartPage.m_content");
  icon.SetAlpha(0);
  content.SetAlpha(0);
  ui::TweenFade(start.m_shaiziIcon, 1, kIconFadeSeconds);
  // Only the phrase is awaited: its 3 seconds outlast the icon's 2, so both are fully visible when
  // the overlay begins to fade.
  ui::TweenPtr phrase = ui::TweenFade(start.m_content, 1, kPhraseFadeSeconds);
  co_await phrase->Done();
  // A tween that ended without completing stops the opening here. The overlay stays bound and no
  // gifts are given, so a later showing can play it again.
  if (phrase->State() != ui::TweenState::Completed) co_return;
  ui::TweenPtr overlay = ui::TweenFade(start.m_com, 0, kOverlayFadeSeconds);
  co_await overlay->Done();
  if (overlay->State() != ui::TweenState::Completed) co_return;
  if (m_UiComp.m_com) m_UiComp.m_com->RemoveChild(*start.m_com);
  // The emptied binding is what makes StartAni return early on later showings.
  m_UiComp.m_startComp = HomePageComp::UI_StartPage();
  if (!Player().PlayedGame) GiveFirstRunGifts();
  if (!Player().noShowDirectionsView) Mgr::UIMgr::Instance().Open<DirectionsViewPage>(false, {});
}

// The counters change in the callbacks of the flights, not here. SetItemCount sets rather than
// adds, so the dice become 100 and each of the four cards 1, whatever they held before.
void HomePageView::GiveFirstRunGifts() {
  Player().PlayedGame = true;
  PlayRewardItems(
      m_UiComp.m_rollBtnComp.m_btnRoll.m_itemIcon, kFirstRunDice,
      [this] {
        SetItemCount(static_cast<int>(AllItemType::Shaizi), kFirstRunDice);
        Raise(Events::RefreshPlayerItemData);
      },
      nullptr);
  for (AllItemType card : {AllItemType::JumpOver, AllItemType::RemoveItem, AllItemType::RefreshItem,
                           AllItemType::AddPointItem}) {
    int id = static_cast<int>(card);
    // Captured by value, since the callback may run after the loop has moved on to the next card.
    PlayRewardItems(
        GetFlyRewardTarget(id), kFirstRunCards,
        [this, id] {
          SetItemCount(id, kFirstRunCards);
          Raise(Events::RefreshPlayerItemData);
        },
        nullptr);
  }
  // Raised without waiting for the flights, because PlayedGame has already changed.
  Raise(Events::RefreshPlayerData);
}

void HomePageView::OnRollClick() {
  if (!isJumpOver) {
    Tip("正在行进,无法投掷");
    return;
  }
  if (Items().ShaiziCount <= 0) {
    Tip("骰子数量不足");
    TweenAdBtn();
    return;
  }
  // Both flags change before the coroutine starts, so a second click is refused and IsIdle is
  // false from this point on.
  isJumping = true;
  isJumpOver = false;
  // The die is paid before the roll; RollTask does not give it back if the roll fails.
  AddItemCount(static_cast<int>(AllItemType::Shaizi), -1);
  Raise(Events::RefreshPlayerItemData);
  // Alternates the two kinds of roll. From 0 the counter becomes 1 and the roll is weighted; from
  // 1 it returns to 0 and the roll is without weights.
  int c = withWightRandom;
  withWightRandom = c == 1 ? 0 : c + 1;
  bool withoutWight = c == 1;
  // Set before Run, so that EndPending sees it even if the roll ends without ever suspending.
  rollAwaitingIdle_ = true;
  Run([this, withoutWight] { return RollTask(withoutWight); });
}

// On success nothing here touches the movement flags, which are left to JumpTo. On failure they
// are put back to their idle values; otherwise OnRollClick would refuse each later roll and IsIdle
// would stay false.
engine::Task<void> HomePageView::RollTask(bool withoutWight) {
  try {
    int point = co_await ShowPoint(withoutWight);
    co_await JumpTo(point, true);
  } catch (const std::exception& e) {
    isJumping = false;
    isJumpOver = true;
    PlayFailed("the roll failed", e);
  }
}

void HomePageView::PlayFailed(const char* what, const std::exception& e) {
  const std::string message = std::string(what) + ": " + e.what();
  engine::Log::Error("HomePageView: " + message);
  if (playFault_.empty()) playFault_ = message;
}

void HomePageView::PressRollButton() {
  if (const auto& button = m_UiComp.m_rollBtnComp.m_btnRoll.m_btn)
    ui::Root::Instance().Tap(*button);
}

// Hiding the page while the token stands on a GoZero cell completes that move in the record only:
// the index becomes 0 and is saved, but the token is not moved here. Without a board or a cell
// record nothing changes.
void HomePageView::OnCloseGame() {
  const Data::RollCellData* cell = StandCell();
  if (cell && static_cast<Enum::CellType>(cell->CellType) == Enum::CellType::GoZero) {
    Player().CurStandCellIndex = 0;
    DataSaveMgr::Instance().Save(HomePageMgr::kPlayerData, Player());
  }
}

const Data::RollCellData* HomePageView::StandCell() const {
  if (!map) return nullptr;
  return map->CellKind(Player().CurStandCellIndex);
}

// --- pending work ---------------------------------------------------------------------------

bool HomePageView::IsIdle() const {
  // The count alone is not enough: OnRollClick sets the movement flags before its coroutine is
  // counted, and readyBooming marks a bomb independently of the count.
  return pending_ == 0 && isJumpOver && !isJumping && !readyBooming;
}

void HomePageView::Run(std::function<engine::Task<void>()> start) {
  // The lambda borrows start by reference, so this relies on RunAsHost calling it before it
  // returns.
  engine::Loop::Main().RunAsHost(host_, [&] { Tracked(std::move(start)).Detach(); });
}

// Takes start by value so that the function and its captures live in this coroutine's frame until
// the work ends. A start that is itself a coroutine lambda would otherwise lose its captures at
// the first suspension.
engine::Task<void> HomePageView::Tracked(std::function<engine::Task<void>()> start) {
  // The destructor does the counting down, so the count is balanced on a normal end, on an
  // exception and when cancellation destroys the frame.
  struct Pending {
    HomePageView* view;
    ~Pending() { view->EndPending(); }
  };
  BeginPending();
  Pending pending{this};
  co_await start();
}

// Counts down first, so that IsIdle sees the new number. With a roll and a reward flight pending,
// the first end leaves 1 and returns; the second reaches 0 and, if the flags are idle too, writes
// the trace. Clearing rollAwaitingIdle_ keeps later work from writing another "idle" event until
// the next roll.
void HomePageView::EndPending() {
  --pending_;
  if (dying_ || !rollAwaitingIdle_ || !IsIdle()) return;
  rollAwaitingIdle_ = false;
  TraceIdle();
}

// life_ is a token owned by the view, and the callback holds only a weak reference to it. Once the
// destructor resets it, fn is skipped and the this captured inside it is not used. An empty fn is
// accepted and does nothing.
std::function<void()> HomePageView::Guard(std::function<void()> fn) const {
  return [alive = std::weak_ptr<int>(life_), fn = std::move(fn)] {
    if (!alive.expired() && fn) fn();
  };
}

// --- counters -------------------------------------------------------------------------------

Enum::PlayerData& HomePageView::Player() {
  return HomePageMgr::Instance().playerData();
}

Enum::PlayerItemData& HomePageView::Items() {
  return HomePageMgr::Instance().playerItemData();
}

// Returns the address inside the live record, so a write through it changes the player's state
// directly. Callers must handle null for an unknown kind.
std::int32_t* HomePageView::CounterOf(int itemType) {
  Enum::PlayerItemData& items = Items();
  switch (static_cast<AllItemType>(itemType)) {
    case AllItemType::Shaizi:
      return &items.ShaiziCount;
    case AllItemType::ShaiziBreak:
      return &items.ShaiZiBreakCount;
    case AllItemType::JumpOver:
      return &items.JumpItemCount;
    case AllItemType::RefreshItem:
      return &items.RefreshItemCount;
    case AllItemType::RemoveItem:
      return &items.BoomItemCount;
    case AllItemType::AddPointItem:
      return &items.AddPointItemCount;
    case AllItemType::Coin:
      return &Player().Coins;
    default:
      return nullptr;
  }
}

// Neither saves nor raises an event: the caller does so afterwards, as OnRollClick does with
// RefreshPlayerItemData.
void HomePageView::AddItemCount(int itemType, int delta) {
  std::int32_t* counter = CounterOf(itemType);
  if (!counter) return;
  const std::int32_t before = *counter;
  *counter = Saturating::Add(*counter, delta);
  // gained adds up the requested gains, while the floater shows the real change. A counter at
  // 2147483640 given 10 stops at 2147483647: gained grows by 10, the floater gets 7. The range
  // test keeps the id inside the array.
  if (delta > 0 && itemType >= 0 && itemType < kItemIds)
    gained[itemType] = Saturating::Add(gained[itemType], delta);
  // What the counter shows changed by, which is less than delta at its limit.
  floaters_.Changed(itemType, Saturating::Sub(*counter, before));
  if (engine::trace::On())
    engine::trace::Emit("credit", {{"item", itemType}, {"delta", delta}, {"value", *counter}});
}

void HomePageView::SetItemCount(int itemType, int value) {
  std::int32_t* counter = CounterOf(itemType);
  if (!counter) return;
  // Turned into a delta so that the floater, the gains and the trace are handled in one place:
  // from 30 to 100 is a change of 70.
  AddItemCount(itemType, Saturating::Sub(value, *counter));
}

// Records the state a finished roll leaves behind. The "cards" array has no names inside, so its
// order is fixed for readers: jump over, refresh, remove, add point.
void HomePageView::TraceIdle() const {
  if (!engine::trace::On()) return;
  const Enum::PlayerData& p = Player();
  const Enum::PlayerItemData& i = Items();
  engine::trace::Emit(
      "idle",
      {{"cell", p.CurStandCellIndex},
       {"map", p.MapId},
       {"coins", p.Coins},
       {"turns", p.Turns},
       {"dice", i.ShaiziCount},
       {"frags", i.ShaiZiBreakCount},
       {"cards", {i.JumpItemCount, i.RefreshItemCount, i.BoomItemCount, i.AddPointItemCount}},
       {"turnRecord", p.CurTurnRewardId},
       {"multiple", p.turnCfgMultiple}});
}

// --- helpers --------------------------------------------------------------------------------

void HomePageView::Raise(const char* event) {
  ui::Root::Instance().DispatchEvent(event);
}

// Need turns a missing widget into an exception carrying this name, so callers get a reference and
// need no null test of their own.
ui::Component& HomePageView::MapCom() const {
  return Need(m_UiComp.m_map.m_com, "UI_RollView.m_map");
}

ui::ImageLoader& HomePageView::Token() const {
  return Need(m_UiComp.m_map.m_player, "UI_Map.m_player");
}

const std::string& HomePageView::IconUrl(int iconId) {
  return UIUtils::GetIconUrl(Mgr::DataMgr::Instance().CfgTables().Icon, iconId);
}

// Gives a null handle when there is no audio manager, so a caller that keeps the handle must allow
// for null.
Mgr::AudioSourceHandle HomePageView::PlaySound(int audioId) {
  Mgr::AudioMgr* audio = Mgr::AudioMgr::Instance();
  if (!audio) return nullptr;
  return audio->PlayerEAXAudio(audioId, true);
}

void HomePageView::ShowSpendable(const std::shared_ptr<ui::Button>& button, bool spendable) {
  static constexpr float kDimmedAlpha = 0.45f;
  if (button) button->SetAlpha(spendable ? 1.0f : kDimmedAlpha);
}

void HomePageView::Tip(const std::string& text) {
  Mgr::TipsMgr::Instance().ShowTips(text);
}

}  // namespace HotFix::UI
