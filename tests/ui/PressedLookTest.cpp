// The pressed look of the shipped packages' buttons: every common button shrinks toward its
// middle while held and is drawn exactly as before once released, so a press shows and leaves
// nothing behind. Tick boxes keep their tick page instead.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "UiTestSupport.h"
#include "ui/Button.h"
#include "ui/Package.h"

namespace ui::test {
namespace {

struct Box {
  float x0, y0, x1, y1;
};

// Where each child of the button is drawn, in the button's own space.
std::vector<Box> ChildBoxes(const Component& button) {
  std::vector<Box> boxes;
  for (const auto& child : button.Children()) {
    Vec2 a = child->LocalToGlobal({0, 0}),
         b = child->LocalToGlobal({child->Width(), child->Height()});
    Vec2 origin = button.LocalToGlobal({0, 0});
    boxes.push_back({a.x - origin.x, a.y - origin.y, b.x - origin.x, b.y - origin.y});
  }
  return boxes;
}

// The names of the package's common buttons.
std::vector<std::string> CommonButtons(const std::string& package) {
  std::ifstream in(std::filesystem::path(ROLLGAME_ASSETS_DIR) / "UIPackage" / (package + ".json"));
  EXPECT_TRUE(in) << package;
  nlohmann::json file = nlohmann::json::parse(in);
  std::vector<std::string> names;
  for (const auto& [name, def] : file["components"].items())
    if (def.value("kind", "") == "button" && def.value("mode", "common") == "common")
      names.push_back(name);
  return names;
}

class PressedLookTest : public UiTest {};

TEST_F(PressedLookTest, EveryCommonButtonShrinksTowardItsMiddleWhileHeld) {
  Packages::Add("UIPackage/Common");
  for (const char* package : {"LoginPage", "HomePage"}) {
    Packages::Add(std::string("UIPackage/") + package);
    std::vector<std::string> names = CommonButtons(package);
    EXPECT_FALSE(names.empty()) << package;
    for (const std::string& name : names) {
      SCOPED_TRACE(std::string(package) + "/" + name);
      auto button = As<Button>(Packages::Create(package, name));
      ASSERT_TRUE(button);
      ASSERT_TRUE(button->GetController("button")) << "no pressed page";
      float cx = button->Width() / 2, cy = button->Height() / 2;
      std::vector<Box> up = ChildBoxes(*button);
      button->SetHeld(true);
      std::vector<Box> down = ChildBoxes(*button);
      ASSERT_EQ(up.size(), down.size());
      for (std::size_t i = 0; i < up.size(); ++i) {
        SCOPED_TRACE("child " + std::to_string(i));
        float upW = up[i].x1 - up[i].x0, downW = down[i].x1 - down[i].x0;
        if (upW > 0) {
          EXPECT_LT(downW, upW * 0.97f) << "smaller while held";
        }
        EXPECT_LE(std::abs((down[i].x0 + down[i].x1) / 2 - cx),
                  std::abs((up[i].x0 + up[i].x1) / 2 - cx) + 0.01f)
            << "toward the middle";
        EXPECT_LE(std::abs((down[i].y0 + down[i].y1) / 2 - cy),
                  std::abs((up[i].y0 + up[i].y1) / 2 - cy) + 0.01f);
      }
      button->SetHeld(false);
      std::vector<Box> again = ChildBoxes(*button);
      for (std::size_t i = 0; i < up.size(); ++i) {
        EXPECT_FLOAT_EQ(again[i].x0, up[i].x0) << "child " << i;
        EXPECT_FLOAT_EQ(again[i].y0, up[i].y0) << "child " << i;
        EXPECT_FLOAT_EQ(again[i].x1, up[i].x1) << "child " << i;
        EXPECT_FLOAT_EQ(again[i].y1, up[i].y1) << "child " << i;
      }
    }
  }
}

}  // namespace
}  // namespace ui::test
