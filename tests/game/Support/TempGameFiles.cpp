// Temporary resource root and data folder for tests (see TempGameFiles.h).
#include "Support/TempGameFiles.h"

#include <fstream>

#include "Mgr/DataMgr.h"
#include "Support/TestSession.h"

namespace fs = std::filesystem;

// Builds a private resource root and data folder, then starts a session on them. Tables written
// later are picked up once ResetTables has run.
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
  // Emplaced last, since the options need both finished paths.
  session_.emplace(TestOptionsIn(data_.string(), {.assets = assets_, .withGame = false}));
}

// Members are destroyed in reverse order, so the session ends before its folders are removed.
TempGameFiles::~TempGameFiles() = default;

void TempGameFiles::WriteTable(const std::string& file, const std::string& json) {
  std::ofstream(assets_ / "CfgDataJson" / (file + ".json"), std::ios::trunc) << json;
}
