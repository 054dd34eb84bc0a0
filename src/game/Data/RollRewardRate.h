// One entry of a random reward pool (inside RollRomdomRewardData.Rewards): a RollRewardData
// id and its rate.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "Data/RecordFields.h"

namespace Data {

class RollRewardRate final : public FieldRecord<RollRewardRate> {
 public:
  static constexpr std::int32_t __ID__ = -1360637652;
  // The fields in declared order, which is the order they are read and checked in
  // (RollRewardRate.cpp).
  static const RecordFields<RollRewardRate> kFields;

  // Reads and checks the fields in declared order; throws TableDataError on the first broken one.
  explicit RollRewardRate(const nlohmann::json& json) { ReadFields(json); }
  static std::shared_ptr<const RollRewardRate> DeserializeRollRewardRate(
      const nlohmann::json& json) {
    return Deserialize(json);
  }

  std::int32_t RollRewardId = 0;
  std::int32_t Rate = 0;
};

}  // namespace Data
