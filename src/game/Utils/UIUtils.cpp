// Icon addresses (see UIUtils.h).
#include "Utils/UIUtils.h"

#include "Mgr/DataMgr.h"

std::string UIUtils::GetIconUrl(int iconId) {
  const Data::IconData* icon = Mgr::DataMgr::Instance().CfgTables().Icon.GetOrDefault(iconId);
  if (!icon) return {};
  return "ui://" + icon->PackageName + "/" + icon->ResName;
}
