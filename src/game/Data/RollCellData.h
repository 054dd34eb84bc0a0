// One cell kind of the RollCell table: its CellType (which landing effect runs), its name,
// the description shown when the cell is tapped, and its icon id.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "Data/RecordFields.h"

namespace Data {

class RollCellData final : public FieldRecord<RollCellData> {
 public:
  static constexpr std::int32_t __ID__ = 1863112681;
  // The fields in declared order, which is the order they are read and checked in
  // (RollCellData.cpp).
  static const RecordFields<RollCellData> kFields;

  // Reads and checks the fields in declared order; throws TableDataError on the first broken one.
  explicit RollCellData(const nlohmann::json& json) { ReadFields(json); }
  static std::shared_ptr<const RollCellData> DeserializeRollCellData(const nlohmann::json& json) {
    return Deserialize(json);
  }

  std::int32_t Id = 0;
  std::int32_t CellType = 0;
  std::string Name;
  std::string Desc;
  std::int32_t Icon = 0;
};

}  // namespace Data
