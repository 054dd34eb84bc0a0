// Movement and landing effects of the home page: the token's steps and facing, laps and their
// rewards, the landing dispatch over the cell kinds, the free re-roll and the bomb's countdown.
//
// JumpTo(point, goAhead):
//   flags: stepping; the add-point card doubles the point
//   each step: the cell index moves (19 -> 0 forward sets the lap flag), the last step of a
//              backward move faces forward, SetPos (jump 0.5 s, 800 ms per step)
//   add-point card spent; a lap: Turns + 1, the lap-count reward when due (its end rebuilds the
//   board with the lap record's map and lands again) and the one-lap reward, neither waited for
//   landing phase: GetReward; then idle and "RefreshPlayerData" (the position is saved)
//
// GetReward, the landing dispatch: nothing while stepping; nothing without a board, or when the
// stand cell has no record in the cell table; otherwise the handler of the cell's kind in
// LandingHandlerOf's table (the kinds without one do nothing). A failure is logged and the
// landing ends.
#include <fmt/core.h>

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <utility>

#include "HotFix/Enum/GameConst.h"
#include "HotFix/Enum/GameEnums.h"
#include "HotFix/Enum/GameEvents.h"
#include "HotFix/UI/BombFx.h"
#include "HotFix/UI/ConfirmPageView.h"
#include "HotFix/UI/HomePageMgr.h"
#include "HotFix/UI/HomePageView.h"
#include "Mgr/AudioMgr.h"
#include "Mgr/DataMgr.h"
#include "Mgr/UIMgr.h"
#include "Utils/Saturating.h"
#include "Utils/UIUtils.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Trace.h"
#include "ui/Root.h"
#include "ui/Tween.h"

namespace HotFix::UI {

using Enum::AllItemType;
using Enum::CellType;
namespace Events = Enum::GameEvents;

namespace {

// The whole countdown, from the lighting of the fuse to the explosion.
constexpr double kBombFuseSeconds =
    (HomePageView::kBombFirstCheckMs + 2 * HomePageView::kBombCheckMs +
     HomePageView::kBombLastCheckMs) /
    1000.0;

// The fuse of one countdown: stopped by Stop() or, at the latest, when the countdown's frame goes.
// A channel already stopped (a defusing check stops it itself) is left as it is.
class FuseSound {
 public:
  explicit FuseSound(Mgr::AudioSourceHandle handle) : handle_(std::move(handle)) {}
  FuseSound(const FuseSound&) = delete;
  FuseSound& operator=(const FuseSound&) = delete;
  ~FuseSound() { Stop(); }
  const Mgr::AudioSourceHandle& Handle() const { return handle_; }
  void Stop() {
    // A channel without a source belongs to a pool already cleared: nothing to stop, and no
    // manager to ask (asking would make one while the scene goes).
    if (!handle_ || !handle_->audiosource) return;
    if (Mgr::AudioMgr* audio = Mgr::AudioMgr::Instance())
      audio->DoAudioState(handle_, Mgr::AudioState::Stop);
    handle_.reset();
  }

 private:
  Mgr::AudioSourceHandle handle_;
};

// The integer a cell's Parameter2 holds; throws std::invalid_argument naming the cell otherwise.
int ParseParameter(const std::string& text, int mapId, int cellIndex) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size())
    throw std::invalid_argument(
        fmt::format("map {} cell {}: Parameter2 '{}' is not an integer", mapId, cellIndex, text));
  return value;
}

}  // namespace

// The cell the token landed on, as its effect reads it.
struct HomePageView::Landing {
  int index;
  int mapId;
  std::shared_ptr<const Data::RollCellContent> content;

  // Parameter2 as an integer (the new map of a rebuild cell); throws when it is not one.
  int Parameter() const { return ParseParameter(content->Parameter2, mapId, index); }
  // Its absolute value: the steps of a go-back or go-ahead cell, the pool of a random reward.
  int Steps() const { return Saturating::Clamp(std::abs(static_cast<std::int64_t>(Parameter()))); }
};

engine::Task<void> HomePageView::JumpTo(int point, bool goAhead) {
  try {
    isRemovedBoom = false;
    isJumping = true;
    isJumpOver = false;
    if (isAddPoint) point = Saturating::Mul(point, 2);
    const bool lap = co_await StepAlong(point, goAhead);
    isAddPoint = false;
    if (lap) PayLap();
    isJumping = false;
    co_await GetReward();
    isJumpOver = true;
    Raise(Events::RefreshPlayerData);
  } catch (const std::exception& e) {
    isJumping = false;
    isJumpOver = true;
    PlayFailed("the move failed", e);
  }
}

engine::Task<bool> HomePageView::StepAlong(int point, bool goAhead) {
  bool lap = false;
  Enum::PlayerData& player = Player();
  for (int i = 0; i < point; ++i) {
    int dir = goAhead ? 1 : -1;
    if (goAhead) {
      player.CurStandCellIndex += 1;
      if (player.CurStandCellIndex >= kBoardCells) lap = true;
      player.CurStandCellIndex %= kBoardCells;
    } else {
      player.CurStandCellIndex -= 1;
      if (player.CurStandCellIndex < 0) player.CurStandCellIndex += kBoardCells;
    }
    if (!goAhead && i == point - 1) goAhead = true;
    if (engine::trace::On())
      engine::trace::Emit("step", {{"cell", player.CurStandCellIndex}, {"dir", dir}});
    co_await SetPos(player.CurStandCellIndex, goAhead);
  }
  co_return lap;
}

void HomePageView::PayLap() {
  Enum::PlayerData& player = Player();
  player.Turns = Saturating::Add(player.Turns, 1);
  if (engine::trace::On()) engine::trace::Emit("lap", {{"turns", player.Turns}});
  HomePageMgr& mgr = HomePageMgr::Instance();
  const Data::RollTurnData* turn = mgr.GetTurnData(false);
  if (!turn) throw std::runtime_error("no lap record " + std::to_string(player.CurTurnRewardId));
  const auto& rewards = Mgr::DataMgr::Instance().CfgTables().RollReward;
  if (mgr.GetTurnRewardTurn() == player.Turns) {
    if (auto many = rewards.GetShared(turn->TurnsRewardId)) {
      int mapId = turn->MapId;
      Reward(*many, m_UiComp.m_turnsReward.m_rewardIcon, [this, mapId] {
        RebuildAndLandAgain(mapId, nullptr);
        Player().CurTurnRewardId = Saturating::Add(Player().CurTurnRewardId, 1);
        HomePageMgr::Instance().GetTurnData(true);
      });
    }
  }
  if (auto one = rewards.GetShared(turn->OneRewardId))
    Reward(*one, m_UiComp.m_oneTurnReward.m_rewardIcon, nullptr);
}

void HomePageView::RebuildAndLandAgain(int mapId, std::function<void()> landed) {
  InitMap(mapId, true, [this, landed = std::move(landed)] {
    Run([this, landed]() -> engine::Task<void> {
      co_await ReLanding();
      if (landed) landed();
    });
  });
}

engine::Task<void> HomePageView::ReLanding() {
  InitPlayerPos();
  co_await GetReward();
}

engine::Task<void> HomePageView::JumpToNextOne() {
  co_await JumpTo(1, true);
}

engine::Task<void> HomePageView::SetPos(int index, bool goaAhead) {
  try {
    ui::Vec2 spot = TokenSpotOf(index);
    Token().SetUrl(IconUrl(kIconJump));
    PlaySound(kSoundStep);
    ui::TweenMove(m_UiComp.m_map.m_player, spot, kStepTweenSeconds)
        ->OnComplete(Guard([this, index, goaAhead] {
          PlayerFace(index, goaAhead);
          Token().SetUrl(IconUrl(kIconStand));
        }));
    co_await engine::Delay{kStepMs};
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("HomePageView: a step to cell ") + std::to_string(index) + ": " +
                       e.what());
  }
}

bool HomePageView::CheckFaceLeft(int index) const {
  const std::vector<int>* faces = HomePageMgr::Instance().FaceLeftList(Player().MapId);
  return faces && index >= 0 && index < static_cast<int>(faces->size()) && (*faces)[index] == 0;
}

void HomePageView::PlayerFace(int index, bool goAhead) {
  bool left = goAhead ? CheckFaceLeft(index) : !CheckFaceLeft(index);
  if (left)
    FaceLeft();
  else
    FaceRight();
}

void HomePageView::FaceLeft() {
  ui::ImageLoader& token = Token();
  token.SetScale(-std::abs(token.ScaleX()), token.ScaleY());
}

void HomePageView::FaceRight() {
  ui::ImageLoader& token = Token();
  token.SetScale(std::abs(token.ScaleX()), token.ScaleY());
}

void HomePageView::GoToZero() {
  ui::Vec2 spot = TokenSpotOf(0);
  ui::ImageLoader& token = Token();
  ui::Component& board = MapCom();
  token.SetUrl(IconUrl(kIconStand));
  PlayerFace(0, true);
  token.SetPosition(spot.x, spot.y);
  board.SetChildIndex(token, board.NumChildren() - 1);
  Player().CurStandCellIndex = 0;
  Raise(Events::RefreshPlayerData);
}

engine::Task<void> HomePageView::TryAgain() {
  try {
    PlaySound(kSoundTryAgain);
    int point = co_await ShowPointAs(false, "free");
    co_await JumpTo(point, true);
  } catch (const std::exception& e) {
    PlayFailed("the free roll failed", e);
  }
}

engine::Task<void> HomePageView::ShakeMap() {
  try {
    readyBooming = true;
    boomingState = 0;
    if (engine::trace::On()) engine::trace::Emit("bomb", {{"stage", "armed"}});
    // The fuse loops (the Audio table says so), so it burns until this countdown ends, however
    // it ends: defused, exploded, failed, or the view closed under it.
    FuseSound fuse(PlaySound(kSoundFuse));
    // The fuse on the bomb's cell burns down over the same countdown; it goes with it.
    BombFuse burning(m_UiComp.m_map, Player().CurStandCellIndex, kBombFuseSeconds);
    co_await engine::Delay{kBombFirstCheckMs};
    co_await CheckUseRemove(fuse.Handle(), kBombCheckMs);
    if (readyBooming) co_await CheckUseRemove(fuse.Handle(), kBombCheckMs);
    if (readyBooming) co_await CheckUseRemove(fuse.Handle(), kBombLastCheckMs);
    if (readyBooming) {
      fuse.Stop();
      co_await Boom();
    }
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("HomePageView: the bomb's countdown: ") + e.what());
  }
}

engine::Task<void> HomePageView::GetReward() {
  if (isJumping) co_return;
  try {
    if (!map || !map->rollMapData) co_return;
    Enum::PlayerData& player = Player();
    int index = player.CurStandCellIndex;
    map->CellContent(index);  // a map short of cells stops here, naming itself
    std::shared_ptr<const Data::RollCellContent> content = map->rollMapData->Cells[index];
    const Data::Tables& tables = Mgr::DataMgr::Instance().CfgTables();
    std::shared_ptr<const Data::RollCellData> cell = tables.RollCell.GetShared(content->RollCellId);
    if (!cell) co_return;
    if (cell->CellType >= 0 && cell->CellType < kCellKinds) ++landings[cell->CellType];
    if (engine::trace::On()) {
      const char* name = Enum::CellTypeName(cell->CellType);
      engine::trace::Emit("land", {{"cell", index},
                                   {"map", player.MapId},
                                   {"kind", name ? name : std::to_string(cell->CellType)},
                                   {"param", content->Parameter2}});
    }
    const Landing landing{index, player.MapId, std::move(content)};
    if (LandingHandler handler = LandingHandlerOf(cell->CellType))
      co_await (this->*handler)(landing);
  } catch (const std::exception& e) {
    PlayFailed("the landing failed", e);
  }
}

HomePageView::LandingHandler HomePageView::LandingHandlerOf(std::int32_t cellType) {
  // Each handler does its effects in the order of its comment. Start, None and any other value
  // have no row: they do nothing.
  static constexpr struct {
    CellType kind;
    LandingHandler handler;
  } kLandings[] = {
      {CellType::Normal, &HomePageView::LandNormal},              // 5 coins
      {CellType::RefreshMap, &HomePageView::LandRefreshMap},      // tip, 5 coins, rebuild
      {CellType::GoBack, &HomePageView::LandGoBack},              // sound, tip, offer, wait, back
      {CellType::GoAhead, &HomePageView::LandGoAhead},            // sound, tip, forward, 5 coins
      {CellType::TryAgain, &HomePageView::LandTryAgain},          // tip, 5 coins, free roll
      {CellType::RandomReward, &HomePageView::LandRandomReward},  // 5 coins, a pool's reward
      {CellType::GoZero, &HomePageView::LandGoZero},              // tip, -10 coins, offer, bomb
  };
  for (const auto& row : kLandings)
    if (static_cast<std::int32_t>(row.kind) == cellType) return row.handler;
  return nullptr;
}

engine::Task<void> HomePageView::LandNormal(const Landing&) {
  StandReward();
  co_return;
}

engine::Task<void> HomePageView::LandRefreshMap(const Landing& landing) {
  Tip("重建地形");
  StandReward();
  // Not waited for: the rebuilt board lands again by itself.
  RebuildAndLandAgain(landing.Parameter(), nullptr);
  co_return;
}

engine::Task<void> HomePageView::LandGoBack(const Landing& landing) {
  int n = landing.Steps();
  // A step count of 0 would land on this cell again and again: the cell does nothing.
  if (n == 0) {
    engine::Log::Error(
        fmt::format("map {} cell {}: a go-back cell of 0 steps", landing.mapId, landing.index));
    co_return;
  }
  PlaySound(kSoundGoBack);
  Tip(fmt::format("倒退{0}步", n));
  Mgr::UIMgr::Instance().Open<ConfirmPageView>(false, {Enum::GameConst::JumpOverItemId});
  co_await engine::Delay{kConfirmWaitMs};
  // The jump-over card, used in the meantime, has moved the token one cell forward instead.
  if (isUseJumpOverItem) {
    isUseJumpOverItem = false;
    co_return;
  }
  co_await JumpTo(n, false);
}

engine::Task<void> HomePageView::LandGoAhead(const Landing& landing) {
  int n = landing.Steps();
  if (n == 0) {
    engine::Log::Error(
        fmt::format("map {} cell {}: a go-ahead cell of 0 steps", landing.mapId, landing.index));
    co_return;
  }
  PlaySound(kSoundGoAhead);
  Tip(fmt::format("前进{0}步", n));
  co_await JumpTo(n, true);
  StandReward();
}

engine::Task<void> HomePageView::LandTryAgain(const Landing&) {
  Tip("免费再投掷一次");
  StandReward();
  co_await TryAgain();
}

engine::Task<void> HomePageView::LandRandomReward(const Landing& landing) {
  StandReward();
  const Data::Tables& tables = Mgr::DataMgr::Instance().CfgTables();
  auto pool = tables.RollRomdomReward.GetShared(landing.Steps());
  if (!pool) co_return;
  if (pool->Rewards.empty())
    throw std::runtime_error(fmt::format("random reward pool {} is empty", pool->Id));
  // Every entry is as likely as the others: the entries' rates play no part here.
  int k = engine::Random::Range(0, static_cast<int>(pool->Rewards.size()));
  auto reward = tables.RollReward.GetShared(pool->Rewards[k]->RollRewardId);
  if (!reward) co_return;
  std::shared_ptr<ui::ImageLoader> target = GetFlyRewardTarget(reward->RewardItemId);
  auto item = tables.RollItem.GetShared(reward->RewardItemId);
  if (!item) co_return;
  PlaySound(kSoundRandomReward);
  Tip(fmt::format("随机获取{0}{1}个", item->Name, reward->Count));
  int itemId = reward->RewardItemId, count = reward->Count;
  PlayRewardItems(
      target, count,
      [this, itemId, count] {
        AddItemCount(static_cast<int>(AllItemType::Coin), kRandomRewardCoins);
        SetRandomItemData(itemId, count);
        Raise(Events::RefreshPlayerData);
        Raise(Events::RefreshPlayerItemData);
      },
      nullptr);
}

engine::Task<void> HomePageView::LandGoZero(const Landing&) {
  Tip("小心,锅里有炸弹");
  AddItemCount(static_cast<int>(AllItemType::Coin), -kBombCoins);
  Mgr::UIMgr::Instance().Open<ConfirmPageView>(false, {Enum::GameConst::RemoveItemId});
  co_await ShakeMap();
}

}  // namespace HotFix::UI
