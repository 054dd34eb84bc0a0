// One reward of the RollReward table: Count items of kind RewardItemId (an AllItemType value).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "Data/RecordFields.h"

namespace Data {

class RollRewardData final : public FieldRecord<RollRewardData> {
 public:
  static constexpr std::int32_t __ID__ = -1361054730;
  // The fields in declared order, which is the order they are read and checked in
  // (RollRewardData.cpp).
  static const RecordFields<RollRewardData> kFields;

  // Reads and checks the fields in declared order; throws TableDataError on the first broken one.
  explicit RollRewardData(const nlohmann::json& json) { ReadFields(json); }
  static std::shared_ptr<const RollRewardData> DeserializeRollRewardData(
      const nlohmann::json& json) {
    return Deserialize(json);
  }

  std::int32_t Id = 0;
  std::int32_t RewardItemId = 0;
  std::int32_t Count = 0;
};

}  // namespace Data
