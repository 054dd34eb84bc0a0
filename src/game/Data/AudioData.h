// One sound of the Audio table: the clip's name under Sound/, its kind (1 music, 2 effect)
// and whether it loops.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "Data/TableRecord.h"

namespace Data {

class AudioData final : public TableRecord {
 public:
  static constexpr std::int32_t __ID__ = -2103294848;

  // Reads and checks the fields in declared order; throws TableDataError on the first broken one.
  explicit AudioData(const nlohmann::json& json);
  static std::shared_ptr<const AudioData> DeserializeAudioData(const nlohmann::json& json);

  const std::int32_t Id;
  const std::string Name;
  const std::int32_t AudioType;
  const bool IsLoop;

  std::int32_t GetTypeId() const override { return __ID__; }
  void ResolveRef(const Tables& tables) const override;
  std::string ToString() const override;
};

}  // namespace Data
