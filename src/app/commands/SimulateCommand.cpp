// `rollgame simulate`: many seeded players on the real game, and the economy they make (see
// docs/simulate.md). `rollgame simulate merge FILES...` combines the JSON reports of the shards
// of one run into the report of the whole run.
//
// Outputs: the report (--format text, json or csv) to standard output or --out, the SVG of
// --plot, the per-player lines of --players-out. A bad argument is refused before anything runs,
// naming the option and the part of its value that is wrong; exit status 2 then, 1 when the run
// itself fails (a worker, a player that cannot start, a file that cannot be written).
#include <fmt/core.h>
#include <unistd.h>

#include <charconv>
#include <climits>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <thread>

#include "Commands.h"
#include "engine/Resources.h"
#include "simulate/Plot.h"
#include "simulate/Simulation.h"

namespace {

// Turns the command line into a simulation run, or into a merge of earlier reports, and writes the
// result out. Setup binds the options of both commands to one shared SimulateOptions. Simulate
// parses and checks the texts among them, runs the players and gets a report; Merge reads reports
// from files and joins them into one. Both end in Output, which renders the report in the chosen
// format and writes the plot and the report. Each step returns an exit status or a success flag,
// and the first failure ends the command.
enum class Format { Text, Json, Csv };

struct SimulateOptions {
  // The zeros of players and rolls never reach a run: the callback in Setup insists that both
  // options are given, and their ranges start at 1.
  std::uint64_t players = 0;
  int rolls = 0;
  std::uint64_t seed = 0;
  int jobs = 0;  // 0: the cores
  std::string assets;
  std::vector<std::string> sets;
  std::string sweep;
  Format format = Format::Text;
  std::string out, plot, playersOut, shard;
  std::vector<std::string> mergeFiles;
};

// One test at the end is enough, because a stream that failed to open or to write stays failed. It
// has to come after close, which flushes the buffer: a full disk may show only there. An existing
// file is emptied first, so a failed write does not bring its old content back.
bool WriteFile(const std::string& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << text;
  file.close();
  if (!file) {
    fmt::print(stderr, "rollgame simulate: cannot write {}\n", path);
    return false;
  }
  return true;
}

std::string Render(const sim::Report& report, Format format) {
  switch (format) {
    case Format::Json:
      return report.Json();
    case Format::Csv:
      return report.Csv();
    // Leaves the switch for the return below, so that the function returns a string on every path.
    case Format::Text:
      break;
  }
  return report.Text();
}

int Output(const sim::Report& report, const SimulateOptions& o) {
  const std::string text = Render(report, o.format);
  // The plot goes first: if it cannot be written, the command ends with 1 and no report is printed
  // or written.
  if (!o.plot.empty() && !WriteFile(o.plot, sim::PlotSvg(report))) return 1;
  if (o.out.empty()) {
    // The report is passed as an argument, not as the format string, since the braces of JSON
    // would be read as placeholders.
    fmt::print("{}", text);
    return 0;
  }
  return WriteFile(o.out, text) ? 0 : 1;
}

// Splits at the first slash, so 2/8 gives shard 2 of 8. 0/8 and 9/8 fail the range tests, and
// 2/8/3 fails because its second part, 8/3, is not a number to its end. On false the two outputs
// may already be overwritten, so the caller must not use them.
bool ParseShard(const std::string& text, int& shard, int& shards, std::string& error) {
  const std::size_t slash = text.find('/');
  auto number = [](const std::string& part, int& out) {
    auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), out);
    return ec == std::errc() && end == part.data() + part.size();
  };
  if (slash == std::string::npos || !number(text.substr(0, slash), shard) ||
      !number(text.substr(slash + 1), shards) || shards < 1 || shard < 1 || shard > shards) {
    error = fmt::format("--shard: wants K/N with 1 <= K <= N (e.g. 2/8), not '{}'", text);
    return false;
  }
  return true;
}

// Everything that can be refused with status 2 is checked first, then the per-player file is
// opened, and only then do the players run. Keep that order: a mistyped option then costs neither
// a long run nor an emptied output file.
int Simulate(const SimulateOptions& o) {
  sim::SimulationOptions run;
  run.players = o.players;
  run.rolls = o.rolls;
  run.seed = o.seed;
  // hardware_concurrency may return 0 when the number of cores is unknown; the floor of 1 keeps at
  // least one worker.
  run.jobs =
      o.jobs > 0 ? o.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  run.assets = o.assets;
  // Progress is asked for only when standard error is a terminal, so it does not fill a redirected
  // log.
  run.progress = ::isatty(STDERR_FILENO) == 1;
  std::string error;
  for (const std::string& set : o.sets) {
    std::optional<sim::TableEdit> edit = sim::ParseSet(set, error);
    if (!edit) {
      fmt::print(stderr, "rollgame simulate: --set {}\n", error);
      return 2;
    }
    run.sets.push_back(*edit);
  }
  if (!o.sweep.empty()) {
    run.sweep = sim::ParseSweep(o.sweep, error);
    if (!run.sweep) {
      fmt::print(stderr, "rollgame simulate: --sweep {}\n", error);
      return 2;
    }
  }
  // Without --shard the run keeps the default shard and shards of SimulationOptions.
  if (!o.shard.empty() && !ParseShard(o.shard, run.shard, run.shards, error)) {
    fmt::print(stderr, "rollgame simulate: {}\n", error);
    return 2;
  }
  // The trial tables are checked before any output file is made; the run builds them again,
  // which costs a few milliseconds.
  const std::filesystem::path assets =
      run.assets.empty() ? engine::Resources::DefaultRoot() : run.assets;
  if (sim::BuildConfigurations(assets, run.sets, run.sweep, error).empty()) {
    fmt::print(stderr, "rollgame simulate: {}\n", error);
    return 2;
  }
  // Stays null without --players-out, and RunSimulation is then given a null pointer. Opening the
  // file before the run makes an unwritable path fail at once, not after all the players have
  // played.
  std::unique_ptr<std::ofstream> players;
  if (!o.playersOut.empty()) {
    players = std::make_unique<std::ofstream>(o.playersOut, std::ios::binary | std::ios::trunc);
    if (!*players) {
      fmt::print(stderr, "rollgame simulate: cannot write {}\n", o.playersOut);
      return 1;
    }
  }
  sim::Report report;
  if (!sim::RunSimulation(run, report, error, players.get())) {
    fmt::print(stderr, "rollgame simulate: {}\n", error);
    return 1;
  }
  if (players) {
    // Closing flushes the last lines, so a write error that shows only now still gives status 1,
    // and the report is not output.
    players->close();
    if (!*players) {
      fmt::print(stderr, "rollgame simulate: cannot write {}\n", o.playersOut);
      return 1;
    }
  }
  return Output(report, o);
}

// Reads every report into memory before merging; the first file that cannot be opened or parsed
// ends the command with nothing written. Each report keeps its file name beside it for
// MergeShards.
int Merge(const SimulateOptions& o) {
  std::vector<std::pair<std::string, sim::Report>> shards;
  for (const std::string& file : o.mergeFiles) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    sim::Report report;
    std::string error;
    // FromJson is called only if the file could be opened, so error is filled only in that case;
    // the message below picks its text by the same test.
    if (!in || !sim::Report::FromJson(text.str(), report, error)) {
      fmt::print(stderr, "rollgame simulate merge: {}: {}\n", file,
                 in ? error : std::string("cannot be read"));
      return 1;
    }
    shards.emplace_back(file, std::move(report));
  }
  sim::Report merged;
  std::string error;
  if (!sim::MergeShards(shards, merged, error)) {
    fmt::print(stderr, "rollgame simulate merge: {}\n", error);
    return 1;
  }
  return Output(merged, o);
}

// Called for `simulate` and for `merge` with the same struct, so either command's --format, --out
// and --plot land in the fields that Output reads.
void AddOutputOptions(CLI::App& app, SimulateOptions& o) {
  const std::map<std::string, Format> formats{
      {"text", Format::Text}, {"json", Format::Json}, {"csv", Format::Csv}};
  app.add_option("--format", o.format, "text (a table, the default), json or csv")
      ->transform(CLI::CheckedTransformer(formats, CLI::ignore_case));
  app.add_option("--out", o.out, "write the report to FILE instead of standard output");
  app.add_option("--plot", o.plot,
                 "write an SVG of the coins and laps per player, one panel per configuration");
}

void Setup(CLI::App& app, CommandContext& context) {
  auto o = std::make_shared<SimulateOptions>();
  CLI::App* simulate = app.add_subcommand(
      "simulate", "play many seeded games headless on the real game and report the economy");
  simulate->add_option("--players", o->players, "players per configuration")
      ->check(CLI::Range(std::uint64_t{1}, std::uint64_t{1} << 40));
  simulate->add_option("--rolls", o->rolls, "rolls each player plays (fewer when out of dice)")
      ->check(CLI::Range(1, INT_MAX));
  simulate->add_option("--seed", o->seed,
                       "the run's seed; player i plays with a seed made of it and i");
  // 0 is refused here, so a 0 in the field can only mean that --jobs was not given.
  simulate->add_option("--jobs", o->jobs, "worker processes (default: the cores)")
      ->check(CLI::Range(1, 4096));
  simulate->add_option("--assets", o->assets, "resource root (default: the built-in assets)")
      ->check(CLI::ExistingDirectory);
  simulate->add_option("--set", o->sets,
                       "change a table field for this run, e.g. RollReward.2.Count=20 "
                       "(repeatable; the files are not written)");
  simulate->add_option("--sweep", o->sweep,
                       "one configuration per value, e.g. RollReward.2.Count=5:50:15");
  simulate->add_option("--players-out", o->playersOut,
                       "write one JSON line per player (its seed and results) to FILE");
  simulate->add_option("--shard", o->shard,
                       "run only the K-th of N slices of the players (K/N); merge the JSON "
                       "reports with `simulate merge`");
  AddOutputOptions(*simulate, *o);

  CLI::App* merge = simulate->add_subcommand(
      "merge", "combine the JSON reports of a run's shards into the report of the whole run");
  merge->add_option("files", o->mergeFiles, "the shards' JSON reports")->required();
  AddOutputOptions(*merge, *o);
  merge->callback([o, &context] { context.exitCode = Merge(*o); });

  simulate->callback([o, simulate, merge, &context] {
    // Naming `merge` also parses its parent, so this callback runs then too; without the return it
    // would go on to demand --players and --rolls. For the same reason those two are not marked as
    // required in the parser, which would make every merge fail.
    if (merge->parsed()) return;
    for (const char* needed : {"--players", "--rolls"})
      if (simulate->count(needed) == 0) {
        fmt::print(stderr, "rollgame simulate: {} is required\n", needed);
        context.exitCode = 2;
        return;
      }
    context.exitCode = Simulate(*o);
  });
}

CommandRegistration registration(35, &Setup);

}  // namespace
