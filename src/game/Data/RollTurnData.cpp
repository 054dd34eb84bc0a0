// Reading, text form and reference pass of RollTurnData (see RollTurnData.h).
#include "Data/RollTurnData.h"

#include <nlohmann/json.hpp>

#include "Data/JsonFields.h"
#include "Data/RecordText.h"

namespace Data {

RollTurnData::RollTurnData(const nlohmann::json& json)
    : Id(JsonFields::ReadInt(json, "Id")),
      MapId(JsonFields::ReadInt(json, "MapId")),
      TurnsRewardId(JsonFields::ReadInt(json, "TurnsRewardId")),
      OneRewardId(JsonFields::ReadInt(json, "OneRewardId")) {}

std::shared_ptr<const RollTurnData> RollTurnData::DeserializeRollTurnData(
    const nlohmann::json& json) {
  return std::make_shared<const RollTurnData>(json);
}

void RollTurnData::ResolveRef(const Tables&) const {}

std::string RollTurnData::ToString() const {
  return RecordText()
      .Add("Id", Id)
      .Add("MapId", MapId)
      .Add("TurnsRewardId", TurnsRewardId)
      .Add("OneRewardId", OneRewardId)
      .Finish();
}

}  // namespace Data
