// One icon of the Icon table: the picture ResName in UI package PackageName, addressed as
// "ui://" + PackageName + "/" + ResName.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "Data/RecordFields.h"

namespace Data {

class IconData final : public FieldRecord<IconData> {
 public:
  static constexpr std::int32_t __ID__ = -673767453;
  // The fields in declared order, which is the order they are read and checked in (IconData.cpp).
  static const RecordFields<IconData> kFields;

  // Reads and checks the fields in declared order; throws TableDataError on the first broken one.
  explicit IconData(const nlohmann::json& json) {
    ReadFields(json);
    Url = "ui://" + PackageName + "/" + ResName;
  }
  static std::shared_ptr<const IconData> DeserializeIconData(const nlohmann::json& json) {
    return Deserialize(json);
  }

  std::int32_t Id = 0;
  std::string ResName;
  std::string PackageName;
  // The address, made with the record: the board asks for cells' icons at every step. Not a
  // field of the table.
  std::string Url;
};

}  // namespace Data
