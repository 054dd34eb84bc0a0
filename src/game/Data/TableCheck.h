// The design rules of the shipped tables, checked as a whole (`rollgame check`): what the schema
// alone cannot say but the board game needs to play well -- 20 maps of 20 cells starting on a
// start cell, facings for every cell, step counts that move, references that resolve (cell kinds,
// icons, maps, reward pools, rewards, items), weighted rolls that always find a point, the sound
// rows the game plays and the icons it shows.
//
// Each broken rule is one TableProblem naming the table file, the record and the field. Nothing
// here throws for bad data. Main thread only (loading switches the current resource root while it
// runs).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Data/Tables.h"

namespace Data {

struct TableProblem {
  std::string file;                      // table file name, e.g. "rollmap"
  std::optional<std::int32_t> recordId;  // none when the problem is about the whole table
  std::string field;                     // e.g. "Cells[3].Parameter2"
  std::string message;

  // "file: record <id>: <field>: <message>", with "-" for a missing id or field.
  std::string ToString() const;
};

std::vector<TableProblem> CheckDesignRules(const Tables& tables);

// Builds the tables from "CfgDataJson/<file>" under dir through the game's own loader (DataMgr).
// A build failure becomes one problem naming the file, record and field; the result is then null.
std::shared_ptr<const Tables> LoadTablesFromDirectory(const std::filesystem::path& dir,
                                                      std::vector<TableProblem>& problems);

}  // namespace Data
