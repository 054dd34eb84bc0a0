// The run trace's file: lines with "t" and "ev" first, game time from the main loop, nothing
// written while off, and the errors of opening and of a bad call.
#include "engine/Trace.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/Loop.h"

namespace fs = std::filesystem;

namespace {

// Checks the run trace, which writes one JSON object per line and is switched on and off for the
// whole process. Open starts a file, Emit adds a line stamped with the loop's game time, and Close
// ends the trace and reports failed writes. The fixture gives each test its own temporary folder
// and removes it afterwards. Tests read the file back after Close.
class TraceTest : public ::testing::Test {
 protected:
  TraceTest() {
    // mkdtemp writes the chosen name over the six X's, so it needs a buffer it can change.
    std::string pattern = (fs::temp_directory_path() / "rollgame-trace-XXXXXX").string();
    dir_ = mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~TraceTest() override {
    std::string ignored;
    // A test that stops early may leave the trace on, which would carry over into the next test.
    engine::trace::Close(ignored);
    // With an error code remove_all reports failure instead of throwing, and an exception leaving
    // a destructor would end the process.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  std::string File() const { return (dir_ / "run.trace").string(); }
  std::string Written() const {
    std::ifstream in(File());
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void Open() {
    std::string error;
    // A failed ASSERT returns only from this helper; the calling test goes on.
    ASSERT_TRUE(engine::trace::Open(File(), error)) << error;
  }
  void Close() {
    std::string error;
    ASSERT_TRUE(engine::trace::Close(error)) << error;
  }

  fs::path dir_;
};

}  // namespace

TEST_F(TraceTest, EachEventIsOneLineWithGameTimeAndNameFirstThenItsFieldsInOrder) {
  // On the virtual clock time moves only through Advance, so "t" can be compared exactly: 0.0,
  // then 2.5.
  engine::Loop loop(engine::ClockMode::Virtual);
  Open();
  EXPECT_TRUE(engine::trace::On());
  engine::trace::Emit("save", {{"record", "PlayerData"}});
  loop.Advance(2.5);
  engine::trace::Emit("step", {{"from", 19}, {"to", 0}, {"dir", 1}});
  // Quotes must be escaped, while text outside ASCII is written as it is.
  engine::trace::Emit("tip", {{"text", "前进2步 \"quoted\""}});
  engine::trace::Emit("idle");
  Close();
  EXPECT_FALSE(engine::trace::On());
  EXPECT_EQ(Written(),
            "{\"t\":0.0,\"ev\":\"save\",\"record\":\"PlayerData\"}\n"
            "{\"t\":2.5,\"ev\":\"step\",\"from\":19,\"to\":0,\"dir\":1}\n"
            "{\"t\":2.5,\"ev\":\"tip\",\"text\":\"前进2步 \\\"quoted\\\"\"}\n"
            "{\"t\":2.5,\"ev\":\"idle\"}\n");
}

TEST_F(TraceTest, GameTimeIsWrittenInPlainDecimalsToTheMicrosecond) {
  engine::Loop loop(engine::ClockMode::Virtual);
  Open();
  // The times add up to 0.0166667, 86400.0166667 and 86400.0166677, which round to the six
  // decimals expected below. The large value would show a format that switches to an exponent or
  // keeps too few digits.
  const double steps[] = {1.0 / 60, 86400.0, 0.000001};
  for (double s : steps) {
    loop.Advance(s);
    engine::trace::Emit("idle");
  }
  Close();
  std::istringstream lines(Written());
  std::string line;
  for (const char* want : {"{\"t\":0.016667,", "{\"t\":86400.016667,", "{\"t\":86400.016668,"}) {
    ASSERT_TRUE(std::getline(lines, line));
    // Searching backwards from position 0 can only match at the start, so this is a test of the
    // prefix.
    EXPECT_EQ(line.rfind(want, 0), 0u) << "expected a line starting " << want << ", got " << line;
  }
}

TEST_F(TraceTest, NothingIsWrittenWhileOffAndOpeningAgainStartsAnEmptyFile) {
  engine::trace::Emit("save", {{"record", "PlayerData"}});
  EXPECT_FALSE(engine::trace::On());
  Open();
  engine::trace::Emit("idle");
  Close();
  // Opening again must empty the file, or the "idle" line of the first run would still be there.
  Open();
  Close();
  EXPECT_EQ(Written(), "");
}

TEST_F(TraceTest, AFileThatCannotBeOpenedIsNamedAndTheTraceStaysOff) {
  std::string error;
  const std::string path = (dir_ / "no/such/folder/run.trace").string();
  EXPECT_FALSE(engine::trace::Open(path, error));
  EXPECT_NE(error.find(path), std::string::npos) << error;
  EXPECT_FALSE(engine::trace::On());
}

// Only a regular file is a trace file: anything else is refused at once, naming its kind, and
// nothing is written to it; a FIFO is never waited on, with or without a reader.
TEST_F(TraceTest, WhatIsNotARegularFileIsRefusedAtOnceWithItsKind) {
  const fs::path fifo = dir_ / "fifo", readFifo = dir_ / "read-fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  ASSERT_EQ(::mkfifo(readFifo.c_str(), 0644), 0);
  // Without O_NONBLOCK this open would wait for a writer. With a reader present, opening the FIFO
  // for writing would succeed at once, so the refusal cannot rest on a failed open.
  const int reader = ::open(readFifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  struct Case {
    fs::path path;
    const char* kind;
  };
  const Case cases[] = {{fifo, "a FIFO"},
                        {readFifo, "a FIFO"},
                        {dir_, "a folder"},
                        {"/dev/null", "a character device"}};
  // A wait on a FIFO ends the test process instead of blocking the run.
  ::alarm(30);
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(engine::trace::Open(c.path.string(), error)) << c.path;
    EXPECT_NE(error.find(c.path.string() + ": it is " + c.kind + ", not a regular file"),
              std::string::npos)
        << error;
    EXPECT_FALSE(engine::trace::On());
  }
  ::alarm(0);
  char byte = 0;
  // An empty FIFO gives 0 or -1 here; a positive count would mean that bytes were written.
  EXPECT_LE(::read(reader, &byte, 1), 0) << "something was written to the FIFO's reader";
  ::close(reader);
}

TEST_F(TraceTest, FieldsThatAreNotAnObjectOrABadNameAreProgrammingErrors) {
  Open();
  EXPECT_THROW(engine::trace::Emit("roll", engine::trace::Fields::array({1, 2})), std::logic_error);
  EXPECT_THROW(engine::trace::Emit("two words"), std::logic_error);
  EXPECT_THROW(engine::trace::Emit(""), std::logic_error);
  Close();
  // The refused calls must not leave part of a line behind.
  EXPECT_EQ(Written(), "");
}

TEST_F(TraceTest, AWriteThatFailsIsReportedAtClose) {
  // This device refuses every write as if the disk were full, but not every system has it.
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  std::string error;
  // AnyStream lifts the rule that only regular files are accepted, which would refuse this device.
  ASSERT_TRUE(engine::trace::Open("/dev/full", error, engine::trace::Target::AnyStream)) << error;
  // Emit reports no write error, so the failure has to be remembered until Close. The lines come
  // to some 300 kB, likely more than a buffer holds, so writes fail along the way and not just at
  // the final flush.
  for (int i = 0; i < 10'000; ++i) engine::trace::Emit("idle", {{"cell", i}});
  EXPECT_FALSE(engine::trace::Close(error));
  EXPECT_NE(error.find("/dev/full"), std::string::npos) << error;
}
