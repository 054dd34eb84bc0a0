// Reading, text form and reference pass of IconData (see IconData.h).
#include "Data/IconData.h"

#include <nlohmann/json.hpp>

#include "Data/JsonFields.h"
#include "Data/RecordText.h"

namespace Data {

IconData::IconData(const nlohmann::json& json)
    : Id(JsonFields::ReadInt(json, "Id")),
      ResName(JsonFields::ReadText(json, "ResName")),
      PackageName(JsonFields::ReadText(json, "PackageName")) {}

std::shared_ptr<const IconData> IconData::DeserializeIconData(const nlohmann::json& json) {
  return std::make_shared<const IconData>(json);
}

void IconData::ResolveRef(const Tables&) const {}

std::string IconData::ToString() const {
  return RecordText()
      .Add("Id", Id)
      .Add("ResName", ResName)
      .Add("PackageName", PackageName)
      .Finish();
}

}  // namespace Data
