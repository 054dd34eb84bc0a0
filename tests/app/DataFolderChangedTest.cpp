// The data folder changed under a running game: a link on its path retargeted to another
// player's folder is never followed (the game says so once, saves no more and exits with 1), and
// a folder removed or emptied is made again with every file a fresh install has.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>

#include "RunRollgame.h"

namespace fs = std::filesystem;

namespace {
// The game is stopped (SIGSTOP) while the test changes its folder, and then plays its rolls to
// the end.
constexpr const char* kRolls = "300";
constexpr int kWaitSeconds = 120;

// A headless autoplay on `data`, its standard error going to errFile.
pid_t StartGame(const fs::path& data, const fs::path& errFile) {
  return StartRollgame(
      {"play", "--headless", "--autoplay", kRolls, "--seed", "1", "--data-dir", data.string()}, {},
      errFile);
}

bool WaitUntil(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kWaitSeconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// Waits until the game has rolled in `folder` (its item counts saved twice), so that what the
// test does next happens while it plays.
bool WaitUntilRolling(const fs::path& folder) {
  const fs::path items = folder / "DataType" / "PlayerItemData.dat";
  std::string first;
  return WaitUntil([&] {
    if (first.empty()) first = Slurp(items);
    const std::string now = Slurp(items);
    return !now.empty() && now != first;
  });
}

// Waits for the game's end and returns its exit status; -1 when it did not exit by itself in time.
int EndOf(pid_t pid) {
  bool timedOut = false;
  const int status = WaitForChild(pid, kWaitSeconds, timedOut);
  return !timedOut && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::map<std::string, std::string> FilesIn(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(folder))
    if (e.is_regular_file()) files[fs::relative(e.path(), folder).string()] = Slurp(e.path());
  return files;
}

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

const char* const kFreshInstallFiles[] = {
    "Extensions/PlayerData.dat",      "DataType/PlayerData.dat",
    "Extensions/PlayerItemData.dat",  "DataType/PlayerItemData.dat",
    "Extensions/UserData.dat",        "DataType/UserData.dat",
    "Extensions/StartWordsIndex.dat", "DataType/StartWordsIndex.dat",
};
}  // namespace

TEST(DataFolderChanged, ALinkRetargetedToAnotherPlayersFolderIsNeverWrittenThrough) {
  TempDir dir;
  const fs::path alice = dir.Path() / "alice", bob = dir.Path() / "bob", link = dir.Path() / "D";
  ASSERT_EQ(
      RunRollgame({"play", "--headless", "--autoplay", "5", "--data-dir", bob.string()}).status, 0);
  const auto bobsFiles = FilesIn(bob);
  // Another game plays on bob's folder meanwhile.
  const int bobsGame = ::open(bob.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_EQ(::flock(bobsGame, LOCK_EX | LOCK_NB), 0);
  fs::create_directory(alice);
  fs::create_directory_symlink(alice, link);
  const fs::path errFile = dir.Path() / "err";
  const pid_t game = StartGame(link, errFile);
  ASSERT_TRUE(WaitUntilRolling(alice)) << Slurp(errFile);

  ::kill(game, SIGSTOP);
  fs::create_directory_symlink(bob, dir.Path() / "D.new");
  fs::rename(dir.Path() / "D.new", link);
  ::kill(game, SIGCONT);
  const int status = EndOf(game);
  ::close(bobsGame);
  const std::string err = Slurp(errFile);
  const std::string lost = "the data folder " + link.string() + " is no longer the folder";
  EXPECT_EQ(FilesIn(bob), bobsFiles) << "the game wrote the other player's folder";
  EXPECT_EQ(status, 1) << err;
  EXPECT_EQ(Count(err, lost), 1u) << "said more or less than once: " << err;
  EXPECT_NE(err.find("save(s) of the player's progress failed"), std::string::npos) << err;
}

TEST(DataFolderChanged, AFolderRemovedOrEmptiedIsMadeAgainWithEveryFileOfAFreshInstall) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> change;
  };
  const Case cases[] = {
      {"removed", [](const fs::path& d) { fs::remove_all(d); }},
      {"emptied",
       [](const fs::path& d) {
         fs::remove_all(d / "DataType");
         fs::remove_all(d / "Extensions");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const fs::path data = dir.Path() / "D", errFile = dir.Path() / "err";
    const pid_t game = StartGame(data, errFile);
    ASSERT_TRUE(WaitUntilRolling(data)) << Slurp(errFile);
    // Stopped while the folder changes, so that no save of the game is half way through it.
    ::kill(game, SIGSTOP);
    c.change(data);
    ::kill(game, SIGCONT);
    const int status = EndOf(game);
    const std::string err = Slurp(errFile);
    for (const char* file : kFreshInstallFiles) EXPECT_TRUE(fs::exists(data / file)) << file;
    EXPECT_EQ(status, 0) << err;

    RunResult next =
        RunRollgame({"play", "--headless", "--autoplay", "1", "--data-dir", data.string()});
    EXPECT_EQ(next.status, 0) << next.err;
    EXPECT_EQ(next.err.find("marker"), std::string::npos) << next.err;
  }
}
