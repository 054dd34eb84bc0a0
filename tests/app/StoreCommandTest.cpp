// The whole game over a data folder in trouble: a lost marker folder, a second game on the same
// folder, a link planted where a temporary file goes, files and folders the game may not read, a
// file size limit of 0, and a data folder where a file stands in for DataType.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <thread>

#include "DataSaveMgr.h"
#include "GameSession.h"
#include "RunRollgameAs.h"
#include "Save/FreshInstallBytes.h"
#include "engine/PersistentData.h"

namespace fs = std::filesystem;
using savetest::Bytes;
using savetest::ReadFile;

namespace {

// Runs the game as a child process on data folders in trouble and judges its exit status, its
// error text and what is left on disk. StoredGame fills a temporary folder through the store
// itself, in this process; a test then damages, locks or blocks the folder and runs play or save
// dump on it. The folder is judged either byte by byte, with Contents() taken before and after, or
// by loading the records again with ExpectStored(). These values and Progress() are what those
// loads must give back.
const HotFix::Enum::UserData kIdentity{"0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d"};
const HotFix::Enum::PlayerItemData kItems{40, 5, 2, 1, 3, 4};

// The numbers differ from one another, so two fields swapped in storage would show in a
// field-by-field comparison.
HotFix::Enum::PlayerData Progress() {
  HotFix::Enum::PlayerData p;
  p.PlayedGame = true;
  p.Coins = 1234;
  p.MapId = 7;
  p.Turns = 23;
  p.CurTurnRewardId = 5;
  p.CurStandCellIndex = 13;
  p.ShowTalkLevel = 12;
  return p;
}

// A data folder holding a player's progress, as the game stores it.
class StoredGame {
 public:
  StoredGame() {
    // The saves happen while this session on dir_ is alive, and reset() ends it before the
    // constructor returns. No session of this process is then still open on the folder when a test
    // starts the game.
    auto saving =
        std::make_unique<GameSession>(SessionOptions{.dataDir = dir_.Str(), .withGame = false});
    DataSaveMgr& store = DataSaveMgr::Instance();
    store.Save("PlayerData", Progress());
    store.Save("PlayerItemData", kItems);
    store.Save("UserData", kIdentity);
    saving.reset();
  }
  const fs::path& Path() const { return dir_.Path(); }
  std::string Str() const { return dir_.Str(); }

  // Every entry under the folder, with the bytes of the files.
  std::map<std::string, Bytes> Contents() const {
    // Folders go in with empty bytes, so one that appears or vanishes counts as a difference too.
    // A FIFO is treated the same way and never opened, as opening it would block. Modes and owners
    // are not recorded.
    std::map<std::string, Bytes> out;
    for (const auto& e : fs::recursive_directory_iterator(dir_.Path()))
      out[e.path().string()] = e.is_regular_file() ? ReadFile(e.path()) : Bytes{};
    return out;
  }

  // What the store loads from the folder now, with the reasons of what it cannot.
  void ExpectStored(const HotFix::Enum::PlayerData& progress) const {
    // Loads the records through a new session instead of comparing bytes, so a file the game has
    // rewritten with the same content still passes.
    auto saving =
        std::make_unique<GameSession>(SessionOptions{.dataDir = dir_.Str(), .withGame = false});
    DataSaveMgr& store = DataSaveMgr::Instance();
    auto p = store.Load<HotFix::Enum::PlayerData>("PlayerData", OnUnreadable::LeaveInPlace);
    auto i = store.Load<HotFix::Enum::PlayerItemData>("PlayerItemData", OnUnreadable::LeaveInPlace);
    auto u = store.Load<HotFix::Enum::UserData>("UserData", OnUnreadable::LeaveInPlace);
    saving.reset();
    EXPECT_EQ(p.value, progress) << p.reason;
    EXPECT_EQ(i.value, kItems) << i.reason;
    EXPECT_EQ(u.value, kIdentity) << "the identity is kept: " << u.reason;
  }

  // Gives the folder to the user the game runs as (for the tests that run it as another user).
  void GiveTo(uid_t user) const {
    ::chown(dir_.Str().c_str(), user, static_cast<gid_t>(-1));
    // The iterator does not visit the top folder itself, hence the separate chown before the loop.
    // lchown changes a link and not its target, and a group of -1 leaves the group as it is.
    for (const auto& e : fs::recursive_directory_iterator(dir_.Path()))
      ::lchown(e.path().c_str(), user, static_cast<gid_t>(-1));
  }

 private:
  TempDir dir_{"rollgame-store"};
};

// With a run time of 0 the child ends by itself, and the tests see what starting and ending do to
// the folder, failed saves included.
std::vector<std::string> Play(const StoredGame& game) {
  return {"play", "--headless", "--data-dir", game.Str(), "--run-for", "0"};
}

bool Has(const std::string& text, const std::string& fragment) {
  return text.find(fragment) != std::string::npos;
}

TEST(StoreCommand, LostMarkersAreWrittenAgainAndNothingIsReset) {
  for (bool wholeFolder : {false, true}) {
    SCOPED_TRACE(wholeFolder ? "Extensions/ removed" : "Extensions/PlayerData.dat removed");
    StoredGame game;
    if (wholeFolder)
      fs::remove_all(game.Path() / "Extensions");
    else
      fs::remove(game.Path() / "Extensions/PlayerData.dat");
    RunResult r = RunRollgame(Play(game));
    ASSERT_EQ(r.status, 0) << r.err;
    game.ExpectStored(Progress());
    // This marker is missing in both cases, so one check serves both.
    EXPECT_EQ(ReadFile(game.Path() / "Extensions/PlayerData.dat"), savetest::kMarker);
  }
}

TEST(StoreCommand, ASecondGameOnTheSameFolderSaysItIsInUseAndExitsOne) {
  StoredGame game;
  const auto before = game.Contents();
  // The test plays the part of the first game by locking the folder's own descriptor, which adds
  // no file to Contents(). A flock belongs to the open file description, so it conflicts with a
  // lock the child asks for through its own open. LOCK_NB makes a lock that is already taken fail
  // here instead of waiting.
  int fd = ::open(game.Str().c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  RunResult second = RunRollgame(Play(game));
  EXPECT_EQ(second.status, 1);
  EXPECT_TRUE(Has(second.err, "the data folder " + game.Str() + " is in use")) << second.err;
  RunResult dump = RunRollgame({"save", "dump", "--data-dir", game.Str()});
  EXPECT_EQ(dump.status, 0) << "save dump reads without the lock: " << dump.err;
  EXPECT_TRUE(Has(dump.out, "Coins=1234")) << dump.out;
  ::close(fd);
  EXPECT_EQ(game.Contents(), before);
}

TEST(StoreCommand, ARunningGameHoldsItsFoldersLock) {
  StoredGame game;
  // A window on SDL's off-screen driver, so that the game runs for real time; the GL drivers' own
  // allocations are not ours to report.
  const pid_t pid = StartRollgame({"play", "--data-dir", game.Str(), "--run-for", "120"},
                                  {{"ASAN_OPTIONS", "detect_leaks=0"}});
  const bool held = WaitUntilFolderLocked(game.Path());
  // EXPECT and not ASSERT, so that a failure still reaches the kill and the wait below and leaves
  // no child running.
  EXPECT_TRUE(held) << "the running game never took the lock";
  if (held) {
    RunResult second = RunRollgame(Play(game));
    EXPECT_EQ(second.status, 1) << second.err;
  }
  ::kill(pid, SIGTERM);
  bool timedOut = false;
  WaitForChild(pid, 60, timedOut);
  EXPECT_FALSE(timedOut) << "the game did not end at SIGTERM";
}

TEST(StoreCommand, ALinkWhereTheTemporaryFileGoesIsNotFollowed) {
  StoredGame game;
  TempDir elsewhere;
  const fs::path outside = elsewhere.Path() / "OUTSIDE";
  savetest::WriteFile(outside, savetest::Text("keep me"));
  // Both temporary names, the record's and its marker's, lead to OUTSIDE in another folder. A
  // write that followed either link would replace the text there, while the progress must still
  // load from the game's own folder.
  fs::create_symlink(outside, game.Path() / "DataType/PlayerData.dat.tmp");
  fs::create_symlink(outside, game.Path() / "Extensions/PlayerData.dat.tmp");
  RunResult r = RunRollgame(Play(game));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadFile(outside), savetest::Text("keep me"));
  game.ExpectStored(Progress());
}

TEST(StoreCommand, WhatTheGameCannotReadStopsTheStartAndChangesNothing) {
  struct Case {
    const char* what;
    const char* path;  // made mode 000
    // The file the error must name. For a blocked folder it is a file inside: DataType at mode 000
    // is reported as DataType/PlayerData.dat.
    const char* named;
  } cases[] = {
      {"a record", "DataType/PlayerData.dat", "DataType/PlayerData.dat"},
      {"the data folder", "DataType", "DataType/PlayerData.dat"},
      {"the marker folder", "Extensions", "Extensions/PlayerData.dat"},
  };
  const uid_t user = UnprivilegedUser();
  if (std::string why; !UserCanRunRollgame(user, why)) GTEST_SKIP() << why;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StoredGame game;
    // Mode bits do not hold root back, so the game has to run as an unprivileged user. That user
    // gets the folder first, which leaves the chmod below as the one obstacle.
    game.GiveTo(user);
    const fs::path blocked = game.Path() / c.path;
    ASSERT_EQ(::chmod(blocked.c_str(), 0), 0);
    const auto before = game.Contents();

    RunResult r = RunRollgameAs({user, std::nullopt, std::nullopt}, Play(game));
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(Has(r.err, (game.Path() / c.named).string())) << r.err;
    EXPECT_TRUE(Has(r.err, "Permission denied")) << r.err;
    EXPECT_TRUE(Has(r.err, "nothing was moved or written")) << r.err;
    RunResult dump = RunRollgameAs({user, std::nullopt, std::nullopt},
                                   {"save", "dump", "--data-dir", game.Str()});
    EXPECT_EQ(dump.status, 1) << dump.out;
    EXPECT_TRUE(Has(dump.err, (game.Path() / c.named).string())) << dump.err;

    EXPECT_EQ(game.Contents(), before) << "nothing moved, nothing written";
    ::chmod(blocked.c_str(), 0755);
    // The mode was given back just before, so this load tells whether the records survived and not
    // whether they can be reached.
    game.ExpectStored(Progress());
  }
}

TEST(StoreCommand, WhatIsNotARegularFileIsRefusedAtOnceAndChangesNothing) {
  struct Case {
    const char* what;
    const char* path;
    bool fifo;         // a FIFO, else a folder
    const char* said;  // after the path
  } cases[] = {
      {"a FIFO as the record", "DataType/PlayerData.dat", true, ": it is a FIFO"},
      {"a FIFO as the marker", "Extensions/PlayerData.dat", true, ": it is a FIFO"},
      {"a folder as the record", "DataType/PlayerData.dat", false, ": Is a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StoredGame game;
    const fs::path odd = game.Path() / c.path;
    // mkfifo and mkdir both fail on a name that exists, so the regular file has to go first.
    fs::remove(odd);
    ASSERT_EQ(c.fifo ? ::mkfifo(odd.c_str(), 0644) : ::mkdir(odd.c_str(), 0755), 0);
    const auto before = game.Contents();

    // The second element spells out its type because the list's element type cannot be deduced
    // from a bare braced list. Both commands run on the same folder, and the comparison after the
    // loop covers the two together.
    for (std::vector<std::string> args :
         {Play(game), std::vector<std::string>{"save", "dump", "--data-dir", game.Str()}}) {
      SCOPED_TRACE(args[0]);
      // Opening a FIFO for reading normally blocks until a writer comes, so the run gets a time
      // limit, and a timeout ends the test before the status is judged.
      RunResult r = RunRollgame(args, {}, 60);
      ASSERT_FALSE(r.timedOut) << "the read of " << odd << " hung";
      EXPECT_EQ(r.status, 1) << r.err;
      EXPECT_TRUE(Has(r.err, odd.string() + c.said)) << r.err;
    }
    EXPECT_EQ(game.Contents(), before) << "nothing moved, nothing written";
  }
}

// A build under a folder of mode 0700 (a clone in a `mktemp -d` folder) cannot be started by
// another user; the copy the tests run as that user can.
TEST(StoreCommand, AnotherUserRunsTheCopyOfABuildItCannotReach) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to run the game as another user";
  const uid_t user = UnprivilegedUser();
  TempDir closed, open;
  const fs::path inside = closed.Path() / "rollgame";
  fs::copy_file(ROLLGAME_BINARY, inside);
  ASSERT_EQ(::chmod(closed.Str().c_str(), 0700), 0);
  RollgameCopy copy = CopyRollgame(inside, ROLLGAME_ASSETS_DIR, open);
  // Mode 0700 keeps the other user out of the closed folder, so execl on the inner path returns
  // and the child exits with 127. The copy in the open folder starts, and --version exits with 0.
  for (const auto& [binary, reachable] : {std::pair{inside, false}, std::pair{copy.binary, true}}) {
    SCOPED_TRACE(binary.string());
    pid_t pid = fork();
    if (pid == 0) {
      int null = ::open("/dev/null", O_WRONLY);
      dup2(null, 1);
      dup2(null, 2);
      // The groups and the group id are changed before the user id, since after setuid the process
      // no longer has the right to change them. A failed switch exits with 126, so it cannot pass
      // for the 127 of a binary that could not be started.
      if (setgroups(0, nullptr) != 0 || setgid(user) != 0 || setuid(user) != 0) _exit(126);
      execl(binary.c_str(), binary.c_str(), "--version", nullptr);
      _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, reachable ? 0 : 127);
  }
}

TEST(StoreCommand, AFileSizeLimitMakesSavesFailWithoutKillingTheGame) {
  StoredGame game;
  // With the records gone the run has something to write, and so meets the limit.
  fs::remove_all(game.Path() / "DataType");
  fs::create_directories(game.Path() / "DataType");
  // At a limit of 0 even the first byte written to a regular file is refused. SIGXFSZ kills a
  // process by default; the write returns the "File too large" error only when the signal is
  // ignored or handled.
  RunResult r = RunRollgameAs({std::nullopt, 0, std::nullopt}, Play(game));
  EXPECT_EQ(r.status, 1) << "exited normally with a failure, not killed by SIGXFSZ";
  EXPECT_TRUE(Has(r.err, "File too large")) << r.err;
  EXPECT_TRUE(Has(r.err, "save(s) of the player's progress failed")) << r.err;
}

// A log on a full disk, or past the file size limit, loses its lines; the exit status still says
// that the progress was not kept.
TEST(StoreCommand, ALogThatCannotBeWrittenLeavesTheExitStatusToTellTheSavesFailed) {
  TempDir logs;
  struct Case {
    const char* what;
    // In order: the user to run as, the file size limit and the file that takes the log. Writes to
    // /dev/full fail as on a full disk.
    ChildSetup setup;
  } cases[] = {
      {"a full disk", {std::nullopt, std::nullopt, "/dev/full"}},
      {"a file size limit", {std::nullopt, 0, (logs.Path() / "game.log").string()}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StoredGame game;
    fs::remove_all(game.Path() / "DataType");
    // Nothing can be created below a regular file, so the saves fail even for root, which a
    // folder's mode bits would not stop.
    savetest::WriteFile(game.Path() / "DataType", savetest::Text("not a folder"));
    RunResult r = RunRollgameAs(c.setup, Play(game));
    // Only the status is checked, as the log cannot hold the messages. An abort would end the
    // child by a signal and not with status 1.
    EXPECT_EQ(r.status, 1) << "a clean failure, not an abort";
  }
}

TEST(StoreCommand, SavesThatFailMakePlayExitNonZero) {
  StoredGame game;
  fs::remove_all(game.Path() / "DataType");
  savetest::WriteFile(game.Path() / "DataType", savetest::Text("not a folder"));
  RunResult r = RunRollgame(Play(game));
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(Has(r.err, "cannot save PlayerData")) << r.err;
  EXPECT_TRUE(Has(r.err, "a file of that name is in the way")) << r.err;
  EXPECT_TRUE(Has(r.err, "save(s) of the player's progress failed")) << r.err;
  // The file in the way must be reported, not removed or overwritten to make room for the folder.
  EXPECT_EQ(ReadFile(game.Path() / "DataType"), savetest::Text("not a folder"));
}

}  // namespace
