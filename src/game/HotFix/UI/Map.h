// The board currently built: the 20 cell widgets in board order and the map record shown on
// them. A Map lives from one HomePageView::InitMap to the next.
//
// Init(mapId, addAudio, end) fills the cells one by one, entry i of the map's cell list into
// cell i, 50 ms apart (with the cell sound when addAudio), then calls end. The first cell is
// filled before Init first waits. Builds are never cancelled: a second build on the same
// widgets runs alongside, and each calls its own end.
//
// Failures: a map id without a record logs "map id == null<id>" and ends without calling end
// (the board stays cleared); a map with more than 20 cells, a cell whose platform icon is not a
// number or a widget the package lacks ends the build at that cell with an error in the log,
// end not called. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "Data/RollCellData.h"
#include "Data/RollMapData.h"
#include "HotFix/UI/UI_Map.h"
#include "engine/Task.h"

namespace HotFix::UI {

class Map : public std::enable_shared_from_this<Map> {
 public:
  static constexpr int kCellBuildMs = 50;
  static constexpr int kCellSound = 8;

  explicit Map(const HomePageComp::UI_Map& map);

  engine::Task<void> Init(int mapId, bool addAudio, std::function<void()> end);
  void ClearAll();
  // The cell kind of board cell i of this map (looked up when the build starts), or null.
  const Data::RollCellData* CellKind(int cellIndex) const;
  // Entry cellIndex of the map's cell list; a map with fewer entries than the board has cells
  // cannot be played, and throws a runtime_error naming the map, its count and the cell.
  const Data::RollCellContent& CellContent(int cellIndex) const;

  HomePageComp::UI_Map map;
  std::vector<HomePageComp::UI_PlatItem> Cells;
  std::shared_ptr<const Data::RollMapData> rollMapData;

 private:
  // Kept with the map, so that leaving the game (after the tables are dropped) can still tell
  // the cell the token stands on.
  std::vector<std::shared_ptr<const Data::RollCellData>> cellKinds_;
};

}  // namespace HotFix::UI
