// The player's state: loading with first-run values, the lap table, item counters (see
// HomePageMgr.h).
#include "HotFix/UI/HomePageMgr.h"

#include <uuid/uuid.h>

#include "DataSaveMgr.h"
#include "HotFix/Enum/GameEnums.h"
#include "Mgr/DataMgr.h"

namespace HotFix::UI {

void HomePageMgr::OnInit() {
  Singleton::OnInit();
  LoadData();
}

void HomePageMgr::OnUnInit() {
  SaveAll();
  Singleton::OnUnInit();
}

void HomePageMgr::SaveAll() {
  DataSaveMgr& store = DataSaveMgr::Instance();
  store.Save(kPlayerData, playerData_);
  store.Save(kPlayerItemData, playerItemData_);
  store.Save(kUserData, userData_);
}

void HomePageMgr::LoadData() {
  DataSaveMgr& store = DataSaveMgr::Instance();
  playerData_ = store.Load<Enum::PlayerData>(kPlayerData).ValueOr({});
  playerItemData_ = store.Load<Enum::PlayerItemData>(kPlayerItemData).ValueOr({});
  userData_ = store.Load<Enum::UserData>(kUserData).ValueOr({});

  if (playerData_.MapId == 0) playerData_.MapId = 1;
  if (playerData_.CurTurnRewardId == 0) playerData_.CurTurnRewardId = 1;
  if (playerData_.ShowTalkLevel == 0) playerData_.ShowTalkLevel = 1;
  if (userData_.ObjectId.empty()) userData_.ObjectId = NewObjectId();

  SaveAll();
}

std::string HomePageMgr::NewObjectId() {
  uuid_t id;
  uuid_generate_random(id);
  char text[37];
  uuid_unparse_lower(id, text);
  return text;
}

const Data::RollTurnData* HomePageMgr::GetTurnData(bool isOneTurnOver) {
  const auto& turns = Mgr::DataMgr::Instance().CfgTables().RollTurn;
  const auto& list = turns.DataList();
  // An empty lap table has no last record to wrap at: nothing to return.
  if (list.empty()) return nullptr;
  if (isOneTurnOver && playerData_.CurTurnRewardId > list.back()->Id) {
    playerData_.CurTurnRewardId = 1;
    playerData_.turnCfgMultiple += 1;
    DataSaveMgr::Instance().Save(kPlayerData, playerData_);
  }
  return turns.GetOrDefault(playerData_.CurTurnRewardId);
}

int HomePageMgr::GetTurnRewardTurn() {
  int n = static_cast<int>(Mgr::DataMgr::Instance().CfgTables().RollTurn.DataList().size());
  return (playerData_.CurTurnRewardId + n * playerData_.turnCfgMultiple) * kLapsPerTurnReward;
}

const std::vector<int>* HomePageMgr::FaceLeftList(int mapId) {
  const auto* map = Mgr::DataMgr::Instance().CfgTables().RollMap.GetOrDefault(mapId);
  return map ? &map->FaceList : nullptr;
}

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
