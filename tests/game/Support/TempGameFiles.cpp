// Temporary resource root and data folder for tests (see TempGameFiles.h).
#include "Support/TempGameFiles.h"

#include <fstream>

#include "Mgr/DataMgr.h"
#include "engine/PersistentData.h"

namespace fs = std::filesystem;

void ResetTables() {
  Mgr::DataMgr::Instance().Init();
  Mgr::DataMgr::Instance().UnInit();
}

TempGameFiles::TempGameFiles() {
  assets_ = base_.Path() / "assets";
  data_ = base_.Path() / "data";
  fs::create_directories(data_);
  fs::create_directories(assets_);
  fs::copy(engine::Resources::DefaultRoot() / "CfgDataJson", assets_ / "CfgDataJson",
           fs::copy_options::recursive);
  resources_ = std::make_unique<engine::Resources>(assets_);
  engine::Resources::SetCurrent(resources_.get());
  engine::PersistentData::SetOverride(data_.string());
  ResetTables();
}

TempGameFiles::~TempGameFiles() {
  ResetTables();
  engine::PersistentData::ClearOverride();
  engine::Resources::SetCurrent(nullptr);
  resources_.reset();
}

void TempGameFiles::WriteTable(const std::string& file, const std::string& json) {
  std::ofstream(assets_ / "CfgDataJson" / (file + ".json"), std::ios::trunc) << json;
}
