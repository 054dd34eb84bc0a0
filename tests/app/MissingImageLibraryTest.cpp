// The game and the check without their image library (hidden from the child alone): each says
// once that the library cannot be loaded, naming it, instead of calling every picture "not an SVG
// document".
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "RunRollgameAs.h"

namespace {

constexpr const char* kLibrary = "libSDL2_image-2.0.so.0";

// The file the loader finds for the library, as this process loads it.
std::filesystem::path LibraryFile() {
  void* handle = ::dlopen(kLibrary, RTLD_LAZY | RTLD_LOCAL);
  if (!handle) return {};
  Dl_info info{};
  void* symbol = ::dlsym(handle, "IMG_Linked_Version");
  std::filesystem::path file = symbol && ::dladdr(symbol, &info) && info.dli_fname
                                   ? std::filesystem::canonical(info.dli_fname)
                                   : std::filesystem::path();
  ::dlclose(handle);
  return file;
}

std::size_t Occurrences(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

class MissingImageLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    library_ = LibraryFile();
    ASSERT_FALSE(library_.empty()) << kLibrary << " is not installed (scripts/deps)";
  }
  RunResult Run(const std::vector<std::string>& args) {
    RunResult r = RunRollgameAs(ChildSetup{}, args, library_);
    if (r.status == kCannotHide) skipped_ = true;
    return r;
  }
  std::filesystem::path library_;
  bool skipped_ = false;
};

}  // namespace

TEST_F(MissingImageLibrary, TheWindowSaysSoOnceAndPlays) {
  // Empty raster folders, so that every picture needs the library.
  const TempDir data, cache, prepared;
  ::setenv("ROLLGAME_CACHE_DIR", cache.Str().c_str(), 1);
  ::setenv("ROLLGAME_PREPARED_RASTERS", prepared.Str().c_str(), 1);
  RunResult r = Run({"play", "--data-dir", data.Str(), "--renderer", "software", "--run-for", "1"});
  ::unsetenv("ROLLGAME_CACHE_DIR");
  ::unsetenv("ROLLGAME_PREPARED_RASTERS");
  if (skipped_) GTEST_SKIP() << "hiding a file from a child takes a mount namespace (root)";
  EXPECT_EQ(r.status, 0) << r.err.substr(0, 2000);
  // Once for the pictures (the window's icon has a warning of its own).
  const std::string said = std::string("error: the image library: cannot load ") + kLibrary;
  EXPECT_EQ(Occurrences(r.err, said), 1u) << r.err.substr(0, 2000);
  EXPECT_NE(r.err.find("; no picture is drawn"), std::string::npos) << r.err.substr(0, 2000);
  EXPECT_EQ(r.err.find("cannot read picture"), std::string::npos) << r.err.substr(0, 2000);
  EXPECT_EQ(r.err.find("not an SVG document"), std::string::npos) << r.err.substr(0, 2000);
}

TEST_F(MissingImageLibrary, TheCheckSaysSoOnce) {
  RunResult r = Run({"check"});
  if (skipped_) GTEST_SKIP() << "hiding a file from a child takes a mount namespace (root)";
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  const std::string said = std::string("the image library: cannot load ") + kLibrary;
  EXPECT_EQ(Occurrences(r.out, said), 1u) << r.out;
  EXPECT_NE(r.out.find("UIPackage: the pictures cannot be checked: " + said), std::string::npos)
      << r.out;
}
