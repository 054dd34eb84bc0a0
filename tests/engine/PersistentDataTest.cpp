// Choice of the player's data folder.
#include "engine/PersistentData.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace engine;

namespace {
// Checks how the data and cache folders are chosen from an override, environment variables and the
// home folder, and that folder flushes reach a handler. All of these settings last beyond a single
// test, so each test puts back what it changes: guards restore the variables, and the override and
// the handler are cleared by hand. A guard must be made before the test first changes its
// variable, or it would save the test's own value.
class EnvGuard {
 public:
  explicit EnvGuard(const char* name) : name_(name) {
    // The value is copied because a later setenv may invalidate getenv's pointer; had_ tells an
    // unset variable from an empty one.
    if (const char* v = getenv(name)) old_ = v, had_ = true;
  }
  ~EnvGuard() { had_ ? setenv(name_, old_.c_str(), 1) : unsetenv(name_); }

 private:
  // Only the pointer is kept, so the name must outlive the guard; string literals do.
  const char* name_;
  std::string old_;
  bool had_ = false;
};
}  // namespace

TEST(PersistentData, ChoiceOrder) {
  EnvGuard a("ROLLGAME_DATA_DIR"), b("XDG_DATA_HOME"), c("HOME");
  // The override wins over every variable, so one still set would hide the choices tested below.
  PersistentData::ClearOverride();
  unsetenv("ROLLGAME_DATA_DIR");
  unsetenv("XDG_DATA_HOME");
  setenv("HOME", "/home/p", 1);
  EXPECT_EQ(PersistentData::Resolve(), "/home/p/.local/share/rollgame");
  setenv("XDG_DATA_HOME", "relative/xdg", 1);
  EXPECT_EQ(PersistentData::Resolve(), "/home/p/.local/share/rollgame")
      << "a relative value is ignored";
  setenv("XDG_DATA_HOME", "/xdg/", 1);
  EXPECT_EQ(PersistentData::Resolve(), "/xdg/rollgame");
  // This variable names the folder itself: the trailing slash goes, but no "rollgame" is added as
  // it is for the XDG value.
  setenv("ROLLGAME_DATA_DIR", "/env/dir/", 1);
  EXPECT_EQ(PersistentData::Resolve(), "/env/dir");
  PersistentData::SetOverride("/flag/dir");
  EXPECT_EQ(PersistentData::Resolve(), "/flag/dir");
  PersistentData::ClearOverride();
}

TEST(PersistentData, CacheFolderIgnoresARelativeXdgValue) {
  EnvGuard a("ROLLGAME_CACHE_DIR"), b("XDG_CACHE_HOME"), c("HOME");
  unsetenv("ROLLGAME_CACHE_DIR");
  setenv("HOME", "/home/p", 1);
  setenv("XDG_CACHE_HOME", "relative/cache", 1);
  EXPECT_EQ(PersistentData::CacheFolder(), "/home/p/.cache/rollgame");
  setenv("XDG_CACHE_HOME", "/cache/", 1);
  EXPECT_EQ(PersistentData::CacheFolder(), "/cache/rollgame");
}

TEST(PersistentData, PathMakesTheFolder) {
  // Two levels are missing after remove_all, so Path has to make the parent as well.
  auto dir = std::filesystem::temp_directory_path() / "rollgame-pd-test" / "nested";
  std::filesystem::remove_all(dir.parent_path());
  PersistentData::SetOverride(dir.string());
  EXPECT_EQ(PersistentData::Path(), dir.string());
  EXPECT_TRUE(std::filesystem::is_directory(dir));
  PersistentData::ClearOverride();
  std::filesystem::remove_all(dir.parent_path());
}

namespace {
std::vector<std::string>& Flushed() {
  static std::vector<std::string> folders;
  return folders;
}
void RecordFlush(const std::string& folder) {
  Flushed().push_back(folder);
}
}  // namespace

// The browser's storage copies the folder out after each flush the store asks for: every folder
// flush must reach the handler, with the folder flushed, and nothing else.
TEST(PersistentData, FlushHandlerHearsEachFolderFlush) {
  const auto root = std::filesystem::temp_directory_path() / "rollgame-pd-flush";
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root);
  Flushed().clear();
  PersistentData::SetFlushHandler(&RecordFlush);
  EXPECT_EQ(PersistentData::MakeFolders((root / "a" / "b").string()), "");
  EXPECT_EQ(PersistentData::MakeFolders((root / "a" / "b").string()), "") << "already there";
  EXPECT_EQ(PersistentData::SyncFolder((root / "a").string()), "");
  PersistentData::SetFlushHandler(nullptr);
  // With the handler removed the flush still succeeds but is not recorded, so root appears only
  // once below.
  EXPECT_EQ(PersistentData::SyncFolder(root.string()), "");
  // Making a new folder flushes its parent: root for "a", then "a" for "b". The repeated call
  // makes nothing and adds nothing; the last entry is the explicit SyncFolder.
  const std::vector<std::string> expected{root.string(), (root / "a").string(),
                                          (root / "a").string()};
  EXPECT_EQ(Flushed(), expected);
  std::filesystem::remove_all(root);
}
