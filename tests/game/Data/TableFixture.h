// Test helpers for the design tables: a fresh temporary resource root holding CfgDataJson/ files,
// either minimal ones written by the test or a copy of the shipped tables to break on purpose.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include <stdlib.h>

#include <nlohmann/json.hpp>

#include "Support/TempDir.h"

#include "engine/Resources.h"

namespace tabletest {

inline const char* const kTableFiles[] = {"rollmap",          "rollcell", "rollitem", "rollreward",
                                          "rollromdomreward", "rollturn", "audio",    "icon",
                                          "rollstartwords"};

class TempAssets {
 public:
  TempAssets() { std::filesystem::create_directories(root_ / "CfgDataJson"); }
  TempAssets(const TempAssets&) = delete;
  TempAssets& operator=(const TempAssets&) = delete;

  const std::filesystem::path& Root() const { return root_; }
  std::filesystem::path File(const std::string& table) const {
    return root_ / "CfgDataJson" / (table + ".json");
  }

  void WriteText(const std::string& table, const std::string& text) const {
    std::ofstream(File(table), std::ios::binary) << text;
  }
  void Write(const std::string& table, const nlohmann::json& json) const {
    WriteText(table, json.dump(1));
  }
  nlohmann::json Read(const std::string& table) const {
    std::ifstream in(File(table), std::ios::binary);
    return nlohmann::json::parse(in);
  }
  void Remove(const std::string& table) const { std::filesystem::remove(File(table)); }

  // Every table an empty array.
  void WriteEmptyTables() const {
    for (const char* table : kTableFiles) WriteText(table, "[]");
  }
  // A copy of the shipped design tables.
  void CopyShippedTables() const {
    std::filesystem::path shipped = engine::Resources::DefaultRoot() / "CfgDataJson";
    for (const char* table : kTableFiles)
      std::filesystem::copy_file(shipped / (std::string(table) + ".json"), File(table),
                                 std::filesystem::copy_options::overwrite_existing);
  }

 private:
  TempDir dir_{"rollgame-tables"};
  const std::filesystem::path root_ = dir_.Path();
};

}  // namespace tabletest
