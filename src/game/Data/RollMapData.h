// One board of the RollMap table: its 20 cells in board order (position i is cell i) and
// the token's facing on each cell (FaceList: 0 faces left, anything else right).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Data/RollCellContent.h"
#include "Data/TableRecord.h"

namespace Data {

class RollMapData final : public TableRecord {
 public:
  static constexpr std::int32_t __ID__ = -1844993079;

  // Reads and checks the fields in declared order; throws TableDataError on the first broken one.
  explicit RollMapData(const nlohmann::json& json);
  static std::shared_ptr<const RollMapData> DeserializeRollMapData(const nlohmann::json& json);

  const std::int32_t Id;
  const std::vector<std::shared_ptr<const RollCellContent>> Cells;
  const std::vector<std::int32_t> FaceList;

  std::int32_t GetTypeId() const override { return __ID__; }
  void ResolveRef(const Tables& tables) const override;
  std::string ToString() const override;
};

}  // namespace Data
