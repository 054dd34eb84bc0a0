// Windows on the root, their hide listeners, and the global tooltip window.
#include "ui/Window.h"

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/Log.h"
#include "ui/Button.h"
#include "ui/Package.h"
#include "ui/TextField.h"

namespace ui::test {
namespace {

using WindowTest = UiTest;

// The window is given no size of its own and takes that of its content, 1080 x 1920, as the first
// test checks.
std::shared_ptr<Window> MakeWindow() {
  auto w = std::make_shared<Window>();
  auto content = std::make_shared<Component>();
  content->SetSize(1080, 1920);
  w->SetContent(content);
  return w;
}

TEST_F(WindowTest, ShowPutsTheWindowOnTopAndHideTakesItOff) {
  auto a = MakeWindow();
  auto b = MakeWindow();
  a->Show();
  b->Show();
  // With two children, index 1 is the top, since later children lie above earlier ones.
  EXPECT_EQ(root().GetChildIndex(*b), 1);
  a->Show();
  EXPECT_EQ(root().GetChildIndex(*a), 1) << "showing again brings it to the top";
  // Still two: showing a window again moves it and does not add it a second time.
  EXPECT_EQ(root().NumChildren(), 2);
  a->Hide();
  EXPECT_FALSE(a->IsShowing());
  EXPECT_EQ(root().NumChildren(), 1);
  EXPECT_EQ(a->Size(), (Vec2{1080, 1920}));
}

TEST_F(WindowTest, AShownWindowAsBigAsTheRootFollowsAResize) {
  auto page = MakeWindow();
  auto small = std::make_shared<Window>();
  auto box = std::make_shared<Component>();
  box->SetSize(400, 300);
  small->SetContent(box);
  page->Show();
  small->Show();
  // The expectations compare with the root's own size after the change, not with 1200 and 1600.
  // The content is checked too, because it has to follow its window.
  root().SetScreenSize(1200, 1600);
  EXPECT_FLOAT_EQ(page->Width(), root().Width());
  EXPECT_FLOAT_EQ(page->Content()->Width(), root().Width());
  EXPECT_FLOAT_EQ(page->Content()->Height(), root().Height());
  EXPECT_EQ(small->Size(), (Vec2{400, 300})) << "a smaller window keeps its size";
}

TEST_F(WindowTest, AHideListenerIsKeptOnceAndRunsAtEveryHide) {
  auto w = MakeWindow();
  int hides = 0;
  int owner = 0;
  w->AddHideListener(&owner, "_onHide", [&] { ++hides; });
  // The owner's address and the name together identify a listener, so this second call adds
  // nothing.
  w->AddHideListener(&owner, "_onHide", [&] { ++hides; });
  EXPECT_EQ(w->HideListenerCount(), 1u);
  w->Show();
  w->Hide();
  // The window is already off the root here, yet the listener runs again: one Show and two Hides
  // give 2. A listener kept twice would have given 4.
  w->Hide();
  EXPECT_EQ(hides, 2);
  // Removal takes the same pair of owner and name, and the Hide after it must leave the count at
  // 2.
  w->RemoveHideListener(&owner, "_onHide");
  w->Hide();
  EXPECT_EQ(hides, 2);
}

TEST_F(WindowTest, TheTooltipShowsItsTextNearThePointerAndThePressHidesIt) {
  Packages::Add("UIPackage/Common");
  root().SetTooltipWindow("ui://Common/CcTips");
  root().OnPointerMove(200, 300);
  root().ShowTooltips("普通格子:获得5金币");
  auto tip = root().TooltipWindow();
  ASSERT_NE(tip, nullptr);
  EXPECT_TRUE(tip->OnRoot());
  // The last index means that the tooltip lies above everything else on the root.
  EXPECT_EQ(root().GetChildIndex(*tip), root().NumChildren() - 1);
  // The text is found by its place in CcTips, so reordering that component's children breaks this
  // line.
  auto text = As<TextField>(tip->GetChildAt(1));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->Text(), "普通格子:获得5金币");
  EXPECT_GT(tip->X(), 200);
  root().OnPointerDown(10, 10);
  EXPECT_FALSE(tip->OnRoot());
}

TEST_F(WindowTest, ATapHidesATooltipOverItsTargetAndThenReachesTheTarget) {
  Packages::Add("UIPackage/Common");
  root().SetTooltipWindow("ui://Common/CcTips");
  auto button = std::make_shared<Button>();
  // The button covers x 100 to 400 and y 100 to 300, so the point (110, 110) given to the tooltip
  // lies on it.
  button->SetSize(300, 200);
  button->SetPosition(100, 100);
  root().AddChild(button);
  int clicks = 0;
  button->AddClickListener([&] { ++clicks; });
  root().ShowTooltipsAt("普通格子:获得5金币", {110, 110});
  auto tip = root().TooltipWindow();
  ASSERT_NE(tip, nullptr);
  ASSERT_TRUE(tip->OnRoot());
  // One tap must do both: take the tooltip off and still count as exactly one click.
  root().Tap(*button);
  EXPECT_FALSE(tip->OnRoot());
  EXPECT_EQ(clicks, 1);
}

TEST_F(WindowTest, TheTooltipStaysInsideTheRoot) {
  Packages::Add("UIPackage/Common");
  root().SetTooltipWindow("ui://Common/CcTips");
  // The point is 5 units from the right and bottom edges, so a tooltip wider or higher than that
  // has to be moved back to fit.
  root().ShowTooltipsAt("右下角", {root().Width() - 5, root().Height() - 5});
  auto tip = root().TooltipWindow();
  EXPECT_LE(tip->X() + tip->Width(), root().Width());
  EXPECT_LE(tip->Y() + tip->Height(), root().Height());
}

TEST_F(WindowTest, ATooltipWindowThatCannotBeMadeIsLogged) {
  engine::LogCapture log;
  // No package is added in this test, so the address cannot be resolved. The failure must show up
  // in the log with that address and leave no child on the root.
  root().SetTooltipWindow("ui://Common/CcTips");
  root().ShowTooltips("x");
  EXPECT_TRUE(log.Contains("ui://Common/CcTips"));
  EXPECT_EQ(root().NumChildren(), 0);
}

}  // namespace
}  // namespace ui::test
