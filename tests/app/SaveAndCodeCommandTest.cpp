// `rollgame save dump` and `rollgame code` as whole processes.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "RunRollgame.h"

namespace fs = std::filesystem;

namespace {
// A data folder after a first headless start.
void FreshInstall(const TempDir& data) {
  // ASSERT_ macros need a function that returns void; a failure here leaves this helper only, and
  // the calling test goes on, marked as failed.
  RunResult r = RunRollgame({"play", "--headless", "--data-dir", data.Str()});
  ASSERT_EQ(r.status, 0) << r.err;
}
}  // namespace

TEST(SaveDump, ListsEveryStoredValueAsFieldLines) {
  TempDir data;
  FreshInstall(data);
  RunResult r = RunRollgame({"save", "dump", "--data-dir", data.Str()});
  ASSERT_EQ(r.status, 0) << r.err;
  // The newlines pin whole values: "MapId=1\n" does not match a line "MapId=10". ObjectId has
  // none, so any value passes. The order of the lines is not checked here.
  for (const char* line :
       {"[PlayerData]\n", "PlayedGame=False\n", "MapId=1\n", "CurTurnRewardId=1\n",
        "ShowTalkLevel=1\n", "[PlayerItemData]\n", "ShaiziCount=0\n", "[UserData]\n", "ObjectId="})
    EXPECT_NE(r.out.find(line), std::string::npos) << "no " << line << " in\n" << r.out;
}

TEST(SaveDump, JsonKeepsTheStreamOrderAndTypes) {
  TempDir data;
  FreshInstall(data);
  RunResult r = RunRollgame({"save", "dump", "--data-dir", data.Str(), "--json"});
  ASSERT_EQ(r.status, 0) << r.err;
  // ordered_json keeps the keys as they come in the text, where plain json would sort them and
  // hide the order tested below. With false as the last argument, bad text gives a discarded value
  // instead of an exception, so the output can be shown.
  nlohmann::ordered_json doc = nlohmann::ordered_json::parse(r.out, nullptr, false);
  ASSERT_FALSE(doc.is_discarded()) << r.out;
  // The comparisons check types too: the string "1" is not equal to 1, nor "False" to false.
  EXPECT_EQ(doc["PlayerData"]["MapId"], 1);
  EXPECT_EQ(doc["PlayerData"]["PlayedGame"], false);
  EXPECT_EQ(doc["PlayerData"].begin().key(), "PlayedGame");
  EXPECT_EQ(doc["UserData"]["ObjectId"].get<std::string>().size(), 36u);
}

TEST(SaveDump, AnUnreadableFileIsReportedAndLeftWhereItIs) {
  TempDir data;
  FreshInstall(data);
  fs::path broken = data.Path() / "DataType/PlayerItemData.dat";
  // The temporary stream closes at the end of this statement, so the bytes are on file before the
  // child starts.
  std::ofstream(broken, std::ios::binary | std::ios::trunc) << "not a stream";
  RunResult r = RunRollgame({"save", "dump", "--data-dir", data.Str()});
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.err.find(broken.string()), std::string::npos) << r.err;
  EXPECT_TRUE(fs::exists(broken)) << "dump only reads";
  // Existence alone would also hold for a file replaced by a default one, so the bytes are
  // compared as well.
  std::ifstream in(broken, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "not a stream");
}

TEST(CodeCommand, EncodeThenDecodeGivesTheTextBack) {
  // The separators and the characters outside ASCII must survive as the same bytes.
  const std::string text = "3f2504e0-4f89-41d3-9a0c-0305e82c3301|1234|1704067200|金币";
  RunResult enc = RunRollgame({"code", "encode", text});
  ASSERT_EQ(enc.status, 0) << enc.err;
  // encode ends its output with a newline, which is not part of the code and is cut off before
  // decoding.
  std::string code = enc.out.substr(0, enc.out.find('\n'));
  EXPECT_EQ(code.size() % 4, 0u) << code;
  RunResult dec = RunRollgame({"code", "decode", code});
  ASSERT_EQ(dec.status, 0) << dec.err;
  EXPECT_EQ(dec.out, text + "\n");
}

TEST(CodeCommand, TheKeyWordIsASetting) {
  RunResult plain = RunRollgame({"code", "encode", "coins"});
  RunResult other =
      RunRollgame({"code", "encode", "coins"}, {{"ROLLGAME_EXCHANGE_KEY", "OtherKey"}});
  ASSERT_EQ(plain.status, 0);
  ASSERT_EQ(other.status, 0);
  // Both runs encode the same text, so only the key word can make the outputs differ.
  EXPECT_NE(plain.out, other.out);
  // Decoded without the setting, under the key word of the first run. The exit status is left
  // open: a refusal and a wrong text both pass.
  RunResult cross = RunRollgame({"code", "decode", other.out.substr(0, other.out.find('\n'))});
  EXPECT_NE(cross.out, "coins\n") << "a code made under another key word does not decode";
  EXPECT_EQ(other.err.find("OtherKey"), std::string::npos) << "the key word is never printed";
}

TEST(CodeCommand, ABadCodeSaysWhyAndFails) {
  // "abc" has 3 characters, not a multiple of 4; the other two have 4 and 12, so their length
  // alone does not rule them out.
  for (const char* bad : {"!!!!", "abc", "AAAAAAAAAAA="}) {
    RunResult r = RunRollgame({"code", "decode", bad});
    // Exactly 1, so that a crash (-1) or a binary that did not start (127) does not pass as a
    // refusal.
    EXPECT_EQ(r.status, 1) << bad;
    EXPECT_FALSE(r.err.empty()) << bad;
  }
}
