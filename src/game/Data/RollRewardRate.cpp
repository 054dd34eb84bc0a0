// Reading, text form and reference pass of RollRewardRate (see RollRewardRate.h).
#include "Data/RollRewardRate.h"

#include <nlohmann/json.hpp>

#include "Data/JsonFields.h"
#include "Data/RecordText.h"

namespace Data {

RollRewardRate::RollRewardRate(const nlohmann::json& json)
    : RollRewardId(JsonFields::ReadInt(json, "RollRewardId")),
      Rate(JsonFields::ReadInt(json, "Rate")) {}

std::shared_ptr<const RollRewardRate> RollRewardRate::DeserializeRollRewardRate(
    const nlohmann::json& json) {
  return std::make_shared<const RollRewardRate>(json);
}

void RollRewardRate::ResolveRef(const Tables&) const {}

std::string RollRewardRate::ToString() const {
  return RecordText().Add("RollRewardId", RollRewardId).Add("Rate", Rate).Finish();
}

}  // namespace Data
