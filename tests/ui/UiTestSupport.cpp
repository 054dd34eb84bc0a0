// Temporary package folders for the UI tests.
#include "UiTestSupport.h"

#include <fstream>
#include <random>

namespace ui::test {

// The previous current resources are read before the swap, so the destructor can put them back.
// Nested instances must therefore end in reverse order of creation.
TempPackages::TempPackages() : previous_(engine::Resources::CurrentOrNull()) {
  std::random_device rd;
  // Two random numbers in the name keep test processes running at the same time out of each
  // other's folder.
  root_ = std::filesystem::temp_directory_path() /
          ("rollgame-ui-" + std::to_string(rd()) + "-" + std::to_string(rd()));
  std::filesystem::create_directories(root_ / "UIPackage");
  resources_ = std::make_unique<engine::Resources>(root_);
  engine::Resources::SetCurrent(resources_.get());
}

TempPackages::~TempPackages() {
  // The pointer is put back before the reset, so the current resources never point at a destroyed
  // object.
  engine::Resources::SetCurrent(previous_);
  resources_.reset();
  // The error_code overload reports a failed removal without throwing from the destructor.
  std::error_code ec;
  std::filesystem::remove_all(root_, ec);
}

void TempPackages::WritePackage(const std::string& name, const std::string& json) const {
  WriteFile(name + ".json", json);
}

void TempPackages::WriteFile(const std::string& relative, const std::string& content) const {
  std::filesystem::path file = root_ / "UIPackage" / relative;
  // A relative name such as "K/dot.svg" needs its subfolder made first.
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << content;
}

std::string TinySvg(int w, int h) {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" +
         std::to_string(h) + "\"><rect width=\"" + std::to_string(w) + "\" height=\"" +
         std::to_string(h) + "\" fill=\"#ff0000\"/></svg>";
}

}  // namespace ui::test
