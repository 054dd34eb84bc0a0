// One random reward pool of the RollRomdomReward table: the rewards a RandomReward cell
// draws from (each entry equally likely; Rate records the designer's intent only).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Data/RecordFields.h"
#include "Data/RollRewardRate.h"

namespace Data {

class RollRomdomRewardData final : public FieldRecord<RollRomdomRewardData> {
 public:
  static constexpr std::int32_t __ID__ = 2019873096;
  // The fields in declared order, which is the order they are read and checked in
  // (RollRomdomRewardData.cpp).
  static const RecordFields<RollRomdomRewardData> kFields;

  // Reads and checks the fields in declared order; throws TableDataError on the first broken one.
  explicit RollRomdomRewardData(const nlohmann::json& json) { ReadFields(json); }
  static std::shared_ptr<const RollRomdomRewardData> DeserializeRollRomdomRewardData(
      const nlohmann::json& json) {
    return Deserialize(json);
  }

  std::int32_t Id = 0;
  std::vector<std::shared_ptr<const RollRewardRate>> Rewards;
};

}  // namespace Data
