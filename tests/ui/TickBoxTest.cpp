// A tick box's look: the controller named "button" follows the selected state, so a package can
// show the tick on page 1.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "ui/Button.h"
#include "ui/Controller.h"

namespace ui::test {
namespace {

// Builds a check-mode button with one child and a two-page "button" controller: page 0 hides the
// tick, page 1 shows it. The members have initialisers, so both widgets exist before the
// constructor body uses them.
class TickBoxTest : public UiTest {
 protected:
  TickBoxTest() {
    box_->SetMode(ButtonMode::Check);
    box_->AddChild(tick_);
    look_ = &box_->AddController("button", {"up", "selected"});
    ChildPageState hidden, shown;
    hidden.visible = false;
    shown.visible = true;
    look_->SetChildState(0, 0, hidden);
    look_->SetChildState(0, 1, shown);
    // Each test starts on page 0, with the box unselected.
    look_->SetSelectedIndex(0);
  }
  std::shared_ptr<Button> box_ = std::make_shared<Button>();
  std::shared_ptr<Widget> tick_ = std::make_shared<Widget>();
  // Not owned here: it points at the controller that AddController returned by reference.
  Controller* look_;
};

TEST_F(TickBoxTest, SelectingTheBoxShowsItsSelectedPage) {
  box_->SetSelected(true);
  EXPECT_EQ(look_->SelectedIndex(), 1);
  EXPECT_TRUE(tick_->Visible());
  box_->SetSelected(false);
  EXPECT_EQ(look_->SelectedIndex(), 0);
  EXPECT_FALSE(tick_->Visible());
}

TEST_F(TickBoxTest, EachClickFlipsTheLookWithTheState) {
  box_->SetSelected(true);
  // The box starts selected, so the first click has to go from true to false and the second back
  // to true.
  box_->PerformClick();
  EXPECT_FALSE(box_->Selected());
  EXPECT_FALSE(tick_->Visible()) << "a click unticks the box";
  box_->PerformClick();
  EXPECT_TRUE(box_->Selected());
  EXPECT_TRUE(tick_->Visible()) << "a second click ticks it again";
}

TEST_F(TickBoxTest, AButtonWithoutThatControllerOnlyChangesItsState) {
  auto plain = std::make_shared<Button>();
  Controller& other = plain->AddController("c_add", {"a", "b"});
  // Had this controller followed the state, it would stand at index 1, page "b".
  plain->SetSelected(true);
  EXPECT_TRUE(plain->Selected());
  EXPECT_EQ(other.SelectedIndex(), 0) << "only the controller named \"button\" follows the state";
}

}  // namespace
}  // namespace ui::test
