// One opening phrase of the RollStartWords table, shown on the opening overlay in turn.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "Data/RecordFields.h"

namespace Data {

class RollStartWordsData final : public FieldRecord<RollStartWordsData> {
 public:
  static constexpr std::int32_t __ID__ = -407497298;
  // The fields in declared order, which is the order they are read and checked in
  // (RollStartWordsData.cpp).
  static const RecordFields<RollStartWordsData> kFields;

  // Reads and checks the fields in declared order; throws TableDataError on the first broken one.
  explicit RollStartWordsData(const nlohmann::json& json) { ReadFields(json); }
  static std::shared_ptr<const RollStartWordsData> DeserializeRollStartWordsData(
      const nlohmann::json& json) {
    return Deserialize(json);
  }

  std::int32_t Id = 0;
  std::string Desc;
};

}  // namespace Data
