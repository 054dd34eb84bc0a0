// Lists: items from the pool, reuse, and the column layout with its line gap.
#include "ui/List.h"

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "ui/Package.h"

namespace ui::test {
namespace {

// Adds items to a list from its pool, returns them, and checks positions, reuse and renderer
// calls. The fixture loads the Common package before any item is made, because the default item is
// an address inside it. Items are added singly or through SetNumItems, and the pool's idle count
// shows how many wait for reuse.
class ListTest : public UiTest {
 protected:
  ListTest() {
    Packages::Add("UIPackage/Common");
    list_->SetDefaultItem("ui://Common/TipItem");
    list_->SetLineGap(14);
  }
  std::shared_ptr<List> list_ = std::make_shared<List>();
};

TEST_F(ListTest, ItemsStackInAColumnWithTheLineGap) {
  auto a = list_->AddItemFromPool();
  auto b = list_->AddItemFromPool();
  auto c = list_->AddItemFromPool();
  EXPECT_FLOAT_EQ(a->Y(), 0);
  EXPECT_FLOAT_EQ(b->Y(), a->Height() + 14);
  // Two gaps lie above the third item: 2 * 14 = 28.
  EXPECT_FLOAT_EQ(c->Y(), a->Height() + b->Height() + 28);
  list_->RemoveChildToPool(*a);
  EXPECT_FLOAT_EQ(b->Y(), 0) << "the remaining items close up";
  EXPECT_FLOAT_EQ(c->Y(), b->Height() + 14);
}

TEST_F(ListTest, AReturnedItemIsReusedBeforeANewOneIsMade) {
  auto a = list_->AddItemFromPool();
  Widget* first = a.get();
  EXPECT_TRUE(list_->RemoveChildToPool(*a));
  EXPECT_EQ(list_->NumItems(), 0);
  EXPECT_EQ(list_->Pool().IdleCount(), 1u);
  // Leaves the item to the pool, which must keep it alive for the address comparison to mean
  // anything.
  a.reset();
  auto again = list_->AddItemFromPool();
  EXPECT_EQ(again.get(), first);
  EXPECT_EQ(list_->Pool().IdleCount(), 0u);
  auto fresh = list_->AddItemFromPool();
  EXPECT_NE(fresh.get(), first);
}

TEST_F(ListTest, RemovingAWidgetThatIsNoItemIsRefused) {
  Widget stranger;
  EXPECT_FALSE(list_->RemoveChildToPool(stranger));
}

TEST_F(ListTest, SetNumItemsFillsFromThePoolAndRendersEachItem) {
  std::vector<int> rendered;
  list_->SetItemRenderer([&](int i, Widget&) { rendered.push_back(i); });
  list_->SetNumItems(3);
  EXPECT_EQ(list_->NumItems(), 3);
  // Going from 3 to 1 returns two items to the pool and renders the remaining one again, hence the
  // last 0 in the expected list.
  list_->SetNumItems(1);
  EXPECT_EQ(list_->NumItems(), 1);
  EXPECT_EQ(list_->Pool().IdleCount(), 2u);
  EXPECT_EQ(rendered, (std::vector<int>{0, 1, 2, 0}));
}

TEST_F(ListTest, ARendererMayTakeItsItemOutOfTheList) {
  std::string seen;
  list_->SetItemRenderer([&](int, Widget& item) {
    // The list lets go of the item here, yet its name is read next, so the item must outlive the
    // renderer call.
    list_->RemoveChild(item);
    seen = item.Name();
  });
  list_->SetNumItems(1);
  EXPECT_EQ(list_->NumItems(), 0);
  EXPECT_EQ(seen, "TipItem");
}

TEST_F(ListTest, ARowLaysItemsOutSideBySide) {
  list_->SetLayout(ListLayout::Row);
  // A row spaces its items by the column gap; the fixture's line gap of 14 does not enter X.
  list_->SetColumnGap(10);
  auto a = list_->AddItemFromPool();
  auto b = list_->AddItemFromPool();
  EXPECT_FLOAT_EQ(b->X(), a->Width() + 10);
}

TEST_F(ListTest, AnItemAddressThatNamesNoComponentThrows) {
  EXPECT_THROW(list_->AddItemFromPool("ui://Common/NoSuchItem"), PackageError);
  // The failed add must leave no half-made item behind.
  EXPECT_EQ(list_->NumItems(), 0);
}

}  // namespace
}  // namespace ui::test
