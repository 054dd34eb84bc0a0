// One board of the RollMap table: its 20 cells in board order (position i is cell i) and
// the token's facing on each cell (FaceList: 0 faces left, anything else right).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Data/RecordFields.h"
#include "Data/RollCellContent.h"

namespace Data {

class RollMapData final : public FieldRecord<RollMapData> {
 public:
  static constexpr std::int32_t __ID__ = -1844993079;
  // The fields in declared order, which is the order they are read and checked in
  // (RollMapData.cpp).
  static const RecordFields<RollMapData> kFields;

  // Reads and checks the fields in declared order; throws TableDataError on the first broken one.
  explicit RollMapData(const nlohmann::json& json) { ReadFields(json); }
  static std::shared_ptr<const RollMapData> DeserializeRollMapData(const nlohmann::json& json) {
    return Deserialize(json);
  }

  std::int32_t Id = 0;
  std::vector<std::shared_ptr<const RollCellContent>> Cells;
  std::vector<std::int32_t> FaceList;
};

}  // namespace Data
