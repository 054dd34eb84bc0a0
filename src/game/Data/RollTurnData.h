// One step of the lap rewards (RollTurn table): the map built when its lap-count reward is
// paid, the reward paid every fifth lap and the reward paid at every lap.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "Data/RecordFields.h"

namespace Data {

class RollTurnData final : public FieldRecord<RollTurnData> {
 public:
  static constexpr std::int32_t __ID__ = -1380071036;
  // The fields in declared order, which is the order they are read and checked in
  // (RollTurnData.cpp).
  static const RecordFields<RollTurnData> kFields;

  // Reads and checks the fields in declared order; throws TableDataError on the first broken one.
  explicit RollTurnData(const nlohmann::json& json) { ReadFields(json); }
  static std::shared_ptr<const RollTurnData> DeserializeRollTurnData(const nlohmann::json& json) {
    return Deserialize(json);
  }

  std::int32_t Id = 0;
  std::int32_t MapId = 0;
  std::int32_t TurnsRewardId = 0;
  std::int32_t OneRewardId = 0;
};

}  // namespace Data
