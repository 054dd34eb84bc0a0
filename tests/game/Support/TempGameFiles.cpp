// Temporary resource root and data folder for tests (see TempGameFiles.h).
#include "Support/TempGameFiles.h"

#include <stdlib.h>

#include <fstream>

#include "Mgr/DataMgr.h"
#include "engine/PersistentData.h"

namespace fs = std::filesystem;

namespace {
// UnInit drops the tables only when the owner is initialised.
void DropTables() {
  Mgr::DataMgr::Instance().Init();
  Mgr::DataMgr::Instance().UnInit();
}
}  // namespace

TempGameFiles::TempGameFiles() {
  std::string pattern = (fs::temp_directory_path() / "rollgame-test-XXXXXX").string();
  base_ = mkdtemp(pattern.data());
  assets_ = base_ / "assets";
  data_ = base_ / "data";
  fs::create_directories(data_);
  fs::create_directories(assets_);
  fs::copy(engine::Resources::DefaultRoot() / "CfgDataJson", assets_ / "CfgDataJson",
           fs::copy_options::recursive);
  resources_ = std::make_unique<engine::Resources>(assets_);
  engine::Resources::SetCurrent(resources_.get());
  engine::PersistentData::SetOverride(data_.string());
  DropTables();
}

TempGameFiles::~TempGameFiles() {
  DropTables();
  engine::PersistentData::ClearOverride();
  engine::Resources::SetCurrent(nullptr);
  resources_.reset();
  std::error_code ec;
  fs::remove_all(base_, ec);
}

void TempGameFiles::WriteTable(const std::string& file, const std::string& json) {
  std::ofstream(assets_ / "CfgDataJson" / (file + ".json"), std::ios::trunc) << json;
}
