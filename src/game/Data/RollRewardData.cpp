// Reading, text form and reference pass of RollRewardData (see RollRewardData.h).
#include "Data/RollRewardData.h"

#include <nlohmann/json.hpp>

#include "Data/JsonFields.h"
#include "Data/RecordText.h"

namespace Data {

RollRewardData::RollRewardData(const nlohmann::json& json)
    : Id(JsonFields::ReadInt(json, "Id")),
      RewardItemId(JsonFields::ReadInt(json, "RewardItemId")),
      Count(JsonFields::ReadInt(json, "Count")) {}

std::shared_ptr<const RollRewardData> RollRewardData::DeserializeRollRewardData(
    const nlohmann::json& json) {
  return std::make_shared<const RollRewardData>(json);
}

void RollRewardData::ResolveRef(const Tables&) const {}

std::string RollRewardData::ToString() const {
  return RecordText().Add("Id", Id).Add("RewardItemId", RewardItemId).Add("Count", Count).Finish();
}

}  // namespace Data
