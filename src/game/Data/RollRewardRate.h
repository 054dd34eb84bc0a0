// One entry of a random reward pool (inside RollRomdomRewardData.Rewards): a RollRewardData
// id and its rate.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "Data/TableRecord.h"

namespace Data {

class RollRewardRate final : public TableRecord {
 public:
  static constexpr std::int32_t __ID__ = -1360637652;

  // Reads and checks the fields in declared order; throws TableDataError on the first broken one.
  explicit RollRewardRate(const nlohmann::json& json);
  static std::shared_ptr<const RollRewardRate> DeserializeRollRewardRate(
      const nlohmann::json& json);

  const std::int32_t RollRewardId;
  const std::int32_t Rate;

  std::int32_t GetTypeId() const override { return __ID__; }
  void ResolveRef(const Tables& tables) const override;
  std::string ToString() const override;
};

}  // namespace Data
