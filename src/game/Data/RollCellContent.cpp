// Reading, text form and reference pass of RollCellContent (see RollCellContent.h).
#include "Data/RollCellContent.h"

#include <nlohmann/json.hpp>

#include "Data/JsonFields.h"
#include "Data/RecordText.h"

namespace Data {

RollCellContent::RollCellContent(const nlohmann::json& json)
    : RollCellId(JsonFields::ReadInt(json, "RollCellId")),
      Weight(JsonFields::ReadFloat(json, "Weight")),
      Parameter1(JsonFields::ReadText(json, "Parameter1")),
      Parameter2(JsonFields::ReadText(json, "Parameter2")) {}

std::shared_ptr<const RollCellContent> RollCellContent::DeserializeRollCellContent(
    const nlohmann::json& json) {
  return std::make_shared<const RollCellContent>(json);
}

void RollCellContent::ResolveRef(const Tables&) const {}

std::string RollCellContent::ToString() const {
  return RecordText()
      .Add("RollCellId", RollCellId)
      .Add("Weight", Weight)
      .Add("Parameter1", Parameter1)
      .Add("Parameter2", Parameter2)
      .Finish();
}

}  // namespace Data
