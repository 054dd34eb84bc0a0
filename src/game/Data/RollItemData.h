// One item of the RollItem table; the id is the item id (AllItemType). Name, Desc and Icon
// are shown by the item pages and the lap reward displays.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "Data/RecordFields.h"

namespace Data {

class RollItemData final : public FieldRecord<RollItemData> {
 public:
  static constexpr std::int32_t __ID__ = -336754406;
  // The fields in declared order, which is the order they are read and checked in
  // (RollItemData.cpp).
  static const RecordFields<RollItemData> kFields;

  // Reads and checks the fields in declared order; throws TableDataError on the first broken one.
  explicit RollItemData(const nlohmann::json& json) { ReadFields(json); }
  static std::shared_ptr<const RollItemData> DeserializeRollItemData(const nlohmann::json& json) {
    return Deserialize(json);
  }

  std::int32_t Id = 0;
  std::string Name;
  std::string Desc;
  std::int32_t Icon = 0;
};

}  // namespace Data
