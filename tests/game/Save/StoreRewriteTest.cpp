// A record written again and again under the data folder the run locked, as the game writes its
// records at every roll: each save still leaves exactly the record's bytes in place and flushed,
// costs no new file once the record was written twice, never writes into a file it did not make,
// and leaves no spare file behind once the store is gone (or, when the process was killed, one
// that the next start removes).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "DataSaveMgr.h"
#include "GameSession.h"
#include "Save/AtomicFile.h"
#include "Save/RecordCodec.h"
#include "Save/SaveTestSupport.h"
#include "engine/Loop.h"
#include "engine/PersistentData.h"

namespace fs = std::filesystem;
using HotFix::Enum::PlayerData;
using HotFix::Enum::UserData;
using savetest::Bytes;
using savetest::ReadFile;
using savetest::WriteFile;

namespace {

PlayerData Progress(int coins) {
  PlayerData p;
  p.PlayedGame = true;
  p.Coins = coins;
  p.MapId = 2;
  p.Turns = 5;
  p.CurStandCellIndex = coins % 20;
  return p;
}

std::vector<std::string> NamesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}
void RecordCall(std::string_view call, const std::string&) {
  Calls().emplace_back(call);
}

class StoreRewriteTest : public ::testing::Test {
 protected:
  StoreRewriteTest() { locked = engine::PersistentData::LockDataFolder(dir.Path().string()); }
  ~StoreRewriteTest() override {
    engine::PersistentData::SetCallObserver(nullptr);
    engine::PersistentData::UnlockDataFolder();
  }
  fs::path Data(const std::string& file) const { return dir.Path() / "DataType" / file; }

  savetest::TempDataDir dir;
  std::string locked;
  DataSaveMgr& store = DataSaveMgr::Instance();
};

TEST_F(StoreRewriteTest, EachSaveLeavesExactlyTheRecordsBytesWhateverTheirLength) {
  ASSERT_EQ(locked, "");
  // Identities of changing length: a spare that held longer bytes is cut to the new ones.
  const std::vector<std::string> ids = {"a-long-identity-of-forty-characters-0001",
                                        "short",
                                        "",
                                        "middle-length-id",
                                        "x",
                                        "a-long-identity-again-of-many"};
  for (const std::string& id : ids) {
    SCOPED_TRACE("identity \"" + id + "\"");
    ASSERT_TRUE(store.Save("UserData", UserData{id}));
    EXPECT_EQ(ReadFile(Data("UserData.dat")), Save::EncodeRecord(UserData{id}));
  }
  LoadResult<UserData> loaded = store.Load<UserData>("UserData");
  ASSERT_EQ(loaded.status, LoadStatus::Loaded) << loaded.reason;
  EXPECT_EQ(loaded.value->ObjectId, ids.back());
}

TEST_F(StoreRewriteTest, ARecordWrittenAgainMakesNoNewFileAndIsStillFlushed) {
  ASSERT_EQ(locked, "");
  ASSERT_TRUE(store.Save("PlayerData", Progress(1)));
  ASSERT_TRUE(store.Save("PlayerData", Progress(2)));
  for (int coins = 3; coins <= 6; ++coins) {
    SCOPED_TRACE("save " + std::to_string(coins));
    Calls().clear();
    engine::PersistentData::SetCallObserver(&RecordCall);
    ASSERT_TRUE(store.Save("PlayerData", Progress(coins)));
    engine::PersistentData::SetCallObserver(nullptr);
    EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "open"), 0)
        << ::testing::PrintToString(Calls());
    // The new bytes reach the disk before they are put in place, and the folder after.
    const auto flush = std::find(Calls().begin(), Calls().end(), "fdatasync");
    const auto rename = std::find(Calls().begin(), Calls().end(), "rename");
    ASSERT_NE(flush, Calls().end());
    EXPECT_LT(flush, rename);
    ASSERT_FALSE(Calls().empty());
    EXPECT_EQ(Calls().back(), "fsync");
    EXPECT_EQ(ReadFile(Data("PlayerData.dat")), Save::EncodeRecord(Progress(coins)));
  }
}

TEST_F(StoreRewriteTest, AFileThatWasThereBeforeIsNeverWrittenInto) {
  ASSERT_EQ(locked, "");
  // The record of an earlier run, and a link to it made by hand as a backup.
  const Bytes earlier = Save::EncodeRecord(Progress(900));
  WriteFile(Data("PlayerData.dat"), earlier);
  const fs::path backup = dir.Path() / "backup.dat";
  fs::create_hard_link(Data("PlayerData.dat"), backup);
  for (int coins = 1; coins <= 5; ++coins) ASSERT_TRUE(store.Save("PlayerData", Progress(coins)));
  EXPECT_EQ(ReadFile(backup), earlier);
  EXPECT_EQ(ReadFile(Data("PlayerData.dat")), Save::EncodeRecord(Progress(5)));
}

TEST_F(StoreRewriteTest, ARecordChangedByOtherMeansAndLoadedIsOverwrittenByTheNextSaves) {
  ASSERT_EQ(locked, "");
  for (int coins = 1; coins <= 3; ++coins) ASSERT_TRUE(store.Save("PlayerData", Progress(coins)));
  // Another file put in the record's place (a restored copy, say), which the game then loads.
  const fs::path restored = dir.Path() / "restored.dat";
  WriteFile(restored, Save::EncodeRecord(Progress(500)));
  fs::rename(restored, Data("PlayerData.dat"));
  ASSERT_EQ(store.Load<PlayerData>("PlayerData").value, Progress(500));
  for (int coins = 501; coins <= 504; ++coins) {
    SCOPED_TRACE("save " + std::to_string(coins));
    ASSERT_TRUE(store.Save("PlayerData", Progress(coins)));
    EXPECT_EQ(ReadFile(Data("PlayerData.dat")), Save::EncodeRecord(Progress(coins)));
  }
}

// The record's file changed by other means while the game runs, with no load in between: what
// was done to it stays as it was, and the next saves still leave their own bytes in place.
TEST_F(StoreRewriteTest, AFileChangedInPlaceWithoutALoadIsLeftAloneAndTheSavesGoOn) {
  ASSERT_EQ(locked, "");
  struct Case {
    const char* what;
    // Changes the record's file; returns a file that must keep `expected` bytes after the saves,
    // if any.
    fs::path (*change)(const fs::path& record, Bytes& expected);
  } cases[] = {
      {"moved away, and another file put in its place",
       [](const fs::path& record, Bytes& expected) {
         const fs::path moved = record.parent_path().parent_path() / "moved.dat";
         expected = ReadFile(record);
         fs::rename(record, moved);
         WriteFile(record, Save::EncodeRecord(Progress(700)));
         return moved;
       }},
      {"moved away, nothing in its place",
       [](const fs::path& record, Bytes& expected) {
         const fs::path moved = record.parent_path().parent_path() / "moved.dat";
         expected = ReadFile(record);
         fs::rename(record, moved);
         return moved;
       }},
      {"linked to by hand",
       [](const fs::path& record, Bytes& expected) {
         const fs::path link = record.parent_path().parent_path() / "link.dat";
         expected = ReadFile(record);
         fs::create_hard_link(record, link);
         return link;
       }},
      {"saved by a forked writer (its last save overtaken by ours)",
       [](const fs::path&, Bytes&) {
         pid_t pid = fork();
         if (pid == 0) {
           const bool saved = DataSaveMgr::Instance().Save("PlayerData", Progress(800)) &&
                              DataSaveMgr::Instance().Save("PlayerData", Progress(801));
           _exit(saved ? 0 : 1);
         }
         int status = 0;
         waitpid(pid, &status, 0);
         return fs::path();
       }},
  };
  int coins = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int n = 0; n < 3; ++n) ASSERT_TRUE(store.Save("PlayerData", Progress(++coins)));
    Bytes expected;
    const fs::path other = c.change(Data("PlayerData.dat"), expected);
    for (int n = 0; n < 3; ++n) {
      ASSERT_TRUE(store.Save("PlayerData", Progress(++coins)));
      EXPECT_EQ(ReadFile(Data("PlayerData.dat")), Save::EncodeRecord(Progress(coins)));
      if (!other.empty()) {
        EXPECT_EQ(ReadFile(other), expected);
      }
    }
    if (!other.empty()) fs::remove(other);
  }
}

// The folders changed under the running game once its records have spares: each save still
// goes where the path leads now, and a folder moved aside keeps what it held.
TEST_F(StoreRewriteTest, AFolderChangedUnderKeptFilesIsFoundWhereItsPathLeads) {
  ASSERT_EQ(locked, "");
  struct Case {
    const char* what;
    void (*change)(const fs::path& dataDir);
  } cases[] = {
      {"DataType removed", [](const fs::path& d) { fs::remove_all(d / "DataType"); }},
      {"the whole data folder removed", [](const fs::path& d) { fs::remove_all(d); }},
      {"DataType moved aside and an empty one made",
       [](const fs::path& d) {
         fs::rename(d / "DataType", d / "DataType.old");
         fs::create_directory(d / "DataType");
       }},
      {"DataType moved aside, a new one made and the record moved into it",
       [](const fs::path& d) {
         fs::rename(d / "DataType", d / "DataType.old");
         fs::create_directory(d / "DataType");
         fs::rename(d / "DataType.old" / "PlayerData.dat", d / "DataType" / "PlayerData.dat");
         fs::copy_file(d / "DataType" / "PlayerData.dat", d / "DataType.old" / "PlayerData.dat");
       }},
      {"DataType replaced by a link to another folder",
       [](const fs::path& d) {
         fs::create_directory(d / "elsewhere");
         fs::remove_all(d / "DataType");
         fs::create_directory_symlink(d / "elsewhere", d / "DataType");
       }},
  };
  int coins = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int n = 0; n < 3; ++n) ASSERT_TRUE(store.Save("PlayerData", Progress(++coins)));
    const Bytes before = Save::EncodeRecord(Progress(coins));
    c.change(dir.Path());
    for (int n = 0; n < 3; ++n) {
      ASSERT_TRUE(store.Save("PlayerData", Progress(++coins)));
      EXPECT_EQ(ReadFile(Data("PlayerData.dat")), Save::EncodeRecord(Progress(coins)))
          << "the record is in the folder the path names now";
    }
    const fs::path aside = dir.Path() / "DataType.old" / "PlayerData.dat";
    if (fs::exists(aside)) {
      EXPECT_EQ(ReadFile(aside), before) << "the folder moved aside is left";
    }
    EXPECT_EQ(store.FailedSaves(), 0);
    for (const auto& e : fs::directory_iterator(dir.Path()))
      if (e.path().filename() != "Extensions") fs::remove_all(e.path());
    store.ResetFailedSaves();
  }
}

TEST_F(StoreRewriteTest, AFolderRemovedWhileFilesAreKeptIsMadeAgainWithTheNextSave) {
  ASSERT_EQ(locked, "");
  for (int coins = 1; coins <= 3; ++coins) ASSERT_TRUE(store.Save("PlayerData", Progress(coins)));
  fs::remove_all(dir.Path() / "DataType");
  ASSERT_TRUE(store.Save("PlayerData", Progress(4)));
  EXPECT_EQ(ReadFile(Data("PlayerData.dat")), Save::EncodeRecord(Progress(4)));
  ASSERT_TRUE(store.Save("PlayerData", Progress(5)));
  EXPECT_EQ(ReadFile(Data("PlayerData.dat")), Save::EncodeRecord(Progress(5)));
}

TEST_F(StoreRewriteTest, TheStoreLeavesOnlyTheStoredFilesWhenItGoes) {
  ASSERT_EQ(locked, "");
  {
    GameSession run{TestOptionsIn(dir.Path().string(), {.withGame = false})};
    DataSaveMgr& store = DataSaveMgr::Instance();
    for (int coins = 1; coins <= 4; ++coins) ASSERT_TRUE(store.Save("PlayerData", Progress(coins)));
    EXPECT_GT(NamesIn(dir.Path() / "DataType").size(), 1u) << "a spare waits beside the record";
  }
  EXPECT_EQ(NamesIn(dir.Path() / "DataType"), std::vector<std::string>{"PlayerData.dat"});
  EXPECT_EQ(ReadFile(Data("PlayerData.dat")), Save::EncodeRecord(Progress(4)));
}

TEST_F(StoreRewriteTest, TheSpareOfAKilledProcessIsRemovedAtTheNextStart) {
  ASSERT_EQ(locked, "");
  pid_t pid = fork();
  if (pid == 0) {
    for (int coins = 1; coins <= 4; ++coins)
      DataSaveMgr::Instance().Save("PlayerData", Progress(coins));
    ::raise(SIGKILL);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_GT(NamesIn(dir.Path() / "DataType").size(), 1u);
  EXPECT_EQ(store.RemoveLeftoverTemporaries(), "");
  EXPECT_EQ(NamesIn(dir.Path() / "DataType"), std::vector<std::string>{"PlayerData.dat"});
  EXPECT_EQ(store.Load<PlayerData>("PlayerData").value, Progress(4));
}

// Out of the data folder a run locked (a tool, another writer's folder) every write makes its
// own new file, as the store cannot know that nobody else writes there.
TEST(StoreRewriteUnlocked, EveryWriteMakesANewFileAndLeavesNothingBeside) {
  savetest::TempDataDir dir;
  DataSaveMgr& store = DataSaveMgr::Instance();
  for (int coins = 1; coins <= 3; ++coins) {
    Calls().clear();
    engine::PersistentData::SetCallObserver(&RecordCall);
    ASSERT_TRUE(store.Save("PlayerData", Progress(coins)));
    engine::PersistentData::SetCallObserver(nullptr);
    EXPECT_GE(std::count(Calls().begin(), Calls().end(), "open"), 1);
    EXPECT_EQ(NamesIn(dir.Path() / "DataType"), std::vector<std::string>{"PlayerData.dat"});
  }
}

}  // namespace
