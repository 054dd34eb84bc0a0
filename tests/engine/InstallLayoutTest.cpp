// The installed data folder found from the binary's own folder, whatever the install prefix.
#include "engine/InstallLayout.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;
using namespace engine;

namespace {
// A throwaway install prefix, deleted with the object. The constructor makes only bin; Data()
// works out where the data folder would be without making it, so each test decides whether a
// folder, a file or nothing is there.
class Prefix {
 public:
  Prefix() {
    std::string pattern = (fs::temp_directory_path() / "rollgame-prefix-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    root_ = pattern;
    fs::create_directories(root_ / "bin");
  }
  ~Prefix() {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  fs::path Bin() const { return root_ / "bin"; }
  // lexically_normal folds any ".." by text alone, so it works before the folder exists and gives
  // a path that can be compared for equality.
  fs::path Data() const { return (Bin() / ROLLGAME_INSTALLED_DATA_RELATIVE).lexically_normal(); }

 private:
  fs::path root_;
};
}  // namespace

TEST(InstallLayout, TheExecutableFolderHoldsTheRunningBinary) {
  fs::path folder = InstallLayout::ExecutableFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_TRUE(folder.is_absolute()) << folder;
  // This holds only while the test binary is called engine_tests; renaming the target means
  // changing it here.
  EXPECT_TRUE(fs::is_regular_file(folder / "engine_tests")) << folder;
}

TEST(InstallLayout, TheDataFolderBesideABinaryIsFoundWhereverThePrefixIs) {
  Prefix prefix;
  fs::create_directories(prefix.Data());
  EXPECT_EQ(InstallLayout::DataFolderBeside(prefix.Bin()), prefix.Data());
  EXPECT_EQ(prefix.Data().filename(), "rollgame");
}

TEST(InstallLayout, NoDataFolderBesideTheBinaryGivesNone) {
  struct Case {
    const char* what;
    bool makeFile;
  } cases[] = {{"nothing there", false}, {"a file where the folder would be", true}};
  for (const Case& c : cases) {
    Prefix prefix;
    if (c.makeFile) {
      // Only the parent is made, which leaves the last name free for the file.
      fs::create_directories(prefix.Data().parent_path());
      std::ofstream(prefix.Data()) << "not a folder";
    }
    EXPECT_TRUE(InstallLayout::DataFolderBeside(prefix.Bin()).empty()) << c.what;
  }
  // An empty path is how a caller says that the executable's folder is not known; it must not be
  // taken as the current folder.
  EXPECT_TRUE(InstallLayout::DataFolderBeside({}).empty()) << "no executable folder known";
}

TEST(InstallLayout, ABinaryInItsBuildFolderHasNoInstalledDataFolder) {
  // This relies on no data folder lying at the installed relative path from the build folder.
  EXPECT_TRUE(InstallLayout::InstalledDataFolder().empty()) << InstallLayout::InstalledDataFolder();
}
