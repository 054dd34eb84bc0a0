// One random reward pool of the RollRomdomReward table: the rewards a RandomReward cell
// draws from (each entry equally likely; Rate records the designer's intent only).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Data/RollRewardRate.h"
#include "Data/TableRecord.h"

namespace Data {

class RollRomdomRewardData final : public TableRecord {
 public:
  static constexpr std::int32_t __ID__ = 2019873096;

  // Reads and checks the fields in declared order; throws TableDataError on the first broken one.
  explicit RollRomdomRewardData(const nlohmann::json& json);
  static std::shared_ptr<const RollRomdomRewardData> DeserializeRollRomdomRewardData(
      const nlohmann::json& json);

  const std::int32_t Id;
  const std::vector<std::shared_ptr<const RollRewardRate>> Rewards;

  std::int32_t GetTypeId() const override { return __ID__; }
  void ResolveRef(const Tables& tables) const override;
  std::string ToString() const override;
};

}  // namespace Data
