// One reward of the RollReward table: Count items of kind RewardItemId (an AllItemType value).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "Data/TableRecord.h"

namespace Data {

class RollRewardData final : public TableRecord {
 public:
  static constexpr std::int32_t __ID__ = -1361054730;

  // Reads and checks the fields in declared order; throws TableDataError on the first broken one.
  explicit RollRewardData(const nlohmann::json& json);
  static std::shared_ptr<const RollRewardData> DeserializeRollRewardData(
      const nlohmann::json& json);

  const std::int32_t Id;
  const std::int32_t RewardItemId;
  const std::int32_t Count;

  std::int32_t GetTypeId() const override { return __ID__; }
  void ResolveRef(const Tables& tables) const override;
  std::string ToString() const override;
};

}  // namespace Data
