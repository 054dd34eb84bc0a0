// One icon of the Icon table: the picture ResName in UI package PackageName, addressed as
// "ui://" + PackageName + "/" + ResName.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "Data/TableRecord.h"

namespace Data {

class IconData final : public TableRecord {
 public:
  static constexpr std::int32_t __ID__ = -673767453;

  // Reads and checks the fields in declared order; throws TableDataError on the first broken one.
  explicit IconData(const nlohmann::json& json);
  static std::shared_ptr<const IconData> DeserializeIconData(const nlohmann::json& json);

  const std::int32_t Id;
  const std::string ResName;
  const std::string PackageName;

  std::int32_t GetTypeId() const override { return __ID__; }
  void ResolveRef(const Tables& tables) const override;
  std::string ToString() const override;
};

}  // namespace Data
