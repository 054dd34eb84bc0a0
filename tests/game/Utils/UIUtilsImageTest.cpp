// Pictures downloaded into an image loader, against a loopback server.
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "LoopbackHttpServer.h"
#include "Support/TempDir.h"
#include "Utils/UIUtils.h"
#include "engine/Log.h"
#include "ui/Context.h"

namespace {

// Each test serves a response from a local server, starts UIUtils::LoadImage with its URL and an
// image loader, steps the engine loop by hand until the returned task is done, and then examines
// the loader or the captured log. The PNG is a filled surface written to a temporary file, read
// back as bytes and deleted, so its width and height are known exactly. The file name carries the
// process id, which keeps test processes running side by side from sharing it.
std::string PngOf(int w, int h) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 40, 40, 255));
  auto file = std::filesystem::temp_directory_path() / ("rollgame-png-" + std::to_string(getpid()));
  IMG_SavePNG(s, file.c_str());
  SDL_FreeSurface(s);
  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  std::filesystem::remove(file);
  return bytes;
}

// Gives up after 20000 steps with 200 microseconds of sleep each, so at least 4 seconds pass
// before a stuck download fails the test. ASSERT_TRUE returns from this helper only; the calling
// test goes on.
void RunUntilDone(engine::Loop& loop, const engine::Task<void>& task) {
  for (int i = 0; i < 20000 && !task.Done(); ++i) {
    loop.Step();
    usleep(200);
  }
  ASSERT_TRUE(task.Done()) << "the download never ended";
}

}  // namespace

TEST(LoadImage, DownloadedPictureBecomesTheLoadersTexture) {
  TempDir cache("rollgame-cache");
  // Set before the load starts, because the last check expects the picture's file directly in the
  // rollgame directory below this one.
  setenv("XDG_CACHE_HOME", cache.Str().c_str(), 1);
  engine::Loop loop(engine::ClockMode::Wall);
  ui::Context ui;
  LoopbackHttpServer server;
  server.Set("/avatar.png", {200, PngOf(48, 32), "image/png"});
  auto loader = std::make_shared<ui::ImageLoader>();
  engine::Task<void> task = UIUtils::LoadImage(server.Url("/avatar.png"), loader);
  RunUntilDone(loop, task);
  ASSERT_TRUE(loader->Content() != nullptr);
  EXPECT_EQ(loader->Content()->width, 48);
  EXPECT_EQ(loader->Content()->height, 32);
  EXPECT_TRUE(std::filesystem::exists(loader->Content()->file));
  EXPECT_EQ(loader->Content()->file.parent_path(), cache.Path() / "rollgame");
  unsetenv("XDG_CACHE_HOME");
}

TEST(LoadImage, FailuresAreLoggedAndTheLoaderKeepsWhatItShowed) {
  engine::Loop loop(engine::ClockMode::Wall);
  ui::Context ui;
  LoopbackHttpServer server;
  server.Set("/text", {200, "hello", "text/plain"});
  struct Case {
    std::string url, reason;
  } cases[] = {{server.Url("/missing.png"), "404"}, {server.Url("/text"), "not a picture"}};
  for (const Case& c : cases) {
    auto loader = std::make_shared<ui::ImageLoader>();
    loader->SetUrl("ui://Common/icon_coin");
    engine::LogCapture log;
    engine::Task<void> task = UIUtils::LoadImage(c.url, loader);
    RunUntilDone(loop, task);
    ASSERT_EQ(log.Errors().size(), 1u) << c.url;
    // rfind with position 0 can match only at the start, so this demands the text as a prefix.
    EXPECT_EQ(log.Errors()[0].rfind("Failed to load image. Error: ", 0), 0u) << log.Errors()[0];
    EXPECT_NE(log.Errors()[0].find(c.reason), std::string::npos) << log.Errors()[0];
    EXPECT_EQ(loader->Url(), "ui://Common/icon_coin");
    EXPECT_FALSE(loader->Content() != nullptr &&
                 loader->Content()->file.string().find("rollgame-pictures") != std::string::npos);
  }
}

TEST(LoadImage, ALoaderGoneBeforeThePictureArrivesIsLeftAlone) {
  engine::Loop loop(engine::ClockMode::Wall);
  ui::Context ui;
  LoopbackHttpServer server;
  server.Set("/a.png", {200, PngOf(4, 4), "image/png"});
  auto loader = std::make_shared<ui::ImageLoader>();
  engine::LogCapture log;
  engine::Task<void> task = UIUtils::LoadImage(server.Url("/a.png"), loader);
  // Drops the test's own reference before the loop has been stepped once; the task must still end
  // as Finished.
  loader.reset();
  RunUntilDone(loop, task);
  EXPECT_EQ(task.State(), engine::TaskState::Finished);
  EXPECT_TRUE(log.Errors().empty());
}
