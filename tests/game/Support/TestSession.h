// Test support: the options of a test's whole session (GameSession.h). Headless, on the virtual
// clock stepping frame by frame (as a bare engine::Loop does), with a screen of the design size
// (content scale 1, window pixels = design units); the rest as the case gives it.
#pragma once

#include "GameSession.h"
#include "ui/Root.h"

inline SessionOptions TestOptions(SessionOptions options = {}) {
  options.headless = true;
  options.virtualStep = engine::VirtualStep::Frames;
  options.display.width = static_cast<int>(ui::kDesignWidth);
  options.display.height = static_cast<int>(ui::kDesignHeight);
  return options;
}
