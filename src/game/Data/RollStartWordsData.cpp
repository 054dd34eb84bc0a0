// Reading, text form and reference pass of RollStartWordsData (see RollStartWordsData.h).
#include "Data/RollStartWordsData.h"

#include <nlohmann/json.hpp>

#include "Data/JsonFields.h"
#include "Data/RecordText.h"

namespace Data {

RollStartWordsData::RollStartWordsData(const nlohmann::json& json)
    : Id(JsonFields::ReadInt(json, "Id")), Desc(JsonFields::ReadText(json, "Desc")) {}

std::shared_ptr<const RollStartWordsData> RollStartWordsData::DeserializeRollStartWordsData(
    const nlohmann::json& json) {
  return std::make_shared<const RollStartWordsData>(json);
}

void RollStartWordsData::ResolveRef(const Tables&) const {}

std::string RollStartWordsData::ToString() const {
  return RecordText().Add("Id", Id).Add("Desc", Desc).Finish();
}

}  // namespace Data
