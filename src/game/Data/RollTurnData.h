// One step of the lap rewards (RollTurn table): the map built when its lap-count reward is
// paid, the reward paid every fifth lap and the reward paid at every lap.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "Data/TableRecord.h"

namespace Data {

class RollTurnData final : public TableRecord {
 public:
  static constexpr std::int32_t __ID__ = -1380071036;

  // Reads and checks the fields in declared order; throws TableDataError on the first broken one.
  explicit RollTurnData(const nlohmann::json& json);
  static std::shared_ptr<const RollTurnData> DeserializeRollTurnData(const nlohmann::json& json);

  const std::int32_t Id;
  const std::int32_t MapId;
  const std::int32_t TurnsRewardId;
  const std::int32_t OneRewardId;

  std::int32_t GetTypeId() const override { return __ID__; }
  void ResolveRef(const Tables& tables) const override;
  std::string ToString() const override;
};

}  // namespace Data
