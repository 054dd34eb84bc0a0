// The cell-by-cell build of a board (see Map.h).
#include "HotFix/UI/Map.h"

#include <stdexcept>
#include <string>

#include "HotFix/UI/PlatItem.h"
#include "Mgr/AudioMgr.h"
#include "Mgr/DataMgr.h"
#include "engine/Log.h"

namespace HotFix::UI {

// Collects the board's cell widgets in order and fills them from a map record in a coroutine that
// waits between cells. Init stores the record and its cell kinds before the first wait, so
// CellContent and CellKind can answer for cells not yet drawn. Before any Init, CellKind returns
// null and CellContent throws.
Map::Map(const HomePageComp::UI_Map& uiMap) : map(uiMap) {
  Cells.reserve(HomePageComp::UI_Map::kCells);
  for (int i = 0; i < HomePageComp::UI_Map::kCells; ++i) Cells.push_back(map.Cell(i));
}

void Map::ClearAll() {
  for (const auto& cell : Cells) PlatItem(cell).Clear();
}

const Data::RollCellData* Map::CellKind(int cellIndex) const {
  if (cellIndex < 0 || cellIndex >= static_cast<int>(cellKinds_.size())) return nullptr;
  return cellKinds_[cellIndex].get();
}

const Data::RollCellContent& Map::CellContent(int cellIndex) const {
  if (!rollMapData) throw std::logic_error("Map: no map is built");
  const auto& cells = rollMapData->Cells;
  if (cellIndex < 0 || cellIndex >= static_cast<int>(cells.size()) || !cells[cellIndex])
    throw std::runtime_error("map " + std::to_string(rollMapData->Id) + " has " +
                             std::to_string(cells.size()) + " cells and the board " +
                             std::to_string(Cells.size()) + ": it has no cell " +
                             std::to_string(cellIndex));
  return *cells[cellIndex];
}

engine::Task<void> Map::Init(int mapId, bool addAudio, std::function<void()> end) {
  // Keeps this Map alive across the waits, even if its owner lets go of it during the build.
  std::shared_ptr<Map> self = shared_from_this();
  rollMapData = Mgr::DataMgr::Instance().CfgTables().RollMap.GetShared(mapId);
  if (!rollMapData) {
    engine::Log::Error("map id == null" + std::to_string(mapId));
    co_return;
  }
  // The loop reads its own reference, so a later Init that replaces rollMapData does not change
  // the record under a running build.
  std::shared_ptr<const Data::RollMapData> data = rollMapData;
  const auto& kinds = Mgr::DataMgr::Instance().CfgTables().RollCell;
  cellKinds_.clear();
  // An unknown kind still adds a null entry, which keeps the indexes equal to the board cells.
  for (const auto& entry : data->Cells) cellKinds_.push_back(kinds.GetShared(entry->RollCellId));
  for (std::size_t i = 0; i < data->Cells.size(); ++i) {
    // Tested inside the loop, so the cells that fit are filled first: with 22 entries, cells 0 to
    // 19 are drawn and the build stops at i = 20.
    if (i >= Cells.size()) {
      engine::Log::Error("map " + std::to_string(mapId) + " has " +
                         std::to_string(data->Cells.size()) + " cells; the board has " +
                         std::to_string(Cells.size()) + ", so it is not finished");
      co_return;
    }
    try {
      PlatItem(Cells[i]).Init(*data->Cells[i]);
    } catch (const std::exception& e) {
      engine::Log::Error("map " + std::to_string(mapId) + " cell " + std::to_string(i) + ": " +
                         e.what() + "; the board is not finished");
      co_return;
    }
    if (addAudio)
      if (Mgr::AudioMgr* audio = Mgr::AudioMgr::Instance()) audio->PlayerEAXAudio(kCellSound, true);
    // The wait also follows the last cell, so end comes about 20 x 50 = 1000 ms after the start on
    // a full board.
    co_await engine::Delay{kCellBuildMs};
  }
  if (end) end();
}

}  // namespace HotFix::UI
