// `rollgame rasters DIR`: the default window's rasters of the login page and the board, prepared
// so that a window start which reads them rasterises nothing of its own.
#include <fmt/core.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <string>

#include "RunRollgame.h"
#include "RunRollgameAs.h"
#include "engine/Resources.h"
#include "ui/sdl/RasterCache.h"

namespace fs = std::filesystem;

namespace {
// The offscreen driver loads the system's EGL when it starts, though the software renderer never
// uses it, and that library leaks; naming one that does not exist keeps it out.
const std::map<std::string, std::string> kNoEgl = {
    {"SDL_VIDEO_EGL_DRIVER", "no-egl-for-the-software-renderer"}};

// The name of an asset's raster entry at w x h: "<content key>-<w>x<h>.raster".
std::string Entry(const std::string& asset, int w, int h) {
  std::ifstream in(engine::Resources::DefaultRoot() / asset, std::ios::binary);
  std::string bytes{std::istreambuf_iterator<char>(in), {}};
  EXPECT_FALSE(bytes.empty()) << "cannot read " << asset;
  return fmt::format("{:016x}-{}x{}.raster", ui::sdl::RasterCache::ContentKey(bytes), w, h);
}

std::size_t EntriesIn(const fs::path& folder) {
  std::size_t n = 0;
  std::error_code ec;
  for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator();
       it.increment(ec))
    n += it->path().extension() == ".raster";
  return n;
}

// A window start to the first login frame with its own raster cache and the given prepared one.
RunResult StartWith(const TempDir& data, const fs::path& cache, const fs::path& prepared) {
  std::map<std::string, std::string> env = kNoEgl;
  env["ROLLGAME_CACHE_DIR"] = cache.string();
  env["ROLLGAME_PREPARED_RASTERS"] = prepared.string();
  return RunRollgame({"play", "--run-for", "0", "--renderer", "software", "--data-dir", data.Str()},
                     env);
}
}  // namespace

TEST(RastersCommand, PreparesTheLoginPageAndTheBoardSoThatAFirstStartRasterisesNothing) {
  TempDir dir;
  const fs::path prepared = dir.Path() / "prepared", home = dir.Path() / "home";
  fs::create_directory(home);
  // Only the folder asked for is written: nothing of a player's (files, settings, caches).
  std::map<std::string, std::string> env = kNoEgl;
  env["HOME"] = home.string();
  for (const char* unset : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                            "ROLLGAME_CONFIG_DIR", "ROLLGAME_DATA_DIR", "ROLLGAME_CACHE_DIR"})
    env[unset] = "";
  RunResult made = RunRollgame({"rasters", prepared.string()}, env);
  ASSERT_EQ(made.status, 0) << made.err;
  EXPECT_TRUE(fs::is_empty(home)) << "the command wrote in the home folder";
  for (const char* background : {"UIPackage/LoginPage/sky.svg", "UIPackage/HomePage/home_bg.svg"})
    EXPECT_TRUE(fs::exists(prepared / Entry(background, 540, 960)))
        << background << " at 540 x 960 is not among the prepared rasters";

  TempDir data, otherData;
  RunResult first = StartWith(data, dir.Path() / "own", prepared);
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(EntriesIn(dir.Path() / "own" / "rasters"), 0u) << "the start rasterised pictures";

  RunResult cold = StartWith(otherData, dir.Path() / "cold", dir.Path() / "none");
  ASSERT_EQ(cold.status, 0) << cold.err;
  EXPECT_GT(EntriesIn(dir.Path() / "cold" / "rasters"), 0u)
      << "without prepared rasters a first start keeps none of its own";
}

TEST(RastersCommand, AFolderThatCannotBeMadeIsNamedAndNothingIsPrepared) {
  TempDir dir;
  const fs::path file = dir.Path() / "not-a-folder";
  std::ofstream(file) << "x";
  RunResult r = RunRollgame({"rasters", (file / "rasters").string()}, kNoEgl);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find((file / "rasters").string()), std::string::npos) << r.err;
}

// A raster that cannot be written (here past a file size limit, as on a full disk) fails the
// command with its path, and no part of it is left: every file in the folder is a whole entry.
TEST(RastersCommand, AWriteThatFailsIsAnErrorNamingThePathAndLeavesNoPartOfARaster) {
  TempDir dir;
  const fs::path prepared = dir.Path() / "prepared";
  ChildSetup setup;
  // The full-window backgrounds (540 x 960, 2 MB each) do not fit; small pictures do.
  setup.fileSizeLimit = 1 << 20;
  setup.env = kNoEgl;
  setup.env["HOME"] = dir.Str();
  for (const char* unset : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                            "ROLLGAME_CONFIG_DIR", "ROLLGAME_DATA_DIR", "ROLLGAME_CACHE_DIR"})
    setup.env[unset] = "";
  RunResult r = RunRollgameAs(setup, {"rasters", prepared.string()});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find("cannot write " + prepared.string() + "/"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(std::strerror(EFBIG)), std::string::npos) << r.err;
  static const std::regex entry("[0-9a-f]{16}-([0-9]+)x([0-9]+)\\.raster");
  std::size_t whole = 0;
  for (const auto& file : fs::directory_iterator(prepared)) {
    const std::string name = file.path().filename().string();
    std::smatch m;
    ASSERT_TRUE(std::regex_match(name, m, entry)) << "not an entry: " << name;
    const std::uintmax_t expected = 32 + std::stoull(m[1]) * std::stoull(m[2]) * 4;
    EXPECT_EQ(file.file_size(), expected) << name << " is cut short";
    ++whole;
  }
  EXPECT_GT(whole, 0u) << "the rasters that fit were not kept";
}
