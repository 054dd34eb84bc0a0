// Test support: the options of a test's whole session (GameSession.h). Headless, on the virtual
// clock stepping frame by frame (as a bare engine::Loop does), with a screen of the design size
// (content scale 1, window pixels = design units); the rest as the case gives it.
#pragma once

#include <string>
#include <utility>

#include "GameSession.h"
#include "ui/Root.h"

inline SessionOptions TestOptions(SessionOptions options = {}) {
  options.headless = true;
  options.virtualStep = engine::VirtualStep::Frames;
  options.display.width = static_cast<int>(ui::kDesignWidth);
  options.display.height = static_cast<int>(ui::kDesignHeight);
  return options;
}

// TestOptions with the player's folder set. Given in a designated initializer instead
// ({.dataDir = dir.Str()}), the folder makes GCC 12's optimiser warn that the options' other
// strings may be used uninitialized (-Wmaybe-uninitialized), so it is set here on its own.
inline SessionOptions TestOptionsIn(std::string dataDir, SessionOptions options = {}) {
  options.dataDir = std::move(dataDir);
  return TestOptions(std::move(options));
}
