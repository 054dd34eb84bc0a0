// One board cell as it is being built: the cell's widgets and the cell kind shown on them. Made
// for one cell at each build (and for each cell when the board is cleared) and dropped after it;
// the click handler it sets keeps only the cell kind, so a cell widget never keeps itself alive.
//
// Init fills the cell from a map entry: the click handler, the look page (plain, step count or
// start), the step count text, the stand panel, the kind's icon and the platform picture. A
// missing cell kind is logged ("Roll Cell Id is null == <id>") and leaves the cell as cleared;
// a widget the package lacks throws UIBinding::MissingWidget, and a platform icon that is not a
// decimal integer throws Data::TableDataError naming the field.
// Main thread only.
#pragma once

#include <memory>

#include "Data/RollCellContent.h"
#include "Data/RollCellData.h"
#include "HotFix/UI/UI_Map.h"

namespace HotFix::UI {

class PlatItem {
 public:
  explicit PlatItem(const HomePageComp::UI_PlatItem& platItem);

  void Init(const Data::RollCellContent& cellContent);
  // Empty pictures and text, no click handler.
  void Clear();
  // Shows the cell kind's description in the UI root's tooltip window.
  void OnClickPlat() const;
  static void ShowDescription(const Data::RollCellData& cell);

  HomePageComp::UI_PlatItem platItem;
  std::shared_ptr<const Data::RollCellData> rollCellData;
};

}  // namespace HotFix::UI
