// The whole game over the player's files: a first start on an empty folder leaves exactly the
// fresh-install files, and a start and shutdown over stored files keeps their values and bytes.
#include <gtest/gtest.h>

#include <regex>

#include "DataSaveMgr.h"
#include "GameSession.h"
#include "RunRollgame.h"
#include "Save/FreshInstallBytes.h"
#include "Support/TestSession.h"
#include "engine/PersistentData.h"

namespace fs = std::filesystem;
using savetest::Bytes;
using savetest::ReadFile;

namespace {
// Runs the real binary on temporary data folders and compares what it leaves on disk with known
// bytes, first from an empty folder and then over files that DataSaveMgr wrote in this process.
// IdentityIn searches the raw UserData bytes for a version 4 UUID, because a fresh identity cannot
// be known beforehand; the expected record is then built around the one found. It returns an empty
// string when nothing matches, which the length check of 36 turns into a failure.
std::string IdentityIn(const Bytes& userData) {
  std::string text(userData.begin(), userData.end());
  std::smatch m;
  std::regex uuid("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
  return std::regex_search(text, m, uuid) ? m.str() : "";
}
}  // namespace

TEST(FreshInstall, FirstHeadlessStartLeavesExactlyTheFreshFiles) {
  TempDir data;
  RunResult r = RunRollgame({"play", "--headless", "--data-dir", data.Str(), "--run-for", "0"});
  ASSERT_EQ(r.status, 0) << r.err;
  const fs::path d = data.Path();
  EXPECT_EQ(ReadFile(d / "DataType/PlayerData.dat"), savetest::kFreshPlayerData);
  EXPECT_EQ(ReadFile(d / "DataType/PlayerItemData.dat"), savetest::kFreshPlayerItemData);
  Bytes user = ReadFile(d / "DataType/UserData.dat");
  std::string identity = IdentityIn(user);
  ASSERT_EQ(identity.size(), 36u) << "no version 4 identity in UserData";
  // The expected bytes take in the identity just read, so everything else in the record is still
  // compared exactly.
  EXPECT_EQ(user, savetest::UserDataBytes(identity));
  for (const char* name : {"PlayerData", "PlayerItemData", "UserData"})
    EXPECT_EQ(ReadFile(d / "Extensions" / (std::string(name) + ".dat")), savetest::kMarker) << name;
  std::size_t files = 0;
  // Each regular file adds 1 and each folder 0, so DataType and Extensions themselves do not count
  // towards the six.
  for (const auto& e : fs::recursive_directory_iterator(d)) files += e.is_regular_file();
  EXPECT_EQ(files, 6u) << "nothing but the three markers and three records";
}

TEST(FreshInstall, StartAndShutdownOverStoredFilesKeepsThemByteForByte) {
  TempDir data;
  auto saving = std::make_unique<GameSession>(TestOptionsIn(data.Str(), {.withGame = false}));
  HotFix::Enum::PlayerData progress;
  progress.PlayedGame = true;
  progress.Coins = 1234;
  progress.MapId = 7;
  progress.Turns = 23;
  progress.CurTurnRewardId = 5;
  progress.turnCfgMultiple = 1;
  progress.CurStandCellIndex = 13;
  progress.ShowTalkLevel = 12;
  progress.noShowDirectionsView = true;
  HotFix::Enum::PlayerItemData items{40, 5, 2, 1, 3, 4};
  HotFix::Enum::UserData user{"0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d"};
  DataSaveMgr& store = DataSaveMgr::Instance();
  ASSERT_TRUE(store.Save("PlayerData", progress));
  ASSERT_TRUE(store.Save("PlayerItemData", items));
  ASSERT_TRUE(store.Save("UserData", user));
  // Ends the in-process session before the snapshot, so that `before` holds what is on disk once
  // its shutdown is over.
  saving.reset();
  std::map<fs::path, Bytes> before;
  for (const auto& e : fs::recursive_directory_iterator(data.Path()))
    if (e.is_regular_file()) before[e.path()] = ReadFile(e.path());

  RunResult r = RunRollgame({"play", "--headless", "--data-dir", data.Str(), "--run-for", "2"});
  ASSERT_EQ(r.status, 0) << r.err;
  std::map<fs::path, Bytes> after;
  for (const auto& e : fs::recursive_directory_iterator(data.Path()))
    if (e.is_regular_file()) after[e.path()] = ReadFile(e.path());
  // Paths and bytes are compared together, so a file added, removed or changed fails here.
  EXPECT_EQ(after, before);
}
