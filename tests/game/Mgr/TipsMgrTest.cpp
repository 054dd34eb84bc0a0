// Floating tips through the real "Common" package on the virtual clock: at most three, 3 s each,
// the component off the root after the last and back on top at the next.
#include "Mgr/TipsMgr.h"

#include <gtest/gtest.h>

#include "HotFix/Enum/GameConst.h"
#include "Mgr/UiViewFixture.h"
#include "engine/Log.h"
#include "ui/RecordingRenderer.h"

namespace {

// Checks how many floating tips show at once, how long each stays and where their component sits.
// ShowTips puts an item into the list of a shared component, and time passes only when a case
// advances the loop, so the three-second limit can be tested just before and just after it. The
// helpers read the texts back from the list's widgets, so the checks cover what is displayed and
// not the manager's own records.
class TipsMgrTest : public UiViewFixture {
 protected:
  // The tips component and its items come from this package, so it has to be loaded before the
  // first tip.
  TipsMgrTest() { BaseUIView::AddUIPackage("Common"); }

  Mgr::TipsMgr& tips() { return Mgr::TipsMgr::Instance(); }
  // This and com() go straight through TipsComp(), which can be null, so they are for use after a
  // tip has been shown. Shown() allows for null and gives an empty list.
  std::shared_ptr<ui::List> list() { return tips().TipsComp()->m_tipsList; }
  std::shared_ptr<ui::Component> com() { return tips().TipsComp()->m_com; }
  std::vector<std::string> Shown() {
    std::vector<std::string> texts;
    if (!tips().TipsComp()) return texts;
    for (const auto& item : list()->Children())
      texts.push_back(Mgr::CommonComp::UI_CcTips2(item).m_title->Text());
    return texts;
  }
};

TEST_F(TipsMgrTest, ThreeTipsInOneFrameShowAndAFourthIsDropped) {
  tips().ShowTips("骰子数量不足");
  tips().ShowTips("免费再投掷一次");
  tips().ShowTips("重建地形");
  tips().ShowTips("使用成功");
  EXPECT_EQ(Shown(), (std::vector<std::string>{"骰子数量不足", "免费再投掷一次", "重建地形"}));
  loop_.Advance(2.9);
  EXPECT_EQ(Shown().size(), 3u) << "none of the three leaves early";
  // 2.9 s and 0.2 s make 3.1 s, just past the limit for all three, which were shown in the same
  // frame.
  loop_.Advance(0.2);
  EXPECT_TRUE(Shown().empty());
}

TEST_F(TipsMgrTest, TheTipsComponentSitsAtTheTopOfTheRootAtTheTipsPosition) {
  root().SetScreenSize(1200, 1600);
  tips().ShowTips("复制成功");
  EXPECT_EQ(com()->Parent(), &root());
  EXPECT_TRUE(com()->Visible());
  EXPECT_FLOAT_EQ(com()->X(), root().Width() / 2);
  EXPECT_FLOAT_EQ(com()->Y(), HotFix::Enum::GameConst::TipsPosY);
  ui::RecordingRenderer r;
  root().Render(r);
  const ui::DrawCall* text = r.FindText("复制成功");
  ASSERT_NE(text, nullptr) << "the tip's text is drawn";
  // The draw call is in screen units, so the root's middle is multiplied by the content scale. A
  // centred text starts left of the middle, but right of the first quarter unless it is very wide.
  float middle = root().ContentScale() * root().Width() / 2;
  EXPECT_LT(text->rect.x, middle);
  EXPECT_GT(text->rect.x, middle / 2);
}

TEST_F(TipsMgrTest, TipsLeaveInTheOrderTheyCameEachAfterThreeSeconds) {
  tips().ShowTips("A");
  loop_.Advance(1.0);
  tips().ShowTips("B");
  // The clock is now at 3.05 s: A was due to leave at 3 s, while B, shown at 1 s, stays until 4 s.
  // The next step goes to 4.05 s.
  loop_.Advance(2.05);
  EXPECT_EQ(Shown(), std::vector<std::string>{"B"});
  loop_.Advance(1.0);
  EXPECT_TRUE(Shown().empty());
}

TEST_F(TipsMgrTest, ATipAskedForWhileThreeShowIsLostNotQueued) {
  tips().ShowTips("1");
  loop_.Advance(0.5);
  tips().ShowTips("2");
  loop_.Advance(0.5);
  tips().ShowTips("3");
  // At 1 s the three places are taken by tips from 0 s, 0.5 s and 1 s.
  tips().ShowTips("lost");
  loop_.Advance(2.1);  // t = 3.1: the first has left
  EXPECT_EQ(Shown(), (std::vector<std::string>{"2", "3"}));
  tips().ShowTips("4");
  EXPECT_EQ(Shown(), (std::vector<std::string>{"2", "3", "4"}));
  loop_.Advance(10);
  EXPECT_TRUE(Shown().empty()) << "the lost tip never comes";
}

TEST_F(TipsMgrTest, AfterTheLastTipTheComponentIsOffTheRootAndTheNextPutsItOnTop) {
  tips().ShowTips("first");
  loop_.Advance(3.1);
  EXPECT_EQ(com()->Parent(), nullptr);
  EXPECT_FALSE(com()->Visible());
  // The window is shown while the component is off the root. A component put back at its old place
  // would end up below this window.
  auto window = std::make_shared<ui::Window>();
  window->SetContent(std::make_shared<ui::Component>());
  window->Show();
  tips().ShowTips("second");
  EXPECT_EQ(root().GetChildIndex(*com()), root().NumChildren() - 1);
  EXPECT_EQ(Shown(), std::vector<std::string>{"second"});
}

TEST_F(TipsMgrTest, TipItemsAreReusedThroughTheListsPool) {
  tips().ShowTips("a");
  // Only the address is kept, to be compared later. It can match because the list's pool keeps the
  // item after the tip has left.
  ui::Widget* first = list()->GetChildAt(0).get();
  loop_.Advance(3.1);
  tips().ShowTips("b");
  EXPECT_EQ(list()->GetChildAt(0).get(), first);
  // The one item ever made is in use again, so the pool has none idle.
  EXPECT_EQ(list()->Pool().IdleCount(), 0u);
}

TEST_F(TipsMgrTest, AnEmptyTextShowsAnEmptyTipForThreeSeconds) {
  tips().ShowTips("");
  EXPECT_EQ(Shown(), std::vector<std::string>{""});
  loop_.Advance(2.9);
  EXPECT_EQ(Shown().size(), 1u);
  loop_.Advance(0.2);
  EXPECT_TRUE(Shown().empty());
}

TEST_F(TipsMgrTest, WithoutTheCommonPackageNoTipShowsAndTheReasonIsLogged) {
  ui::Context ui;  // a UI without the packages the fixture loaded
  engine::LogCapture log;
  tips().ShowTips("骰子数量不足");
  EXPECT_TRUE(log.Contains("ui://Common/TipsComp")) << "expected the component's address";
  // The failure reaches the caller as a log entry and a null component, not as an exception.
  EXPECT_EQ(tips().TipsComp(), nullptr);
  EXPECT_EQ(root().NumChildren(), 0);
}

}  // namespace
