// One cell of a board (inside RollMapData.Cells): its cell kind (a RollCellData id), its
// weight in a weighted roll, and two texts whose meaning depends on the kind: Parameter1 is the
// icon id of the platform picture, Parameter2 the step count (GoBack, GoAhead), the map id
// (RefreshMap) or the random reward pool id (RandomReward).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "Data/TableRecord.h"

namespace Data {

class RollCellContent final : public TableRecord {
 public:
  static constexpr std::int32_t __ID__ = -364056614;

  // Reads and checks the fields in declared order; throws TableDataError on the first broken one.
  explicit RollCellContent(const nlohmann::json& json);
  static std::shared_ptr<const RollCellContent> DeserializeRollCellContent(
      const nlohmann::json& json);

  const std::int32_t RollCellId;
  const float Weight;
  const std::string Parameter1;
  const std::string Parameter2;

  std::int32_t GetTypeId() const override { return __ID__; }
  void ResolveRef(const Tables& tables) const override;
  std::string ToString() const override;
};

}  // namespace Data
