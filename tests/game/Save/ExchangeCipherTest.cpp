// The exchange-code cipher: known answers computed with the OpenSSL command line
// (openssl enc -des-ede -K <md5 of the key word> -nosalt -base64), sizes, ECB blocks and the
// UTF-8 repair of deciphered bytes.
#include "Save/ExchangeCipher.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "DataSaveMgr.h"

namespace {

struct KnownAnswer {
  const char* text;
  const char* key;
  const char* code;
};

const KnownAnswer kKnown[] = {
    {"RollGame_0f8fad5b-d9cb-469f-a165-70867728950e_2350_1766457600", "RollDice",
     "5krPpwpgqmPpo8nRNRXdlJEvCwJeldPa6dZ+DftTkk19u5jKPech8x1vFzBb20Ue1A3fb3OIljIfWOs5jvFR6g=="},
    {"", "RollDice", "jxM+3PK1twA="},
    {"金币12345678", "密钥", "cPfaNRpKdht54NhOxGpXIA=="},
};

TEST(ExchangeCipher, MatchesKnownAnswersBothWays) {
  for (const KnownAnswer& k : kKnown) {
    SCOPED_TRACE(k.text);
    EXPECT_EQ(DataSaveMgr::EncryptString(k.text, k.key), k.code);
    EXPECT_EQ(DataSaveMgr::DecryptString(k.code, k.key), k.text);
  }
}

TEST(ExchangeCipher, SizeFollowsThePaddedLength) {
  struct Case {
    std::string text;
    std::size_t codeLength;
  } cases[] = {{"", 12}, {"1234567", 12}, {"12345678", 24}, {"金币", 12}, {"金币金币金币", 32}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string code = Save::Encipher(c.text, "AnyKeyAB");
    EXPECT_EQ(code.size(), c.codeLength);
    EXPECT_EQ(code.find('\n'), std::string::npos);
  }
  std::string empty = Save::Encipher("", "AnyKeyAB");
  EXPECT_EQ(empty.back(), '=');
  EXPECT_NE(empty[empty.size() - 2], '=');
}

TEST(ExchangeCipher, IdenticalBlocksEncipherAlike) {
  std::string code = Save::Encipher("ABCDEFGHABCDEFGH", "RollDice");
  unsigned char raw[24];
  ASSERT_EQ(EVP_DecodeBlock(raw, reinterpret_cast<const unsigned char*>(code.data()),
                            static_cast<int>(code.size())),
            24);
  EXPECT_EQ(std::string(raw, raw + 8), std::string(raw + 8, raw + 16));
  EXPECT_NE(std::string(raw, raw + 8), std::string(raw + 16, raw + 24));
}

TEST(ExchangeCipher, WhitespaceInACodeIsIgnored) {
  const KnownAnswer& k = kKnown[0];
  std::string code = k.code;
  code.insert(20, "\r\n");
  code.insert(5, " \t");
  code += "\n";
  auto got = Save::Decipher(code, k.key);
  ASSERT_TRUE(got.text) << got.error;
  EXPECT_EQ(*got.text, k.text);
}

TEST(ExchangeCipher, OtherKeyWordDoesNotGiveTheText) {
  auto got = Save::Decipher(kKnown[0].code, "RollDicf");
  EXPECT_NE(got.text.value_or(""), kKnown[0].text);
}

TEST(ExchangeCipher, TextThatIsNotUtf8IsEncipheredAsItsRepairedForm) {
  std::string code = Save::Encipher("a\xFF", "RollDice");
  EXPECT_EQ(code, Save::Encipher("a\xEF\xBF\xBD", "RollDice"));
}

TEST(ExchangeCipher, KeyWordComesFromTheEnvironment) {
  const char* saved = std::getenv("ROLLGAME_EXCHANGE_KEY");
  const std::string previous = saved ? saved : "";
  unsetenv("ROLLGAME_EXCHANGE_KEY");
  const std::string fallback = DataSaveMgr::ExchangeKey();
  EXPECT_EQ(fallback.size(), 8u);
  EXPECT_TRUE(std::all_of(fallback.begin(), fallback.end(), [](unsigned char c) {
    return std::isalpha(c) && c < 0x80;
  })) << fallback;
  setenv("ROLLGAME_EXCHANGE_KEY", "PartnerK", 1);
  EXPECT_EQ(DataSaveMgr::ExchangeKey(), "PartnerK");
  setenv("ROLLGAME_EXCHANGE_KEY", "", 1);
  EXPECT_EQ(DataSaveMgr::ExchangeKey(), fallback);
  if (saved)
    setenv("ROLLGAME_EXCHANGE_KEY", previous.c_str(), 1);
  else
    unsetenv("ROLLGAME_EXCHANGE_KEY");
}

}  // namespace
