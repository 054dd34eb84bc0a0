// Downloaded pictures kept in the per-user cache folder: private, never through a link, never
// over another file, and trimmed to its cap oldest first.
#include "Utils/PictureCache.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <vector>

#include "Support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Points XDG_CACHE_HOME at a new folder for the life of the object.
class TempCacheHome {
 public:
  // Members initialise in declaration order, so the folder exists and both variables are saved
  // before the body overwrites XDG_CACHE_HOME. HOME is saved too, although only a test changes it.
  TempCacheHome() : xdg_(Get("XDG_CACHE_HOME")), home_(Get("HOME")) {
    setenv("XDG_CACHE_HOME", dir_.Str().c_str(), 1);
  }
  // Runs before dir_ is destroyed, so the environment stops naming the folder while it still
  // exists.
  ~TempCacheHome() {
    Put("XDG_CACHE_HOME", xdg_);
    Put("HOME", home_);
  }
  fs::path Folder() const { return dir_.Path() / "rollgame"; }
  const fs::path& Home() const { return dir_.Path(); }

 private:
  static std::optional<std::string> Get(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::optional<std::string>(v) : std::nullopt;
  }
  // A variable that was absent is unset again, not set to an empty string, because the two states
  // are different to a reader of the environment.
  static void Put(const char* name, const std::optional<std::string>& value) {
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }

  TempDir dir_{"rollgame-cache"};
  std::optional<std::string> xdg_, home_;
};

const std::vector<unsigned char> kBytes = {0x89, 'P', 'N', 'G', 1, 2, 3};

std::vector<unsigned char> Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(PictureCache, APictureGoesToANewPrivateFileOfTheUsersCacheFolder) {
  TempCacheHome cache;
  std::string error;
  auto first = PictureCache::Keep(kBytes, error);
  // The same bytes a second time: a file name made from the content alone would collide here.
  auto second = PictureCache::Keep(kBytes, error);
  ASSERT_TRUE(first && second) << error;
  EXPECT_EQ(first->parent_path(), cache.Folder());
  EXPECT_NE(*first, *second) << "each picture gets a file of its own";
  EXPECT_EQ(Read(*first), kBytes);
  struct stat folder {
  }, file{};
  ASSERT_EQ(::stat(cache.Folder().c_str(), &folder), 0);
  ASSERT_EQ(::stat(first->c_str(), &file), 0);
  // The mask drops the file type bits that st_mode also carries, leaving only the permissions.
  EXPECT_EQ(folder.st_mode & 0777, 0700u);
  // Only the group and other bits are tested, so the owner's own bits may vary.
  EXPECT_EQ(file.st_mode & 0077, 0u) << "readable by the user alone";
}

TEST(PictureCache, ACacheFolderThatIsALinkIsRefused) {
  TempCacheHome cache;
  TempDir elsewhere;
  fs::create_symlink(elsewhere.Path(), cache.Folder());
  std::string error;
  EXPECT_FALSE(PictureCache::Keep(kBytes, error));
  EXPECT_NE(error.find("is not a folder of this user"), std::string::npos) << error;
  EXPECT_TRUE(fs::is_empty(elsewhere.Path())) << "nothing written through the link";
}

TEST(PictureCache, TheFolderIsTrimmedToItsCapOldestFirst) {
  TempCacheHome cache;
  fs::create_directories(cache.Folder());
  ::chmod(cache.Folder().c_str(), 0700);
  // Three old pictures of a third of the cap each, the oldest first.
  const std::uintmax_t third = PictureCache::kCapBytes / 3;
  std::vector<fs::path> old;
  const auto now = fs::file_time_type::clock::now();
  for (int i = 0; i < 3; ++i) {
    fs::path p = cache.Folder() / ("picture-old" + std::to_string(i));
    // The three files together stay within the cap, and a fourth of the same size goes over it by
    // about a third, so removing one is enough. With a cap of 100, third is 33: 99 before, 132
    // with the new picture, 99 once the oldest is gone.
    std::ofstream(p, std::ios::binary) << std::string(third, 'x');
    // Ages are 3, 2 and 1 hours. The time is set after the temporary stream has closed, since
    // writing would move it to the present.
    fs::last_write_time(p, now - std::chrono::hours(3 - i));
    old.push_back(p);
  }
  std::string error;
  std::vector<unsigned char> large(static_cast<std::size_t>(third), 0x42);
  auto kept = PictureCache::Keep(large, error);
  ASSERT_TRUE(kept) << error;
  EXPECT_FALSE(fs::exists(old[0])) << "the oldest goes";
  EXPECT_TRUE(fs::exists(old[1]));
  EXPECT_TRUE(fs::exists(old[2]));
  EXPECT_TRUE(fs::exists(*kept)) << "the new picture stays";
  std::uintmax_t total = 0;
  for (const auto& e : fs::directory_iterator(cache.Folder())) total += e.file_size();
  EXPECT_LE(total, PictureCache::kCapBytes);
}

TEST(PictureCache, WithoutXdgCacheHomeTheFolderIsUnderHome) {
  TempCacheHome cache;
  unsetenv("XDG_CACHE_HOME");
  setenv("HOME", "/home/player", 1);
  EXPECT_EQ(PictureCache::Folder(), fs::path("/home/player/.cache/rollgame"));
  // Folder() has to read the environment at each call: the same process gets a different answer
  // once the variable is back.
  setenv("XDG_CACHE_HOME", cache.Home().c_str(), 1);
  EXPECT_EQ(PictureCache::Folder(), cache.Folder());
}

}  // namespace
