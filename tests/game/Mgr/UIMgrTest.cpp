// The view manager through real packages: the page each view was opened over, open and close
// sequences, pop-ups and their animation, failures, shutdown and the child pool.
#include "Mgr/UIMgr.h"

#include <gtest/gtest.h>

#include "HotFix/UI/LoginPageView.h"
#include "Mgr/UiViewFixture.h"
#include "ui/Package.h"

namespace {

// Checks how the view manager opens, closes and links views and what it does at shutdown. Opening
// a view records the window it was opened over, then runs its register and show steps; closing
// runs unregister and hide and, if asked, reopens the recorded window. The test views tally these
// calls in a static counter for each class, which the fixture resets, and note their hides in a
// shared journal. Views stay listed after they are closed, so a case has to tell "listed" from
// "open".
struct Calls {
  int init = 0, reg = 0, unreg = 0, show = 0, hide = 0;
  UIViewParams lastPara;
};

// One list shared by the view classes shows the order of hides across them, which separate
// counters cannot. As a local static it is created at its first use.
std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

// A view that counts its five operations; Tag tells the classes apart.
template <int Tag, UIViewTypeEnum Kind = UIViewTypeEnum::Window>
class CountingView : public BaseUIView {
 public:
  // Each instantiation of the template has its own counter, and it can be read without an
  // instance, even for a view that was not created.
  static inline Calls calls;
  CountingView() {
    // The test views share one real page, so they differ only in their class and kind.
    CreateWindow("HomePage", "RollView", false);
    if (Kind == UIViewTypeEnum::Popup) UIViewType = UIViewTypeEnum::Popup;
  }
  void InitElements() override { ++calls.init; }
  void RegisterEvent() override { ++calls.reg; }
  void UnRegisterEvent() override { ++calls.unreg; }
  void OnShow(const UIViewParams& p) override {
    ++calls.show;
    // The parameters are copied so that a case can look at them after Open has returned.
    calls.lastPara = p;
  }
  void OnHide() override {
    ++calls.hide;
    Journal().push_back("hide" + std::to_string(Tag));
  }
};

using PageA = CountingView<1>;
using PageB = CountingView<2>;
using PageC = CountingView<3>;
using PopupP = CountingView<4, UIViewTypeEnum::Popup>;

class BrokenView : public BaseUIView {
 public:
  BrokenView() { CreateWindow("NoSuchPackage", "Page", false); }
};

class UIMgrTest : public UiViewFixture {
 protected:
  // The counters and the journal are static and would otherwise carry over from the case before.
  // The base fixture has initialised the view manager by the time this body runs.
  UIMgrTest() {
    PageA::calls = {};
    PageB::calls = {};
    PageC::calls = {};
    PopupP::calls = {};
    Journal().clear();
  }
};

TEST_F(UIMgrTest, TheFirstViewIsRecordedOverNothing) {
  PageA* a = uiMgr().Open<PageA>(false);
  EXPECT_EQ(a->LastUIView, nullptr);
  EXPECT_EQ(a->UIViewOpenStatus, UIViewOpenStatus::Open);
  EXPECT_TRUE(a->Wnd->IsShowing());
  EXPECT_EQ(PageA::calls.init, 1);
  EXPECT_EQ(uiMgr().ActiveViews().size(), 1u);
}

TEST_F(UIMgrTest, OpeningWithClosePreViewClosesAndRecordsTheOpenWindow) {
  PageA* a = uiMgr().Open<PageA>(false);
  PageB* b = uiMgr().Open<PageB>(true);
  EXPECT_EQ(b->LastUIView, a);
  EXPECT_EQ(a->UIViewOpenStatus, UIViewOpenStatus::Close);
  EXPECT_FALSE(a->Wnd->IsShowing());
  EXPECT_EQ(PageA::calls.hide, 1);
  EXPECT_TRUE(uiMgr().CheckOpen<PageB>());
  EXPECT_FALSE(uiMgr().CheckOpen<PageA>());
  // The closed page is still listed: GetActivePanel gives only an open view, while GetActive gives
  // the closed one as well.
  EXPECT_EQ(uiMgr().GetActivePanel<PageA>(), nullptr);
  EXPECT_EQ(uiMgr().GetActive<PageA>(), a);
}

TEST_F(UIMgrTest, APopupIsRecordedOverTheWindowWithoutClosingIt) {
  PageB* b = uiMgr().Open<PageB>(false);
  PopupP* p = uiMgr().Open<PopupP>(false);
  EXPECT_EQ(p->LastUIView, b);
  EXPECT_EQ(b->UIViewOpenStatus, UIViewOpenStatus::Open);
  uiMgr().Close<PopupP>(false);
  // Closing clears the link to the page below, so a later close cannot go back through an old one.
  EXPECT_EQ(p->LastUIView, nullptr);
  EXPECT_EQ(b->UIViewOpenStatus, UIViewOpenStatus::Open);
  EXPECT_EQ(PageB::calls.show, 1) << "the page below is left alone";
  EXPECT_EQ(PageB::calls.hide, 0);
}

TEST_F(UIMgrTest, APopupIsNeverRecordedAsThePageToGoBackTo) {
  PageB* b = uiMgr().Open<PageB>(false);
  uiMgr().Open<PopupP>(false);
  PageC* c = uiMgr().Open<PageC>(false);
  // The pop-up was opened last, but the link skips it and points to the window beneath.
  EXPECT_EQ(c->LastUIView, b);
}

TEST_F(UIMgrTest, AViewIsNeverRecordedOverItself) {
  PageA* a = uiMgr().Open<PageA>(false);
  uiMgr().Open<PageA>(false);
  // A link to itself would make going back from this view reopen the same view.
  EXPECT_EQ(a->LastUIView, nullptr);
}

TEST_F(UIMgrTest, OpeningAnOpenViewRunsItsOpenSequenceAgainAndListsItOnce) {
  uiMgr().Open<PageA>(false);
  // The argument is a real std::string because any_cast needs the exact stored type; a bare
  // literal would be held as a const char*.
  uiMgr().Open<PageA>(false, {std::string("again")});
  EXPECT_EQ(PageA::calls.reg, 2);
  EXPECT_EQ(PageA::calls.show, 2);
  EXPECT_EQ(PageA::calls.init, 1);
  EXPECT_EQ(std::any_cast<std::string>(PageA::calls.lastPara.at(0)), "again");
  EXPECT_EQ(uiMgr().ActiveViews().size(), 1u);
}

TEST_F(UIMgrTest, ClosingWithOpenPreViewReopensThePreviousPageWithItsParameters) {
  PageA* a = uiMgr().Open<PageA>(false, {42});
  // Closing the first page must not lose its 42, since the reopening below is given no parameters
  // of its own.
  uiMgr().Open<PageB>(true);
  EXPECT_EQ(a->UIViewOpenStatus, UIViewOpenStatus::Close);
  uiMgr().Close<PageB>(true);
  EXPECT_EQ(a->UIViewOpenStatus, UIViewOpenStatus::Open);
  EXPECT_EQ(PageA::calls.show, 2);
  EXPECT_EQ(std::any_cast<int>(PageA::calls.lastPara.at(0)), 42);
  // The link is used up by the return.
  EXPECT_EQ(uiMgr().GetActive<PageB>()->LastUIView, nullptr);
}

TEST_F(UIMgrTest, ClosingTwiceRunsTheCloseSequenceTwice) {
  uiMgr().Open<PageA>(false);
  uiMgr().Close<PageA>(false);
  // The manager does not skip a view that is already closed, so a view's unregister and hide steps
  // have to cope with being run twice in a row.
  uiMgr().Close<PageA>(false);
  EXPECT_EQ(PageA::calls.unreg, 2);
  EXPECT_EQ(PageA::calls.hide, 2);
}

TEST_F(UIMgrTest, ClosingAViewThatWasNeverOpenedDoesNothing) {
  uiMgr().Close<PageC>(true);
  // Close does not create a view just to close it.
  EXPECT_EQ(PageC::calls.init, 0);
  EXPECT_TRUE(uiMgr().ActiveViews().empty());
}

TEST_F(UIMgrTest, APopupGrowsFromFourFifthsOvershootsAndSettlesAfterThreeTenths) {
  uiMgr().Open<PageB>(false);
  PopupP* p = uiMgr().Open<PopupP>(false);
  // The small scale is set during Open, before any time passes, so the pop-up is not drawn at full
  // size first.
  EXPECT_FLOAT_EQ(p->Wnd->ScaleX(), 0.8f);
  EXPECT_EQ(p->Wnd->Pivot(), (ui::Vec2{0.5f, 0.5f}));
  float peak = 0;
  // The 29 steps end at 0.29 s, just inside the 0.3 s animation. Sampling every hundredth catches
  // the overshoot above 1, which is gone by the end; the step after the loop reaches 0.3 s.
  for (int i = 0; i < 29; ++i) {
    loop_.Advance(0.01);
    peak = std::max(peak, p->Wnd->ScaleX());
    EXPECT_GT(p->Wnd->ScaleX(), 0.8f);
  }
  EXPECT_GT(peak, 1.0f) << "the back-out easing overshoots";
  loop_.Advance(0.01);
  EXPECT_FLOAT_EQ(p->Wnd->ScaleX(), 1.0f);
  EXPECT_FLOAT_EQ(p->Wnd->ScaleY(), 1.0f);
  uiMgr().Close<PopupP>(false);
  uiMgr().Open<PopupP>(false);
  EXPECT_FLOAT_EQ(p->Wnd->ScaleX(), 0.8f) << "every open starts the animation again";
}

TEST_F(UIMgrTest, AWindowHasNoShowAnimation) {
  PageA* a = uiMgr().Open<PageA>(false);
  EXPECT_FALSE(a->DoShowAnimation());
  EXPECT_FLOAT_EQ(a->Wnd->ScaleX(), 1.0f);
}

TEST_F(UIMgrTest, AViewWhosePackageIsMissingFailsAndIsNotListed) {
  uiMgr().Open<PageA>(false);
  try {
    uiMgr().Open<BrokenView>(false);
    FAIL() << "expected a PackageError";
  } catch (const ui::PackageError& e) {
    EXPECT_NE(std::string(e.what()).find("UIPackage/NoSuchPackage"), std::string::npos) << e.what();
  }
  // The failed view left no entry, and the page opened before it is still listed.
  EXPECT_EQ(uiMgr().ActiveViews().size(), 1u);
  EXPECT_EQ(uiMgr().GetActive<BrokenView>(), nullptr);
}

TEST_F(UIMgrTest, ShutdownClosesEveryViewOnceMoreInTheOrderFirstOpened) {
  uiMgr().Open<PageB>(false);
  uiMgr().Open<PageA>(true);
  uiMgr().Open<PageC>(false);
  // Opening the second page with true already hid the first, so the journal is emptied to leave
  // only the hides of the shutdown.
  Journal().clear();
  uiMgr().UnInit();
  // Shutdown follows the order of first opening: page 2, then 1, then 3. Page 2 was closed before
  // and is hidden once more.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"hide2", "hide1", "hide3"}));
  EXPECT_TRUE(uiMgr().ActiveViews().empty());
  EXPECT_EQ(root().NumChildren(), 0);
  // After UnInit the manager refuses to open views until it is initialised again.
  EXPECT_THROW(uiMgr().Open<PageA>(false), std::logic_error);
}

TEST_F(UIMgrTest, WindowNamesFollowTheSequence) {
  auto view = uiMgr().GetView<HotFix::UI::LoginPageView>();
  // Creating the view names it after its package and page; opening it replaces that with the name
  // of its class, as checked at the end.
  EXPECT_EQ(view->WindowName, "LoginPage_LoginPage");
  EXPECT_EQ(view->m_PackageName, "LoginPage");
  EXPECT_TRUE(uiMgr().ActiveViews().empty()) << "GetView does not list a new view";
  auto* opened = uiMgr().Open<HotFix::UI::LoginPageView>(false);
  EXPECT_EQ(opened->WindowName, "HotFix.UI.LoginPageView");
}

TEST_F(UIMgrTest, TheContentIsSizedToTheRoot) {
  root().SetScreenSize(1200, 1600);
  PageA* a = uiMgr().Open<PageA>(false);
  EXPECT_FLOAT_EQ(a->WndComp->Width(), root().Width());
  EXPECT_FLOAT_EQ(a->WndComp->Height(), root().Height());
}

TEST_F(UIMgrTest, TheHideCallbackIsAttachedOnceAndRunsAtEveryClose) {
  PageA* a = uiMgr().Open<PageA>(false);
  auto hides = std::make_shared<int>(0);  // the view outlives this case
  // The callback is set after the first Open, so it has to be looked up at the close and not
  // copied when the view opens.
  a->_onHide = [hides] { ++*hides; };
  uiMgr().Close<PageA>(false);
  uiMgr().Open<PageA>(false);
  uiMgr().Close<PageA>(false);
  // Two opens must not attach two listeners, or the second close would count twice and give 3.
  EXPECT_EQ(a->Wnd->HideListenerCount(), 1u);
  EXPECT_EQ(*hides, 2);
}

TEST_F(UIMgrTest, TheChildPoolReusesComponentsByItemName) {
  PageA* a = uiMgr().Open<PageA>(false);
  auto tip = a->CreateChild("Common", "CcTips");
  EXPECT_EQ(tip->Parent(), a->WndComp.get());
  EXPECT_EQ(tip->Name(), "CcTips");
  EXPECT_FLOAT_EQ(tip->X(), (root().Width() - tip->Width()) / 2) << "a new child is centred";
  // ContainChild asks about the pool, not about the parent: it is false for an attached child that
  // has not been returned yet, and true once RemoveChild has pooled it.
  EXPECT_FALSE(a->ContainChild(tip));
  a->RemoveChild(tip);
  EXPECT_EQ(tip->Parent(), nullptr);
  EXPECT_TRUE(a->ContainChild(tip));
  // An unusual position marks the component, so the next check can tell whether reuse moves it.
  tip->SetPosition(1, 2);
  auto again = a->CreateChild("Common", "CcTips");
  EXPECT_EQ(again, tip);
  EXPECT_EQ(again->Position(), (ui::Vec2{1, 2})) << "a pooled child is not centred again";
  EXPECT_TRUE(a->ContainChild(tip)) << "the empty queue still counts";
  EXPECT_FALSE(a->ContainChild(nullptr));
  // The only pooled component is in use, so a new one has to be made.
  EXPECT_NE(a->CreateChild("Common", "CcTips"), tip);
}

TEST_F(UIMgrTest, PackagesOfAViewAndItsDependenciesAreLoaded) {
  BaseUIView::AddUIPackage("LoginPage");
  EXPECT_NE(ui::Packages::Find("LoginPage"), nullptr);
  EXPECT_NE(ui::Packages::Find("Common"), nullptr);
}

}  // namespace
