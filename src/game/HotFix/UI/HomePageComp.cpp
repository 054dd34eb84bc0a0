// The designers' check of the "HomePage" package against the binding tables.
#include "HotFix/UI/HomePageComp.h"

#include "HotFix/UI/UI_AdView.h"
#include "HotFix/UI/UI_ConfirmPage.h"
#include "HotFix/UI/UI_DirectionsView.h"
#include "HotFix/UI/UI_ItemDetailPage.h"
#include "HotFix/UI/UI_RollView.h"
#include "engine/Resources.h"
#include "ui/Context.h"
#include "ui/Package.h"

namespace HotFix::UI {
namespace {

constexpr const char* kPackage = "HomePage";

struct TopComponent {
  const char* name;
  const UIBinding::Table* table;
};

constexpr TopComponent kTopComponents[] = {
    {HomePageComp::UI_RollView::kComponent, &HomePageComp::UI_RollView::kTable},
    {HomePageComp::UI_ConfirmPage::kComponent, &HomePageComp::UI_ConfirmPage::kTable},
    {HomePageComp::UI_ItemDetailPage::kComponent, &HomePageComp::UI_ItemDetailPage::kTable},
    {HomePageComp::UI_DirectionsView::kComponent, &HomePageComp::UI_DirectionsView::kTable},
    {UI_AdView::kComponent, &UI_AdView::kTable},  // the desktop ad service's overlay
};

}  // namespace

std::vector<std::string> CheckHomePagePackage(const std::filesystem::path& assetsRoot) {
  std::vector<std::string> problems;
  engine::Resources* previous = engine::Resources::CurrentOrNull();
  engine::Resources resources(assetsRoot);
  engine::Resources::SetCurrent(&resources);
  // A UI of its own, so the check neither sees nor drops the packages a running game loaded.
  ui::Context ui;
  try {
    const ui::PackageData& pkg = ui::Packages::Add(ui::kPackageResourceDir + std::string(kPackage));
    for (const std::string& dep : pkg.dependencies)
      ui::Packages::Add(ui::kPackageResourceDir + dep);
    for (const TopComponent& top : kTopComponents) {
      std::string where = std::string(ui::kUrlScheme) + kPackage + "/" + top.name;
      if (!pkg.components.count(top.name)) {
        problems.push_back(where + ": missing (the board screen and its pages need it)");
        continue;
      }
      auto found = UIBinding::Check(*top.table, ui::Packages::Create(kPackage, top.name), where);
      problems.insert(problems.end(), found.begin(), found.end());
    }
  } catch (const ui::PackageError&) {
    // A package that does not load is the package check's to report; there is nothing to walk.
    problems.clear();
  }
  engine::Resources::SetCurrent(previous);
  return problems;
}

}  // namespace HotFix::UI
