// The design rules of the shipped tables, checked as a whole (`rollgame check`): what the schema
// alone cannot say but the board game needs to play well -- 20 maps of 20 cells starting on a
// start cell, facings for every cell, step counts that move, references that resolve (cell kinds,
// icons, maps, reward pools, rewards, items), weighted rolls that always find a point, the sound
// rows the game plays and the icons it shows, reward counts, step counts and weights within sane
// ranges.
//
// Each broken rule is one TableProblem naming the table file, the record and the field; a rule
// whose breach the game survives (lap ids out of order) gives a warning. Nothing here throws for
// bad data. Main thread only (loading switches the current resource root while it
// runs).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Data/Tables.h"

namespace engine {
class Resources;
}

namespace Data {

struct TableProblem {
  std::string file;                      // table file name, e.g. "rollmap"; empty for the folder
  std::optional<std::int32_t> recordId;  // none when the problem is about the whole table
  std::string field;                     // e.g. "Cells[3].Parameter2"
  std::string message;
  std::optional<std::size_t> recordIndex;  // the record's position in the file, from 0
  bool warning = false;                    // worth a look, but the game plays with it

  // "rollmap.json, record 4 (Id 3), field Cells[3].Parameter2: <message>" with the parts that
  // are known ("Id 21" alone for a record that is not in the file); "warning: " in front of a
  // warning.
  std::string ToString() const;
};

// A file with more faults than this lists the first ones and then how many more there are.
inline constexpr std::size_t kMaxFaultsPerTable = 20;

std::vector<TableProblem> CheckDesignRules(const Tables& tables);

// Builds the tables from the files under dir through loader, the game's own
// (Mgr::DataMgr::LoadJson, which reads "CfgDataJson/<file>" of the current resource root, here
// dir). Each of the nine files is read and checked on its own first, so every broken file is
// reported (every broken record of it, up to kMaxFaultsPerTable), each problem naming the file,
// record and field; the result is then null.
// The same through a resource root of the caller's (texts it provides in place of files
// included); it is current while the tables load.
std::shared_ptr<const Tables> LoadTables(engine::Resources& resources, const Tables::Loader& loader,
                                         std::vector<TableProblem>& problems);
std::shared_ptr<const Tables> LoadTablesFromDirectory(const std::filesystem::path& dir,
                                                      const Tables::Loader& loader,
                                                      std::vector<TableProblem>& problems);

}  // namespace Data
