// The SVG of the coin and lap histograms (see Plot.h). Each histogram's fine bins are gathered
// into at most kBars bars (one per value when the range is narrower) over the range of all panels;
// a bar's height is its share of the panel's players, on a scale common to the row; a red line
// marks the mean.
#include "simulate/Plot.h"

#include <fmt/core.h>

#include <algorithm>
#include <array>
#include <vector>

namespace sim {
namespace {

// Builds the SVG as one string, with a row per measure and a panel per configuration. Each row
// takes two passes over the configurations. The first widens a Range over the non-empty
// histograms, turns each histogram into bar shares over that Range and finds the tallest share.
// The second draws, since no bar can be scaled before the tallest of the row is known. Positions
// follow from the size constants, with y growing downwards as SVG has it.
constexpr int kBars = 40;
// kRowGap has to hold the two text lines under an axis (15 and 32 below it) and the label of the
// next row's panel, which lands 64 below it.
constexpr double kPanelWidth = 320, kChartHeight = 150, kMargin = 40, kRowGap = 70;
constexpr double kTitleHeight = 50;

// Goes over the input once, character by character, so the ampersands it puts in are not escaped
// again. Labels need this because they are placed inside XML text.
std::string Escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// Both ends are included, so 5 to 9 makes 5 bars and 0 to 99 makes 40. The default 0 to 0 makes
// one bar, which keeps the divisions by Bars() valid when a row has no data.
struct Range {
  std::int64_t low = 0, high = 0;
  int Bars() const { return static_cast<int>(std::min<std::int64_t>(kBars, high - low + 1)); }
};

// The shares add up to 1, or are all 0 for an empty histogram. The result has r.Bars() entries in
// either case, which the drawing loop relies on when it indexes them.
std::vector<double> Shares(const Histogram& h, Range r) {
  const int count = r.Bars();
  std::vector<double> bars(static_cast<std::size_t>(count), 0.0);
  if (h.Count() == 0) return bars;
  // Values per bar, possibly a fraction: 0 to 99 over 40 bars gives 2.5, so the value 7 falls in
  // bar 2 (7 / 2.5 = 2.8) and 99 in bar 39.
  const double width = static_cast<double>(r.high - r.low + 1) / count;
  for (const auto& [bin, n] : h.Bins()) {
    // Each bin is placed by its single ValueOf value; one lying outside the range is counted in
    // the first or last bar and not lost.
    const std::int64_t v = std::clamp(Histogram::ValueOf(bin), r.low, r.high);
    int bar = static_cast<int>(static_cast<double>(v - r.low) / width);
    bars[static_cast<std::size_t>(std::clamp(bar, 0, count - 1))] +=
        static_cast<double>(n) / static_cast<double>(h.Count());
  }
  return bars;
}

}  // namespace

std::string PlotSvg(const Report& report) {
  const std::array<std::pair<Measure, const char*>, 2> rows{
      {{Measure::Coins, "coins per player"}, {Measure::Laps, "laps per player"}}};
  // At least one panel's width is kept, even for a report without configurations. Two
  // configurations give a width of 40 + 2 * 360 = 760.
  const std::size_t panels = std::max<std::size_t>(1, report.configs.size());
  const double width = kMargin + panels * (kPanelWidth + kMargin);
  const double height = kTitleHeight + rows.size() * (kChartHeight + kRowGap) + kMargin;
  std::string svg = fmt::format(
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{0}\" height=\"{1}\" "
      "viewBox=\"0 0 {0} {1}\" font-family=\"sans-serif\" font-size=\"12\">\n"
      "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n"
      "<text x=\"{2}\" y=\"24\" font-size=\"16\">rollgame simulate: {3} players x {4} rolls, "
      "seed {5}</text>\n",
      width, height, kMargin, report.players, report.rolls, report.seed);
  for (std::size_t row = 0; row < rows.size(); ++row) {
    const Measure m = rows[row].first;
    Range range;
    bool any = false;
    for (const ConfigResult& c : report.configs) {
      const Histogram& h = c.statistics[m];
      if (h.Count() == 0) continue;
      // The first non-empty histogram sets the range outright. Taking the minimum with the initial
      // 0 would stretch the axis of coins between 500 and 900 down to 0.
      range.low = any ? std::min(range.low, h.Min()) : h.Min();
      range.high = any ? std::max(range.high, h.Max()) : h.Max();
      any = true;
    }
    std::vector<std::vector<double>> shares;
    double tallest = 0;
    for (const ConfigResult& c : report.configs) {
      shares.push_back(Shares(c.statistics[m], range));
      // Dereferencing the maximum is valid because Shares returns at least one bar.
      tallest = std::max(tallest, *std::max_element(shares.back().begin(), shares.back().end()));
    }
    const double top = kTitleHeight + row * (kChartHeight + kRowGap) + 20;
    for (std::size_t p = 0; p < report.configs.size(); ++p) {
      const ConfigResult& c = report.configs[p];
      const Histogram& h = c.statistics[m];
      const double left = kMargin + p * (kPanelWidth + kMargin);
      const double base = top + kChartHeight;
      svg += fmt::format("<text x=\"{}\" y=\"{}\" font-weight=\"bold\">{}</text>\n", left, top - 6,
                         Escape(c.label));
      svg += fmt::format("<line x1=\"{0}\" y1=\"{1}\" x2=\"{2}\" y2=\"{1}\" stroke=\"black\"/>\n",
                         left, base, left + kPanelWidth);
      const int bars = range.Bars();
      const double barWidth = kPanelWidth / bars;
      for (int b = 0; b < bars; ++b) {
        const double share = shares[p][static_cast<std::size_t>(b)];
        if (share <= 0 || tallest <= 0) continue;
        // The tallest bar of the row is 140 high, 10 short of the chart. If the tallest share is
        // 0.25, a share of 0.1 is drawn 0.1 / 0.25 * 140 = 56 high.
        const double tall = share / tallest * (kChartHeight - 10);
        svg += fmt::format(
            "<rect x=\"{:.2f}\" y=\"{:.2f}\" width=\"{:.2f}\" height=\"{:.2f}\" "
            "fill=\"steelblue\"><title>{:.1f} %</title></rect>\n",
            left + b * barWidth, base - tall, barWidth * 0.9, tall, share * 100);
      }
      // The mean uses the same scale as the bars, high - low + 1 values across the panel: a mean
      // of 49.5 over 0 to 99 lies 158.4 from the left edge. With a single value there is only one
      // full-width bar, so no line is drawn.
      if (h.Count() > 0 && range.high > range.low) {
        const double x = left + (h.Mean() - static_cast<double>(range.low)) /
                                    static_cast<double>(range.high - range.low + 1) * kPanelWidth;
        svg += fmt::format(
            "<line x1=\"{0:.2f}\" y1=\"{1}\" x2=\"{0:.2f}\" y2=\"{2}\" stroke=\"crimson\" "
            "stroke-width=\"2\"/>\n",
            x, top, base);
      }
      svg += fmt::format(
          "<text x=\"{}\" y=\"{}\">{}</text>\n<text x=\"{}\" y=\"{}\" "
          "text-anchor=\"end\">{}</text>\n",
          left, base + 15, range.low, left + kPanelWidth, base + 15, range.high);
      svg += fmt::format("<text x=\"{}\" y=\"{}\">{}: mean {:.1f}, p50 {}</text>\n", left,
                         base + 32, rows[row].second, h.Mean(), h.Percentile(50));
    }
  }
  svg += "</svg>\n";
  return svg;
}

}  // namespace sim
