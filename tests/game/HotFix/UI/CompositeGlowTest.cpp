// The glow of 合成骰子 through the real home page: on and pulsing behind the button at 6 of 6
// fragments (and above), off below, off at once when a press leaves too few for another die, and
// started again when the board comes back on screen. Drawn through the SDL renderer onto a memory
// surface (written as PNG into ROLLGAME_PREVIEW_DIR when it is set).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "HotFix/Enum/GameEvents.h"
#include "HotFix/UI/CompositeGlow.h"
#include "HotFix/UI/HomePageFixture.h"
#include "ui/sdl/SdlScreenshot.h"

namespace {

using HotFix::UI::CompositeGlow;
using HotFix::UI::HomePageView;

class CompositeGlowTest : public HomePageFixture {
 protected:
  HomePageView& Board(int fragments) {
    Start();
    Player().PlayedGame = true;
    Player().noShowDirectionsView = true;
    HomePageView& home = LoginAndSettle();
    SetFragments(fragments);
    return home;
  }
  // The fragment count, and the redraw its change would bring.
  void SetFragments(int fragments) {
    Items().ShaiZiBreakCount = fragments;
    ui::Root::Instance().DispatchEvent(HotFix::Enum::GameEvents::RefreshPlayerItemData);
  }
  const CompositeGlow& Glow() { return home_->Glow(); }
  const std::shared_ptr<ui::Button>& Button() {
    return home_->m_UiComp.m_rollBtnComp.m_btnComposite.m_btn;
  }
  bool PressComposite() { return ui::Root::Instance().Tap(*Button()) == Button().get(); }
  // The glow's scale and alpha over one second, in tenths.
  std::pair<float, float> ScaleRange() {
    float low = 10, high = 0;
    for (int i = 0; i < 10; ++i) {
      loop_.Advance(0.1);
      low = std::min(low, Glow().Widget()->ScaleX());
      high = std::max(high, Glow().Widget()->ScaleX());
    }
    return {low, high};
  }
};

TEST_F(CompositeGlowTest, SixOfSixGlowsAndPulsesBehindTheButtonAndFiveDoesNot) {
  Board(5);
  EXPECT_FALSE(Glow().Glowing()) << "5 of 6";
  EXPECT_FALSE(Glow().Widget()->Visible());

  SetFragments(6);
  ASSERT_TRUE(Glow().Glowing()) << "6 of 6: it can combine";
  const auto& glow = Glow().Widget();
  ASSERT_EQ(glow->Parent(), Button()->Parent());
  EXPECT_EQ(glow->Parent()->GetChildIndex(*glow) + 1, glow->Parent()->GetChildIndex(*Button()))
      << "just behind the button";
  EXPECT_FLOAT_EQ(glow->X() + glow->Width() / 2, Button()->X() + Button()->Width() / 2);
  EXPECT_FLOAT_EQ(glow->Y() + glow->Height() / 2, Button()->Y() + Button()->Height() / 2);
  auto [low, high] = ScaleRange();
  EXPECT_GT(high - low, 0.05f) << "it pulses";
  loop_.Advance(30);
  EXPECT_TRUE(Glow().Glowing()) << "without end";

  SetFragments(13);
  EXPECT_TRUE(Glow().Glowing()) << "more than enough";
  SetFragments(5);
  EXPECT_FALSE(Glow().Glowing());
  EXPECT_FALSE(glow->Visible());
  EXPECT_FLOAT_EQ(glow->ScaleX(), 1) << "left at rest";
}

TEST_F(CompositeGlowTest, APressThatLeavesTooFewStopsTheGlowAtOnce) {
  Board(13);
  ASSERT_TRUE(Glow().Glowing());
  ASSERT_TRUE(PressComposite());
  EXPECT_TRUE(Glow().Glowing()) << "7 left: another die can be made";
  ASSERT_TRUE(PressComposite());
  ASSERT_EQ(Items().ShaiZiBreakCount, 1);
  EXPECT_FALSE(Glow().Glowing()) << "1 left, before the die has landed";
  Settle();
  EXPECT_FALSE(Glow().Glowing()) << "and after";
}

TEST_F(CompositeGlowTest, TheGlowStartsAgainWhenTheBoardComesBackOnScreen) {
  Board(6);
  const auto& buttons = home_->m_UiComp.m_rollBtnComp.m_com;
  ui::Component* parent = buttons->Parent();
  ASSERT_NE(parent, nullptr);
  const int index = parent->GetChildIndex(*buttons);
  buttons->RemoveFromParent();
  loop_.Advance(0.5);
  EXPECT_FALSE(Glow().Glowing()) << "its pulse stops off screen";
  parent->AddChildAt(buttons, index);
  SetFragments(6);
  EXPECT_TRUE(Glow().Glowing());
  auto [low, high] = ScaleRange();
  EXPECT_GT(high - low, 0.05f) << "it pulses again";
}

TEST_F(CompositeGlowTest, TheGlowIsDrawnAroundTheButton) {
  Board(5);
  loop_.Advance(5);  // every tip gone
  constexpr int kWidth = 540, kHeight = 960;
  ui::Root::Instance().SetScreenSize(kWidth, kHeight);
  std::string error;
  auto draw = [](ui::Renderer& r) { ui::Root::Instance().Render(r); };
  auto frame = [&](const std::string& name) {
    if (const char* preview = std::getenv("ROLLGAME_PREVIEW_DIR")) {
      std::string png = (std::filesystem::path(preview) / (name + ".png")).string();
      EXPECT_TRUE(ui::sdl::SaveFramePng(kWidth, kHeight, draw, png, error)) << error;
    }
    auto surface = ui::sdl::RenderFrame(kWidth, kHeight, draw, error);
    EXPECT_TRUE(surface) << error;
    return surface;
  };
  auto off = frame("composite-5of6");
  SetFragments(6);
  loop_.Advance(CompositeGlow::kPulseSeconds);  // at the pulse's peak
  auto on = frame("composite-6of6");
  ASSERT_TRUE(off && on);
  // The ring around the button, outside its own box, in window pixels.
  const float scale = kHeight / 1920.0f;
  ui::Vec2 a = Button()->LocalToGlobal({0, 0});
  ui::Vec2 b = Button()->LocalToGlobal({Button()->Width(), Button()->Height()});
  int changed = 0, ring = 0;
  for (int y = int((a.y - 40) * scale); y < int((b.y + 40) * scale) && y < kHeight; ++y)
    for (int x = std::max(0, int((a.x - 40) * scale)); x < int((b.x + 40) * scale); ++x) {
      if (x >= a.x * scale && x < b.x * scale && y >= a.y * scale && y < b.y * scale) continue;
      ++ring;
      auto px = [&](SDL_Surface* s) {
        return reinterpret_cast<Uint32*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch)[x];
      };
      changed += px(off.get()) != px(on.get());
    }
  EXPECT_GT(changed, ring / 3) << "the glow shows around the button (" << changed << " of " << ring
                               << " pixels)";
}

}  // namespace
