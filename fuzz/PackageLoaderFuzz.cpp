// Fuzz target: the UI package loader and the widget builder. The input is the text of a package
// file named "Fuzz": it must load or be refused with a PackageError. A package that loads is also
// loaded through the package registry (from a file in a scratch resource root) and every one of
// its components is built, which must succeed or be refused with a PackageError too.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Loop.h"
#include "engine/Resources.h"
#include "ui/Context.h"
#include "ui/Package.h"
#include "ui/Root.h"

namespace {

// A resource root of its own for this process, with the package file rewritten per input.
const std::filesystem::path& ScratchRoot() {
  static const std::filesystem::path root = [] {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("rollgame-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "UIPackage");
    return dir;
  }();
  return root;
}

void BuildEveryComponent(std::string_view text) {
  std::ofstream(ScratchRoot() / "UIPackage" / "Fuzz.json", std::ios::binary | std::ios::trunc)
      << text;
  engine::Loop loop;
  engine::Resources resources(ScratchRoot());
  engine::Resources* previous = engine::Resources::CurrentOrNull();
  engine::Resources::SetCurrent(&resources);
  ui::Context ui;
  try {
    const ui::PackageData& data = ui::Packages::Add("UIPackage/Fuzz");
    for (const auto& [name, component] : data.components) {
      try {
        ui::Packages::Create("Fuzz", name);
      } catch (const ui::PackageError&) {
      }
    }
  } catch (const ui::PackageError&) {
  }
  engine::Resources::SetCurrent(previous);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::filesystem::path file = ScratchRoot() / "UIPackage" / "Fuzz.json";
  try {
    ui::PackageData parsed = ui::ParsePackageText(text, file, "UIPackage/Fuzz");
    if (parsed.name == "Fuzz") BuildEveryComponent(text);
  } catch (const ui::PackageError&) {
  }
  return 0;
}
