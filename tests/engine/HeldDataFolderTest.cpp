// The data folder a run locks: while it is held the folders under its path are found through the
// locked descriptor, a folder moved, replaced or reached through a retargeted link is lost for
// good (nothing is made or opened there), and a folder removed outright is made again and locked.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

#include "engine/Context.h"
#include "engine/PersistentData.h"

namespace fs = std::filesystem;
namespace pd = engine::PersistentData;

namespace {

// Each test gets a fresh temporary root and an engine Context. The lock and the held folders
// belong to the process, not to one test, so the teardown gives up the held folders, then the
// lock, and then deletes the tree. A lock left behind would make the next test's LockDataFolder
// throw.
class HeldDataFolderTest : public ::testing::Test {
 protected:
  HeldDataFolderTest() {
    std::string pattern = (fs::temp_directory_path() / "rollgame-locked-XXXXXX").string();
    // mkdtemp writes the name it chose over the X's in place, so root_ is copied from pattern
    // after the call.
    if (::mkdtemp(pattern.data())) root_ = pattern;
  }
  ~HeldDataFolderTest() override {
    pd::ReleaseFolders();
    pd::UnlockDataFolder();
    std::error_code ec;
    // The error_code overload is used because an exception leaving a destructor would end the
    // whole test run.
    fs::remove_all(root_, ec);
  }

  // Whether another process (another open of the folder) could lock it now.
  static bool Lockable(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    // flock ties a lock to one open of the folder, so this fresh open conflicts with the engine's
    // lock even inside the same process. LOCK_NB makes a held lock fail at once instead of
    // waiting, and a folder that cannot be opened counts as not lockable.
    const bool free = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (fd >= 0) ::close(fd);
    return free;
  }

  engine::Context engine_;
  fs::path root_;
};

TEST_F(HeldDataFolderTest, ALockedFolderIsMadeAndHeldAndASecondLockIsRefused) {
  const fs::path data = root_ / "a" / "D";
  ASSERT_EQ(pd::LockDataFolder(data.string()), "");
  EXPECT_TRUE(fs::is_directory(data));
  EXPECT_FALSE(Lockable(data));
  EXPECT_TRUE(pd::DataFolderLocked(data.string()));
  // Locking again while a lock is held is a caller's mistake and throws, unlike a folder in use
  // elsewhere, which comes back as a message below.
  EXPECT_THROW(pd::LockDataFolder((root_ / "other").string()), std::logic_error);
  pd::UnlockDataFolder();
  EXPECT_TRUE(Lockable(data));

  const int other = ::open(data.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
  const std::string refused = pd::LockDataFolder(data.string());
  EXPECT_NE(refused.find("is in use by another rollgame"), std::string::npos) << refused;
  EXPECT_FALSE(pd::DataFolderLocked(data.string()));
  ::close(other);
}

TEST_F(HeldDataFolderTest, AFolderMovedReplacedOrRetargetedIsLostAndNothingIsMadeThere) {
  struct Case {
    const char* what;
    std::function<void(const fs::path& data, const fs::path& real)> change;
  };
  const Case cases[] = {
      {"moved",
       [](const fs::path&, const fs::path& real) { fs::rename(real, real.string() + "2"); }},
      {"replaced",
       [](const fs::path&, const fs::path& real) {
         fs::rename(real, real.string() + "2");
         fs::create_directory(real);
       }},
      {"retargeted",
       [](const fs::path& data, const fs::path& real) {
         fs::create_directory(real.string() + "-other");
         // This removes the link and not what it leads to, so the locked folder stays in place and
         // only the path goes elsewhere.
         fs::remove(data);
         fs::create_directory_symlink(real.string() + "-other", data);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path real = root_ / c.what, data = root_ / (std::string(c.what) + "-link");
    fs::create_directory(real);
    fs::create_directory_symlink(real, data);
    ASSERT_EQ(pd::LockDataFolder(data.string()), "");
    std::string error;
    ASSERT_GE(pd::HoldFolder((data / "DataType").string(), pd::IfMissing::Make, error), 0) << error;
    c.change(data, real);
    const unsigned made = pd::FoldersMade();
    // Asked twice because the loss must last: a second call may not quietly settle on the folder
    // the path leads to now.
    for (int again = 0; again < 2; ++again) {
      error.clear();
      EXPECT_EQ(pd::HoldFolder((data / "Extensions").string(), pd::IfMissing::Make, error), -1);
      EXPECT_NE(error.find("the data folder " + data.string() + " is no longer the folder"),
                std::string::npos)
          << error;
    }
    EXPECT_TRUE(pd::DataFolderLost());
    // The count also catches a folder made through the locked descriptor. In the moved case that
    // would lie under "moved2", where the exists check below cannot see it.
    EXPECT_EQ(pd::FoldersMade(), made);
    EXPECT_FALSE(fs::exists(data / "Extensions")) << "a folder was made where the path leads now";
    // Both are given up inside the loop, since the next case locks another folder and that throws
    // while this lock is held.
    pd::ReleaseFolders();
    pd::UnlockDataFolder();
  }
}

TEST_F(HeldDataFolderTest, AFolderRemovedOutrightIsMadeAgainAndLocked) {
  const fs::path data = root_ / "D";
  ASSERT_EQ(pd::LockDataFolder(data.string()), "");
  std::string error;
  ASSERT_GE(pd::HoldFolder((data / "DataType").string(), pd::IfMissing::Make, error), 0) << error;
  fs::remove_all(data);
  const unsigned made = pd::FoldersMade();
  const int fd = pd::HoldFolder((data / "DataType").string(), pd::IfMissing::Make, error);
  ASSERT_GE(fd, 0) << error;
  EXPECT_TRUE(fs::is_directory(data / "DataType"));
  EXPECT_GT(pd::FoldersMade(), made);
  EXPECT_FALSE(pd::DataFolderLost());
  // Lockable is also false for a folder that cannot be opened, but DataType was just found inside
  // this one, so false here means that the lock is held.
  EXPECT_FALSE(Lockable(data)) << "the folder made again is not locked";
}

}  // namespace
