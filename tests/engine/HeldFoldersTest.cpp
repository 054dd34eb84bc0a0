// Folders held open for the session: the descriptor always refers to the folder the path names
// now, whatever happened to it since it was first held, and nothing stays open after a release.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Context.h"
#include "engine/PersistentData.h"

namespace fs = std::filesystem;
using engine::PersistentData::IfMissing;

namespace {

// Each test gets its own temporary root and a Context, and looks at HoldFolder's descriptors from
// outside: Refers checks which folder a descriptor is of, and OpenUnderRoot counts what the
// process still has open. The teardown releases the held folders before it deletes the tree, so
// nothing is carried into the next test.
class HeldFoldersTest : public ::testing::Test {
 protected:
  HeldFoldersTest() {
    std::string pattern = (fs::temp_directory_path() / "rollgame-held-XXXXXX").string();
    if (::mkdtemp(pattern.data())) root_ = pattern;
  }
  ~HeldFoldersTest() override {
    engine::PersistentData::ReleaseFolders();
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  // Members are destroyed after the destructor's body, so the Context still exists while the body
  // releases the folders.
  engine::Context engine_;

  // Whether fd is a descriptor of the folder at path (same device and inode).
  static bool Refers(int fd, const fs::path& path) {
    struct stat held {
    }, named{};
    // stat follows links, so a path that is a link is compared by the folder it leads to. Both
    // calls must succeed, so a descriptor of -1 or a missing path gives false.
    return ::fstat(fd, &held) == 0 && ::stat(path.c_str(), &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
  }

  // The descriptors of this process that lead into the test's folder.
  int OpenUnderRoot() const {
    int n = 0;
    std::error_code ec;
    // Each entry here is a link to what a descriptor has open. The descriptor that the listing
    // itself uses leads into /proc and so is not counted.
    for (const auto& e : fs::directory_iterator("/proc/self/fd", ec)) {
      const fs::path target = fs::read_symlink(e.path(), ec);
      // rfind from position 0 can match only at the start, which makes it a prefix test. Linux
      // adds " (deleted)" to the end of a removed folder's path, so one that is still open is
      // counted too.
      if (!ec && target.string().rfind(root_.string(), 0) == 0) ++n;
    }
    return n;
  }

  fs::path root_;
};

TEST_F(HeldFoldersTest, TheSameFolderIsHeldOnce) {
  const fs::path folder = root_ / "DataType";
  fs::create_directory(folder);
  std::string error;
  const int first = engine::PersistentData::HoldFolder(folder, IfMissing::Fail, error);
  ASSERT_GE(first, 0) << error;
  EXPECT_TRUE(Refers(first, folder));
  EXPECT_EQ(engine::PersistentData::HoldFolder(folder, IfMissing::Fail, error), first)
      << "the folder is unchanged, so the descriptor held is the one handed out";
  // An equal descriptor number alone would not show a second one opened on the way and left open;
  // the count does.
  EXPECT_EQ(OpenUnderRoot(), 1);
}

TEST_F(HeldFoldersTest, TheEndOfASessionClosesWhatItHeld) {
  const fs::path folder = root_ / "DataType";
  fs::create_directory(folder);
  std::string error;
  {
    // This Context lives inside the fixture's own. Its end must close the folder even though
    // engine_ is still there.
    engine::Context session;
    ASSERT_GE(engine::PersistentData::HoldFolder(folder, IfMissing::Fail, error), 0) << error;
    EXPECT_EQ(OpenUnderRoot(), 1);
  }
  EXPECT_EQ(OpenUnderRoot(), 0);
}

TEST_F(HeldFoldersTest, AFolderChangedUnderTheHolderIsOpenedAgainWhereThePathLeads) {
  struct Case {
    const char* what;
    void (*change)(const fs::path& folder);
  } cases[] = {
      {"removed and made again",
       [](const fs::path& f) {
         fs::remove_all(f);
         fs::create_directory(f);
       }},
      {"moved aside and another made in its place",
       [](const fs::path& f) {
         fs::rename(f, f.string() + ".old");
         fs::create_directory(f);
       }},
      {"replaced by a link to another folder",
       [](const fs::path& f) {
         fs::create_directory(f.string() + ".elsewhere");
         fs::remove_all(f);
         fs::create_directory_symlink(f.string() + ".elsewhere", f);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path folder = root_ / c.what;
    fs::create_directory(folder);
    std::string error;
    const int before = engine::PersistentData::HoldFolder(folder, IfMissing::Fail, error);
    ASSERT_GE(before, 0) << error;
    c.change(folder);
    // The old folder is still held open here, so its inode cannot be given to the new one, and the
    // two differ even when the folder was removed and made again at once.
    ASSERT_FALSE(Refers(before, folder)) << "the change made another folder of the path";
    const int after = engine::PersistentData::HoldFolder(folder, IfMissing::Fail, error);
    ASSERT_GE(after, 0) << error;
    // The folder is compared and not the number: once the old descriptor is closed, the system may
    // hand out the same number again.
    EXPECT_TRUE(Refers(after, folder)) << "the descriptor is of the folder the path names now";
  }
}

TEST_F(HeldFoldersTest, AFolderThatIsNoLongerThereIsMadeOnlyWhenAsked) {
  struct Case {
    const char* what;
    void (*change)(const fs::path& folder);
    IfMissing ifMissing;
    // Whether the second HoldFolder, after the change, is expected to give a descriptor.
    bool held;
    const char* reason;  // in the error when not held
  } cases[] = {
      {"removed, not to be made", [](const fs::path& f) { fs::remove_all(f); }, IfMissing::Fail,
       false, "No such file or directory"},
      {"removed, to be made", [](const fs::path& f) { fs::remove_all(f); }, IfMissing::Make, true,
       ""},
      {"replaced by a file, not to be made",
       [](const fs::path& f) {
         fs::remove_all(f);
         std::ofstream(f) << "x";
       },
       IfMissing::Fail, false, "Not a directory"},
      {"replaced by a file, to be made",
       [](const fs::path& f) {
         // The same state on disk as the case before, but when asked to make the folder the error
         // says what blocks it instead of the system's plain "Not a directory".
         fs::remove_all(f);
         std::ofstream(f) << "x";
       },
       IfMissing::Make, false, "a file of that name is in the way"},
      {"replaced by a link to nothing",
       [](const fs::path& f) {
         fs::remove_all(f);
         // The name is taken by the link although nothing is found behind it, so the folder can be
         // neither opened nor made, even with Make.
         fs::create_directory_symlink(f.string() + ".nowhere", f);
       },
       IfMissing::Make, false, "cannot make the folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The change is done to "deeper" alone. Its parent stays, so the case is about the last part
    // of the path.
    const fs::path folder = root_ / c.what / "deeper";
    fs::create_directories(folder);
    std::string error;
    ASSERT_GE(engine::PersistentData::HoldFolder(folder, IfMissing::Fail, error), 0) << error;
    c.change(folder);
    // Cleared so that the text looked for below can come only from the second call.
    error.clear();
    const int fd = engine::PersistentData::HoldFolder(folder, c.ifMissing, error);
    if (c.held) {
      ASSERT_GE(fd, 0) << error;
      EXPECT_TRUE(Refers(fd, folder));
      EXPECT_TRUE(fs::is_directory(folder));
    } else {
      EXPECT_EQ(fd, -1);
      EXPECT_NE(error.find(folder.string()), std::string::npos) << "got: " << error;
      EXPECT_NE(error.find(c.reason), std::string::npos) << "got: " << error;
    }
  }
}

TEST_F(HeldFoldersTest, ReleasingAndChoosingAnotherDataFolderCloseEveryHeldFolder) {
  struct Case {
    const char* what;
    void (*release)(const fs::path& root);
  } cases[] = {
      {"released", [](const fs::path&) { engine::PersistentData::ReleaseFolders(); }},
      {"another data folder",
       [](const fs::path& r) { engine::PersistentData::SetOverride((r / "other").string()); }},
      {"no data folder override", [](const fs::path&) { engine::PersistentData::ClearOverride(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Two folders are held, so a release that closes just the latest one would leave a count of 1.
    for (const char* name : {"Extensions", "DataType"}) {
      // Later cases find both folders already there, which create_directories accepts.
      fs::create_directories(root_ / name);
      std::string error;
      ASSERT_GE(engine::PersistentData::HoldFolder(root_ / name, IfMissing::Fail, error), 0);
    }
    // Exactly 2 also shows that the case before left nothing open.
    ASSERT_EQ(OpenUnderRoot(), 2);
    c.release(root_);
    EXPECT_EQ(OpenUnderRoot(), 0);
  }
  // The override is shared by the process, so it is cleared whatever case comes last in the table.
  engine::PersistentData::ClearOverride();
}

TEST_F(HeldFoldersTest, HoldingFolderAfterFolderKeepsOnlyAFewOpen) {
  constexpr int kFolders = 64;
  for (int i = 0; i < kFolders; ++i) {
    const fs::path folder = root_ / std::to_string(i);
    fs::create_directory(folder);
    std::string error;
    ASSERT_GE(engine::PersistentData::HoldFolder(folder, IfMissing::Fail, error), 0) << error;
  }
  // 64 / 4 is 16, so at most 15 may still be open. The bound leaves room to change how many are
  // kept while still catching a holder that closes nothing.
  EXPECT_LT(OpenUnderRoot(), kFolders / 4) << "the oldest folders are closed";
  const fs::path last = root_ / std::to_string(kFolders - 1);
  std::string error;
  // Closing the oldest must not touch the folder held last: asking for number 63 again gives a
  // descriptor of that very folder.
  EXPECT_TRUE(Refers(engine::PersistentData::HoldFolder(last, IfMissing::Fail, error), last));
}

}  // namespace
