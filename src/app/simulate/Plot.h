// `--plot FILE.svg`: the histograms of coins and of laps per player, one panel per
// configuration side by side, on common axes so the panels compare at a glance. A plain SVG
// file that any browser shows.
#pragma once

#include <string>

#include "simulate/Report.h"

namespace sim {

std::string PlotSvg(const Report& report);

}  // namespace sim
