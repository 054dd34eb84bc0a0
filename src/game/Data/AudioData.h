// One sound of the Audio table: the clip's name under Sound/, its kind (1 music, 2 effect)
// and whether it loops.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "Data/RecordFields.h"

namespace Data {

class AudioData final : public FieldRecord<AudioData> {
 public:
  static constexpr std::int32_t __ID__ = -2103294848;
  // The fields in declared order, which is the order they are read and checked in (AudioData.cpp).
  static const RecordFields<AudioData> kFields;

  // Reads and checks the fields in declared order; throws TableDataError on the first broken one.
  explicit AudioData(const nlohmann::json& json) { ReadFields(json); }
  static std::shared_ptr<const AudioData> DeserializeAudioData(const nlohmann::json& json) {
    return Deserialize(json);
  }

  std::int32_t Id = 0;
  std::string Name;
  std::int32_t AudioType = 0;
  bool IsLoop = false;
};

}  // namespace Data
