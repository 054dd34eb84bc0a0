// One cell kind of the RollCell table: its CellType (which landing effect runs), its name,
// the description shown when the cell is tapped, and its icon id.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "Data/TableRecord.h"

namespace Data {

class RollCellData final : public TableRecord {
 public:
  static constexpr std::int32_t __ID__ = 1863112681;

  // Reads and checks the fields in declared order; throws TableDataError on the first broken one.
  explicit RollCellData(const nlohmann::json& json);
  static std::shared_ptr<const RollCellData> DeserializeRollCellData(const nlohmann::json& json);

  const std::int32_t Id;
  const std::int32_t CellType;
  const std::string Name;
  const std::string Desc;
  const std::int32_t Icon;

  std::int32_t GetTypeId() const override { return __ID__; }
  void ResolveRef(const Tables& tables) const override;
  std::string ToString() const override;
};

}  // namespace Data
