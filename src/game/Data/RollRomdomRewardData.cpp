// Reading, text form and reference pass of RollRomdomRewardData (see RollRomdomRewardData.h).
#include "Data/RollRomdomRewardData.h"

#include <nlohmann/json.hpp>

#include "Data/JsonFields.h"
#include "Data/RecordText.h"

namespace Data {

RollRomdomRewardData::RollRomdomRewardData(const nlohmann::json& json)
    : Id(JsonFields::ReadInt(json, "Id")),
      Rewards(JsonFields::ReadRecordList<RollRewardRate>(
          json, "Rewards", &RollRewardRate::DeserializeRollRewardRate)) {}

std::shared_ptr<const RollRomdomRewardData> RollRomdomRewardData::DeserializeRollRomdomRewardData(
    const nlohmann::json& json) {
  return std::make_shared<const RollRomdomRewardData>(json);
}

void RollRomdomRewardData::ResolveRef(const Tables& tables) const {
  for (const auto& element : Rewards) element->ResolveRef(tables);
}

std::string RollRomdomRewardData::ToString() const {
  return RecordText().Add("Id", Id).Add("Rewards", Rewards).Finish();
}

}  // namespace Data
