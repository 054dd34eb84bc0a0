// The game killed in the middle of a save: for every system call that a save of the three
// records makes, a child process is killed (SIGKILL) just before that call, and the next start
// must find each record whole, with its old values or its new ones, and the same identity.
// The same for the saves of one frame, written together at its commit. The kill comes through
// the file layer's call observer, so each point is hit exactly.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>

#include "DataSaveMgr.h"
#include "HotFix/UI/HomePageMgr.h"
#include "Save/AtomicFile.h"
#include "Save/SaveTestSupport.h"
#include "engine/Log.h"
#include "engine/Loop.h"
#include "engine/PersistentData.h"

namespace fs = std::filesystem;
using HotFix::Enum::PlayerData;
using HotFix::Enum::PlayerItemData;
using HotFix::Enum::UserData;
using HotFix::UI::HomePageMgr;

namespace {

int g_callsLeft = 0;

void KillAtCall(std::string_view, const std::string&) {
  if (--g_callsLeft == 0) ::raise(SIGKILL);
}

PlayerData Progress(int coins, int cell) {
  PlayerData p;
  p.PlayedGame = true;
  p.Coins = coins;
  p.MapId = 2;
  p.Turns = 31;
  p.CurTurnRewardId = 3;
  p.turnCfgMultiple = 1;
  p.CurStandCellIndex = cell;
  p.ShowTalkLevel = 4;
  p.noShowDirectionsView = true;
  return p;
}

const PlayerData kOldProgress = Progress(1234, 7), kNewProgress = Progress(1190, 12);
const PlayerItemData kOldItems{40, 5, 2, 1, 3, 4}, kNewItems{39, 0, 2, 1, 3, 4};
// Saved and overtaken within one frame: never written.
const PlayerData kPassingProgress = Progress(1200, 9);
const PlayerItemData kPassingItems{39, 5, 2, 1, 3, 4};
const UserData kIdentity{"0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d"};

void SaveAll(const PlayerData& p, const PlayerItemData& i) {
  DataSaveMgr& store = DataSaveMgr::Instance();
  store.Save(HomePageMgr::kPlayerData, p);
  store.Save(HomePageMgr::kPlayerItemData, i);
  store.Save(HomePageMgr::kUserData, kIdentity);
}

// Runs `before` and then `save` in a child process that is killed just before the `point`-th
// system call of the file layer made by `save`; `killed` says whether the kill came, or the save
// ran to its end.
void RunKilledAt(int point, const std::function<void()>& before, const std::function<void()>& save,
                 bool& killed) {
  pid_t pid = fork();
  if (pid == 0) {
    before();
    g_callsLeft = point;
    engine::PersistentData::SetCallObserver(&KillAtCall);
    save();
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  ASSERT_TRUE(killed || (WIFEXITED(status) && WEXITSTATUS(status) == 0));
}

// The two records that change, as the next start finds them.
struct Found {
  PlayerData progress;
  PlayerItemData items;
};

// Whether the next start first clears away the temporaries a killed save left, as the game's
// own start does in a locked folder.
enum class Start { AsItIs, CleansUp };

// The next start: all three records load whole, the identity is kept, and nothing is reported
// broken.
void LoadWhole(Found& found, Start start = Start::AsItIs) {
  engine::LogCapture log;
  DataSaveMgr& store = DataSaveMgr::Instance();
  if (start == Start::CleansUp) {
    EXPECT_EQ(store.RemoveLeftoverTemporaries(), "");
  }
  LoadResult<PlayerData> progress = store.Load<PlayerData>(HomePageMgr::kPlayerData);
  LoadResult<PlayerItemData> items = store.Load<PlayerItemData>(HomePageMgr::kPlayerItemData);
  LoadResult<UserData> user = store.Load<UserData>(HomePageMgr::kUserData);
  ASSERT_EQ(progress.status, LoadStatus::Loaded) << progress.reason;
  ASSERT_EQ(items.status, LoadStatus::Loaded) << items.reason;
  ASSERT_EQ(user.status, LoadStatus::Loaded) << user.reason;
  EXPECT_EQ(*user.value, kIdentity);
  EXPECT_TRUE(log.Lines().empty()) << "nothing looked broken: " << log.Lines()[0].text;
  found = {*progress.value, *items.value};
}

void ExpectOldOrNew(const Found& found, const PlayerData& old, const PlayerItemData& oldItems) {
  EXPECT_TRUE(found.progress == old || found.progress == kNewProgress)
      << "coins " << found.progress.Coins << ", cell " << found.progress.CurStandCellIndex;
  EXPECT_TRUE(found.items == oldItems || found.items == kNewItems)
      << "dice " << found.items.ShaiziCount;
}

TEST(StoreKill, AKillAtAnySystemCallOfASaveLeavesTheOldOrTheNewValues) {
  savetest::TempDataDir dir;
  TempDir snapshot("rollgame-kill-old");
  SaveAll(kOldProgress, kOldItems);
  fs::copy(dir.Path(), snapshot.Path(), fs::copy_options::recursive);

  int points = 0, sawNew = 0, sawOld = 0;
  for (int point = 1;; ++point) {
    SCOPED_TRACE("killed before system call " + std::to_string(point));
    fs::remove_all(dir.Path());
    fs::copy(snapshot.Path(), dir.Path(), fs::copy_options::recursive);
    bool killed = false;
    ASSERT_NO_FATAL_FAILURE(RunKilledAt(
        point, [] {}, [] { SaveAll(kNewProgress, kNewItems); }, killed));
    Found found;
    ASSERT_NO_FATAL_FAILURE(LoadWhole(found));
    ExpectOldOrNew(found, kOldProgress, kOldItems);
    sawOld += found.progress == kOldProgress;
    sawNew += found.items == kNewItems;
    if (!killed) {
      EXPECT_EQ(found.progress, kNewProgress) << "a save left to finish stores the new values";
      EXPECT_EQ(found.items, kNewItems);
      break;
    }
    ++points;
  }
  // The kills fell before, between and after the records' replacements.
  EXPECT_GT(points, 8);
  EXPECT_GT(sawOld, 0);
  EXPECT_GT(sawNew, 0);
}

// The landing's saves: the records saved twice in one frame, written at its commit.
void SaveInOneFrame() {
  engine::Loop& loop = engine::Loop::Main();
  loop.Post([] {
    SaveAll(kPassingProgress, kPassingItems);
    SaveAll(kNewProgress, kNewItems);
  });
  loop.Step();
}

TEST(StoreKill, AKillAtAnySystemCallOfAFramesSavesLeavesTheOldOrTheNewValues) {
  savetest::TempDataDir dir;
  TempDir snapshot("rollgame-kill-old");
  SaveAll(kOldProgress, kOldItems);
  fs::copy(dir.Path(), snapshot.Path(), fs::copy_options::recursive);

  int points = 0, sawOld = 0, sawNew = 0;
  for (int point = 1;; ++point) {
    SCOPED_TRACE("killed before system call " + std::to_string(point));
    fs::remove_all(dir.Path());
    fs::copy(snapshot.Path(), dir.Path(), fs::copy_options::recursive);
    bool killed = false;
    ASSERT_NO_FATAL_FAILURE(RunKilledAt(
        point, [] {}, SaveInOneFrame, killed));
    Found found;
    ASSERT_NO_FATAL_FAILURE(LoadWhole(found));
    ExpectOldOrNew(found, kOldProgress, kOldItems);
    sawOld += found.items == kOldItems;
    sawNew += found.progress == kNewProgress;
    if (!killed) {
      EXPECT_EQ(found.progress, kNewProgress) << "a frame left to finish stores the new values";
      EXPECT_EQ(found.items, kNewItems);
      break;
    }
    ++points;
  }
  // Kills fell before, between and after the two records' replacements, and the whole frame
  // took fewer calls than the two records saved one by one (six calls each, with a flush of the
  // folder each).
  EXPECT_GT(sawOld, 0);
  EXPECT_GT(sawNew, 0);
  EXPECT_GT(points, 8);
  EXPECT_LT(points, 2 * 6);
}

// The game's own case: the data folder locked, and the records written again and again, so that
// a save refills the spare kept beside each file and exchanges it with the file. The kills fall
// in the save after `before` saves of the run (the first writes, the first exchange, the refills),
// between frames and at a frame's commit.
TEST(StoreKill, AKillAtAnySystemCallOfARecordWrittenAgainLeavesTheOldOrTheNewValues) {
  savetest::TempDataDir dir;
  ASSERT_EQ(engine::PersistentData::LockDataFolder(dir.Path().string()), "");
  TempDir snapshot("rollgame-kill-old");
  SaveAll(kOldProgress, kOldItems);
  for (const char* folder : {"DataType", "Extensions"})
    fs::copy(dir.Path() / folder, snapshot.Path() / folder, fs::copy_options::recursive);
  auto earlier = [](int n) { return Progress(2000 + n, n % 20); };
  auto earlierItems = [](int n) { return PlayerItemData{100 + n, n, 2, 1, 3, 4}; };

  for (const int before : {0, 1, 2, 3}) {
    for (const bool inFrame : {false, true}) {
      SCOPED_TRACE(std::to_string(before) + " saves before, " +
                   (inFrame ? "at a frame's commit" : "between frames"));
      const PlayerData old = before == 0 ? kOldProgress : earlier(before);
      const PlayerItemData oldItems = before == 0 ? kOldItems : earlierItems(before);
      int points = 0, sawOld = 0, sawNew = 0;
      for (int point = 1;; ++point) {
        SCOPED_TRACE("killed before system call " + std::to_string(point));
        // The locked folder stays; what it holds is put back as it was.
        for (const char* folder : {"DataType", "Extensions"}) {
          fs::remove_all(dir.Path() / folder);
          fs::copy(snapshot.Path() / folder, dir.Path() / folder, fs::copy_options::recursive);
        }
        bool killed = false;
        ASSERT_NO_FATAL_FAILURE(RunKilledAt(
            point,
            [&] {
              for (int n = 1; n <= before; ++n) SaveAll(earlier(n), earlierItems(n));
            },
            [inFrame] {
              if (inFrame)
                SaveInOneFrame();
              else
                SaveAll(kNewProgress, kNewItems);
            },
            killed));
        Found found;
        ASSERT_NO_FATAL_FAILURE(LoadWhole(found, Start::CleansUp));
        ExpectOldOrNew(found, old, oldItems);
        for (const char* folder : {"DataType", "Extensions"})
          for (const auto& e : fs::directory_iterator(dir.Path() / folder))
            EXPECT_FALSE(Save::IsTemporaryName(e.path().filename().string()))
                << "left after the start's clean-up: " << e.path();
        sawOld += found.progress == old;
        sawNew += found.progress == kNewProgress;
        if (!killed) {
          EXPECT_EQ(found.progress, kNewProgress) << "a save left to finish stores the new values";
          EXPECT_EQ(found.items, kNewItems);
          break;
        }
        ++points;
      }
      EXPECT_GT(points, 4);
      EXPECT_GT(sawOld, 0);
      EXPECT_GT(sawNew, 0);
    }
  }
  engine::PersistentData::UnlockDataFolder();
}

TEST(StoreKill, AKillDuringTheFirstSavesOfAFreshInstallLeavesNothingOrWholeRecords) {
  savetest::TempDataDir dir;
  const fs::path fresh = dir.Path() / "new-player";
  engine::PersistentData::SetOverride(fresh.string());
  // The records saved one by one between frames, and all in the first frame (as the game's
  // start-up saves them), written together at its commit.
  for (const bool inFrame : {false, true}) {
    SCOPED_TRACE(inFrame ? "in one frame" : "between frames");
    int points = 0;
    for (int point = 1;; ++point) {
      SCOPED_TRACE("killed before system call " + std::to_string(point));
      fs::remove_all(fresh);
      bool killed = false;
      ASSERT_NO_FATAL_FAILURE(RunKilledAt(
          point, [] {},
          [inFrame] {
            if (inFrame) {
              engine::Loop::Main().Post([] { SaveAll(kNewProgress, kNewItems); });
              engine::Loop::Main().Step();
            } else {
              SaveAll(kNewProgress, kNewItems);
            }
          },
          killed));

      engine::LogCapture log;
      DataSaveMgr& store = DataSaveMgr::Instance();
      LoadResult<PlayerData> progress = store.Load<PlayerData>(HomePageMgr::kPlayerData);
      LoadResult<PlayerItemData> items = store.Load<PlayerItemData>(HomePageMgr::kPlayerItemData);
      LoadResult<UserData> user = store.Load<UserData>(HomePageMgr::kUserData);
      // Nothing stored yet, or the record whole: never a broken file.
      EXPECT_TRUE(progress.status == LoadStatus::Missing || progress.value == kNewProgress)
          << progress.reason;
      EXPECT_TRUE(items.status == LoadStatus::Missing || items.value == kNewItems) << items.reason;
      EXPECT_TRUE(user.status == LoadStatus::Missing || user.value == kIdentity) << user.reason;
      EXPECT_FALSE(log.Contains("cannot be read"));
      EXPECT_FALSE(log.Contains("Doesn't Exit:")) << "a marker never comes before its data file";
      if (!killed) {
        EXPECT_EQ(progress.value, kNewProgress);
        EXPECT_EQ(user.value, kIdentity);
        break;
      }
      ++points;
    }
    EXPECT_GT(points, 20)
        << "each folder is made as the first file goes into it: six files and three folders";
  }
  engine::PersistentData::SetOverride(dir.Path().string());
}

}  // namespace
