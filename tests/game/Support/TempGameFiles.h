// Test support: a temporary resource root holding a copy of the shipped design tables (any of
// which a test may replace), and a fresh data folder, with a session of their own (GameSession.h,
// nothing on its scene) for the test, all removed after it.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "GameSession.h"
#include "Support/TempDir.h"

// Drops whatever tables the session's owner holds, so the next CfgTables() reads the current
// resource root again (a test that rewrote a table after they were built).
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
  std::optional<GameSession> session_;
};
