// The exchange code: its text, the code on the clipboard that the code command's cipher turns
// back into that text, and the copy kept in the data folder.
#include "HotFix/UI/ExchangeCode.h"
#include "Support/TestSession.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "DataSaveMgr.h"
#include "Save/ExchangeCipher.h"
#include "Support/TempDir.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/PersistentData.h"

namespace {

namespace ExchangeCode = HotFix::UI::ExchangeCode;

class ExchangeCodeTest : public ::testing::Test {
 protected:
  // Reads the whole file, line end included. A file that does not exist gives an empty string.
  std::string FileText() {
    std::ifstream in(dir_.Path() / "exchange-code.txt");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Declared before session_, whose options need the folder's path. Members are destroyed in
  // reverse order, so the session ends while its folder still exists.
  TempDir dir_{"rollgame-code"};
  GameSession session_{TestOptionsIn(dir_.Str(), {.withGame = false})};
  engine::HeadlessDevice& device_ = engine::DefaultHeadlessDevice();
};

TEST_F(ExchangeCodeTest, TheTextCarriesIdentityCoinsAndSecondsZeroAndMinusIncluded) {
  const std::string id = "6f1c2a3b-0d4e-4f5a-9b6c-7d8e9f0a1b2c";
  EXPECT_EQ(ExchangeCode::Text(id, 2350, 1766620800), "RollGame_" + id + "_2350_1766620800");
  EXPECT_EQ(ExchangeCode::Text(id, 0, 5), "RollGame_" + id + "_0_5");
  EXPECT_EQ(ExchangeCode::Text(id, -10, 5), "RollGame_" + id + "_-10_5");
}

TEST_F(ExchangeCodeTest, TheClipboardGetsACodeThatDecodesBackToTheText) {
  const std::string text = ExchangeCode::Text("id-1", -7, 1766620800);
  // Copy returns the code it placed on the clipboard, so the tests can compare the clipboard and
  // the file with it.
  const std::string code = ExchangeCode::Copy(text);
  EXPECT_EQ(device_.ClipboardText(), code);
  EXPECT_EQ(code.find("RollGame"), std::string::npos)
      << "the clipboard holds the code, not the text";
  // Deciphering uses the key DataSaveMgr supplies, so cipher and key are checked as a pair;
  // back.text is empty when deciphering fails.
  Save::Deciphered back = Save::Decipher(code, DataSaveMgr::ExchangeKey());
  ASSERT_TRUE(back.text) << back.error;
  EXPECT_EQ(*back.text, text);
}

TEST_F(ExchangeCodeTest, TheLastCodeIsKeptInTheDataFolderAndReplacedByTheNext) {
  const std::string first = ExchangeCode::Copy(ExchangeCode::Text("id", 1, 1));
  // The file ends with a newline that the clipboard code does not have.
  EXPECT_EQ(FileText(), first + "\n");
  const std::string second = ExchangeCode::Copy(ExchangeCode::Text("id", 2, 2));
  // The two codes must differ, or the next check would also pass with the first code still in the
  // file.
  EXPECT_NE(first, second);
  EXPECT_EQ(FileText(), second + "\n");
  EXPECT_FALSE(std::filesystem::exists(dir_.Path() / "exchange-code.txt.tmp"));
}

TEST_F(ExchangeCodeTest, AFileThatCannotBeWrittenIsLoggedAndTheClipboardStillHasTheCode) {
  // A folder with the file's name makes the write fail without touching access rights.
  std::filesystem::create_directory(dir_.Path() / "exchange-code.txt");
  // The capture has to exist before Copy runs, or the message would be missed.
  engine::LogCapture log;
  const std::string code = ExchangeCode::Copy(ExchangeCode::Text("id", 3, 3));
  EXPECT_EQ(device_.ClipboardText(), code);
  EXPECT_TRUE(log.Contains("exchange-code.txt")) << "the log names the file";
}

}  // namespace
