// Reading, text form and reference pass of RollMapData (see RollMapData.h).
#include "Data/RollMapData.h"

#include <nlohmann/json.hpp>

#include "Data/JsonFields.h"
#include "Data/RecordText.h"

namespace Data {

RollMapData::RollMapData(const nlohmann::json& json)
    : Id(JsonFields::ReadInt(json, "Id")),
      Cells(JsonFields::ReadRecordList<RollCellContent>(
          json, "Cells", &RollCellContent::DeserializeRollCellContent)),
      FaceList(JsonFields::ReadIntList(json, "FaceList")) {}

std::shared_ptr<const RollMapData> RollMapData::DeserializeRollMapData(const nlohmann::json& json) {
  return std::make_shared<const RollMapData>(json);
}

void RollMapData::ResolveRef(const Tables& tables) const {
  for (const auto& element : Cells) element->ResolveRef(tables);
}

std::string RollMapData::ToString() const {
  return RecordText().Add("Id", Id).Add("Cells", Cells).Add("FaceList", FaceList).Finish();
}

}  // namespace Data
