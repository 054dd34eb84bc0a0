// Buttons: a tick box flips before its listeners run and shows its state on its "button"
// controller; a common button keeps its state.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "ui/Button.h"

namespace ui::test {
namespace {

// Builds a tick box whose only child, the tick, is hidden on controller page 0 and shown on page
// 1. A click or SetSelected changes the button's state, the button selects the matching page, and
// the page sets the tick's visibility, so the tests can read the outcome from the child.
class ButtonTest : public UiTest {
 protected:
  ButtonTest() {
    box_->SetMode(ButtonMode::Check);
    box_->AddChild(tick_);
    Controller& state = box_->AddController(kButtonStateController, {"up", "selected"});
    // The arguments are child index, page index and state; the empty x and y leave the tick's
    // position out of it.
    state.SetChildState(0, 0, {false, {}, {}});
    state.SetChildState(0, 1, {true, {}, {}});
    state.SetSelectedIndex(0);
  }
  std::shared_ptr<Button> box_ = std::make_shared<Button>();
  std::shared_ptr<Widget> tick_ = std::make_shared<Widget>();
};

TEST_F(ButtonTest, ATickBoxFlipsBeforeItsListenersAndShowsItsStateOnItsController) {
  std::vector<bool> heard;
  box_->AddClickListener([&] { heard.push_back(box_->Selected()); });
  box_->PerformClick();
  EXPECT_EQ(heard, std::vector<bool>{true});
  EXPECT_EQ(box_->GetController(kButtonStateController)->SelectedIndex(), 1);
  EXPECT_TRUE(tick_->Visible()) << "page 1 shows the tick";
  box_->PerformClick();
  EXPECT_EQ(heard, (std::vector<bool>{true, false}));
  EXPECT_FALSE(tick_->Visible());
}

TEST_F(ButtonTest, SettingTheStateInCodeShowsItToo) {
  box_->SetSelected(true);
  EXPECT_TRUE(tick_->Visible());
  box_->SetSelected(false);
  EXPECT_FALSE(tick_->Visible());
}

TEST_F(ButtonTest, ACommonButtonKeepsItsStateWhenClicked) {
  // No mode is set here, so this covers the default one: the listener runs, but the click selects
  // nothing.
  auto button = std::make_shared<Button>();
  int clicks = 0;
  button->AddClickListener([&] { ++clicks; });
  button->PerformClick();
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(button->Selected());
}

}  // namespace
}  // namespace ui::test
