// The nine design tables and their container. Each table class names its JSON file; Tables
// builds all nine from a loader (file name -> parsed JSON) in the fixed order rollmap, rollcell,
// rollitem, rollreward, rollromdomreward, rollturn, audio, icon, rollstartwords, then runs the
// reference pass. A failure in any table abandons the whole container: the constructor throws
// (TableDataError, with the file name set) and nothing survives.
//
// The container is read-only after construction and shared by every user through
// Mgr::DataMgr::Instance().CfgTables(). Main thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Data/AudioData.h"
#include "Data/DataTable.h"
#include "Data/IconData.h"
#include "Data/RollCellData.h"
#include "Data/RollItemData.h"
#include "Data/RollMapData.h"
#include "Data/RollRewardData.h"
#include "Data/RollRomdomRewardData.h"
#include "Data/RollStartWordsData.h"
#include "Data/RollTurnData.h"

namespace Data {

// The nine tables: one class per JSON file, all of the DataTable shape. Faults(json) lists every
// fault of the file that the constructor would stop at the first of.
class RollMap final : public DataTable<RollMapData> {
 public:
  static constexpr const char* kFileName = "rollmap";
  static constexpr Deserializer kDeserialize = &RollMapData::DeserializeRollMapData;
  explicit RollMap(const nlohmann::json& json) : DataTable(json, kFileName, kDeserialize) {}
  static std::vector<TableDataError> Faults(const nlohmann::json& json) {
    return DataTable::Faults(json, kFileName, kDeserialize);
  }
};

class RollCell final : public DataTable<RollCellData> {
 public:
  static constexpr const char* kFileName = "rollcell";
  static constexpr Deserializer kDeserialize = &RollCellData::DeserializeRollCellData;
  explicit RollCell(const nlohmann::json& json) : DataTable(json, kFileName, kDeserialize) {}
  static std::vector<TableDataError> Faults(const nlohmann::json& json) {
    return DataTable::Faults(json, kFileName, kDeserialize);
  }
};

class RollItem final : public DataTable<RollItemData> {
 public:
  static constexpr const char* kFileName = "rollitem";
  static constexpr Deserializer kDeserialize = &RollItemData::DeserializeRollItemData;
  explicit RollItem(const nlohmann::json& json) : DataTable(json, kFileName, kDeserialize) {}
  static std::vector<TableDataError> Faults(const nlohmann::json& json) {
    return DataTable::Faults(json, kFileName, kDeserialize);
  }
};

class RollReward final : public DataTable<RollRewardData> {
 public:
  static constexpr const char* kFileName = "rollreward";
  static constexpr Deserializer kDeserialize = &RollRewardData::DeserializeRollRewardData;
  explicit RollReward(const nlohmann::json& json) : DataTable(json, kFileName, kDeserialize) {}
  static std::vector<TableDataError> Faults(const nlohmann::json& json) {
    return DataTable::Faults(json, kFileName, kDeserialize);
  }
};

class RollRomdomReward final : public DataTable<RollRomdomRewardData> {
 public:
  static constexpr const char* kFileName = "rollromdomreward";
  static constexpr Deserializer kDeserialize =
      &RollRomdomRewardData::DeserializeRollRomdomRewardData;
  explicit RollRomdomReward(const nlohmann::json& json)
      : DataTable(json, kFileName, kDeserialize) {}
  static std::vector<TableDataError> Faults(const nlohmann::json& json) {
    return DataTable::Faults(json, kFileName, kDeserialize);
  }
};

class RollTurn final : public DataTable<RollTurnData> {
 public:
  static constexpr const char* kFileName = "rollturn";
  static constexpr Deserializer kDeserialize = &RollTurnData::DeserializeRollTurnData;
  explicit RollTurn(const nlohmann::json& json) : DataTable(json, kFileName, kDeserialize) {}
  static std::vector<TableDataError> Faults(const nlohmann::json& json) {
    return DataTable::Faults(json, kFileName, kDeserialize);
  }
};

class Audio final : public DataTable<AudioData> {
 public:
  static constexpr const char* kFileName = "audio";
  static constexpr Deserializer kDeserialize = &AudioData::DeserializeAudioData;
  explicit Audio(const nlohmann::json& json) : DataTable(json, kFileName, kDeserialize) {}
  static std::vector<TableDataError> Faults(const nlohmann::json& json) {
    return DataTable::Faults(json, kFileName, kDeserialize);
  }
};

class Icon final : public DataTable<IconData> {
 public:
  static constexpr const char* kFileName = "icon";
  static constexpr Deserializer kDeserialize = &IconData::DeserializeIconData;
  explicit Icon(const nlohmann::json& json) : DataTable(json, kFileName, kDeserialize) {}
  static std::vector<TableDataError> Faults(const nlohmann::json& json) {
    return DataTable::Faults(json, kFileName, kDeserialize);
  }
};

class RollStartWords final : public DataTable<RollStartWordsData> {
 public:
  static constexpr const char* kFileName = "rollstartwords";
  static constexpr Deserializer kDeserialize = &RollStartWordsData::DeserializeRollStartWordsData;
  explicit RollStartWords(const nlohmann::json& json) : DataTable(json, kFileName, kDeserialize) {}
  static std::vector<TableDataError> Faults(const nlohmann::json& json) {
    return DataTable::Faults(json, kFileName, kDeserialize);
  }
};

class Tables {
 public:
  using Loader = std::function<nlohmann::json(const std::string& file)>;

  explicit Tables(const Loader& loader);
  Tables(const Tables&) = delete;
  Tables& operator=(const Tables&) = delete;

  // Declared in build order, which member initialisation follows.
  const Data::RollMap RollMap;
  const Data::RollCell RollCell;
  const Data::RollItem RollItem;
  const Data::RollReward RollReward;
  const Data::RollRomdomReward RollRomdomReward;
  const Data::RollTurn RollTurn;
  const Data::Audio Audio;
  const Data::Icon Icon;
  const Data::RollStartWords RollStartWords;

  // The reference pass over the nine tables in build order.
  void ResolveRef() const;
};

}  // namespace Data
