// Choosing the window's renderer: the names --renderer takes, software where OpenGL cannot reach a
// GPU, and the same pixels from the software and the accelerated renderer for a real screen.
#include "ui/sdl/RendererChoice.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "SdlTestSupport.h"
#include "UiTestSupport.h"
#include "ui/Package.h"
#include "ui/RootLink.h"
#include "ui/sdl/SdlRenderer.h"

namespace ui::sdl::test {
namespace {

TEST(RendererChoice, NamesOfTheRendererOption) {
  struct Case {
    const char* text;
    std::optional<RendererKind> kind;
  };
  const Case cases[] = {{"software", RendererKind::Software},
                        {"accelerated", RendererKind::Accelerated},
                        {"auto", RendererKind::Automatic},
                        {"gpu", std::nullopt},
                        {"", std::nullopt}};
  for (const Case& c : cases) {
    EXPECT_EQ(ParseRendererKind(c.text), c.kind) << "'" << c.text << "'";
    if (c.kind) {
      EXPECT_STREQ(RendererKindName(*c.kind), c.text);
    }
  }
}

class WindowRendererChoice : public ::testing::Test {
 protected:
  void SetUp() override {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << SDL_GetError();
    window_ = SDL_CreateWindow("choice", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window_, nullptr) << SDL_GetError();
  }
  void TearDown() override {
    if (window_) SDL_DestroyWindow(window_);
    unsetenv("LIBGL_ALWAYS_SOFTWARE");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  SDL_Window* window_ = nullptr;
};

TEST_F(WindowRendererChoice, ForcedSoftwareGlMeansTheSoftwareRenderer) {
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
  std::string reason;
  EXPECT_EQ(DetectRendererKind(window_, reason), RendererKind::Software);
  EXPECT_NE(reason.find("LIBGL_ALWAYS_SOFTWARE"), std::string::npos) << reason;
}

TEST_F(WindowRendererChoice, AWindowWithoutAGpuPathGetsTheSoftwareRenderer) {
  // The tests run on SDL's offscreen driver, which has no window system to reach a GPU through.
  std::string reason;
  EXPECT_EQ(DetectRendererKind(window_, reason), RendererKind::Software) << reason;
  EXPECT_FALSE(reason.empty());
}

int Distance(Color a, Color b) {
  return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// Whether the surface has a colour within tolerance of c at (x, y) or one pixel away.
bool CloseNearby(SDL_Surface* s, int x, int y, Color c, int tolerance) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      int nx = x + dx, ny = y + dy;
      if (nx < 0 || ny < 0 || nx >= s->w || ny >= s->h) continue;
      if (Distance(PixelAt(s, nx, ny), c) <= tolerance) return true;
    }
  return false;
}

struct ChildResult {
  char name[32] = {};
  char error[256] = {};
};
constexpr int kNoAccelerated = 3;

// In the child: the UI root drawn by an accelerated renderer in an offscreen window, read back
// as ARGB8888 rows of w pixels. 0 on success, kNoAccelerated when there is none, 1 on failure.
int DrawAccelerated(int w, int h, std::uint8_t* pixels, ChildResult& result) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return kNoAccelerated;
  SDL_Window* window = SDL_CreateWindow("both", 0, 0, w, h, SDL_WINDOW_HIDDEN);
  SDL_Renderer* accelerated =
      window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
  SDL_RendererInfo info{};
  if (!accelerated || SDL_GetRendererInfo(accelerated, &info) != 0 ||
      (info.flags & SDL_RENDERER_ACCELERATED) == 0)
    return kNoAccelerated;
  std::snprintf(result.name, sizeof result.name, "%s", info.name);
  SdlRenderer renderer(accelerated);
  DrawRoot(renderer);
  if (SDL_RenderReadPixels(accelerated, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels, w * 4) != 0) {
    std::snprintf(result.error, sizeof result.error, "%s", SDL_GetError());
    return 1;
  }
  return 0;
}

// The login page drawn by the software renderer over a surface and by an accelerated renderer in
// an offscreen window looks the same: every pixel close, on average nearly equal.
class BothRenderers : public ui::test::UiTest {};

TEST_F(BothRenderers, TheLoginPageLooksTheSameEitherWay) {
  constexpr int kW = 270, kH = 480;
  // Smoothed edges may land a pixel apart: a pixel matches when the other drawing has a close
  // colour at it or next to it; only a sliver of the screen may match nowhere near.
  constexpr int kTolerance = 48;
  constexpr double kMaxOffShare = 0.005;
  constexpr double kMeanLimit = 2.0;  // per channel, over the whole screen
  if (!std::filesystem::exists(std::filesystem::path(ROLLGAME_ASSETS_DIR) /
                               "UIPackage/LoginPage.json"))
    GTEST_SKIP() << "the LoginPage package is not in the assets";
  root().SetContentScaleFactor(kDesignWidth, kDesignHeight, ScreenMatchMode::MatchHeight);
  root().SetScreenSize(kW, kH);
  Packages::Add("UIPackage/Common");
  Packages::Add("UIPackage/LoginPage");
  root().AddChild(Packages::Create("LoginPage", "LoginPage"));

  std::string error;
  SurfacePtr software = RenderFrame(
      kW, kH, [](Renderer& r) { DrawRoot(r); }, error);
  ASSERT_TRUE(software) << error;

  // The GL driver keeps allocations it never frees, which the leak checker of the sanitizer build
  // would blame on this test; the accelerated drawing therefore runs in a child process that
  // leaves with _exit, handing its pixels back through shared memory.
  const std::size_t bytes = static_cast<std::size_t>(kW) * kH * 4;
  void* shared = mmap(nullptr, bytes + sizeof(ChildResult), PROT_READ | PROT_WRITE,
                      MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(shared, MAP_FAILED);
  auto* result = static_cast<ChildResult*>(shared);
  auto* pixels = static_cast<std::uint8_t*>(shared) + sizeof(ChildResult);
  *result = ChildResult{};
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) _exit(DrawAccelerated(kW, kH, pixels, *result));
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the drawing process died";
  std::string name = result->name;
  if (WEXITSTATUS(status) == kNoAccelerated) {
    munmap(shared, bytes + sizeof(ChildResult));
    GTEST_SKIP() << "no accelerated renderer on this machine's offscreen driver";
  }
  ASSERT_EQ(WEXITSTATUS(status), 0) << result->error;
  SurfacePtr shown(SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888));
  for (int y = 0; y < kH; ++y)
    std::memcpy(static_cast<std::uint8_t*>(shown->pixels) + y * shown->pitch, pixels + y * kW * 4,
                static_cast<std::size_t>(kW) * 4);
  munmap(shared, bytes + sizeof(ChildResult));

  double sum = 0;
  int worst = 0, worstX = 0, worstY = 0, off = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      Color a = PixelAt(software.get(), x, y), b = PixelAt(shown.get(), x, y);
      int d = Distance(a, b);
      sum += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
      if (d > kTolerance && !CloseNearby(shown.get(), x, y, a, kTolerance)) ++off;
      if (d > worst) worst = d, worstX = x, worstY = y;
    }
  double mean = sum / (3.0 * kW * kH);
  EXPECT_LE(mean, kMeanLimit) << "software and " << name << " renderers differ on average";
  EXPECT_LE(off, kMaxOffShare * kW * kH)
      << off << " pixels differ by more than " << kTolerance << "; the worst at (" << worstX << ", "
      << worstY << "): software " << Describe(PixelAt(software.get(), worstX, worstY)) << ", "
      << name << " " << Describe(PixelAt(shown.get(), worstX, worstY));
}

}  // namespace
}  // namespace ui::sdl::test
