// The save store through DataSaveMgr: the exact files of a fresh install, loads of missing,
// moved and broken files, crash safety of saves, deletion, and the exchange-code log line.
#include "DataSaveMgr.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>

#include "Save/FreshInstallBytes.h"
#include "Save/NrbfStream.h"
#include "Save/RecordCodec.h"
#include "Save/SaveTestSupport.h"
#include "engine/Log.h"
#include "engine/UtcClock.h"

namespace fs = std::filesystem;
using HotFix::Enum::PlayerData;
using HotFix::Enum::PlayerItemData;
using HotFix::Enum::UserData;
using savetest::Bytes;
using savetest::Hex;
using savetest::Join;
using savetest::kFreshPlayerData;
using savetest::kFreshPlayerItemData;
using savetest::kHeader;
using savetest::kIdentity;
using savetest::kLibrary;
using savetest::kMarker;
using savetest::kUserData;
using savetest::ReadFile;
using savetest::Text;
using savetest::WriteFile;

namespace {

// Builds the expected file for one boxed integer. The byte before each name is its length: 0C is
// 12 for "System.Int32" and 07 is 7 for "m_value". The value must be passed as four bytes, lowest
// first, and 0B ends the message.
Bytes IntegerStream(const Bytes& value) {
  return Join({kHeader, Hex("04 01 00 00 00 0C"), Text("System.Int32"), Hex("01 00 00 00 07"),
               Text("m_value"), Hex("00 08"), value, Hex("0B")});
}

// The record whose encoded form must equal kFreshPlayerData. Other tests rely on that match when
// they compare the file on disk with those bytes, so a field changed here needs the byte table
// changed too.
PlayerData FirstRunPlayerData() {
  PlayerData p;
  p.MapId = 1;
  p.CurTurnRewardId = 1;
  p.ShowTalkLevel = 1;
  return p;
}

// Gives each test a data folder of its own, while the store is the one shared instance. Settings
// made on the store or the clock therefore last beyond a test unless they are undone in TearDown.
class DataSaveMgrTest : public ::testing::Test {
 protected:
  // The clock source is global. Without this reset, a time pinned by one test would still hold in
  // the next.
  void TearDown() override { engine::UtcClock::SetSource(nullptr); }

  // A stored value is a pair of files: the record under DataType, and under Extensions a marker
  // that holds the record's file extension.
  fs::path Data(const std::string& file) const { return dir.Path() / "DataType" / file; }
  fs::path Marker(const std::string& file) const { return dir.Path() / "Extensions" / file; }
  // Directory iteration has no fixed order, so the names are sorted before they are compared.
  // Subfolders are listed by name but not entered, and a folder that does not exist makes the
  // iterator throw.
  std::vector<std::string> FilesIn(const fs::path& folder) const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  savetest::TempDataDir dir;
  DataSaveMgr& store = DataSaveMgr::Instance();
};

TEST_F(DataSaveMgrTest, FreshInstallWritesTheListedBytes) {
  UserData user;
  user.ObjectId = kIdentity;
  ASSERT_TRUE(store.Save("PlayerData", FirstRunPlayerData()));
  ASSERT_TRUE(store.Save("PlayerItemData", PlayerItemData{}));
  ASSERT_TRUE(store.Save("UserData", user));

  struct Case {
    const char* name;
    const Bytes& bytes;
    std::size_t size;
  } cases[] = {{"PlayerData", kFreshPlayerData, 292},
               {"PlayerItemData", kFreshPlayerItemData, 262},
               {"UserData", kUserData, 180}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The size is checked apart from the content, so a slip in the expected byte table itself is
    // noticed, and not just a difference from the file.
    ASSERT_EQ(c.bytes.size(), c.size);
    EXPECT_EQ(ReadFile(Data(std::string(c.name) + ".dat")), c.bytes);
    Bytes marker = ReadFile(Marker(std::string(c.name) + ".dat"));
    EXPECT_EQ(marker.size(), 27u);
    // All three records have the same marker, because it holds the extension and nothing about the
    // record.
    EXPECT_EQ(marker, kMarker);
  }
  EXPECT_EQ(store.Load<PlayerData>("PlayerData").value, FirstRunPlayerData());
  EXPECT_EQ(store.Load<UserData>("UserData").value, user);
}

TEST_F(DataSaveMgrTest, IntegerIsStoredAsABoxedInt32) {
  ASSERT_TRUE(store.Save("StartWordsIndex", 0));
  Bytes data = ReadFile(Data("StartWordsIndex.dat"));
  // After the header come 6 + 12 + 5 + 7 + 2 + 4 + 1 = 37 bytes, which leaves 17 of the 54 for the
  // header.
  EXPECT_EQ(data.size(), 54u);
  EXPECT_EQ(data, IntegerStream(Hex("00 00 00 00")));
  EXPECT_EQ(ReadFile(Marker("StartWordsIndex.dat")), kMarker);
  LoadResult<std::int32_t> zero = store.Load<std::int32_t>("StartWordsIndex");
  EXPECT_EQ(zero.status, LoadStatus::Loaded);
  // The fallback is -1 so that a stored zero can be told from a value that was not found.
  EXPECT_EQ(zero.ValueOr(-1), 0);

  ASSERT_TRUE(store.Save("StartWordsIndex", 2));
  EXPECT_EQ(store.Load<std::int32_t>("StartWordsIndex").ValueOr(0), 2);
  ASSERT_TRUE(store.Save("StartWordsIndex", -2));
  // In two's complement, -2 is FFFFFFFE, stored lowest byte first as FE FF FF FF.
  EXPECT_EQ(ReadFile(Data("StartWordsIndex.dat")), IntegerStream(Hex("FE FF FF FF")));
}

// With neither marker nor record the load is silent, since that is the normal state before the
// first save. The next test covers the case that does log: a marker whose record is gone.
TEST_F(DataSaveMgrTest, NothingStoredIsMissingAndLogsNothing) {
  engine::LogCapture log;
  LoadResult<std::int32_t> number = store.Load<std::int32_t>("StartWordsIndex");
  EXPECT_EQ(number.status, LoadStatus::Missing);
  EXPECT_EQ(number.ValueOr(0), 0);
  EXPECT_EQ(store.Load<PlayerData>("PlayerData").status, LoadStatus::Missing);
  EXPECT_FALSE(store.Exit("PlayerData"));
  EXPECT_EQ(store.DataExt("PlayerData"), "");
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(DataSaveMgrTest, MarkerWithoutDataFileLogsDoesntExit) {
  ASSERT_TRUE(store.Save("PlayerData", FirstRunPlayerData()));
  fs::remove(Data("PlayerData.dat"));
  engine::LogCapture log;
  LoadResult<PlayerData> loaded = store.Load<PlayerData>("PlayerData");
  EXPECT_EQ(loaded.status, LoadStatus::Missing);
  EXPECT_FALSE(loaded.value);
  // The status is Missing just as on a fresh install, so this log line is what tells the two
  // apart. The path in it starts at the data folder.
  EXPECT_EQ(log.Errors(), std::vector<std::string>{"Doesn't Exit:/DataType/PlayerData.dat"});
}

TEST_F(DataSaveMgrTest, MarkerNamesTheDataFileExtension) {
  PlayerItemData items;
  items.ShaiziCount = 42;
  // The marker says "bin" and both a .bin and a .dat record exist. A load that assumed .dat would
  // return the fresh record and not the one with 42.
  WriteFile(Marker("PlayerItemData.dat"), Save::Nrbf::WriteStringStream("bin"));
  WriteFile(Data("PlayerItemData.bin"), Save::EncodeRecord(items));
  WriteFile(Data("PlayerItemData.dat"), kFreshPlayerItemData);
  EXPECT_EQ(store.DataExt("PlayerItemData"), "bin");
  EXPECT_EQ(store.Load<PlayerItemData>("PlayerItemData").value, items);
}

TEST_F(DataSaveMgrTest, RecordsRoundTripWithNegativeAndNonAsciiValues) {
  // The smallest 32-bit value is written as a subtraction because 2147483648 by itself does not
  // fit an int.
  PlayerData p{true, -2147483647 - 1, 7, 123, 4, 2, 19, -5, true};
  PlayerItemData items{100, 5, -1, 2, 3, 2147483647};
  // In UTF-8 these six characters take 3 + 3 + 1 + 2 + 1 + 4 = 14 bytes, so a length counted in
  // characters would cut the text short.
  UserData user{"玩家-ü-😀"};
  ASSERT_TRUE(store.Save("PlayerData", p));
  ASSERT_TRUE(store.Save("PlayerItemData", items));
  ASSERT_TRUE(store.Save("UserData", user));
  EXPECT_EQ(store.Load<PlayerData>("PlayerData").value, p);
  EXPECT_EQ(store.Load<PlayerItemData>("PlayerItemData").value, items);
  EXPECT_EQ(store.Load<UserData>("UserData").value, user);
}

TEST_F(DataSaveMgrTest, EmptyIdentityIsStoredAsAnEmptyStringRecordAndLoadsEmpty) {
  ASSERT_TRUE(store.Save("UserData", UserData{}));
  Bytes data = ReadFile(Data("UserData.dat"));
  // BinaryObjectString, id 3, length 0, then MessageEnd: what other writers store for "".
  const Bytes tail = Hex("06 03 00 00 00 00 0B");
  // Must stop the test here, because the next line steps back from the end by the length of the
  // tail.
  ASSERT_GE(data.size(), tail.size());
  EXPECT_EQ(Bytes(data.end() - static_cast<long>(tail.size()), data.end()), tail);
  LoadResult<UserData> loaded = store.Load<UserData>("UserData");
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded.value->ObjectId, "");
}

TEST_F(DataSaveMgrTest, SecondSaveLeavesOnePairWithTheSecondValue) {
  PlayerData first = FirstRunPlayerData(), second = FirstRunPlayerData();
  second.Coins = 2350;
  ASSERT_TRUE(store.Save("PlayerData", first));
  ASSERT_TRUE(store.Save("PlayerData", second));
  // The whole folder is listed, not just the one file, so that a temporary or a second copy left
  // by the replacement would show.
  EXPECT_EQ(FilesIn(dir.Path() / "DataType"), std::vector<std::string>{"PlayerData.dat"});
  EXPECT_EQ(FilesIn(dir.Path() / "Extensions"), std::vector<std::string>{"PlayerData.dat"});
  EXPECT_EQ(store.Load<PlayerData>("PlayerData").value, second);
}

TEST_F(DataSaveMgrTest, DeleteRemovesBothFiles) {
  ASSERT_TRUE(store.Save("PlayerData", FirstRunPlayerData()));
  ASSERT_TRUE(store.Save("StartWordsIndex", 3));
  EXPECT_TRUE(store.Exit("PlayerData"));
  EXPECT_TRUE(store.Delete("PlayerData"));
  EXPECT_FALSE(store.Exit("PlayerData"));
  EXPECT_FALSE(fs::exists(Data("PlayerData.dat")));
  // Deletion works by name, so the other record must still be there.
  EXPECT_EQ(store.Load<std::int32_t>("StartWordsIndex").ValueOr(0), 3);
}

TEST_F(DataSaveMgrTest, DeleteAllDataKeepsFoldersAndSubfolders) {
  ASSERT_TRUE(store.Save("PlayerData", FirstRunPlayerData()));
  ASSERT_TRUE(store.Save("StartWordsIndex", 3));
  WriteFile(dir.Path() / "DataType" / "sub" / "keep.dat", kMarker);
  EXPECT_TRUE(store.DeleteAllData());
  // Just the files directly in the two folders go; a subfolder stays together with its content.
  // Listing Extensions also proves that the folder itself was kept, since the iterator would throw
  // otherwise.
  EXPECT_EQ(FilesIn(dir.Path() / "DataType"), std::vector<std::string>{"sub"});
  EXPECT_TRUE(FilesIn(dir.Path() / "Extensions").empty());
  EXPECT_TRUE(fs::exists(dir.Path() / "DataType" / "sub" / "keep.dat"));
}

// 2026-12-23 04:05:06 UTC.
constexpr std::int64_t kPinnedNow = 1797998706;
// The same moment as kPinnedNow in the form used in file names. The two constants must be changed
// together.
constexpr const char* kPinnedStamp = "20261223T040506Z";

TEST_F(DataSaveMgrTest, UnreadableRecordIsKeptAsideAndReported) {
  // The name of the file kept aside contains the current second, so the time is pinned to make
  // that name predictable.
  engine::UtcClock::SetSource([] { return kPinnedNow; });
  ASSERT_TRUE(store.Save("PlayerData", FirstRunPlayerData()));
  // Keeps 200 of the 292 bytes, so the stream starts correctly and breaks off inside the record.
  // The marker stays valid, and the failure comes from the record alone.
  Bytes broken(kFreshPlayerData.begin(), kFreshPlayerData.begin() + 200);
  WriteFile(Data("PlayerData.dat"), broken);

  // Capturing starts after the setup, so the count of errors below covers the load and nothing
  // before it.
  engine::LogCapture log;
  LoadResult<PlayerData> loaded = store.Load<PlayerData>("PlayerData");
  EXPECT_EQ(loaded.status, LoadStatus::Unreadable);
  EXPECT_FALSE(loaded.value);
  const fs::path aside = Data(std::string("PlayerData.dat.unreadable-") + kPinnedStamp);
  EXPECT_EQ(loaded.keptAsidePath, aside.string());
  EXPECT_NE(loaded.reason.find(Data("PlayerData.dat").string()), std::string::npos)
      << loaded.reason;
  EXPECT_NE(loaded.reason.find("ends inside"), std::string::npos) << loaded.reason;
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(log.Errors()[0].find(aside.string()), std::string::npos) << log.Errors()[0];
  EXPECT_EQ(ReadFile(aside), broken);
  // The broken file was moved, not copied. That leaves the normal name free for the next save.
  EXPECT_FALSE(fs::exists(Data("PlayerData.dat")));

  // The game goes on with defaults and saves them; the broken file stays where it was put.
  ASSERT_TRUE(store.Save("PlayerData", FirstRunPlayerData()));
  EXPECT_EQ(ReadFile(aside), broken);
  EXPECT_EQ(store.Load<PlayerData>("PlayerData").status, LoadStatus::Loaded);

  // A second broken file in the same second gets a name of its own.
  WriteFile(Data("PlayerData.dat"), Hex("00"));
  // The clock still gives the same second, so the plain name is taken. The suffix "-2" keeps the
  // first broken file from being overwritten.
  EXPECT_EQ(store.Load<PlayerData>("PlayerData").keptAsidePath, aside.string() + "-2");
  EXPECT_EQ(ReadFile(aside), broken);
}

TEST_F(DataSaveMgrTest, LeaveInPlaceOnlyReports) {
  WriteFile(Marker("PlayerData.dat"), kMarker);
  // This stream is well formed but holds another class, so the load must fail on the class name
  // and not on damaged bytes.
  WriteFile(Data("PlayerData.dat"), kFreshPlayerItemData);
  engine::LogCapture log;
  LoadResult<PlayerData> loaded = store.Load<PlayerData>("PlayerData", OnUnreadable::LeaveInPlace);
  EXPECT_EQ(loaded.status, LoadStatus::Unreadable);
  EXPECT_NE(loaded.reason.find("expected HotFix.Enum.PlayerData"), std::string::npos);
  EXPECT_TRUE(loaded.keptAsidePath.empty());
  EXPECT_EQ(ReadFile(Data("PlayerData.dat")), kFreshPlayerItemData);
  // In this mode nothing is logged or moved, so the reason in the result is the caller's one
  // source of information.
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(DataSaveMgrTest, MarkerThatLeavesTheFolderIsNotFollowed) {
  engine::UtcClock::SetSource([] { return kPinnedNow; });
  PlayerData outside = FirstRunPlayerData();
  outside.Coins = 999;
  // A well-formed record outside the data folder, and one in a folder of its own, where these
  // markers would lead if they were followed.
  WriteFile(dir.Path() / "outside.dat", Save::EncodeRecord(outside));
  // An extension is appended to "PlayerData.", so the marker "d/outside.dat" would lead to
  // DataType/PlayerData.d/outside.dat. The file has to exist, or the load could miss it for the
  // wrong reason.
  WriteFile(dir.Path() / "DataType" / "PlayerData.d" / "outside.dat", Save::EncodeRecord(outside));
  // The second marker gives "PlayerData../../../outside.dat". The system resolves that path only
  // if the folder "PlayerData.." exists; from there two steps up reach outside.dat beside
  // DataType.
  fs::create_directories(dir.Path() / "DataType" / "PlayerData..");
  for (const char* ext : {"d/outside.dat", "./../../outside.dat", "..\\outside"}) {
    SCOPED_TRACE(ext);
    // Both files are written anew in each round, because the previous load moved its marker away.
    WriteFile(Marker("PlayerData.dat"), Save::Nrbf::WriteStringStream(ext));
    WriteFile(Data("PlayerData.dat"), kFreshPlayerData);
    engine::LogCapture log;
    LoadResult<PlayerData> loaded = store.Load<PlayerData>("PlayerData");
    // The marker is kept aside; the data file where every save puts it is loaded instead.
    EXPECT_EQ(loaded.status, LoadStatus::Loaded);
    // The outside record has 999 coins, so equality with the first-run record proves that the
    // marker was not followed.
    EXPECT_EQ(loaded.value, FirstRunPlayerData());
    EXPECT_FALSE(fs::exists(Marker("PlayerData.dat")));
    EXPECT_EQ(ReadFile(Data("PlayerData.dat")), kFreshPlayerData);
    EXPECT_TRUE(log.Contains("not a plain file extension"));
    // Removes the marker that was kept aside, so each round starts with an empty Extensions folder
    // although the clock stands still.
    for (const auto& e : fs::directory_iterator(dir.Path() / "Extensions")) fs::remove(e.path());
  }
  WriteFile(Marker("PlayerData.dat"), Save::Nrbf::WriteStringStream("d/outside.dat"));
  // Asking for the extension applies the same rule as a load: a refused marker reads as an empty
  // string.
  EXPECT_EQ(store.DataExt("PlayerData"), "");
  EXPECT_EQ(ReadFile(dir.Path() / "outside.dat"), Save::EncodeRecord(outside));
}

TEST_F(DataSaveMgrTest, LeftoverTempFilesAreIgnoredAndRemovedOnlyOnRequest) {
  ASSERT_TRUE(store.Save("PlayerData", FirstRunPlayerData()));
  // Names that an interrupted save could leave behind: the bare .tmp ending, and the form with two
  // numbers after it.
  const std::vector<std::string> leftovers = {"PlayerData.dat.tmp", "PlayerData.dat.tmp.4242.7"};
  for (const std::string& name : leftovers) WriteFile(Data(name), Hex("DE AD"));
  // An unrelated file, there to show that the cleanup goes by name and does not empty the folder.
  WriteFile(Data("notes.txt"), Hex("01"));
  EXPECT_EQ(store.Load<PlayerData>("PlayerData").value, FirstRunPlayerData());
  PlayerData next = FirstRunPlayerData();
  next.Turns = 3;
  ASSERT_TRUE(store.Save("PlayerData", next));
  EXPECT_EQ(store.Load<PlayerData>("PlayerData").value, next);
  // Neither the loads nor the save above may touch these. They go only through the explicit call
  // below.
  for (const std::string& name : leftovers) EXPECT_TRUE(fs::exists(Data(name))) << name;

  // An empty string here means that there was no problem to report.
  EXPECT_EQ(store.RemoveLeftoverTemporaries(), "");
  EXPECT_EQ(FilesIn(dir.Path() / "DataType"),
            (std::vector<std::string>{"PlayerData.dat", "notes.txt"}));
  EXPECT_EQ(store.Load<PlayerData>("PlayerData").value, next);
}

// Holds the process's descriptor limit at its lowest free descriptor, so that every further
// open fails (EMFILE), for any user.
class DescriptorLimit {
 public:
  // dup returns the lowest free number, and the limit is one above the highest number allowed. If
  // 0 to 4 are open, dup gives 5, and with a limit of 5 the next open would need number 5 and
  // fails. Files already open keep working. Descriptor 0 must be open, since it is the one
  // duplicated.
  DescriptorLimit() {
    getrlimit(RLIMIT_NOFILE, &old_);
    const int lowestFree = ::dup(0);
    ::close(lowestFree);
    rlimit low = old_;
    // Only the soft limit is lowered. The hard limit stays as it was, so the destructor can raise
    // the soft one again without special rights.
    low.rlim_cur = static_cast<rlim_t>(lowestFree);
    setrlimit(RLIMIT_NOFILE, &low);
  }
  ~DescriptorLimit() { setrlimit(RLIMIT_NOFILE, &old_); }

 private:
  rlimit old_{};
};

TEST_F(DataSaveMgrTest, FailedCreateLeavesTheOldFile) {
  ASSERT_TRUE(store.Save("PlayerData", FirstRunPlayerData()));
  PlayerData next = FirstRunPlayerData();
  next.Coins = 50;
  engine::LogCapture log;
  // Starts as true so that the false checked below can only have come from Save.
  bool saved = true;
  {
    // The limit lives in a block of its own because the checks after it open files and list
    // folders, which would fail as well while it is held.
    DescriptorLimit limit;
    saved = store.Save("PlayerData", next);
  }
  EXPECT_FALSE(saved);
  EXPECT_TRUE(log.Contains("cannot save PlayerData"));
  // Shows how a save works: it first creates a temporary file beside the real one, with a suffix
  // after ".tmp.", so a failure at this step has not yet touched the old record.
  EXPECT_TRUE(log.Contains("cannot create " + Data("PlayerData.dat").string() + ".tmp."));
  EXPECT_EQ(ReadFile(Data("PlayerData.dat")), kFreshPlayerData);
  EXPECT_EQ(FilesIn(dir.Path() / "DataType"), std::vector<std::string>{"PlayerData.dat"});
}

// Holds the process's file size limit low, so that a write stops part-way as on a full disk.
class FileSizeLimit {
 public:
  // Once the limit is reached, a write that would start beyond it fails with an error, while one
  // that crosses it stores just the part that fits.
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    // Exceeding the limit raises SIGXFSZ, which ends the process by default. It must be ignored
    // before the limit drops, so that the write reports an error instead.
    previous_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit low = old_;
    low.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &low);
  }
  // Undone in the reverse order: the limit is raised first, so the signal's old handling returns
  // only when ordinary writes fit again.
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, previous_);
  }

 private:
  rlimit old_{};
  void (*previous_)(int) = nullptr;
};

TEST_F(DataSaveMgrTest, WriteCutShortLeavesTheOldFileAndNoTemp) {
  ASSERT_TRUE(store.Save("PlayerData", FirstRunPlayerData()));
  PlayerData next = FirstRunPlayerData();
  next.Coins = 50;
  engine::LogCapture log;
  bool saved = true;
  {
    // 100 bytes is well below the 292 of a fresh PlayerData record, so the temporary file can be
    // created but not completed.
    FileSizeLimit limit(100);
    saved = store.Save("PlayerData", next);
  }
  EXPECT_FALSE(saved);
  EXPECT_TRUE(log.Contains("cannot save PlayerData"));
  EXPECT_EQ(ReadFile(Data("PlayerData.dat")), kFreshPlayerData);
  // Unlike the failed create, this save had a partly written temporary file, and it must have
  // removed it itself.
  EXPECT_EQ(FilesIn(dir.Path() / "DataType"), std::vector<std::string>{"PlayerData.dat"});
  EXPECT_EQ(store.Load<PlayerData>("PlayerData").value, FirstRunPlayerData());
}

TEST_F(DataSaveMgrTest, DecryptFailuresLogTheLineAndYieldEmpty) {
  const std::string key = "TestKeyA";
  const std::string good = DataSaveMgr::EncryptString("RollGame_x_1_2", key);
  // Each case fails at a different check. "QUJD" is valid Base64 but gives 3 bytes, not a multiple
  // of 8. The empty code has length 0 and is refused for the same reason. A different key word is
  // noticed through the padding of the decrypted text.
  struct Case {
    const char* what;
    std::string code;
    std::string key;
    const char* reason;
  } cases[] = {
      {"character outside Base64", "jxM+3PK1!wA=", key, "not Base64"},
      {"missing padding", "jxM+3PK1twA", key, "not Base64"},
      {"length not a multiple of 8", "QUJD", key, "multiple of 8"},
      {"empty code", "", key, "multiple of 8"},
      {"other key word", good, "OtherKey", "padding"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::LogCapture log;
    // Every failure gives the same empty string, so the log line is the one place where the causes
    // can be told apart.
    EXPECT_EQ(DataSaveMgr::DecryptString(c.code, c.key), "");
    ASSERT_EQ(log.Errors().size(), 1u);
    const std::string line = log.Errors()[0];
    const std::string head = "DecryptString failed. return empty string.";
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // line begins with the fixed text.
    EXPECT_EQ(line.rfind(head, 0), 0u) << line;
    // The search begins after the fixed text, so the reason has to be in the part that differs
    // between the cases.
    EXPECT_NE(line.find(c.reason, head.size()), std::string::npos) << line;
    EXPECT_EQ(line.find(c.key), std::string::npos) << "the key word was logged: " << line;
  }
  engine::LogCapture log;
  EXPECT_EQ(DataSaveMgr::DecryptString(good, key), "RollGame_x_1_2");
  EXPECT_TRUE(log.Lines().empty());
}

}  // namespace

// A simulated player's store: the same loads and saves, nothing on the disk, a fresh start each
// time the memory is taken anew.
class MemoryStoreTest : public DataSaveMgrTest {
 protected:
  // Switches the shared store to memory. The temporary folder already exists by then, so the tests
  // can check that nothing appears in it.
  void SetUp() override { store.KeepInMemory(true); }
  void TearDown() override {
    // Must be undone for each test, as the store is shared and later disk tests would otherwise
    // find no files.
    store.KeepInMemory(false);
    DataSaveMgrTest::TearDown();
  }
};

TEST_F(MemoryStoreTest, RecordsRoundTripAndNoFileIsMade) {
  EXPECT_EQ(store.Load<PlayerData>("PlayerData").status, LoadStatus::Missing);
  PlayerData player = FirstRunPlayerData();
  player.Coins = -7;
  ASSERT_TRUE(store.Save("PlayerData", player));
  ASSERT_TRUE(store.Save("StartWordsIndex", 3));
  EXPECT_EQ(store.Load<PlayerData>("PlayerData").value, player);
  EXPECT_EQ(store.Load<std::int32_t>("StartWordsIndex").ValueOr(0), 3);
  EXPECT_TRUE(store.Exit("PlayerData"));
  // There is no marker file in memory, yet the extension reads the same as after a save to disk,
  // so callers need not know the mode.
  EXPECT_EQ(store.DataExt("PlayerData"), "dat");
  // Even the folders are not created, which is a stronger check than finding them empty.
  EXPECT_FALSE(fs::exists(dir.Path() / "DataType"));
  EXPECT_FALSE(fs::exists(dir.Path() / "Extensions"));

  ASSERT_TRUE(store.Delete("PlayerData"));
  EXPECT_FALSE(store.Exit("PlayerData"));
  EXPECT_EQ(store.Load<std::int32_t>("StartWordsIndex").ValueOr(0), 3);
  ASSERT_TRUE(store.DeleteAllData());
  EXPECT_EQ(store.Load<std::int32_t>("StartWordsIndex").status, LoadStatus::Missing);
}

TEST_F(MemoryStoreTest, TakingTheMemoryAnewIsAFreshInstall) {
  ASSERT_TRUE(store.Save("StartWordsIndex", 5));
  // Calling it again while already in memory is not ignored: it drops what was kept and starts
  // empty.
  store.KeepInMemory(true);
  EXPECT_EQ(store.Load<std::int32_t>("StartWordsIndex").status, LoadStatus::Missing);
}

TEST_F(MemoryStoreTest, TheDiskStoreIsUntouchedAndBackAfterwards) {
  // SetUp has already switched to memory, so the test first goes back to disk to store its value
  // there.
  store.KeepInMemory(false);
  ASSERT_TRUE(store.Save("StartWordsIndex", 1));
  store.KeepInMemory(true);
  ASSERT_TRUE(store.Save("StartWordsIndex", 9));
  store.KeepInMemory(false);
  // The 9 saved in memory is gone and the file still holds 1, so leaving memory mode writes
  // nothing back to disk.
  EXPECT_EQ(ReadFile(Data("StartWordsIndex.dat")), IntegerStream(Hex("01 00 00 00")));
  EXPECT_EQ(store.Load<std::int32_t>("StartWordsIndex").ValueOr(0), 1);
}

// The store tells an unchanged save from what it last saved; a delete in between must make the
// same value be written again, not taken as already there.
TEST_F(MemoryStoreTest, TheSameValueSavedAfterADeleteIsStoredAgain) {
  // Holds each way of deleting as a function, so both go through the same sequence of save, delete
  // and save.
  struct Case {
    const char* name;
    std::function<bool(DataSaveMgr&)> remove;
  };
  const Case cases[] = {
      {"Delete", [](DataSaveMgr& s) { return s.Delete("PlayerData"); }},
      {"DeleteAllData", [](DataSaveMgr& s) { return s.DeleteAllData(); }},
  };
  PlayerData player = FirstRunPlayerData();
  player.Coins = 41;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(store.Save("PlayerData", player));
    ASSERT_TRUE(c.remove(store));
    // The record must be gone before the second save, or the check after it would pass without
    // anything having been written.
    ASSERT_FALSE(store.Exit("PlayerData"));
    ASSERT_TRUE(store.Save("PlayerData", player));
    EXPECT_TRUE(store.Exit("PlayerData"));
    EXPECT_EQ(store.Load<PlayerData>("PlayerData").value, player);
  }
}

TEST_F(MemoryStoreTest, AValueSavedBackAfterAnotherReplacesIt) {
  PlayerData first = FirstRunPlayerData();
  PlayerData second = first;
  second.Coins = first.Coins + 5;
  ASSERT_TRUE(store.Save("PlayerData", first));
  ASSERT_TRUE(store.Save("PlayerData", second));
  // A save may be skipped only if it equals the latest one. Here the value matches the first save
  // but not the second, so it must be written, or the load would return the coins raised by 5.
  ASSERT_TRUE(store.Save("PlayerData", first));
  EXPECT_EQ(store.Load<PlayerData>("PlayerData").value, first);
}
