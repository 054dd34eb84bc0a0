// Named events on the UI root: listeners known by event, owner and operation.
#include <gtest/gtest.h>

#include "UiTestSupport.h"

namespace ui::test {
namespace {

using EventsTest = UiTest;

// Registers counting callbacks on the UI root, dispatches events by name and checks who was
// called. A listener is identified by event name, owner address and operation name; the callback
// is not part of that identity, so it can be replaced or removed without being at hand. The owners
// here are plain ints of which only the address matters. Listeners belong to one root, so each
// ui::Context has its own.
TEST_F(EventsTest, DispatchCallsEveryListenerOfTheName) {
  int a = 0, b = 0, other = 0;
  int ownerA = 0, ownerB = 0;
  root().AddEventListener("RefreshPlayerData", &ownerA, "Refresh", [&] { ++a; });
  root().AddEventListener("RefreshPlayerData", &ownerB, "Refresh", [&] { ++b; });
  root().AddEventListener("OnAdReward", &ownerA, "Reward", [&] { ++other; });
  root().DispatchEvent("RefreshPlayerData");
  root().DispatchEvent("RefreshPlayerData");
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(other, 0);
}

TEST_F(EventsTest, RemovingNeedsTheSameOwnerAndOperation) {
  int refresh = 0, item = 0;
  int owner = 0, stranger = 0;
  root().AddEventListener("E", &owner, "RefreshPlayerData", [&] { ++refresh; });
  root().AddEventListener("E", &owner, "RefreshItem", [&] { ++item; });
  // Event and operation match but the owner does not, so nothing is removed; the next call removes
  // only one of the owner's two listeners.
  root().RemoveEventListener("E", &stranger, "RefreshPlayerData");
  root().RemoveEventListener("E", &owner, "RefreshItem");
  root().DispatchEvent("E");
  EXPECT_EQ(refresh, 1);
  EXPECT_EQ(item, 0);
  EXPECT_TRUE(root().HasEventListener("E", &owner, "RefreshPlayerData"));
  EXPECT_FALSE(root().HasEventListener("E", &owner, "RefreshItem"));
}

TEST_F(EventsTest, AddingTheSameListenerTwiceKeepsOne) {
  int first = 0, second = 0;
  int owner = 0;
  root().AddEventListener("E", &owner, "Op", [&] { ++first; });
  // With the same event, owner and operation, the new callback takes the place of the old one
  // instead of being ignored.
  root().AddEventListener("E", &owner, "Op", [&] { ++second; });
  root().DispatchEvent("E");
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

TEST_F(EventsTest, AListenerRemovedDuringADispatchIsNotCalledAfterwards) {
  int owner1 = 0, owner2 = 0;
  int late = 0;
  // Removes a listener that is still waiting for its turn and then itself, both while the dispatch
  // is running. The waiting one must be skipped in this same dispatch, not just from the next one
  // on.
  root().AddEventListener("E", &owner1, "Op", [&] {
    root().RemoveEventListener("E", &owner2, "Op");
    root().RemoveEventListener("E", &owner1, "Op");
  });
  root().AddEventListener("E", &owner2, "Op", [&] { ++late; });
  root().DispatchEvent("E");
  root().DispatchEvent("E");
  EXPECT_EQ(late, 0);
}

TEST_F(EventsTest, ADispatchWithoutListenersDoesNothing) {
  EXPECT_NO_THROW(root().DispatchEvent("Nobody"));
  int owner = 0, calls = 0;
  root().AddEventListener("E", &owner, "Op", [&] { ++calls; });
  root().RemoveEventListener("E", &owner, "Op");
  root().DispatchEvent("E");
  EXPECT_EQ(calls, 0);
}

TEST_F(EventsTest, ANewUiHasNoneOfTheListenersOfTheOneBefore) {
  int owner = 0, calls = 0;
  root().AddEventListener("E", &owner, "Op", [&] { ++calls; });
  {
    // Makes a new root current for this block; the outer root and its listener stay alive behind
    // it.
    Context next;
    Root::Instance().DispatchEvent("E");
    EXPECT_FALSE(Root::Instance().HasEventListener("E", &owner, "Op"));
  }
  EXPECT_EQ(calls, 0);
  root().DispatchEvent("E");
  EXPECT_EQ(calls, 1) << "the first UI is current again, its listener kept";
}

}  // namespace
}  // namespace ui::test
