// A failed save tells the player once, with a floating tip through the real "Common" package.
#include <gtest/gtest.h>

#include "DataSaveMgr.h"
#include "Mgr/TipsMgr.h"
#include "Mgr/UiViewFixture.h"
#include "Save/SaveTestSupport.h"
#include "engine/Log.h"

namespace {

// Makes saves fail in a temporary data folder and reads the tips on screen through the real tip
// view. The constructor loads the "Common" package before a test saves, and Shown() gives an empty
// list while no tip view exists.
class SaveFailedTipTest : public UiViewFixture {
 protected:
  SaveFailedTipTest() { BaseUIView::AddUIPackage("Common"); }

  std::vector<std::string> Shown() {
    std::vector<std::string> texts;
    const auto* comp = Mgr::TipsMgr::Instance().TipsComp();
    if (!comp) return texts;
    for (const auto& item : comp->m_tipsList->Children())
      texts.push_back(Mgr::CommonComp::UI_CcTips2(item).m_title->Text());
    return texts;
  }
};

TEST_F(SaveFailedTipTest, TheFirstFailedSaveShowsOneTipAndLaterOnesNone) {
  // A plain file takes the name of the folder the saves go into, so they can't be written.
  savetest::WriteFile(data_.Path() / "DataType", savetest::Text("in the way"));
  DataSaveMgr& store = DataSaveMgr::Instance();
  engine::LogCapture log;
  EXPECT_FALSE(store.Save("PlayerData", HotFix::Enum::PlayerData{}));
  EXPECT_EQ(Shown(), std::vector<std::string>{DataSaveMgr::kSaveFailedTip});
  EXPECT_FALSE(store.Save("PlayerItemData", HotFix::Enum::PlayerItemData{}));
  // Lets the first tip run out, so an empty list afterwards means that no new one was shown.
  loop_.Advance(Mgr::TipsMgr::kTipSeconds + 0.1);
  EXPECT_FALSE(store.Save("PlayerData", HotFix::Enum::PlayerData{}));
  EXPECT_TRUE(Shown().empty()) << "told once per run, not at every save";
  EXPECT_EQ(store.FailedSaves(), 3);

  // Starts the count over, which also allows the tip again.
  store.ResetFailedSaves();
  EXPECT_FALSE(store.Save("PlayerData", HotFix::Enum::PlayerData{}));
  EXPECT_EQ(Shown(), std::vector<std::string>{DataSaveMgr::kSaveFailedTip})
      << "a new run tells again";
}

}  // namespace
