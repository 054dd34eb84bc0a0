// The table owner: the one place through which the game reaches its design tables. The tables
// are built from the JSON resources "CfgDataJson/<file>" on the first CfgTables() and kept until
// UnInit; a build that fails keeps nothing, so the next CfgTables() starts again from scratch.
//
// Initialising the owner builds nothing. UnInit drops the tables and lets the resource cache
// forget the table texts (nothing holds them once the tables are built), so a later CfgTables()
// reads the nine resources again rather than serving stale text. When the resource root shares
// parsed data between sessions (engine::SharedAssets), the built tables are shared too: they are
// const once built, and are taken from there only when made from the same root and texts.
// Main thread only.
#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "Data/ByteBuf.h"
#include "Data/Tables.h"
#include "Utils/Singleton.h"

namespace Mgr {

class DataMgr : public Singleton<DataMgr> {
 public:
  static constexpr const char* kJsonFolder = "CfgDataJson/";
  static constexpr const char* kBinaryFolder = "ExcelData_json/";

  // The tables, built on first use. Throws what the build throws (Data::TableDataError naming
  // the file, record and field) and then holds no tables.
  const Data::Tables& CfgTables();
  bool HasCfgTables() const { return cfgTables != nullptr; }

  // A new container built with the loader kind that Data::Tables takes (the JSON loader).
  static std::shared_ptr<const Data::Tables> GetCfgTables();
  // The parsed JSON of resource "CfgDataJson/" + file from the current resource root. A missing
  // resource, or text that is not JSON (a syntax error, a number beyond the double range, nesting
  // deeper than engine::kMaxJsonDepth), throws Data::TableDataError naming the resource path and
  // the line and column.
  static nlohmann::json LoadJson(const std::string& file);
  // The bytes of resource "ExcelData_json/" + file (the file rollmap.bytes for "rollmap": the
  // resource layer adds the extension); a missing one throws Data::TableDataError naming the
  // resource path.
  static Data::ByteBuf LoadByteBuf(const std::string& file);

 protected:
  void OnUnInit() override;

 private:
  std::shared_ptr<const Data::Tables> cfgTables;
};

}  // namespace Mgr
