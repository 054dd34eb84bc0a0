// Controllers: numbered pages that set their component's children.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/Log.h"
#include "ui/Component.h"

namespace ui::test {
namespace {

// Gives a controller states per child and page, selects pages and checks what happens to the
// children. The fixture has children at x 0, 10 and 20: child 1 is hidden on page 0 and shown at x
// 111 on page 1, child 2 is hidden with y 222 on page 2, and child 0 has no state. What a page has
// set stays until a page with a state for the same child changes it.
ChildPageState State(bool visible, std::optional<float> x, std::optional<float> y) {
  ChildPageState s;
  s.visible = visible;
  s.x = x;
  s.y = y;
  return s;
}

class ControllerTest : public UiTest {
 protected:
  ControllerTest() {
    for (int i = 0; i < 3; ++i) {
      auto c = std::make_shared<Widget>();
      c->SetPosition(10.0f * i, 0);
      comp_->AddChild(c);
    }
    ctrl_ = &comp_->AddController("c_add", {"plain", "steps", "start"});
    ctrl_->SetChildState(1, 0, State(false, {}, {}));
    ctrl_->SetChildState(1, 1, State(true, 111.0f, {}));
    ctrl_->SetChildState(2, 2, State(false, {}, 222.0f));
  }
  std::shared_ptr<Component> comp_ = std::make_shared<Component>();
  // Points at the controller held by comp_, so it is valid only as long as comp_ lives.
  Controller* ctrl_;
};

TEST_F(ControllerTest, SelectingAPageAppliesItsChildStates) {
  ctrl_->SetSelectedIndex(1);
  EXPECT_TRUE(comp_->GetChildAt(1)->Visible());
  EXPECT_FLOAT_EQ(comp_->GetChildAt(1)->X(), 111);
  ctrl_->SetSelectedIndex(2);
  EXPECT_FALSE(comp_->GetChildAt(2)->Visible());
  EXPECT_FLOAT_EQ(comp_->GetChildAt(2)->Y(), 222);
  EXPECT_FLOAT_EQ(comp_->GetChildAt(1)->X(), 111) << "a page without a state leaves the child";
  ctrl_->SetSelectedIndex(0);
  EXPECT_FALSE(comp_->GetChildAt(1)->Visible());
  EXPECT_TRUE(comp_->GetChildAt(0)->Visible());
  EXPECT_EQ(ctrl_->SelectedIndex(), 0);
}

TEST_F(ControllerTest, APageOutsideTheRangeIsRefusedWithAWarning) {
  engine::LogCapture log;
  // Starting from page 1 rather than 0 would expose a refused index that fell back to the first
  // page.
  ctrl_->SetSelectedIndex(1);
  for (int bad : {-1, 3, 20}) {
    ctrl_->SetSelectedIndex(bad);
    EXPECT_EQ(ctrl_->SelectedIndex(), 1) << bad;
  }
  // One warning for each refused index and none for the valid selection before them; the text
  // names the controller.
  EXPECT_EQ(log.Warnings().size(), 3u);
  EXPECT_TRUE(log.Contains("c_add"));
}

TEST_F(ControllerTest, ListenersHearEveryChangeAndPagesAreFoundByName) {
  std::vector<int> pages;
  ctrl_->OnChanged([&](int p) { pages.push_back(p); });
  EXPECT_TRUE(ctrl_->SetSelectedPage("start"));
  EXPECT_FALSE(ctrl_->SetSelectedPage("nope"));
  ctrl_->SetSelectedIndex(0);
  // The unknown page name neither changes the page nor reaches the listener, so only "start", page
  // 2, and page 0 are heard.
  EXPECT_EQ(pages, (std::vector<int>{2, 0}));
  EXPECT_EQ(comp_->GetController("c_add"), ctrl_);
  EXPECT_EQ(comp_->GetControllerAt(0), ctrl_);
  EXPECT_EQ(comp_->GetControllerAt(1), nullptr);
}

}  // namespace
}  // namespace ui::test
