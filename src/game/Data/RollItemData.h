// One item of the RollItem table; the id is the item id (AllItemType). Name, Desc and Icon
// are shown by the item pages and the lap reward displays.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "Data/TableRecord.h"

namespace Data {

class RollItemData final : public TableRecord {
 public:
  static constexpr std::int32_t __ID__ = -336754406;

  // Reads and checks the fields in declared order; throws TableDataError on the first broken one.
  explicit RollItemData(const nlohmann::json& json);
  static std::shared_ptr<const RollItemData> DeserializeRollItemData(const nlohmann::json& json);

  const std::int32_t Id;
  const std::string Name;
  const std::string Desc;
  const std::int32_t Icon;

  std::int32_t GetTypeId() const override { return __ID__; }
  void ResolveRef(const Tables& tables) const override;
  std::string ToString() const override;
};

}  // namespace Data
