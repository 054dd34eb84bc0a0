// One cell of a board (inside RollMapData.Cells): its cell kind (a RollCellData id), its
// weight in a weighted roll, and two texts whose meaning depends on the kind: Parameter1 is the
// icon id of the platform picture, Parameter2 the step count (GoBack, GoAhead), the map id
// (RefreshMap) or the random reward pool id (RandomReward).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "Data/RecordFields.h"

namespace Data {

class RollCellContent final : public FieldRecord<RollCellContent> {
 public:
  static constexpr std::int32_t __ID__ = -364056614;
  // The fields in declared order, which is the order they are read and checked in
  // (RollCellContent.cpp).
  static const RecordFields<RollCellContent> kFields;

  // Reads and checks the fields in declared order; throws TableDataError on the first broken one.
  explicit RollCellContent(const nlohmann::json& json) { ReadFields(json); }
  static std::shared_ptr<const RollCellContent> DeserializeRollCellContent(
      const nlohmann::json& json) {
    return Deserialize(json);
  }

  std::int32_t RollCellId = 0;
  float Weight = 0;
  std::string Parameter1;
  std::string Parameter2;
};

}  // namespace Data
