// Test support: a temporary resource root holding a copy of the shipped design tables (any of
// which a test may replace), and a fresh data folder, both made current for the test and
// removed after it. The tables owner is dropped on both ends so each test builds its own.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "Support/TempDir.h"
#include "engine/Resources.h"

// Drops whatever tables the owner holds, so the next CfgTables() reads the current resource root.
// (UnInit drops them only when the owner is initialised.)
void ResetTables();

class TempGameFiles {
 public:
  TempGameFiles();
  ~TempGameFiles();
  TempGameFiles(const TempGameFiles&) = delete;
  TempGameFiles& operator=(const TempGameFiles&) = delete;

  // Replaces CfgDataJson/<file>.json with the given text.
  void WriteTable(const std::string& file, const std::string& json);
  const std::filesystem::path& Assets() const { return assets_; }
  const std::filesystem::path& Data() const { return data_; }

 private:
  TempDir base_{"rollgame-test"};
  std::filesystem::path assets_, data_;
  std::unique_ptr<engine::Resources> resources_;
};
