// The desktop window on a real X server (a virtual one, Xvfb, with no window manager): what the
// X server itself says of the window, which SDL's offscreen driver cannot show: its icon, and
// its size after a fullscreen toggle against the size the UI root draws for.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "XWindowProbe.h"
#include "engine/Context.h"
#include "engine/Log.h"
#include "engine/Loop.h"
#include "ui/Context.h"
#include "ui/Root.h"
#include "ui/sdl/SdlDisplay.h"

namespace ui::sdl::test {
namespace {

class XWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server (DISPLAY is not set)";
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    // One connection to the X server for the whole run: SDL's video stays up between the
    // windows (each display's own start and stop only count up and down), so a loaded server
    // is not asked for a new connection per case.
    static const bool videoUp = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (!videoUp) GTEST_SKIP() << "no X11 video: " << SDL_GetError();
    loop_ = std::make_unique<engine::Loop>(engine::ClockMode::Virtual);
  }
  void TearDown() override {
    display_.reset();
    loop_.reset();
  }
  SdlDisplay& Open(DisplayOptions options = {}) {
    options.renderer = RendererKind::Software;
    std::string error;
    display_ = SdlDisplay::Open(options, error);
    if (!display_) throw std::runtime_error("cannot open the window: " + error);
    Settle();
    return *display_;
  }
  // Lets the X server and the window's events go round for a while.
  void Settle() {
    for (int i = 0; i < 20; ++i) {
      XWindowSize(display_->Window());
      SDL_Delay(10);
      loop_->Step();
    }
  }
  std::pair<int, int> XSize() { return XWindowSize(display_->Window()); }
  void PressF11() {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_F11;
    SDL_PushEvent(&e);
    Settle();
  }

  engine::Context engine_;
  Context ui_;
  std::unique_ptr<engine::Loop> loop_;
  std::unique_ptr<SdlDisplay> display_;
};

TEST_F(XWindowTest, TheWindowCarriesTheGamesIcon) {
  Open({false,
        540,
        960,
        false,
        RendererKind::Software,
        {},
        ROLLGAME_ASSETS_DIR "/Icon/rollgame.svg"});
  std::vector<std::uint32_t> values = XWindowIcon(display_->Window());
  ASSERT_GE(values.size(), 2u) << "the window has no _NET_WM_ICON";
  const std::uint32_t w = values[0], h = values[1];
  ASSERT_EQ(values.size(), 2 + std::size_t{w} * h);
  EXPECT_GE(w, 32u);
  auto argb = [&](std::uint32_t px, std::uint32_t py) { return values[2 + py * w + px]; };
  EXPECT_EQ(argb(0, 0) >> 24, 0u) << "the rounded corner is transparent";
  // The die's face in the middle is white-ish and opaque; the meadow near the edge is green.
  std::uint32_t face = argb(w / 2, h * 160 / 256);
  EXPECT_EQ(face >> 24, 0xffu);
  EXPECT_GT(face & 0xff, 0xc0u) << std::hex << face;
  std::uint32_t meadow = argb(w / 16, h / 2);
  EXPECT_GT((meadow >> 8) & 0xff, (meadow >> 16) & 0xff)
      << "green over red: " << std::hex << meadow;
}

TEST_F(XWindowTest, AMissingIconLeavesTheWindowWithoutOneAndSaysWhich) {
  engine::LogCapture log;
  Open({false, 540, 960, false, RendererKind::Software, {}, "/nonexistent/rollgame.svg"});
  EXPECT_TRUE(log.Contains("/nonexistent/rollgame.svg")) << "the warning names the file";
}

TEST_F(XWindowTest, AfterEachFullscreenToggleTheContentFollowsTheWindowsRealSize) {
  SdlDisplay& d = Open();
  auto start = XSize();
  EXPECT_EQ(Root::Instance().ScreenWidth(), start.first);
  EXPECT_EQ(Root::Instance().ScreenHeight(), start.second);
  for (int toggle = 1; toggle <= 2; ++toggle) {
    SCOPED_TRACE("toggle " + std::to_string(toggle));
    PressF11();
    auto now = XSize();
    EXPECT_EQ(Root::Instance().ScreenWidth(), now.first);
    EXPECT_EQ(Root::Instance().ScreenHeight(), now.second);
    EXPECT_EQ(d.PixelWidth(), now.first);
  }
  EXPECT_EQ(XSize(), start) << "two toggles give the window back its size";
}

}  // namespace
}  // namespace ui::sdl::test
