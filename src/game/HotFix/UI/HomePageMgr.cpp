// The player's state: loading with first-run values, the lap table, item counters (see
// HomePageMgr.h).
#include "HotFix/UI/HomePageMgr.h"

#include <uuid/uuid.h>

#include <algorithm>
#include <cstdint>
#include <variant>

#include "DataSaveMgr.h"
#include "HotFix/Enum/GameEnums.h"
#include "Mgr/DataMgr.h"
#include "Utils/Saturating.h"
#include "engine/Log.h"

namespace HotFix::UI {

// Failed-save state is reset before LoadData because LoadData ends with the first SaveAll; a reset
// after it would also wipe whatever that save recorded. If LoadData throws, loaded_ stays false.
void HomePageMgr::OnInit() {
  Singleton::OnInit();
  DataSaveMgr::Instance().ResetFailedSaves();
  LoadData();
}

void HomePageMgr::OnUnInit() {
  // Records that could not be loaded were never the player's: saving them would overwrite what
  // is stored.
  if (loaded_) SaveAll();
  // Back to unloaded, so another OnUnInit without a successful load in between saves nothing.
  loaded_ = false;
  Singleton::OnUnInit();
}

// Writes the records as three separate saves and does not test loaded_ itself: LoadData sets the
// flag first, and OnUnInit checks it.
void HomePageMgr::SaveAll() {
  DataSaveMgr& store = DataSaveMgr::Instance();
  store.Save(kPlayerData, playerData_);
  store.Save(kPlayerItemData, playerItemData_);
  store.Save(kUserData, userData_);
}

namespace {
// Collects instead of throwing, so one exception can name each unreadable record, joined by "; ".
// Only Inaccessible counts as a problem; any other status passes, and LoadData then falls back to
// a new record where there is no value.
template <class T>
void RequireReadable(const LoadResult<T>& loaded, const char* name, std::string& problems) {
  if (loaded.status != LoadStatus::Inaccessible) return;
  problems += (problems.empty() ? "" : "; ") + std::string("the stored ") + name +
              " cannot be read: " + loaded.reason;
}
// Brings every counter of a loaded record within kStoredRange, with a warning naming the file and
// the field for each one that was past it.
template <class T>
void ClampCounters(T& record, const std::string& file) {
  constexpr std::int32_t low = -HomePageMgr::kStoredRange, high = HomePageMgr::kStoredRange;
  // The layout lists members of several types. get_if gives null for those that are not 32-bit
  // integers, and otherwise a pointer to a member pointer, hence the two stars when the field is
  // reached through record.
  for (const auto& member : T::Layout().members) {
    const auto* field = std::get_if<std::int32_t T::*>(&member.field);
    if (!field) continue;
    std::int32_t& value = record.**field;
    if (value >= low && value <= high) continue;
    const std::int32_t clamped = std::clamp(value, low, high);
    engine::Log::Warning(file + ", field " + std::string(member.name) + ": the stored " +
                         std::to_string(value) + " is outside " + std::to_string(low) + " to " +
                         std::to_string(high) + "; the game uses " + std::to_string(clamped));
    // value refers into the record, so this changes the loaded data: a stored 2000000000 becomes
    // 1000000000. It follows the warning, which still needs the stored number.
    value = clamped;
  }
}
}  // namespace

// Reads all three records before accepting one. If a record is inaccessible, the throw comes
// before the first assignment and the first save, so the members and the stored files stay as they
// were.
void HomePageMgr::LoadData() {
  loaded_ = false;
  DataSaveMgr& store = DataSaveMgr::Instance();
  LoadResult<Enum::PlayerData> player = store.Load<Enum::PlayerData>(kPlayerData);
  LoadResult<Enum::PlayerItemData> items = store.Load<Enum::PlayerItemData>(kPlayerItemData);
  LoadResult<Enum::UserData> user = store.Load<Enum::UserData>(kUserData);
  std::string problems;
  RequireReadable(player, kPlayerData, problems);
  RequireReadable(items, kPlayerItemData, problems);
  RequireReadable(user, kUserData, problems);
  if (!problems.empty()) throw StoredStateUnreadable(problems + "; nothing was moved or written");
  playerData_ = player.ValueOr({});
  playerItemData_ = items.ValueOr({});
  userData_ = user.ValueOr({});
  ClampCounters(playerData_, player.file);
  ClampCounters(playerItemData_, items.file);

  // Zero means "not set" for these three fields, in a new record as in a stored one, and becomes
  // 1. Other values are kept, negative ones included.
  if (playerData_.MapId == 0) playerData_.MapId = 1;
  if (playerData_.CurTurnRewardId == 0) playerData_.CurTurnRewardId = 1;
  if (playerData_.ShowTalkLevel == 0) playerData_.ShowTalkLevel = 1;
  // Made only when empty, so an identity that was saved stays the same in later runs.
  if (userData_.ObjectId.empty()) userData_.ObjectId = NewObjectId();

  loaded_ = true;
  // Stores the first-run values, the clamped counters and a new identity at once rather than at
  // OnUnInit.
  SaveAll();
}

std::string HomePageMgr::NewObjectId() {
  uuid_t id;
  uuid_generate_random(id);
  // 36 characters and the terminating zero that uuid_unparse_lower writes. The return builds a
  // std::string, so the text outlives this array.
  char text[37];
  uuid_unparse_lower(id, text);
  return text;
}

const Data::RollTurnData* HomePageMgr::GetTurnData(bool isOneTurnOver) {
  const auto& turns = Mgr::DataMgr::Instance().CfgTables().RollTurn;
  const auto& list = turns.DataList();
  // An empty lap table has no last record to wrap at: nothing to return.
  if (list.empty()) return nullptr;
  // The last record's Id is taken as the highest, so the table must be in ascending order. With
  // last Id 10, a current id of 11 goes back to 1 and turnCfgMultiple grows by one. Without
  // isOneTurnOver, an id past the end is looked up unchanged.
  if (isOneTurnOver && playerData_.CurTurnRewardId > list.back()->Id) {
    playerData_.CurTurnRewardId = 1;
    playerData_.turnCfgMultiple = Saturating::Add(playerData_.turnCfgMultiple, 1);
    DataSaveMgr::Instance().Save(kPlayerData, playerData_);
  }
  return turns.GetOrDefault(playerData_.CurTurnRewardId);
}

// Counts the records passed over all runs through the table, times five laps. With 10 records,
// record 3 and two finished runs: (3 + 10 * 2) * 5 = 115. The 64-bit n makes the whole calculation
// 64-bit, since a large turnCfgMultiple would overflow 32 bits; Clamp then brings the result back
// into int.
int HomePageMgr::GetTurnRewardTurn() {
  const auto n =
      static_cast<std::int64_t>(Mgr::DataMgr::Instance().CfgTables().RollTurn.DataList().size());
  return Saturating::Clamp((playerData_.CurTurnRewardId + n * playerData_.turnCfgMultiple) *
                           kLapsPerTurnReward);
}

// The pointer leads into the map's table record, not to a copy, so it is valid only as long as
// that record is.
const std::vector<int>* HomePageMgr::FaceLeftList(int mapId) {
  const auto* map = Mgr::DataMgr::Instance().CfgTables().RollMap.GetOrDefault(mapId);
  return map ? &map->FaceList : nullptr;
}

// The same mapping as HomePageView::CounterOf, here read-only; a new item kind has to be added to
// both. Coins are the one counter kept in playerData_.
int HomePageMgr::GetItemCount(int itemId) {
  using Enum::AllItemType;
  switch (static_cast<AllItemType>(itemId)) {
    case AllItemType::Shaizi:
      return playerItemData_.ShaiziCount;
    case AllItemType::ShaiziBreak:
      return playerItemData_.ShaiZiBreakCount;
    case AllItemType::JumpOver:
      return playerItemData_.JumpItemCount;
    case AllItemType::RefreshItem:
      return playerItemData_.RefreshItemCount;
    case AllItemType::RemoveItem:
      return playerItemData_.BoomItemCount;
    case AllItemType::AddPointItem:
      return playerItemData_.AddPointItemCount;
    case AllItemType::Coin:
      return playerData_.Coins;
    default:
      return 0;
  }
}

}  // namespace HotFix::UI
