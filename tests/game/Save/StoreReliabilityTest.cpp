// The save store when things go wrong around it: a marker lost or broken, two writers on one
// folder, links planted where temporary files go, folders made on a fresh install, folders
// removed or replaced under the running game, records that did not change since the last save,
// and the saves of one frame, written together at its commit.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "DataSaveMgr.h"
#include "Save/FreshInstallBytes.h"
#include "Save/NrbfStream.h"
#include "Save/RecordCodec.h"
#include "Save/SaveTestSupport.h"
#include "engine/Log.h"
#include "engine/Loop.h"
#include "engine/PersistentData.h"
#include "engine/Trace.h"

namespace fs = std::filesystem;
using HotFix::Enum::PlayerData;
using savetest::Bytes;
using savetest::ReadFile;
using savetest::WriteFile;

namespace {

// Records from this helper differ in Coins alone, so the coin count tells which save a file or a
// load holds, and two calls with the same count compare equal. Fields not set here keep their
// defaults.
PlayerData Progress(int coins) {
  PlayerData p;
  p.PlayedGame = true;
  p.Coins = coins;
  p.MapId = 3;
  p.Turns = 17;
  p.CurTurnRewardId = 4;
  p.CurStandCellIndex = 9;
  p.ShowTalkLevel = 2;
  return p;
}

// Varies the first field alone, to make a second record that can change independently of
// PlayerData.
HotFix::Enum::PlayerItemData Dice(int count) {
  return {count, 0, 1, 0, 2, 0};
}

// Sorted because a directory iterator promises no order; a test can then compare the whole list.
// Throws if the folder does not exist.
std::vector<std::string> NamesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// rfind with start position 0 can match at the very beginning and nowhere else, which makes it a
// starts-with test.
bool AnyStartsWith(const std::vector<std::string>& names, const std::string& prefix) {
  return std::any_of(names.begin(), names.end(),
                     [&](const std::string& n) { return n.rfind(prefix, 0) == 0; });
}

// The system calls the file layer announces, as "call path" lines, while the object lives.
class CallLog {
 public:
  // The list is static and outlives the object, so it is emptied here before recording starts. Two
  // CallLogs at once would not work: the second would wipe the first one's lines, and whichever
  // ended first would switch off the observer for both.
  CallLog() {
    Calls().clear();
    engine::PersistentData::SetCallObserver(&Record);
  }
  // Stops the recording but keeps the lines; they stay readable until the next CallLog is made.
  ~CallLog() { engine::PersistentData::SetCallObserver(nullptr); }
  // Static because Record is called as a plain function and has no object to store into.
  static std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
  }

 private:
  // Gives lines such as "mkdir /data/new", the form that the tests look for by prefix or compare
  // whole.
  static void Record(std::string_view call, const std::string& path) {
    Calls().push_back(std::string(call) + " " + path);
  }
};

// Each test gets its own data folder, but the store is one instance for the whole process. What it
// counts carries over from test to test, which is why tests of the failure count reset it first.
class StoreReliabilityTest : public ::testing::Test {
 protected:
  // A record has a data file here and a marker of the same base name in Extensions. The marker
  // holds the extension of the data file to load, so the two paths are checked separately.
  fs::path Data(const std::string& file) const { return dir.Path() / "DataType" / file; }
  fs::path Marker(const std::string& file) const { return dir.Path() / "Extensions" / file; }

  savetest::TempDataDir dir;
  DataSaveMgr& store = DataSaveMgr::Instance();
};

TEST_F(StoreReliabilityTest, StoredDataIsLoadedWhateverHappenedToItsMarker) {
  const Bytes stored = Save::EncodeRecord(Progress(1234));
  struct Case {
    const char* what;
    // A plain function pointer: the lambdas below capture nothing and get the data folder as their
    // argument.
    void (*breakMarker)(const fs::path& dataDir);
  } cases[] = {
      {"marker deleted", [](const fs::path& d) { fs::remove(d / "Extensions/PlayerData.dat"); }},
      {"Extensions folder gone", [](const fs::path& d) { fs::remove_all(d / "Extensions"); }},
      {"marker holds no stream",
       [](const fs::path& d) { WriteFile(d / "Extensions/PlayerData.dat", savetest::Hex("00")); }},
      {"marker holds an empty extension",
       [](const fs::path& d) {
         WriteFile(d / "Extensions/PlayerData.dat", Save::Nrbf::WriteStringStream(""));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Nothing that one case left in the marker folder reaches the next; the save below has to make
    // the folder and the marker again.
    fs::remove_all(dir.Path() / "Extensions");
    ASSERT_TRUE(store.Save("PlayerData", Progress(1234)));
    c.breakMarker(dir.Path());
    // Capturing starts after the damage is done, so the warning checked below comes from the load.
    engine::LogCapture log;
    LoadResult<PlayerData> loaded = store.Load<PlayerData>("PlayerData");
    ASSERT_EQ(loaded.status, LoadStatus::Loaded) << loaded.reason;
    EXPECT_EQ(loaded.value, Progress(1234));
    EXPECT_EQ(ReadFile(Data("PlayerData.dat")), stored) << "the data file is left as it was";
    EXPECT_TRUE(log.Contains("the marker of PlayerData is missing or unreadable"));
    // Saves exactly what was loaded. The data has not changed, yet the save must still notice that
    // the marker needs writing.
    ASSERT_TRUE(store.Save("PlayerData", *loaded.value));
    EXPECT_EQ(ReadFile(Marker("PlayerData.dat")), savetest::kMarker) << "the marker is back";
    EXPECT_EQ(ReadFile(Data("PlayerData.dat")), stored);
  }
}

TEST_F(StoreReliabilityTest, AFileTheMarkerDoesNotNameIsKeptAsideBeforeTheSaveCouldOverwriteIt) {
  // The two data files differ in coins, 777 in the .dat and 5 in the .bin, so the loaded value
  // shows which one was read.
  const Bytes other = Save::EncodeRecord(Progress(777));
  WriteFile(Data("PlayerData.dat"), other);
  WriteFile(Data("PlayerData.bin"), Save::EncodeRecord(Progress(5)));
  // The load follows this marker to PlayerData.bin, while a save writes PlayerData.dat. Without a
  // copy set aside, the 777 coins there would be lost at the save below.
  WriteFile(Marker("PlayerData.dat"), Save::Nrbf::WriteStringStream("bin"));
  engine::LogCapture log;
  LoadResult<PlayerData> loaded = store.Load<PlayerData>("PlayerData");
  ASSERT_EQ(loaded.status, LoadStatus::Loaded);
  EXPECT_EQ(loaded.value->Coins, 5) << "the file the marker names is the one loaded";
  ASSERT_TRUE(store.Save("PlayerData", *loaded.value));
  std::vector<std::string> names = NamesIn(dir.Path() / "DataType");
  ASSERT_TRUE(AnyStartsWith(names, "PlayerData.dat.unreadable-"))
      << ::testing::PrintToString(names);
  // The end of the kept file's name is not fixed, so it is found by its prefix; whatever matches
  // must hold the old bytes unchanged.
  for (const std::string& n : names) {
    if (n.rfind("PlayerData.dat.unreadable-", 0) == 0) {
      EXPECT_EQ(ReadFile(Data(n)), other);
    }
  }
  EXPECT_TRUE(log.Contains("which the next save would overwrite"));
}

TEST_F(StoreReliabilityTest, TwoWritersOnOneFolderNeverFailAndLeaveAWholeRecord) {
  // Gives both children the same starting point: the folders, the marker and a first record exist
  // before either begins.
  ASSERT_TRUE(store.Save("PlayerData", Progress(0)));
  constexpr int kWriters = 2, kSaves = 150;
  std::vector<pid_t> children;
  for (int w = 0; w < kWriters; ++w) {
    pid_t pid = fork();
    if (pid == 0) {
      int failures = 0;
      // Writer 0 stores 1 to 150 and writer 1 stores 1001 to 1150. The ranges do not overlap, so
      // the final coin count names its writer.
      for (int i = 1; i <= kSaves; ++i)
        failures += !DataSaveMgr::Instance().Save("PlayerData", Progress(w * 1000 + i));
      // _exit leaves without running the fixture's destructors or the rest of the test run in the
      // child, while the parent still uses the folder. The result travels as the exit status,
      // since an expectation failing in the child would not be counted in the parent.
      _exit(failures == 0 ? 0 : 1);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save failed in a writer";
  }
  LoadResult<PlayerData> loaded = store.Load<PlayerData>("PlayerData");
  ASSERT_EQ(loaded.status, LoadStatus::Loaded) << loaded.reason;
  // Whichever writer replaced the file last, its own last save is number 150, so 150 or 1150 must
  // remain.
  EXPECT_TRUE(loaded.value->Coins == kSaves || loaded.value->Coins == 1000 + kSaves)
      << "got " << loaded.value->Coins << ", the last save of either writer expected";
}

TEST_F(StoreReliabilityTest, LinksWhereTemporaryFilesGoAreNeverFollowed) {
  const fs::path outside = dir.Path() / "outside.txt";
  const Bytes precious = savetest::Text("not a save file");
  // Writing through one of the links, or truncating the file, would change these bytes.
  WriteFile(outside, precious);
  fs::create_directories(dir.Path() / "DataType");
  fs::create_directories(dir.Path() / "Extensions");
  // The old fixed name, and the names this process would try first.
  std::vector<std::string> planted = {"PlayerData.dat.tmp"};
  // Builds names such as "PlayerData.dat.tmp.4711.1" for process 4711, with the counter running
  // from 1 to 64.
  for (int n = 1; n <= 64; ++n)
    planted.push_back("PlayerData.dat.tmp." + std::to_string(getpid()) + "." + std::to_string(n));
  for (const std::string& name : planted) {
    // Planted in both folders, because the first save has a marker to write as well as the data
    // file.
    fs::create_symlink(outside, Data(name));
    fs::create_symlink(outside, Marker(name));
  }
  ASSERT_TRUE(store.Save("PlayerData", Progress(42)));
  // Other coins than before, so that this save really writes and does not stop at finding the
  // record unchanged.
  ASSERT_TRUE(store.Save("PlayerData", Progress(43)));
  EXPECT_EQ(ReadFile(outside), precious);
  EXPECT_EQ(store.Load<PlayerData>("PlayerData").value, Progress(43));
  EXPECT_TRUE(fs::is_symlink(Data(planted[0]))) << "the link itself is left alone";
}

TEST_F(StoreReliabilityTest, EveryFolderMadeIsFlushedIntoItsParent) {
  const std::string root = dir.Path().string();
  // Neither "new" nor "data" exists yet, so one save has to make both of them and then the two
  // folders inside.
  engine::PersistentData::SetOverride(root + "/new/data");
  {
    CallLog log;
    ASSERT_TRUE(store.Save("PlayerData", Progress(1)));
    const std::vector<std::string>& calls = CallLog::Calls();
    for (const std::string& folder : {root + "/new", root + "/new/data",
                                      root + "/new/data/Extensions", root + "/new/data/DataType"}) {
      SCOPED_TRACE(folder);
      auto made = std::find(calls.begin(), calls.end(), "mkdir " + folder);
      ASSERT_NE(made, calls.end());
      const std::string parent = fs::path(folder).parent_path().string();
      // The search starts at the mkdir: a flush of the parent before the folder was made would not
      // store its entry.
      auto flushed = std::find(made, calls.end(), "fsync " + parent);
      EXPECT_NE(flushed, calls.end()) << "no fsync of " << parent << " after making " << folder;
      // The folder must not be made a second time between its creation and the flush of its
      // parent.
      EXPECT_TRUE(std::find(made + 1, flushed, "mkdir " + folder) == flushed);
    }
  }
  // Points the store back at the fixture's own folder before the fixture is taken down.
  engine::PersistentData::SetOverride(root);
}

TEST_F(StoreReliabilityTest, AnUnchangedRecordIsNotWrittenAgainAndAChangedOneIs) {
  ASSERT_TRUE(store.Save("PlayerData", Progress(10)));
  struct stat before {};
  ASSERT_EQ(::stat(Data("PlayerData.dat").c_str(), &before), 0);
  {
    CallLog log;
    ASSERT_TRUE(store.Save("PlayerData", Progress(10)));
    // The message is built only when the expectation fails, so front() is not called on the empty
    // list.
    EXPECT_TRUE(CallLog::Calls().empty())
        << "no file made, written, flushed or moved; got " << CallLog::Calls().size() << " calls, "
        << "the first " << CallLog::Calls().front();
  }
  struct stat after {};
  ASSERT_EQ(::stat(Data("PlayerData.dat").c_str(), &after), 0);
  // A save that replaced the file by a rename would leave a different inode under the same name,
  // even with equal bytes.
  EXPECT_EQ(after.st_ino, before.st_ino) << "the same file, not a replacement";

  {
    CallLog log;
    ASSERT_TRUE(store.Save("PlayerData", Progress(11)));
    const auto& calls = CallLog::Calls();
    // The observer reports a rename with its source, the temporary file. The prefix stops after
    // ".tmp." because the rest of the name varies.
    const std::string rename = "rename " + Data("PlayerData.dat").string() + ".tmp.";
    EXPECT_TRUE(std::any_of(calls.begin(), calls.end(),
                            [&](const std::string& c) { return c.rfind(rename, 0) == 0; }));
    EXPECT_TRUE(std::any_of(calls.begin(), calls.end(),
                            [](const std::string& c) { return c.rfind("fdatasync ", 0) == 0; }));
    // Searches anywhere in the line, so a call on a temporary of the marker would be found too.
    EXPECT_FALSE(std::any_of(calls.begin(), calls.end(), [&](const std::string& c) {
      return c.find(Marker("PlayerData.dat").string()) != std::string::npos;
    })) << "the marker did not change either";
  }
  EXPECT_EQ(store.Load<PlayerData>("PlayerData").value, Progress(11));
}

TEST_F(StoreReliabilityTest, AChangedRecordIsOnTheDiskWhenTheSaveReturns) {
  // Makes the folders and the marker beforehand; otherwise their calls would mix with the six
  // expected below.
  ASSERT_TRUE(store.Save("PlayerData", Progress(20)));
  CallLog log;
  ASSERT_TRUE(store.Save("PlayerData", Progress(21)));
  const std::vector<std::string>& calls = CallLog::Calls();
  ASSERT_FALSE(calls.empty());
  // The name of the temporary cannot be known in advance, so it is taken from the first call,
  // after the first space. The later calls must then use the same name.
  const std::string temp = calls.front().substr(calls.front().find(' ') + 1);
  ASSERT_EQ(temp.rfind(Data("PlayerData.dat").string() + ".tmp.", 0), 0u) << temp;
  // The bytes reach the disk before the file replaces the old one, and the folder's new entry
  // is flushed last, through the descriptor held for the folder (no open and close of it).
  const std::vector<std::string> expected = {
      "open " + temp,  "write " + temp,  "fdatasync " + temp,
      "close " + temp, "rename " + temp, "fsync " + (dir.Path() / "DataType").string(),
  };
  // Comparing the full list also catches an additional call or a changed order.
  EXPECT_EQ(calls, expected);
}

TEST_F(StoreReliabilityTest, AFolderChangedUnderTheRunningGameIsFoundWhereItsPathLeads) {
  struct Case {
    const char* what;
    void (*change)(const fs::path& dataDir);
    bool saved;
  } cases[] = {
      {"DataType removed", [](const fs::path& d) { fs::remove_all(d / "DataType"); }, true},
      {"the whole data folder removed", [](const fs::path& d) { fs::remove_all(d); }, true},
      {"DataType moved aside and an empty one made",
       [](const fs::path& d) {
         // The old folder lives on under another name. A store that kept using the folder it had
         // opened earlier would write into DataType.old without an error.
         fs::rename(d / "DataType", d / "DataType.old");
         fs::create_directory(d / "DataType");
       },
       true},
      {"DataType replaced by a link to another folder",
       [](const fs::path& d) {
         fs::create_directory(d / "elsewhere");
         fs::remove_all(d / "DataType");
         fs::create_directory_symlink(d / "elsewhere", d / "DataType");
       },
       true},
      {"DataType replaced by a link to nothing",
       [](const fs::path& d) {
         // The name is taken by a link that leads nowhere, so it can be neither opened as a folder
         // nor made as one. This is the one case where the save has to fail.
         fs::remove_all(d / "DataType");
         fs::create_directory_symlink(d / "nowhere", d / "DataType");
       },
       false},
  };
  // Counts up before every save (101 and 102 in the first case, 103 and 104 in the next), so no
  // save is skipped as unchanged.
  int coins = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Empties the data folder but keeps the folder itself. After the case that removed it whole,
    // the save has already made it again. For a link, remove_all deletes the link and not its
    // target.
    for (const auto& e : fs::directory_iterator(dir.Path())) fs::remove_all(e.path());
    store.ResetFailedSaves();  // a new run: nothing known of the files
    ASSERT_TRUE(store.Save("PlayerData", Progress(++coins)));
    c.change(dir.Path());
    engine::LogCapture log;
    EXPECT_EQ(store.Save("PlayerData", Progress(++coins)), c.saved);
    if (!c.saved) {
      EXPECT_TRUE(log.Contains("cannot make the folder " + (dir.Path() / "DataType").string()));
      EXPECT_TRUE(fs::is_symlink(dir.Path() / "DataType")) << "the link is left alone";
      continue;
    }
    // Reading by path follows a link, so this check also covers the case where DataType leads to
    // "elsewhere".
    EXPECT_EQ(ReadFile(Data("PlayerData.dat")), Save::EncodeRecord(Progress(coins)))
        << "the record is in the folder the path names now";
    EXPECT_TRUE(log.Lines().empty());
  }
}

// The folder to remove, and the call before which to remove it, once.
std::string g_removeAt, g_removeFolder;
// Clears g_removeAt before removing, so that the save's second attempt finds its folder in place.
// The empty string afterwards also tells the test that the awaited call did come.
void RemoveFolderOnce(std::string_view call, const std::string&) {
  if (g_removeAt.empty() || call != g_removeAt) return;
  g_removeAt.clear();
  fs::remove_all(g_removeFolder);
}

TEST_F(StoreReliabilityTest, AFolderRemovedInTheMiddleOfASaveIsMadeAgainAndTheSaveGoesThrough) {
  int coins = 200;
  // Before "open" the folder vanishes with no temporary written yet. Before "rename" the written
  // temporary vanishes with it, so making the folder again is not enough: the bytes must be
  // written again too.
  for (const char* call : {"open", "rename"}) {
    SCOPED_TRACE(std::string("removed just before the ") + call);
    ASSERT_TRUE(store.Save("PlayerData", Progress(++coins)));
    g_removeAt = call;
    g_removeFolder = (dir.Path() / "DataType").string();
    engine::PersistentData::SetCallObserver(&RemoveFolderOnce);
    engine::LogCapture log;
    const bool saved = store.Save("PlayerData", Progress(++coins));
    engine::PersistentData::SetCallObserver(nullptr);
    ASSERT_TRUE(g_removeAt.empty()) << "the save made no such call";
    EXPECT_TRUE(saved);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(ReadFile(Data("PlayerData.dat")), Save::EncodeRecord(Progress(coins)));
    // The exact list shows that the interrupted attempt left no temporary behind.
    EXPECT_EQ(NamesIn(dir.Path() / "DataType"), std::vector<std::string>{"PlayerData.dat"});
  }
}

TEST_F(StoreReliabilityTest, AForkedWriterNamesItsTemporaryFilesWithItsOwnProcessId) {
  // The parent saves before the fork, so whatever the store remembers from a first save belongs to
  // the parent when the child starts.
  ASSERT_TRUE(store.Save("PlayerData", Progress(1)));
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  // Static so that the observer lambda can use it without a capture.
  static int g_pipe = -1;
  g_pipe = out[1];
  pid_t pid = fork();
  if (pid == 0) {
    ::close(out[0]);
    engine::PersistentData::SetCallObserver([](std::string_view call, const std::string& path) {
      // The name of a temporary first appears when it is opened; one path is sent per line.
      if (call != "open") return;
      const std::string line = path + "\n";
      (void)!::write(g_pipe, line.data(), line.size());
    });
    const bool saved = DataSaveMgr::Instance().Save("PlayerData", Progress(2));
    _exit(saved ? 0 : 1);
  }
  ::close(out[1]);
  std::string opened;
  char buffer[512];
  // read returns 0 once every write end is closed: the parent's just above, the child's at its
  // exit. With the parent's end still open this loop would never finish. Reading before waitpid
  // also keeps the child from blocking on a full pipe.
  for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
    opened.append(buffer, static_cast<std::size_t>(n));
  ::close(out[0]);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child's save failed";
  // The closing dot makes the whole number match: ".tmp.471." is not found in ".tmp.4712.1".
  const std::string mine = ".tmp." + std::to_string(pid) + ".";
  EXPECT_NE(opened.find(mine), std::string::npos) << "expected " << mine << " in: " << opened;
}

TEST_F(StoreReliabilityTest, FailedSavesAreCountedUntilReset) {
  store.ResetFailedSaves();
  // A regular file holds the folder's name, so neither record can be stored and the two saves fail
  // for the same reason.
  WriteFile(dir.Path() / "DataType", savetest::Text("a file where the folder should be"));
  engine::LogCapture log;
  EXPECT_FALSE(store.Save("PlayerData", Progress(1)));
  EXPECT_FALSE(store.Save("PlayerItemData", HotFix::Enum::PlayerItemData{}));
  EXPECT_EQ(store.FailedSaves(), 2);
  EXPECT_TRUE(log.Contains("a file of that name is in the way")) << log.Errors()[0];
  store.ResetFailedSaves();
  EXPECT_EQ(store.FailedSaves(), 0);
}

// What the flush handler (the browser build's copy to its storage) was told, while the object
// lives.
class FlushLog {
 public:
  // Works like CallLog: the list is static, is emptied here, and serves one object at a time.
  FlushLog() {
    Folders().clear();
    engine::PersistentData::SetFlushHandler(&Record);
  }
  ~FlushLog() { engine::PersistentData::SetFlushHandler(nullptr); }
  static std::vector<std::string>& Folders() {
    static std::vector<std::string> folders;
    return folders;
  }

 private:
  static void Record(const std::string& folder) { Folders().push_back(folder); }
};

// The cast turns the signed result of count_if into the unsigned type that the tests compare with.
std::size_t CountStarting(const std::vector<std::string>& calls, const std::string& prefix) {
  return static_cast<std::size_t>(std::count_if(
      calls.begin(), calls.end(), [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
}

TEST_F(StoreReliabilityTest, TheSavesOfAFrameAreWrittenOnceEachAtItsCommitWithOneFlushOfTheFolder) {
  // Both records, their folders and their markers exist before the frame, which leaves just two
  // data files for the commit to write.
  ASSERT_TRUE(store.Save("PlayerData", Progress(1)));
  ASSERT_TRUE(store.Save("PlayerItemData", Dice(10)));
  engine::Loop& loop = engine::Loop::Main();
  CallLog log;
  FlushLog flushes;
  std::size_t callsBeforeCommit = 0;
  // The posted function runs inside Step. PlayerData is saved twice there, and the 3 must replace
  // the waiting 2 without a write of its own.
  loop.Post([&] {
    store.Save("PlayerData", Progress(2));
    store.Save("PlayerItemData", Dice(9));
    store.Save("PlayerData", Progress(3));
    callsBeforeCommit = CallLog::Calls().size();
  });
  bool writtenBeforeDrawn = false;
  // Reads the file at the render phase of the same Step, which shows that the commit comes before
  // drawing and not merely before Step returns.
  const auto render = loop.AddHook(engine::HookPhase::Render, [&] {
    writtenBeforeDrawn = ReadFile(Data("PlayerData.dat")) == Save::EncodeRecord(Progress(3));
  });
  loop.Step();
  // The hook refers to this test's local variables, and the loop lives on after the test.
  loop.RemoveHook(render);
  EXPECT_EQ(callsBeforeCommit, 0u) << "nothing is written while the frame runs";
  EXPECT_TRUE(writtenBeforeDrawn) << "the frame's saves are on the disk before it is drawn";

  const std::vector<std::string>& calls = CallLog::Calls();
  const std::string folder = (dir.Path() / "DataType").string();
  EXPECT_EQ(CountStarting(calls, "rename " + Data("PlayerData.dat").string() + ".tmp."), 1u);
  EXPECT_EQ(CountStarting(calls, "rename " + Data("PlayerItemData.dat").string() + ".tmp."), 1u);
  // The prefix "fsync " does not match "fdatasync " lines, so the flushes of the files themselves
  // are not counted.
  EXPECT_EQ(CountStarting(calls, "fsync "), 1u) << ::testing::PrintToString(calls);
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back(), "fsync " + folder) << "the folder is flushed after both renames";
  EXPECT_EQ(FlushLog::Folders(), std::vector<std::string>{folder})
      << "the browser's copy is asked for once, within the frame";
  EXPECT_EQ(ReadFile(Data("PlayerData.dat")), Save::EncodeRecord(Progress(3)));
  EXPECT_EQ(ReadFile(Data("PlayerItemData.dat")), Save::EncodeRecord(Dice(9)));
}

TEST_F(StoreReliabilityTest, ASaveTakenBackInTheSameFrameWritesNothingAndIsTracedAsEver) {
  ASSERT_TRUE(store.Save("PlayerData", Progress(1)));
  TempDir traces("rollgame-trace");
  // The same saves one by one between frames, and within one frame: the same trace lines.
  std::vector<std::string> traced[2];
  std::size_t written[2] = {0, 0};
  for (int inFrame = 0; inFrame < 2; ++inFrame) {
    SCOPED_TRACE(inFrame ? "within one frame" : "between frames");
    // Starting from 1 on the disk: a change to 2, the same 2 again, then back to 1. Between frames
    // that means two writes; within a frame the last value equals the stored one and nothing is
    // written. Either way the disk ends at 1, so the second pass starts as the first did.
    auto saves = [&] {
      store.Save("PlayerData", Progress(2));
      store.Save("PlayerData", Progress(2));
      store.Save("PlayerData", Progress(1));
    };
    const std::string file = (traces.Path() / std::to_string(inFrame)).string();
    std::string error;
    ASSERT_TRUE(engine::trace::Open(file, error)) << error;
    {
      CallLog log;
      if (inFrame) {
        engine::Loop::Main().Post(saves);
        engine::Loop::Main().Step();
      } else {
        saves();
      }
      // Taken while this pass's log is alive, because the next CallLog empties the list.
      written[inFrame] = CountStarting(CallLog::Calls(), "rename ");
    }
    ASSERT_TRUE(engine::trace::Close(error)) << error;
    const Bytes bytes = ReadFile(file);
    const std::string text(bytes.begin(), bytes.end());
    // Cuts each save event from its "ev" field to the end of its line. Whatever stands before that
    // field is left out of the comparison of the two passes.
    for (std::size_t at = text.find("\"ev\":\"save\""); at != std::string::npos;
         at = text.find("\"ev\":\"save\"", at + 1))
      traced[inFrame].push_back(text.substr(at, text.find('\n', at) - at));
  }
  EXPECT_EQ(traced[0].size(), 2u) << "a change and its taking back; the repeat is no save";
  EXPECT_EQ(traced[1], traced[0]);
  EXPECT_EQ(written[0], 2u);
  EXPECT_EQ(written[1], 0u) << "the frame ends with what the disk holds already";
  EXPECT_EQ(ReadFile(Data("PlayerData.dat")), Save::EncodeRecord(Progress(1)));
}

TEST_F(StoreReliabilityTest, AskingForASavesResultWithinTheFrameWritesItThereAndThen) {
  ASSERT_TRUE(store.Save("PlayerData", Progress(1)));
  CallLog log;
  // Both start at values that fail the checks below, so a callback that never ran cannot pass.
  std::size_t before = 1, after = 0;
  bool durable = false;
  std::optional<LoadResult<PlayerData>> loaded;
  engine::Loop::Main().Post([&] {
    SaveResult saved = store.Save("PlayerData", Progress(2));
    // No call has been made at this point. Asking Durable() next is what forces the write, so the
    // count taken after it must be above zero.
    before = CallLog::Calls().size();
    durable = saved.Durable();
    after = CallLog::Calls().size();
    store.Save("PlayerData", Progress(3));
    // The 3 saved just above is still waiting for the commit. A load that read the file as it
    // stood would return 2.
    loaded = store.Load<PlayerData>("PlayerData");
  });
  engine::Loop::Main().Step();
  EXPECT_EQ(before, 0u);
  EXPECT_TRUE(durable);
  EXPECT_GT(after, 0u) << "the answer waited for the disk";
  ASSERT_TRUE(loaded && loaded->value);
  EXPECT_EQ(loaded->value, Progress(3)) << "a load writes what waits before it reads";
}

TEST_F(StoreReliabilityTest, ASaveThatFailsAtTheCommitIsLoggedCountedAndAnsweredFalse) {
  store.ResetFailedSaves();
  WriteFile(dir.Path() / "DataType", savetest::Text("a file where the folder should be"));
  engine::LogCapture log;
  // Kept beyond the frame and asked after Step, so that the write is made by the commit and not by
  // the asking.
  std::optional<SaveResult> first, second;
  engine::Loop::Main().Post([&] {
    first = store.Save("PlayerData", Progress(1));
    second = store.Save("PlayerData", Progress(2));
  });
  engine::Loop::Main().Step();
  // The second save overtook the first, so the commit tried a single write; both results below
  // still report its failure.
  EXPECT_EQ(store.FailedSaves(), 1) << "one write failed, for both saves";
  EXPECT_TRUE(log.Contains("cannot save PlayerData: "));
  EXPECT_TRUE(log.Contains("a file of that name is in the way"));
  ASSERT_TRUE(first && second);
  EXPECT_FALSE(first->Durable());
  EXPECT_FALSE(*second);
  EXPECT_FALSE(fs::exists(Marker("PlayerData.dat"))) << "no marker without its data file";
}

TEST_F(StoreReliabilityTest, SavesAFrameThatThrewLeftWaitingAreWrittenByTheNextCall) {
  ASSERT_TRUE(store.Save("PlayerData", Progress(1)));
  engine::Loop::Main().Post([&] {
    // The exception leaves Step before the commit, with the 2 waiting and the 1 still on the disk,
    // as checked below.
    store.Save("PlayerData", Progress(2));
    throw std::runtime_error("a handler failed");
  });
  EXPECT_THROW(engine::Loop::Main().Step(), std::runtime_error);
  EXPECT_EQ(ReadFile(Data("PlayerData.dat")), Save::EncodeRecord(Progress(1)));
  // Between frames a save is written at once, with what waits.
  ASSERT_TRUE(store.Save("PlayerItemData", Dice(4)));
  EXPECT_EQ(ReadFile(Data("PlayerData.dat")), Save::EncodeRecord(Progress(2)));
}

TEST(StoreEnd, SavesAFrameThatThrewLeftWaitingAreWrittenWhenTheSessionEnds) {
  // Declared outside the block so that the folder outlives the session and can be read after its
  // end.
  TempDir folder("rollgame-save");
  {
    SessionOptions options;
    options.dataDir = folder.Str();
    options.withGame = false;
    GameSession session(TestOptions(std::move(options)));
    // The save waits for a commit that the exception prevents, and no later call follows to write
    // it. Only the destruction of the session at the end of the block is left to do so.
    session.Loop().Post([] {
      DataSaveMgr::Instance().Save("PlayerData", Progress(5));
      throw std::runtime_error("a handler failed");
    });
    EXPECT_THROW(session.Loop().Step(), std::runtime_error);
    // Checked while the session still lives, so the file found after the block must have been
    // written by its end.
    EXPECT_FALSE(fs::exists(folder.Path() / "DataType/PlayerData.dat"));
  }
  EXPECT_EQ(ReadFile(folder.Path() / "DataType/PlayerData.dat"), Save::EncodeRecord(Progress(5)));
}

}  // namespace
