// Test support: a temporary resource root holding a copy of the shipped design tables (any of
// which a test may replace), and a fresh data folder, both made current for the test and
// removed after it. The tables owner is dropped on both ends so each test builds its own.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/Resources.h"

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
  std::filesystem::path base_, assets_, data_;
  std::unique_ptr<engine::Resources> resources_;
};
