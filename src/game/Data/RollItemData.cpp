// Reading, text form and reference pass of RollItemData (see RollItemData.h).
#include "Data/RollItemData.h"

#include <nlohmann/json.hpp>

#include "Data/JsonFields.h"
#include "Data/RecordText.h"

namespace Data {

RollItemData::RollItemData(const nlohmann::json& json)
    : Id(JsonFields::ReadInt(json, "Id")),
      Name(JsonFields::ReadText(json, "Name")),
      Desc(JsonFields::ReadText(json, "Desc")),
      Icon(JsonFields::ReadInt(json, "Icon")) {}

std::shared_ptr<const RollItemData> RollItemData::DeserializeRollItemData(
    const nlohmann::json& json) {
  return std::make_shared<const RollItemData>(json);
}

void RollItemData::ResolveRef(const Tables&) const {}

std::string RollItemData::ToString() const {
  return RecordText().Add("Id", Id).Add("Name", Name).Add("Desc", Desc).Add("Icon", Icon).Finish();
}

}  // namespace Data
