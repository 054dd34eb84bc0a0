// Icon addresses from the Icon table, and icons shown by address.
#include "Utils/UIUtils.h"

#include <gtest/gtest.h>

#include "Mgr/DataMgr.h"
#include "Support/TempGameFiles.h"
#include "engine/Loop.h"
#include "engine/Resources.h"
#include "ui/Context.h"
#include "ui/Package.h"

TEST(UIUtils, IconAddressIsPackageAndResourceName) {
  TempGameFiles files;
  files.WriteTable("icon", R"([{"Id":6,"ResName":"token_stand","PackageName":"HomePage"},
                               {"Id":40,"ResName":"金币","PackageName":"Common"}])");
  EXPECT_EQ(UIUtils::GetIconUrl(Mgr::DataMgr::Instance().CfgTables().Icon, 6),
            "ui://HomePage/token_stand");
  EXPECT_EQ(UIUtils::GetIconUrl(Mgr::DataMgr::Instance().CfgTables().Icon, 40), "ui://Common/金币");
  EXPECT_EQ(UIUtils::GetIconUrl(Mgr::DataMgr::Instance().CfgTables().Icon, 0), "");
  EXPECT_EQ(UIUtils::GetIconUrl(Mgr::DataMgr::Instance().CfgTables().Icon, 7), "");
}

// ShowUrl leaves a loader alone only where SetUrl would: a loader whose address found no picture
// looks again once the package is there.
TEST(UIUtils, ShowUrlShowsWhatSetUrlShows) {
  engine::Loop loop{engine::ClockMode::Virtual};
  engine::Resources resources{engine::Resources::DefaultRoot()};
  ui::Context ui;
  const std::string moon = "ui://LoginPage/moon";
  ui::ImageLoader shown, set;
  for (ui::ImageLoader* loader : {&shown, &set}) loader->SetUrl(moon);
  ASSERT_EQ(shown.Content(), nullptr) << "no package yet";
  ui::Packages::Add("UIPackage/LoginPage");
  const std::string steps[] = {moon, moon, "ui://LoginPage/sun", "", "", moon};
  for (const std::string& url : steps) {
    SCOPED_TRACE(url);
    UIUtils::ShowUrl(shown, url);
    set.SetUrl(url);
    EXPECT_EQ(shown.Url(), set.Url());
    EXPECT_EQ(shown.Content(), set.Content());
  }
  EXPECT_NE(shown.Content(), nullptr);
}
