// Reading, text form and reference pass of RollCellData (see RollCellData.h).
#include "Data/RollCellData.h"

#include <nlohmann/json.hpp>

#include "Data/JsonFields.h"
#include "Data/RecordText.h"

namespace Data {

RollCellData::RollCellData(const nlohmann::json& json)
    : Id(JsonFields::ReadInt(json, "Id")),
      CellType(JsonFields::ReadInt(json, "CellType")),
      Name(JsonFields::ReadText(json, "Name")),
      Desc(JsonFields::ReadText(json, "Desc")),
      Icon(JsonFields::ReadInt(json, "Icon")) {}

std::shared_ptr<const RollCellData> RollCellData::DeserializeRollCellData(
    const nlohmann::json& json) {
  return std::make_shared<const RollCellData>(json);
}

void RollCellData::ResolveRef(const Tables&) const {}

std::string RollCellData::ToString() const {
  return RecordText()
      .Add("Id", Id)
      .Add("CellType", CellType)
      .Add("Name", Name)
      .Add("Desc", Desc)
      .Add("Icon", Icon)
      .Finish();
}

}  // namespace Data
