// Icon addresses from the Icon table.
#include "Utils/UIUtils.h"

#include <gtest/gtest.h>

#include "Mgr/DataMgr.h"
#include "Support/TempGameFiles.h"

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
