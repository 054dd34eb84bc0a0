// Test support of the UI layer: a fresh virtual-clock loop, the shipped assets as the resource
// root and a fresh UI (ui::Context: root, tweens, packages) for every case, plus temporary
// package folders for the error cases.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/Loop.h"
#include "engine/Resources.h"
#include "ui/Context.h"
#include "ui/Root.h"

namespace ui::test {

class UiTest : public ::testing::Test {
 protected:
  Root& root() { return Root::Instance(); }

  engine::Loop loop_{engine::ClockMode::Virtual};
  engine::Resources resources_{ROLLGAME_ASSETS_DIR};
  Context ui_;
};

// A temporary resource root with a UIPackage folder; made current while it lives.
class TempPackages {
 public:
  TempPackages();
  ~TempPackages();
  TempPackages(const TempPackages&) = delete;
  TempPackages& operator=(const TempPackages&) = delete;

  // Writes UIPackage/<name>.json.
  void WritePackage(const std::string& name, const std::string& json) const;
  // Writes a file under UIPackage/ (a picture).
  void WriteFile(const std::string& relative, const std::string& content) const;
  const std::filesystem::path& Root() const { return root_; }

 private:
  std::filesystem::path root_;
  std::unique_ptr<engine::Resources> resources_;
  engine::Resources* previous_;
};

// A small SVG of w x h, enough for the rasteriser to read.
std::string TinySvg(int w, int h);

}  // namespace ui::test
