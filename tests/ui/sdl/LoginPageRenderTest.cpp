// The shipped login page drawn for real (SVG pictures, text) through the SDL software renderer at
// the window's 540 x 960 pixels: its title, moon and start button land where the package places
// them. Each is found by the pixels that change when it alone is hidden.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "SdlTestSupport.h"
#include "UiTestSupport.h"
#include "ui/Package.h"
#include "ui/RootLink.h"
#include "ui/sdl/SdlScreenshot.h"

namespace ui::sdl::test {
namespace {

constexpr int kWindowWidth = 540, kWindowHeight = 960;
// Pixels this far outside a widget's box may still change with it (smoothed edges).
constexpr int kEdgeMargin = 2;

struct PixelBox {
  int x0, y0, x1, y1;  // inclusive
  bool Contains(int x, int y, int margin) const {
    return x >= x0 - margin && x <= x1 + margin && y >= y0 - margin && y <= y1 + margin;
  }
  int Area() const { return (x1 - x0 + 1) * (y1 - y0 + 1); }
};

class LoginPageRender : public ui::test::UiTest {
 protected:
  SurfacePtr Draw() {
    std::string error;
    SurfacePtr frame = RenderFrame(
        kWindowWidth, kWindowHeight, [](Renderer& r) { DrawRoot(r); }, error);
    EXPECT_TRUE(frame) << error;
    return frame;
  }
  PixelBox WindowBox(const Widget& w) {
    Vec2 a = root().RootToWindow(w.LocalToGlobal({0, 0}));
    Vec2 b = root().RootToWindow(w.LocalToGlobal({w.Width(), w.Height()}));
    return {static_cast<int>(a.x), static_cast<int>(a.y), static_cast<int>(b.x) - 1,
            static_cast<int>(b.y) - 1};
  }
};

TEST_F(LoginPageRender, TitleMoonAndButtonAreDrawnWhereThePackagePlacesThem) {
  if (!std::filesystem::exists(std::filesystem::path(ROLLGAME_ASSETS_DIR) /
                               "UIPackage/LoginPage.json"))
    GTEST_SKIP() << "the LoginPage package is not in the assets";
  root().SetContentScaleFactor(kDesignWidth, kDesignHeight, ScreenMatchMode::MatchHeight);
  root().SetScreenSize(kWindowWidth, kWindowHeight);
  Packages::Add("UIPackage/Common");
  const PackageData& package = Packages::Add("UIPackage/LoginPage");
  auto page = As<Component>(Packages::Create("LoginPage", "LoginPage"));
  ASSERT_TRUE(page);
  root().AddChild(page);
  auto bg = As<Component>(page->GetChildAt(0));
  ASSERT_TRUE(bg);

  struct Case {
    const char* name;
    std::shared_ptr<Widget> widget;
    const WidgetDef& def;
    double minInked;  // share of the box that the widget's own pixels cover, at least
  };
  const ComponentDef& bgDef = package.components.at("BgComp");
  const ComponentDef& pageDef = package.components.at("LoginPage");
  const Case cases[] = {
      {"moon", bg->GetChildAt(1), bgDef.children.at(1), 0.5},
      {"title", bg->GetChildAt(3), bgDef.children.at(3), 0.2},
      {"button", page->GetChildAt(1), pageDef.children.at(1), 0.5},
  };
  SurfacePtr whole = Draw();
  ASSERT_TRUE(whole);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.widget);
    // The 1080-unit design width fills the 540-pixel window exactly, so no relation moves it.
    Vec2 global = c.widget->LocalToGlobal({0, 0});
    EXPECT_FLOAT_EQ(global.x, c.def.x);
    EXPECT_FLOAT_EQ(global.y, c.def.y);
    PixelBox box = WindowBox(*c.widget);

    c.widget->SetVisible(false);
    SurfacePtr without = Draw();
    c.widget->SetVisible(true);
    ASSERT_TRUE(without);
    int inside = 0, outside = 0;
    for (int y = 0; y < kWindowHeight; ++y)
      for (int x = 0; x < kWindowWidth; ++x) {
        if (Near(PixelAt(whole.get(), x, y), PixelAt(without.get(), x, y), 12)) continue;
        if (box.Contains(x, y, 0))
          ++inside;
        else if (!box.Contains(x, y, kEdgeMargin))
          ++outside;
      }
    EXPECT_GE(inside, c.minInked * box.Area())
        << inside << " of " << box.Area() << " pixels in (" << box.x0 << "," << box.y0 << ")-("
        << box.x1 << "," << box.y1 << ") show it";
    EXPECT_EQ(outside, 0) << "it changes pixels outside its box";
  }
}

}  // namespace
}  // namespace ui::sdl::test
