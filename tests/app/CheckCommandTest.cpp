// `rollgame check` over the shipped assets and over broken copies of them.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>

#include "RunRollgame.h"
#include "engine/Resources.h"

namespace fs = std::filesystem;

namespace {
// Runs the check command on the shipped assets, and on copies with one thing broken or added, and
// looks for the exit status and the words that name the problem. Each test that changes assets
// works in its own temporary copy, so the shipped files stay as they are. Text edits go through a
// helper that changes the first match only and fails when the text is not there; without that, an
// asset reworded later would leave the copy whole and the test would blame the command.
void Replace(const fs::path& p, const std::string& from, const std::string& to) {
  std::string s = Slurp(p);
  std::size_t at = s.find(from);
  ASSERT_NE(at, std::string::npos) << from << " not in " << p;
  s.replace(at, from.size(), to);
  std::ofstream(p, std::ios::binary | std::ios::trunc) << s;
}
}  // namespace

// No --assets is given, so this covers the default asset folder as well.
TEST(CheckCommand, ShippedAssetsPass) {
  RunResult r = RunRollgame({"check"});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  for (const char* part : {"ok: design tables", "ok: UI packages", "ok: font"})
    EXPECT_NE(r.out.find(part), std::string::npos) << r.out;
}

// Each case gets a fresh copy with a single fault, so the expected words can only come from that
// fault. They are searched for in the standard output, where the command lists what it found.
TEST(CheckCommand, BrokenCopiesFailNamingTheProblem) {
  struct Case {
    std::string what;
    std::function<void(const fs::path&)> breakIt;
    std::string expected;
  } cases[] = {
      {"a table that is not JSON",
       [](const fs::path& a) { std::ofstream(a / "CfgDataJson/rollitem.json") << "[{"; },
       "rollitem"},
      {"an id given as text",
       [](const fs::path& a) {
         Replace(a / "CfgDataJson/rollreward.json", "\"Id\": 1,", "\"Id\": \"1\",");
       },
       "rollreward"},
      {"a picture file that is gone",
       [](const fs::path& a) { fs::remove(a / "UIPackage/LoginPage/moon.svg"); }, "moon"},
      {"a widget of a kind the toolkit has not",
       [](const fs::path& a) {
         // Only the start of the widget is matched and its type swapped, so the JSON stays valid
         // and the fault lies in the type alone. The message has to give the full path to the
         // widget; children[1] is the second child, counted from 0.
         Replace(a / "UIPackage/LoginPage.json", "{\"type\": \"button\", \"name\": \"loginBtn\"",
                 "{\"type\": \"slider\", \"name\": \"loginBtn\"");
       },
       "UIPackage/LoginPage: components.LoginPage.children[1]: 'type' is 'slider'; it must be one "
       "of animation, button, component, graph, image, list, loader, richtext, text"},
      {"a character the font lacks",
       [](const fs::path& a) {
         // An added key carries the character, so no text the page already has is changed. The
         // four bytes are the UTF-8 form of the code point named in the expected message.
         Replace(a / "UIPackage/LoginPage.json", "\"name\": \"LoginPage\"",
                 "\"name\": \"LoginPage\", \"note\": \"\xF0\x9F\x98\x80\"");
       },
       "U+1F600"},
  };
  for (const Case& c : cases) {
    TempDir copy;
    fs::copy(engine::Resources::DefaultRoot(), copy.Path() / "assets", fs::copy_options::recursive);
    c.breakIt(copy.Path() / "assets");
    RunResult r = RunRollgame({"check", "--assets", (copy.Path() / "assets").string()});
    EXPECT_EQ(r.status, 1) << c.what << "\n" << r.out << r.err;
    EXPECT_NE(r.out.find(c.expected), std::string::npos) << c.what << ":\n" << r.out;
  }
}

TEST(CheckCommand, AFifoInAFilesPlaceIsAProblemNamedAtOnce) {
  // The resource lookup passes over what is not a regular file, so a table is not found at all.
  const std::pair<const char*, const char*> cases[] = {
      {"UIPackage/LoginPage.json", " is a FIFO"},
      {"CfgDataJson/rollitem.json", ": cannot load resource CfgDataJson/rollitem"}};
  for (const auto& [file, said] : cases) {
    SCOPED_TRACE(file);
    TempDir copy;
    fs::copy(engine::Resources::DefaultRoot(), copy.Path() / "assets", fs::copy_options::recursive);
    const fs::path fifo = copy.Path() / "assets" / file;
    // mkfifo fails on a name that exists, so the regular file has to go first.
    fs::remove(fifo);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    // Opening a FIFO for reading blocks until something writes to it, and nothing does here. The
    // limit of 60 turns such a wait into a failure instead of a hung test.
    RunResult r = RunRollgame({"check", "--assets", (copy.Path() / "assets").string()}, {}, 60);
    ASSERT_FALSE(r.timedOut) << "check waited on " << fifo;
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    // The two messages name the file differently: the UI package by its full path, the table by
    // its file name alone, as in "rollitem.json: cannot load resource CfgDataJson/rollitem".
    const std::string named = file[0] == 'U' ? fifo.string() : fifo.filename().string();
    EXPECT_NE((r.out + r.err).find(named + said), std::string::npos) << r.out << r.err;
  }
}

TEST(CheckCommand, TextsListsEachUsedCharacterOnceInOrder) {
  TempDir copy;
  fs::copy(engine::Resources::DefaultRoot(), copy.Path() / "assets", fs::copy_options::recursive);
  fs::path assets = copy.Path() / "assets";
  // A character no shipped text uses, put in one package text and one table text.
  Replace(assets / "UIPackage/LoginPage.json", "\"name\": \"LoginPage\"",
          "\"name\": \"LoginPage\", \"note\": \"\xE9\xBE\x98\"");
  // The new character stands in two files, to show that it is listed once, and before the '~'
  // here, to show that the output is sorted and not in the order of reading.
  Replace(assets / "CfgDataJson/rollitem.json", "\"Id\": 1,",
          "\"Id\": 1, \"Note\": \"\xE9\xBE\x98~\",");
  RunResult r = RunRollgame({"check", "--texts", "--assets", assets.string()});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  ASSERT_FALSE(r.out.empty());
  EXPECT_EQ(r.out.back(), '\n');
  // The closing line break is cut off, so any other one found means more than one line.
  std::string line = r.out.substr(0, r.out.size() - 1);
  EXPECT_EQ(line.find('\n'), std::string::npos) << "one line expected, got:\n" << r.out;
  std::size_t first = line.find("\xE9\xBE\x98");
  ASSERT_NE(first, std::string::npos) << line;
  // Searching from one byte further on cannot match inside the same character, because a UTF-8
  // continuation byte never looks like a lead byte.
  EXPECT_EQ(line.find("\xE9\xBE\x98", first + 1), std::string::npos) << "listed twice: " << line;
  EXPECT_NE(line.find('~'), std::string::npos) << line;
  // '~' is a single byte, 0x7E, and so sorts before a character that takes three bytes.
  EXPECT_LT(line.find('~'), first) << "code point order expected: " << line;
}

// A folder without assets must end in an error and not in an empty list with status 0; the error
// goes to the error stream, as the standard output is kept for the list.
TEST(CheckCommand, TextsOfAnEmptyFolderFailNamingIt) {
  TempDir empty;
  RunResult r = RunRollgame({"check", "--texts", "--assets", empty.Path().string()});
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.err.find(empty.Path().string()), std::string::npos) << r.err;
}
