// The player's state for the whole run: the three stored records (progress, item counters,
// identity) and the count of rewarded ads of this run, which is never stored.
//
// Init loads the records (a missing or unreadable one starts from a new record), brings a counter
// stored past kStoredRange within it (with a warning naming the file and the field), fills the
// first-run values, gives the player an identity if there is none, and saves all three at once.
// UnInit saves them again. When a stored file or folder cannot be read at all (no permission, an
// input/output error), Init throws StoredStateUnreadable naming it and its reason, and neither
// Init nor UnInit writes anything: the start stops rather than reset what the player has. Every
// other part of the game changes the records in place through the accessors below. Main thread
// only.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "HotFix/Enum/PlayerData.h"
#include "HotFix/Enum/PlayerItemData.h"
#include "HotFix/Enum/UserData.h"
#include "Utils/Singleton.h"

namespace Data {
class RollTurnData;
}

namespace HotFix::UI {

class StoredStateUnreadable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class HomePageMgr : public Singleton<HomePageMgr> {
 public:
  static constexpr const char* kPlayerData = "PlayerData";
  static constexpr const char* kPlayerItemData = "PlayerItemData";
  static constexpr const char* kUserData = "UserData";
  // A lap-count reward falls due every this many laps.
  static constexpr int kLapsPerTurnReward = 5;
  // A stored counter (coins, laps, dice, cards, the lap table's runs, ...) outside -kStoredRange
  // to kStoredRange loads clamped into it, with a warning naming the file and the field; play
  // itself saturates at the type's limits (Utils/Saturating.h). Far beyond what any player
  // reaches, and far enough from those limits that a loaded value can grow a long way.
  static constexpr std::int32_t kStoredRange = 1'000'000'000;

  Enum::PlayerData& playerData() { return playerData_; }
  Enum::PlayerItemData& playerItemData() { return playerItemData_; }
  Enum::UserData& userData() { return userData_; }
  int& adWatchCount() { return adWatchCount_; }

  // Throws StoredStateUnreadable (see above).
  void LoadData();
  // The lap record of CurTurnRewardId; with isOneTurnOver, first wraps the lap table (back to
  // record 1, one more run through it, PlayerData saved) when the id went past the last record.
  const Data::RollTurnData* GetTurnData(bool isOneTurnOver);
  // The lap count at which the next lap-count reward is due.
  int GetTurnRewardTurn();
  bool CheckGetTurnsReward(int turns) { return turns == GetTurnRewardTurn(); }
  // The facing of the token on each cell of a board, or null when there is no such board.
  const std::vector<int>* FaceLeftList(int mapId);
  // The counter of an item id (1 to 6; 7 gives the coins); 0 for any other id.
  int GetItemCount(int itemId);

  // A new identity: RFC 4122 version 4, 36 lower-case characters.
  static std::string NewObjectId();

 protected:
  void OnInit() override;
  void OnUnInit() override;

 private:
  void SaveAll();

  Enum::PlayerData playerData_;
  Enum::PlayerItemData playerItemData_;
  Enum::UserData userData_;
  int adWatchCount_ = 0;
  bool loaded_ = false;  // the records are the player's (loaded or first-run), so saves may go
};

}  // namespace HotFix::UI
