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

// The nine tables: one class per JSON file, all of the DataTable shape.
class RollMap final : public DataTable<RollMapData> {
 public:
  static constexpr const char* kFileName = "rollmap";
  explicit RollMap(const nlohmann::json& json)
      : DataTable(json, kFileName, &RollMapData::DeserializeRollMapData) {}
};

class RollCell final : public DataTable<RollCellData> {
 public:
  static constexpr const char* kFileName = "rollcell";
  explicit RollCell(const nlohmann::json& json)
      : DataTable(json, kFileName, &RollCellData::DeserializeRollCellData) {}
};

class RollItem final : public DataTable<RollItemData> {
 public:
  static constexpr const char* kFileName = "rollitem";
  explicit RollItem(const nlohmann::json& json)
      : DataTable(json, kFileName, &RollItemData::DeserializeRollItemData) {}
};

class RollReward final : public DataTable<RollRewardData> {
 public:
  static constexpr const char* kFileName = "rollreward";
  explicit RollReward(const nlohmann::json& json)
      : DataTable(json, kFileName, &RollRewardData::DeserializeRollRewardData) {}
};

class RollRomdomReward final : public DataTable<RollRomdomRewardData> {
 public:
  static constexpr const char* kFileName = "rollromdomreward";
  explicit RollRomdomReward(const nlohmann::json& json)
      : DataTable(json, kFileName, &RollRomdomRewardData::DeserializeRollRomdomRewardData) {}
};

class RollTurn final : public DataTable<RollTurnData> {
 public:
  static constexpr const char* kFileName = "rollturn";
  explicit RollTurn(const nlohmann::json& json)
      : DataTable(json, kFileName, &RollTurnData::DeserializeRollTurnData) {}
};

class Audio final : public DataTable<AudioData> {
 public:
  static constexpr const char* kFileName = "audio";
  explicit Audio(const nlohmann::json& json)
      : DataTable(json, kFileName, &AudioData::DeserializeAudioData) {}
};

class Icon final : public DataTable<IconData> {
 public:
  static constexpr const char* kFileName = "icon";
  explicit Icon(const nlohmann::json& json)
      : DataTable(json, kFileName, &IconData::DeserializeIconData) {}
};

class RollStartWords final : public DataTable<RollStartWordsData> {
 public:
  static constexpr const char* kFileName = "rollstartwords";
  explicit RollStartWords(const nlohmann::json& json)
      : DataTable(json, kFileName, &RollStartWordsData::DeserializeRollStartWordsData) {}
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
