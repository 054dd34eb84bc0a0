// The home page, the board screen and the game itself: a view of the "HomePage" package's
// "RollView" component, opened by the login button, made once and kept for the run.
//
// Where its operations are:
//   HomePageView.cpp          fields, construction, bindings and buttons, listeners, InitView,
//                             StartAni (opening phrase, first-run gifts), OnRollClick,
//                             OnCloseGame, pending work (IsIdle), counters and the trace
//   HomePageView_Board.cpp    InitMap, InitPlayerPos (Map.h and PlatItem.h build the cells)
//   HomePageView_Roll.cpp     the weighted and uniform roll and the dice animation
//   HomePageView_Move.cpp     JumpTo and its steps, facing, laps, the landing dispatch GetReward,
//                             TryAgain, ShakeMap, GoToZero
//   HomePageView_Rewards.cpp  flights of reward icons, Reward, StandReward, the lap displays,
//                             RefreshPlayerData and RefreshItem (the regular save points)
//   HomePageView_Cards.cpp    item cards, fragments, the bomb's checks and explosion
//   HomePageView_Ads.cpp      the ad button, its pulse, the ad reward, the exchange code
//
// One roll: idle (isJumpOver, !isJumping) -> stepping (isJumping) -> landing effect (neither)
// -> idle. The flags of the field table are the only coordination between overlapping actions.
// Long actions are coroutines hosted by this view (cancelled when it is destroyed) and counted
// as pending until they end; reward flights are routines of the root behaviour (they outlive
// the page) and count as pending until their credit. IsIdle() is true when nothing is pending.
//
// Every counter change of the player goes through AddItemCount / SetItemCount, which also writes
// the "credit" trace event. Long actions catch and log their own failures and leave the view
// idle; a widget the package lacks fails the action that needs it (UIBinding::MissingWidget,
// logged). Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BaseUIView.h"
#include "HotFix/Enum/GameEnums.h"
#include "HotFix/Enum/UserData.h"
#include "HotFix/UI/CodePanel.h"
#include "HotFix/UI/CompositeGlow.h"
#include "HotFix/UI/CounterFloaters.h"
#include "HotFix/UI/Map.h"
#include "HotFix/UI/SoundMark.h"
#include "HotFix/UI/UI_RollView.h"
#include "Mgr/AudioSourceData.h"
#include "engine/Loop.h"
#include "engine/Task.h"
#include "ui/Widget.h"

class SkeletonAni;

namespace Data {
class RollRewardData;
class RollTurnData;
class Tables;
}  // namespace Data
namespace HotFix::Enum {
struct PlayerData;
struct PlayerItemData;
}  // namespace HotFix::Enum

namespace HotFix::UI {

class HomePageView : public BaseUIView {
 public:
  using UI_RollView = HomePageComp::UI_RollView;

  // --- timing, counts, sounds and icons of the board ---------------------------------------
  static constexpr double kIconFadeSeconds = 2.0;     // opening: the dice icon fades in
  static constexpr double kPhraseFadeSeconds = 3.0;   // opening: the phrase fades in
  static constexpr double kOverlayFadeSeconds = 4.0;  // opening: the overlay fades out
  static constexpr int kRollShowMs = 1000;            // the dice shows its point this long
  static constexpr double kStepTweenSeconds = 0.5;    // the token's jump to the next cell
  static constexpr int kStepMs = 800;                 // one step, counted from its jump
  static constexpr int kConfirmWaitMs = 3000;         // a go-back cell waits for a card
  static constexpr int kBoardCells = 20;
  static constexpr int kDiceFaces = 6;
  static constexpr int kStandRewardCoins = 5;
  static constexpr int kRandomRewardCoins = 5;
  static constexpr int kBombCoins = 10;
  static constexpr float kFlySeconds = 0.5f;
  static constexpr float kFlyInterval = 0.15f;
  // The effect played when a reward icon arrives (Audio table id).
  static constexpr int kArriveSound = 7;
  static constexpr int kFirstRunDice = 100;
  static constexpr int kFirstRunCards = 1;
  static constexpr int kFragmentsPerDie = 6;
  static constexpr int kMapCount = 20;  // refresh card: new map 1 to 20
  static constexpr int kAdRewardMin = 10, kAdRewardMax = 20;
  static constexpr float kAdPulseScale = 1.5f;
  static constexpr double kAdPulseSeconds = 0.3;
  static constexpr int kBombFirstCheckMs = 1000;  // countdown: wait, check, check, last
  static constexpr int kBombCheckMs = 1000;
  static constexpr int kBombLastCheckMs = 3000;  // removal refused from here on
  static constexpr float kShakeX = 100, kShakeY = 50;
  static constexpr double kShakeSeconds = 0.2;
  static constexpr int kBoomMs = 600;
  static constexpr int kMusic = 2;
  static constexpr int kSoundGoAhead = 1, kSoundFuse = 3, kSoundStep = 4, kSoundTryAgain = 5,
                       kSoundGoBack = 6, kSoundRefreshCard = 9, kSoundRandomReward = 10,
                       kSoundRemoveBomb = 11, kSoundJumpOver = 12;
  static constexpr int kIconStand = 6, kIconJump = 7, kIconRoll = 9, kIconComposite = 10,
                       kIconAd = 22, kIconRemoveCard = 11, kIconJumpOverCard = 13,
                       kIconAddPointCard = 14, kIconRefreshCard = 15;
  static constexpr const char* kStartWordsKey = "StartWordsIndex";

  HomePageView();
  ~HomePageView() override;

  // --- fields, in declared order -------------------------------------------------------------
  UI_RollView m_UiComp;
  ui::Vec2 defalutMapPos;
  std::int32_t startWordsIndex = 0;
  std::shared_ptr<Map> map;
  bool isJumping = false;
  bool isJumpOver = true;
  std::int32_t withWightRandom = 0;
  bool isAddPoint = false;
  bool isRemovedBoom = false;
  bool isUseRemoveItem = false;
  bool isUseJumpOverItem = false;
  bool isUseRefreshItem = false;
  std::unique_ptr<SkeletonAni> shaiziAni;
  bool isTweeningAdBtn = false;
  bool isNeedShowTalk = true;
  bool readyBooming = false;
  std::int32_t boomingState = 0;
  // How this board's bombs ended, for a run's summary: the flags above are shared by countdowns
  // that overlap (a rebuilt board's second landing on a bomb), so they cannot tell every end.
  int bombsDefused = 0, bombsExploded = 0;
  // How far the layout had moved the board when defalutMapPos was taken (ShakeBoard).
  ui::Vec2 mapShiftAtOpen_;
  // What this board did, for the designers' simulator: landings by the CellType value of the
  // cell landed on (kinds outside the enumeration are not counted), and the sum of the gains of
  // each counter by item id (AllItemType; decrements are not gains).
  static constexpr int kCellKinds = static_cast<int>(Enum::CellType::GoZero) + 1;
  static constexpr int kItemIds = static_cast<int>(Enum::AllItemType::Coin) + 1;
  std::array<int, kCellKinds> landings{};
  std::array<int, kItemIds> gained{};
  // Declared and never used, as the design has them.
  bool isInit = false;
  Enum::UserData* selfInfo = nullptr;

  // --- view lifecycle -----------------------------------------------------------------------
  void InitElements() override;
  void RegisterEvent() override;
  void UnRegisterEvent() override;
  void OnShow(const UIViewParams& parameters) override;
  void OnHide() override;
  void InitView();
  void StartAni();
  void OnCloseGame();
  // The roll button's handler.
  void OnRollClick();
  // A click on the real roll button, as the pointer would make it (Space and Enter in the
  // window): covered or hidden, the click does not reach it.
  void PressRollButton();
  // True when no roll, move, landing, board build, bomb countdown, re-landing, opening or
  // credit flight of this view is pending.
  bool IsIdle() const;
  // The first roll, move or landing of this view that failed (logged as it happened; a table the
  // board cannot play, such as a map short of cells), empty while none did. The run that plays
  // the board reports it and exits non-zero.
  const std::string& PlayFault() const { return playFault_; }

  // --- board ----------------------------------------------------------------------------------
  void InitMap(int mapId, bool addAudio, std::function<void()> end);
  void InitPlayerPos();

  // --- roll -----------------------------------------------------------------------------------
  int GetNextStandCellIndex(int nextPoint) const;
  std::vector<int> GetNextStandArr() const;
  std::vector<float> GetNextStandWightArr() const;
  int RandomPoint(bool withoutWight);
  engine::Task<int> ShowPoint(bool withoutWight);

  // --- movement and landing -------------------------------------------------------------------
  engine::Task<void> JumpTo(int point, bool goAhead);
  engine::Task<void> JumpToNextOne();
  engine::Task<void> SetPos(int index, bool goaAhead);
  void PlayerFace(int index, bool goAhead);
  bool CheckFaceLeft(int index) const;
  void FaceLeft();
  void FaceRight();
  void GoToZero();
  engine::Task<void> GetReward();
  engine::Task<void> TryAgain();
  engine::Task<void> ShakeMap();

  // --- rewards --------------------------------------------------------------------------------
  void PlayRewardItems(const std::shared_ptr<ui::ImageLoader>& target, int count,
                       std::function<void()> end, const std::shared_ptr<ui::Widget>& fromObj);
  std::shared_ptr<ui::ImageLoader> GetFlyRewardTarget(int itemType) const;
  void Reward(const Data::RollRewardData& rollRewardData,
              const std::shared_ptr<ui::Widget>& fromObj, std::function<void()> end);
  void StandReward();
  void SetRandomItemData(int itemType, int count);
  void RefreshReward();
  void RefreshPlayerData();
  void RefreshItem();

  // --- item cards and bombs -------------------------------------------------------------------
  void InitItemCard();
  void RefreshCards();
  void RefreshRemoveCard();
  void RefreshJumpOverCard();
  void RefreshRefreshCard();
  void RefreshAddPointCard();
  void OnDetailItem(int rollItemId);
  bool HasEnough(int itemType);
  void OnUseItem(int itemType);
  void RefreshUseRemoveItem();
  void RefreshUseJumpOverItem();
  void Composite();
  engine::Task<void> CheckUseRemove(Mgr::AudioSourceHandle audioSourceData, int millisecondsDelay);
  engine::Task<void> Boom();

  // --- ads, talk bubble and exchange code -----------------------------------------------------
  void OnAdClick();
  void AdReward();
  void TweenAdBtn();
  void OnExchangeClick();
  void CopyStr(const std::string& str);
  // The code last copied while it is still shown for copying by hand, or empty.
  std::string ShownCode() const { return codePanel_.Shown(); }
  const SoundMark& Sound() const { return soundMark_; }
  const CompositeGlow& Glow() const { return compositeGlow_; }
  const CounterFloaters& Floaters() const { return floaters_; }
  void OnDetailClick();
  void ShowTalkComp(const std::string& desc);
  void CheckShowTalk();

  // A button with nothing to spend is drawn dimmed; it still takes presses (their refusals
  // tell why).
  static void ShowSpendable(const std::shared_ptr<ui::Button>& button, bool spendable);

 private:
  static Enum::PlayerData& Player();
  static Enum::PlayerItemData& Items();
  // The counter of an item kind (1 to 7, 7 the coins), or null for any other value.
  static std::int32_t* CounterOf(int itemType);
  // The one way a counter changes: by delta, or to a value; writes the "credit" trace event.
  // Unknown item kinds change nothing.
  // Also shows the change beside its counter (CounterFloaters.h).
  void AddItemCount(int itemType, int delta);
  void SetItemCount(int itemType, int value);
  // The item kind whose counter a flight to this target grows, or 0.
  int FlyKindOf(const ui::ImageLoader& target) const;

  // Starts a coroutine of this view, counted as pending until it ends.
  void Run(std::function<engine::Task<void>()> start);
  engine::Task<void> Tracked(std::function<engine::Task<void>()> start);
  void BeginPending() { ++pending_; }
  void EndPending();
  // A callback that does nothing once this view is gone (flights and tweens outlive it).
  std::function<void()> Guard(std::function<void()> fn) const;

  engine::Task<void> RollTask(bool withoutWight);
  // ShowPoint with the roll's kind for the trace ("weighted", "uniform" or "free").
  engine::Task<int> ShowPointAs(bool withoutWight, const char* mode);
  engine::Task<void> OpeningTask();
  // The re-landing: the token placed on its cell of the new board, then that cell's landing.
  engine::Task<void> ReLanding();
  // The end of every board rebuild during play, written once: the board is rebuilt with map
  // mapId (InitMap) and, once it is built, the re-landing runs, then landed (when given).
  void RebuildAndLandAgain(int mapId, std::function<void()> landed);
  // JumpTo's steps: true when one of them completed a lap.
  engine::Task<bool> StepAlong(int point, bool goAhead);
  // A lap's rewards (JumpTo step 5): Turns + 1, the lap-count reward when due, the one-lap one.
  void PayLap();

  // The landing dispatch's handlers, by cell kind (LandingHandlerOf has the table).
  struct Landing;
  using LandingHandler = engine::Task<void> (HomePageView::*)(const Landing&);
  static LandingHandler LandingHandlerOf(std::int32_t cellType);
  engine::Task<void> LandNormal(const Landing& landing);
  engine::Task<void> LandRefreshMap(const Landing& landing);
  engine::Task<void> LandGoBack(const Landing& landing);
  engine::Task<void> LandGoAhead(const Landing& landing);
  engine::Task<void> LandTryAgain(const Landing& landing);
  engine::Task<void> LandRandomReward(const Landing& landing);
  engine::Task<void> LandGoZero(const Landing& landing);

  // The card use's handlers, by card (CardRuleOf has the table). A handler ends a use with
  // Redraw (the counts redraw and are saved) or Stop (no event).
  struct CardUse;
  struct CardRule;
  enum class UseEnd { Redraw, Stop };
  static const CardRule* CardRuleOf(int itemType);
  UseEnd UseJumpOver(CardUse& use);
  UseEnd UseRefresh(CardUse& use);
  UseEnd UseRemove(CardUse& use);
  UseEnd UseAddPoint(CardUse& use);
  engine::Task<void> ShakeBoard();
  void GiveFirstRunGifts();
  // The stand cell's kind, or null (no board, no entry, no record).
  const Data::RollCellData* StandCell() const;
  // The cell's component position and width, and the token's height, for placing the token.
  ui::Vec2 TokenSpotOf(int index) const;
  ui::Component& MapCom() const;
  ui::ImageLoader& Token() const;
  static Mgr::AudioSourceHandle PlaySound(int audioId);
  // The address of an icon of the Icon table (UIUtils::GetIconUrl).
  static const std::string& IconUrl(int iconId);
  static void Tip(const std::string& text);
  // Raises a global event on the UI root.
  static void Raise(const char* event);
  void TraceIdle() const;

  engine::Loop::HostId host_ = engine::Loop::kNoHost;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
  int pending_ = 0;
  std::string playFault_;
  // Logs a failed roll, move or landing ("the roll failed: ...") and keeps the first as the fault.
  void PlayFailed(const char* what, const std::exception& e);
  bool rollAwaitingIdle_ = false;
  bool dying_ = false;
  // The six weights the last weighted roll read (for the trace).
  std::optional<std::vector<float>> lastWeights_;
  CodePanel codePanel_;
  SoundMark soundMark_;
  CompositeGlow compositeGlow_;
  CounterFloaters floaters_;
  // What the two lap displays were last drawn from (RefreshReward, their only writer): they change
  // only with the lap record or the tables, and every counter's redraw asks for them.
  struct LapDisplaysFrom {
    const Data::Tables* tables = nullptr;
    const Data::RollTurnData* turn = nullptr;
    int lapsToReward = 0;
    bool operator==(const LapDisplaysFrom&) const = default;
  };
  LapDisplaysFrom lapDisplaysFrom_;
};

}  // namespace HotFix::UI
