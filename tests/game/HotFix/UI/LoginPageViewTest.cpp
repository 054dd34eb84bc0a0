// The login page through the real "LoginPage" package: its bindings, the bobbing button, and the
// click that opens the home page in its place.
#include "HotFix/UI/LoginPageView.h"

#include <gtest/gtest.h>

#include "HotFix/UI/HomePageView.h"
#include "Mgr/UiViewFixture.h"
#include "ui/ImageLoader.h"
#include "ui/RecordingRenderer.h"
#include "ui/Tween.h"

namespace {

using HotFix::UI::HomePageView;
using HotFix::UI::LoginPageComp;
using HotFix::UI::LoginPageView;
using HotFix::UI::UI_BgComp;

// Opens the real login page in the constructor and watches it through bindings, simulated time,
// taps and a renderer that records what is drawn. The rest position of the button is read before
// time advances and is the base for all checks of its movement. A click passes control to the home
// page: the manager closes the login page but keeps the object, so the tests can still inspect it
// through the stored pointer.
class LoginPageViewTest : public UiViewFixture {
 protected:
  LoginPageViewTest() {
    // Replaces the sound by a counter, which lets a test see that one click sounds once.
    root().SetClickSound([this] { ++clickSounds_; });
    login_ = uiMgr().Open<LoginPageView>(false);
    button_ = login_->m_UiComp->m_loginBtn;
    restY_ = button_->Y();
  }
  LoginPageView* login_;
  std::shared_ptr<ui::Button> button_;
  float restY_;
  int clickSounds_ = 0;
};

TEST_F(LoginPageViewTest, TheBindingsFindTheBackgroundAndTheButton) {
  const auto& ui = *login_->m_UiComp;
  EXPECT_EQ(ui.m_com, login_->WndComp);
  ASSERT_NE(ui.m_bg.m_com, nullptr);
  EXPECT_EQ(ui.m_bg.m_com, login_->WndComp->GetChildAt(0));
  EXPECT_NE(ui.m_bg.m_moon, nullptr);
  EXPECT_NE(ui.m_bg.m_light, nullptr);
  EXPECT_NE(ui.m_bg.m_title, nullptr);
  EXPECT_EQ(button_, login_->WndComp->GetChildAt(1));
}

TEST_F(LoginPageViewTest, BindingFromAnAbsentOrWrongWidgetLeavesMembersEmpty) {
  // With no widget at all, the nested background binding has to stay empty as well, without
  // reaching through the null.
  LoginPageComp::UI_LoginPage none(nullptr);
  EXPECT_EQ(none.m_com, nullptr);
  EXPECT_EQ(none.m_loginBtn, nullptr);
  EXPECT_EQ(none.m_bg.m_com, nullptr);
  // A graph has no children to bind, so not even the outer component is accepted.
  LoginPageComp::UI_LoginPage notAComponent(std::make_shared<ui::Graph>());
  EXPECT_EQ(notAComponent.m_com, nullptr);
  // Children of other kinds: a component whose child 1 is no button, child 2 no image.
  auto odd = std::make_shared<ui::Component>();
  odd->AddChild(std::make_shared<ui::Graph>());
  // Binding goes by position and kind: child 1 exists but is a plain component, so the button
  // stays empty while the outer component is still bound.
  odd->AddChild(std::make_shared<ui::Component>());
  LoginPageComp::UI_LoginPage wrong(odd);
  EXPECT_EQ(wrong.m_com, odd);
  EXPECT_EQ(wrong.m_loginBtn, nullptr);
  EXPECT_EQ(wrong.m_bg.m_com, nullptr);
  UI_BgComp bg(odd);
  EXPECT_EQ(bg.m_moon, nullptr);
  EXPECT_EQ(bg.m_light, nullptr);
  EXPECT_EQ(bg.m_title, nullptr);
}

TEST_F(LoginPageViewTest, TheButtonBobsHalfItsHeightUpAndBackEverySixSeconds) {
  float half = button_->Height() / 2;
  ASSERT_GT(half, 0);
  // Half a cycle: the button is at its highest point at 3 s and back at rest at 6 s.
  loop_.Advance(3.0);
  EXPECT_NEAR(button_->Y(), restY_ - half, 0.5);
  loop_.Advance(3.0);
  EXPECT_NEAR(button_->Y(), restY_, 0.5);
  float low = restY_, high = restY_;
  // 240 steps of 0.25 s make 60 s, or ten cycles. A step falls on both turning points, 12 steps
  // apart, and a drift from cycle to cycle would widen the extremes.
  for (int i = 0; i < 240; ++i) {
    loop_.Advance(0.25);
    low = std::min(low, button_->Y());
    high = std::max(high, button_->Y());
  }
  EXPECT_NEAR(low, restY_ - half, 0.5);
  EXPECT_NEAR(high, restY_, 0.5);
  EXPECT_TRUE(ui::Tweens::IsTweening(*button_)) << "the bob never stops";
}

TEST_F(LoginPageViewTest, AClickOpensTheHomePageAndClosesTheLoginPage) {
  loop_.Advance(1.3);  // mid-bob
  // The tap has to hit the button where it is at this moment, away from its rest position.
  EXPECT_EQ(root().Tap(*button_), button_.get());
  EXPECT_EQ(clickSounds_, 1);
  auto* home = uiMgr().GetActivePanel<HomePageView>();
  ASSERT_NE(home, nullptr);
  EXPECT_EQ(home->LastUIView, login_);
  // Closed is not destroyed: the old page can still be read here, though it is off the root and no
  // longer drawn.
  EXPECT_EQ(login_->UIViewOpenStatus, UIViewOpenStatus::Close);
  EXPECT_FALSE(login_->Wnd->IsShowing());
  EXPECT_FALSE(login_->WndComp->OnRoot());
  EXPECT_TRUE(home->Wnd->IsShowing());
  EXPECT_TRUE(home->WndComp->OnRoot()) << "the board screen is on the UI root";
  // Recording the drawing shows what reaches the screen, which the open and closed states alone
  // would not prove.
  ui::RecordingRenderer r;
  root().Render(r);
  EXPECT_NE(r.FindText("投掷"), nullptr) << "the board screen with its roll button is drawn";
  EXPECT_EQ(r.FindText("开始游戏"), nullptr) << "the login page is no longer drawn";
}

TEST_F(LoginPageViewTest, TheLoginPageIsTheFirstViewAndIsOpenedWithoutClosingAnything) {
  EXPECT_EQ(login_->LastUIView, nullptr);
  EXPECT_EQ(uiMgr().ActiveViews(), std::vector<BaseUIView*>{login_});
  ui::RecordingRenderer r;
  root().Render(r);
  EXPECT_NE(r.FindText("开始游戏"), nullptr);
  EXPECT_NE(r.FindPicture("title.svg"), nullptr);
  EXPECT_NE(r.FindPicture("sky.svg"), nullptr);
}

TEST_F(LoginPageViewTest, AWiderWindowKeepsTheButtonCentredAndTheSkyFull) {
  root().SetScreenSize(1200, 1600);
  // Compared with the root's own width and not with 1200, since layout units need not equal screen
  // pixels.
  EXPECT_FLOAT_EQ(button_->X() + button_->Width() / 2, root().Width() / 2);
  const auto& bg = login_->m_UiComp->m_bg.m_com;
  EXPECT_FLOAT_EQ(bg->Width(), root().Width());
  EXPECT_FLOAT_EQ(bg->GetChildAt(0)->Width(), root().Width());
}

TEST_F(LoginPageViewTest, ShutdownClosesTheLoginPageOnceMore) {
  root().Tap(*button_);
  // By now the login page is closed and the home page open, so the shutdown meets a page in each
  // state and must leave no child on the root.
  uiMgr().UnInit();
  EXPECT_EQ(root().NumChildren(), 0);
}

}  // namespace
