// One opening phrase of the RollStartWords table, shown on the opening overlay in turn.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "Data/TableRecord.h"

namespace Data {

class RollStartWordsData final : public TableRecord {
 public:
  static constexpr std::int32_t __ID__ = -407497298;

  // Reads and checks the fields in declared order; throws TableDataError on the first broken one.
  explicit RollStartWordsData(const nlohmann::json& json);
  static std::shared_ptr<const RollStartWordsData> DeserializeRollStartWordsData(
      const nlohmann::json& json);

  const std::int32_t Id;
  const std::string Desc;

  std::int32_t GetTypeId() const override { return __ID__; }
  void ResolveRef(const Tables& tables) const override;
  std::string ToString() const override;
};

}  // namespace Data
