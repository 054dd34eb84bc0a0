// The item detail page and the directions page over the started game: what they show, how they
// close (dark background, close button, Esc), and the directions page's tick box.
#include <gtest/gtest.h>

#include "Desktop/PopupEscape.h"
#include "HotFix/UI/DirectionsViewPage.h"
#include "HotFix/UI/HomePageMgr.h"
#include "HotFix/UI/ItemDetailPageView.h"
#include "Mgr/DataMgr.h"
#include "Mgr/UIMgr.h"
#include "Support/PopupGameFixture.h"
#include "Utils/UIUtils.h"
#include "ui/Root.h"

namespace {

using HotFix::UI::DirectionsViewPage;
using HotFix::UI::HomePageMgr;
using HotFix::UI::ItemDetailPageView;

// Opens the two pop-up pages over a running game and closes them in the ways a player can: by
// button, by a tap on the dark background and by Esc. Pages are opened through the UI manager,
// which also answers whether one is open, while the choice made on the directions page ends up in
// the player data when that page closes. A tap on the background is sent by position and needs the
// pop-up at its full size first.
class InfoPagesTest : public PopupGameFixture {
 protected:
  template <class T>
  bool IsOpen() {
    return Mgr::UIMgr::Instance().CheckOpen<T>();
  }
  // A failed ASSERT leaves this helper only; the calling test carries on with its next line.
  void Tap(const ui::Widget* widget) {
    ASSERT_NE(widget, nullptr);
    ASSERT_NE(ui::Root::Instance().Tap(*widget), nullptr) << "the widget is covered";
  }
  // A tap on the dark background, in the top-left corner where no panel lies, once the pop-up
  // has grown to its full size.
  void TapBackground() {
    loop_.Advance(BaseUIView::kPopupSeconds + 0.05);
    ui::Root& root = ui::Root::Instance();
    // Down and up at one point make a tap. The position alone decides what is hit, unlike in Tap,
    // which aims at a given widget.
    root.OnPointerDown(8, 8);
    root.OnPointerUp(8, 8);
  }
  DirectionsViewPage* OpenDirections() {
    return Mgr::UIMgr::Instance().Open<DirectionsViewPage>(false, {});
  }
  // Returns a reference into the live player data, so a test can also assign to it.
  bool& noShow() { return HomePageMgr::Instance().playerData().noShowDirectionsView; }
};

TEST_F(InfoPagesTest, TheDetailPageShowsTheItemsNamePictureCountAndDescription) {
  struct Case {
    int itemId;
    int count;
    const char* name;
    int icon;
  };
  // The 0 matters: the page also has to open for an item the player does not own.
  for (Case c : {Case{3, 0, "跳跃卡", 13}, Case{4, 2, "刷新卡", 15}, Case{5, 1, "拆弹卡", 11},
                 Case{6, 7, "强心针", 14}}) {
    auto& items = HomePageMgr::Instance().playerItemData();
    // The counters of the other items hold 9, a number no case expects, so a page that reads the
    // wrong counter shows itself.
    items.JumpItemCount = c.itemId == 3 ? c.count : 9;
    items.RefreshItemCount = c.itemId == 4 ? c.count : 9;
    items.BoomItemCount = c.itemId == 5 ? c.count : 9;
    items.AddPointItemCount = c.itemId == 6 ? c.count : 9;
    ItemDetailPageView* page = Mgr::UIMgr::Instance().Open<ItemDetailPageView>(false, {c.itemId});
    const auto& detail = page->m_UiComp->m_detailComp;
    EXPECT_EQ(detail.m_itemName->Text(), c.name) << "item " << c.itemId;
    EXPECT_EQ(detail.m_cardItem.m_count->Text(), std::to_string(c.count)) << "item " << c.itemId;
    EXPECT_EQ(detail.m_cardItem.m_itemIcon->Url(),
              UIUtils::GetIconUrl(Mgr::DataMgr::Instance().CfgTables().Icon, c.icon));
    // The wording is left open, so the description can be edited in the tables without touching
    // the test.
    EXPECT_FALSE(detail.m_descText->Text().empty()) << "item " << c.itemId;
    // Closed before the next pass, so that every item goes through an opening of its own.
    page->OnCloseClick();
  }
}

TEST_F(InfoPagesTest, TheDetailPageClosesOnItsDarkBackgroundAndOnEsc) {
  ItemDetailPageView* page = Mgr::UIMgr::Instance().Open<ItemDetailPageView>(false, {5});
  EXPECT_EQ(page->UIViewType, UIViewTypeEnum::Popup);
  ASSERT_TRUE(IsOpen<ItemDetailPageView>());
  TapBackground();
  EXPECT_FALSE(IsOpen<ItemDetailPageView>());
  Mgr::UIMgr::Instance().Open<ItemDetailPageView>(false, {3});
  // The result is true when a pop-up was there to close.
  EXPECT_TRUE(CloseTopPopup());
  EXPECT_FALSE(IsOpen<ItemDetailPageView>());
}

TEST_F(InfoPagesTest, TheDirectionsBoxIsTickedAtEveryOpeningAndClosingKeepsItsState) {
  DirectionsViewPage* page = OpenDirections();
  // This reference is used again after the page was closed and reopened; it relies on the manager
  // keeping the same page object.
  const auto& comp = page->m_UiComp->m_directionsComp;
  ASSERT_NE(comp.m_checkBox, nullptr);
  EXPECT_TRUE(comp.m_checkBox->Selected());
  Tap(comp.m_closeBtn.m_btn.get());
  EXPECT_FALSE(IsOpen<DirectionsViewPage>());
  EXPECT_TRUE(noShow()) << "closed with the box ticked";

  OpenDirections();
  EXPECT_TRUE(comp.m_checkBox->Selected()) << "ticked again at the next opening";
  // Unticking changes just the box for now; the player data takes the new state over when the page
  // closes.
  Tap(comp.m_checkBox.get());
  EXPECT_FALSE(comp.m_checkBox->Selected());
  EXPECT_TRUE(IsOpen<DirectionsViewPage>()) << "the box does not close the page";
  TapBackground();
  EXPECT_FALSE(IsOpen<DirectionsViewPage>());
  // The background stores the choice as the close button does, so no way out of the page loses it.
  EXPECT_FALSE(noShow()) << "closed with the box unticked";
}

TEST_F(InfoPagesTest, TheTickBoxShowsItsStateOnItsButtonController) {
  DirectionsViewPage* page = OpenDirections();
  const auto& box = page->m_UiComp->m_directionsComp.m_checkBox;
  ui::Controller* state = box->GetController("button");
  ASSERT_NE(state, nullptr) << "the package's tick box has a \"button\" controller";
  // Index 1 is the ticked look and 0 the plain one; the picture has to change together with the
  // state.
  EXPECT_EQ(state->SelectedIndex(), 1);
  Tap(box.get());
  EXPECT_EQ(state->SelectedIndex(), 0);
}

TEST_F(InfoPagesTest, EscClosesTheDirectionsPageAsItsCloseButtonWould) {
  // Cleared first, so that the true found at the end can come only from closing with Esc.
  noShow() = false;
  OpenDirections();
  EXPECT_TRUE(CloseTopPopup());
  EXPECT_FALSE(IsOpen<DirectionsViewPage>());
  EXPECT_TRUE(noShow());
}

TEST_F(InfoPagesTest, EscClosesOnlyThePopupOnTop) {
  OpenDirections();
  // Opened second and therefore on top; each Esc takes one page, the latest first.
  Mgr::UIMgr::Instance().Open<ItemDetailPageView>(false, {4});
  EXPECT_TRUE(CloseTopPopup());
  EXPECT_FALSE(IsOpen<ItemDetailPageView>());
  EXPECT_TRUE(IsOpen<DirectionsViewPage>());
  EXPECT_TRUE(CloseTopPopup());
  EXPECT_FALSE(IsOpen<DirectionsViewPage>());
}

TEST_F(InfoPagesTest, BothPagesWriteTheirOpeningAndClosingToTheTrace) {
  OpenDirections()->OnCloseClick();
  Mgr::UIMgr::Instance().Open<ItemDetailPageView>(false, {6})->OnCloseClick();
  auto pages = TraceEvents("page");
  // Two pages with one opening and one closing each give four events, and the entries below are
  // read by index.
  ASSERT_EQ(pages.size(), 4u);
  EXPECT_EQ(pages[0]["name"], "DirectionsView");
  EXPECT_EQ(pages[0]["open"], true);
  EXPECT_EQ(pages[1]["name"], "DirectionsView");
  EXPECT_EQ(pages[1]["open"], false);
  EXPECT_EQ(pages[2]["name"], "ItemDetailPage");
  EXPECT_EQ(pages[3]["open"], false);
}

}  // namespace
