// The command line of the binary: help, version, bad arguments, and the default subcommand.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "RunRollgame.h"

namespace fs = std::filesystem;

// Starts the binary with various arguments and environments and checks its exit status, its two
// output streams and the files it leaves. Where a run is to be refused, the tests also check that
// the refusal came early: no summary was printed, the data folder was not created, or existing
// files kept their bytes. Runs that play get a temporary data folder, and outputs that are meant
// to work are placed beside that folder, because a path inside it is refused.
TEST(CommandLine, VersionAndHelp) {
  RunResult v = RunRollgame({"--version"});
  EXPECT_EQ(v.status, 0);
  EXPECT_NE(v.out.find("rollgame "), std::string::npos) << v.out;
  RunResult h = RunRollgame({"--help"});
  EXPECT_EQ(h.status, 0);
  for (const char* sub : {"play", "save", "code", "check"})
    EXPECT_NE(h.out.find(sub), std::string::npos) << "help lacks " << sub << ":\n" << h.out;
}

// Any status but 0 will do; the message must name the option or value at fault. No case gives a
// data folder, so a case added here has to be one that is refused before play begins. The longest
// seed is 2^64, one more than an unsigned 64-bit number can hold.
TEST(CommandLine, BadArgumentsAreRefusedWithAMessage) {
  struct Case {
    std::vector<std::string> args;
    std::string fragment;
  } cases[] = {
      {{"play", "--headless", "--run-for", "-3"}, "--run-for"},
      {{"play", "--headless", "--run-for", "soon"}, "--run-for"},
      {{"play", "--bogus"}, "--bogus"},
      {{"play", "--headless", "--assets", "/no/such/dir"}, "/no/such/dir"},
      {{"play", "--headless", "--autoplay", "0"}, "--autoplay"},
      {{"play", "--headless", "--autoplay", "-5"}, "--autoplay"},
      {{"play", "--headless", "--autoplay", "many"}, "--autoplay"},
      {{"play", "--headless", "--autoplay", "2.5"}, "--autoplay"},
      {{"play", "--autoplay", "10"}, "--autoplay requires --headless"},
      {{"play", "--headless", "--autoplay", "10", "--run-for", "5"},
       "--run-for excludes --autoplay"},
      {{"play", "--headless", "--seed", "-1"}, "--seed"},
      {{"play", "--headless", "--seed", "one"}, "--seed"},
      {{"play", "--headless", "--seed", "18446744073709551616"}, "--seed"},
  };
  for (const Case& c : cases) {
    RunResult r = RunRollgame(c.args);
    EXPECT_NE(r.status, 0) << c.args.back();
    EXPECT_EQ(r.out.find("autoplay:"), std::string::npos) << "nothing ran: " << r.out;
    EXPECT_NE(r.err.find(c.fragment), std::string::npos) << r.err;
  }
}

// The first argument is an option and not a subcommand, and the run must still be taken as play.
TEST(CommandLine, OptionsAloneMeanPlay) {
  TempDir data;
  RunResult r = RunRollgame({"--headless", "--data-dir", data.Str(), "--run-for", "0"});
  EXPECT_EQ(r.status, 0) << r.err;
}

TEST(CommandLine, HeadlessPlayRunsOnEitherVirtualClock) {
  RunResult help = RunRollgame({"play", "--help"});
  EXPECT_NE(help.out.find("--frame-stepped"), std::string::npos) << help.out;
  for (bool frameStepped : {false, true}) {
    TempDir data;
    std::vector<std::string> args = {"play",     "--headless", "--data-dir",
                                     data.Str(), "--run-for",  "5"};
    // Without the option the run uses the event-jumping clock, so the two passes cover both.
    if (frameStepped) args.push_back("--frame-stepped");
    RunResult r = RunRollgame(args);
    EXPECT_EQ(r.status, 0) << (frameStepped ? "frame-stepped: " : "event-jumping: ") << r.err;
  }
}

TEST(CommandLine, WithoutADisplayPlaySaysSoAndSuggestsHeadless) {
  TempDir data;
  // The three variables are overridden so that a display on the machine running the tests cannot
  // change the result.
  RunResult r = RunRollgame({"play", "--data-dir", data.Str(), "--run-for", "1"},
                            {{"SDL_VIDEODRIVER", ""}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("no display available"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
  // The temporary folder exists before the run, so it is checked for being empty, not for being
  // absent.
  EXPECT_TRUE(std::filesystem::is_empty(data.Path())) << "nothing of the player's was touched";
}

TEST(CommandLine, ScreenshotOfTheLoginPageHeadless) {
  TempDir data;
  std::string png = (data.Path() / "login.png").string();
  RunResult r = RunRollgame(
      {"play", "--headless", "--data-dir", (data.Path() / "game").string(), "--screenshot", png});
  ASSERT_EQ(r.status, 0) << r.err;
  std::ifstream in(png, std::ios::binary);
  // Starts as zeros, so a missing or short file fails the comparison below instead of leaving it
  // to chance bytes. A PNG file opens with an 8-byte signature whose bytes 1 to 3 are the letters.
  char magic[8] = {};
  in.read(magic, 8);
  EXPECT_EQ(std::string(magic + 1, 3), "PNG");
  // Only the picture and the data folder may remain, so a temporary file left from writing the
  // picture would be found.
  for (const auto& e : fs::directory_iterator(data.Path()))
    EXPECT_TRUE(e.path().filename() == "login.png" || e.path().filename() == "game")
        << "left behind: " << e.path();
}

TEST(CommandLine, AScreenshotThatCannotBeWrittenFailsOnceNamingThePath) {
  TempDir data;
  // On Linux /dev/full can be opened but every write to it fails. The message expected below gives
  // the kind of file as the reason, not a failed write.
  RunResult full = RunRollgame({"play", "--headless", "--data-dir", (data.Path() / "game").string(),
                                "--screenshot", "/dev/full"});
  EXPECT_EQ(full.status, 1) << full.err;
  EXPECT_NE(full.err.find("cannot write the screenshot /dev/full: it is a character device"),
            std::string::npos)
      << full.err;
  // The first and last places where the words occur are the same only if they occur once. Two
  // missing matches would also be equal, which is why the check above has to find the message.
  EXPECT_EQ(full.err.find("cannot write the screenshot"),
            full.err.rfind("cannot write the screenshot"))
      << "said once: " << full.err;
}

TEST(CommandLine, ATraceFileThatCannotBeOpenedStopsTheRunBeforeItStarts) {
  TempDir data;
  fs::path game = data.Path() / "game";
  RunResult r = RunRollgame({"play", "--headless", "--data-dir", game.string(), "--trace",
                             (data.Path() / "no/such/folder/run.trace").string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("cannot open trace file"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("no/such/folder/run.trace"), std::string::npos) << r.err;
  // The trace has to be opened before the game creates its folder; with the order reversed this
  // check fails.
  EXPECT_FALSE(fs::exists(game)) << "the game did not start, so no player file was written";
}

// A trace named onto a FIFO would wait for a reader before the game starts.
TEST(CommandLine, ATraceOntoAFifoIsRefusedAtOnce) {
  TempDir data;
  const fs::path game = data.Path() / "game", fifo = data.Path() / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  // Nothing reads from the FIFO, so opening it for writing would block; the limit of 60 ends such
  // a run and marks it as timed out.
  RunResult r = RunRollgame({"play", "--headless", "--autoplay", "5", "--data-dir", game.string(),
                             "--trace", fifo.string()},
                            {}, 60);
  EXPECT_FALSE(r.timedOut) << "the run waited on the FIFO";
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find(fifo.string() + ": it is a FIFO, not a regular file"), std::string::npos)
      << r.err;
  EXPECT_FALSE(fs::exists(game)) << "the game started";
}

TEST(CommandLine, AnOutputOntoWhatTheGameKeepsOrReadsIsRefusedBeforeAnythingIsOpened) {
  TempDir data;
  const fs::path game = data.Path() / "game", config = data.Path() / "config";
  const std::map<std::string, std::string> env = {{"ROLLGAME_CONFIG_DIR", config.string()}};
  // A short game comes first, so that there is real progress to lose. It uses the same config
  // folder as the later runs, which keeps the settings of whoever runs the tests out of it.
  ASSERT_EQ(RunRollgame({"play", "--headless", "--autoplay", "5", "--data-dir", game.string()}, env)
                .status,
            0);
  // No error if the run has already made the folder.
  fs::create_directories(config);
  std::ofstream(config / "settings.json") << "{\"muted\": true}\n";
  // A file that does not exist reads as an empty string, so the comparison below also works for
  // cases whose target was never there.
  auto slurp = [](const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const fs::path save = game / "DataType/PlayerData.dat";
  const std::string saved = slurp(save);
  // The path as typed and the file it leads to. They differ in the second case, where
  // DataType/../new.trace ends up as new.trace directly in the data folder, so comparing the typed
  // text alone would not be enough.
  struct Case {
    const char* option;
    fs::path path;
    fs::path kept;
  } cases[] = {
      {"--trace", save, save},
      {"--trace", game / "DataType/../new.trace", game / "new.trace"},
      {"--screenshot", game / "Extensions/PlayerData.dat", game / "Extensions/PlayerData.dat"},
      {"--screenshot", config / "settings.json", config / "settings.json"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.string());
    // Some targets exist and some do not. Recording this for each case checks both that nothing is
    // created and that nothing is emptied.
    const bool existed = fs::exists(c.kept);
    const std::string before = slurp(c.kept);
    RunResult r = RunRollgame(
        {"play", "--headless", "--data-dir", game.string(), c.option, c.path.string()}, env);
    EXPECT_EQ(r.status, 1) << r.err;
    // The message repeats the path as it was typed, with any ".." still in it.
    EXPECT_NE(r.err.find(std::string(c.option) + " " + c.path.string() + " would write over"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(fs::exists(c.kept), existed);
    EXPECT_EQ(slurp(c.kept), before);
  }
  // Checked once more after all the cases, against the bytes read before the first of them.
  EXPECT_EQ(slurp(save), saved) << "the progress is kept";
}

TEST(CommandLine, ASeedWithoutAutoplaySeedsAnOrdinaryRun) {
  TempDir data;
  // Lies next to the game folder, since a trace inside it would be refused.
  fs::path trace = data.Path() / "run.trace";
  RunResult r = RunRollgame({"play", "--headless", "--data-dir", (data.Path() / "game").string(),
                             "--seed", "42", "--run-for", "3", "--trace", trace.string()});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.find("autoplay:"), std::string::npos) << "no autoplay: " << r.out;
  std::ifstream in(trace);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // The first-run records written by start-up at 0 s, and nothing else: the shutdown after 3 s
  // finds them unchanged and writes none of them again.
  ASSERT_EQ(lines.size(), 3u);
  // Both records carry time 0.0, so they come from start-up. The first and last are compared as
  // whole lines, which also fixes the order of the keys and the way the time is written.
  EXPECT_EQ(lines.front(), R"({"t":0.0,"ev":"save","record":"PlayerData"})");
  EXPECT_EQ(lines.back(), R"({"t":0.0,"ev":"save","record":"UserData"})");
}
