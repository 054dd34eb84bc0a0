// The exchange-code cipher: known answers computed with the OpenSSL command line
// (openssl enc -des-ede -K <md5 of the key word> -nosalt -base64), the same bytes as OpenSSL's
// EVP cipher for every padding length, the padding check, sizes, ECB blocks and the UTF-8 repair
// of deciphered bytes.
#include "Save/ExchangeCipher.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DataSaveMgr.h"
#include "engine/Utf8.h"

namespace {

// Checks that exchange codes agree with an independent implementation and that deciphering refuses
// wrongly padded data. Fixed codes and codes built here through EVP are compared with the game's
// own output. The DataSaveMgr wrappers give plain strings, while the Save functions are called
// directly where a case needs to tell a refusal and its error from an empty text. Texts with
// multi-byte characters are included because lengths count bytes, not characters.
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

// The construction through OpenSSL's EVP interface, as the partner's side has it: MD5 of the key
// word, two-key Triple DES in ECB, PKCS #7 padding when `pad`, Base64.
std::string EvpCode(const std::string& text, const std::string& word, bool pad) {
  // The buffer has room for the largest digest. MD5 fills 16 bytes of it, exactly the key length
  // of two-key Triple DES.
  unsigned char key[EVP_MAX_MD_SIZE];
  unsigned int keySize = 0;
  EXPECT_EQ(EVP_Digest(word.data(), word.size(), key, &keySize, EVP_md5(), nullptr), 1);
  std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                      EVP_CIPHER_CTX_free);
  EXPECT_EQ(EVP_EncryptInit_ex(ctx.get(), EVP_des_ede_ecb(), nullptr, key, nullptr), 1);
  // Without padding the text must be a whole number of 8-byte blocks, or the final step fails.
  EVP_CIPHER_CTX_set_padding(ctx.get(), pad ? 1 : 0);
  // Padding adds between one and eight bytes, so eight extra are enough for any text.
  std::vector<unsigned char> sealed(text.size() + 8);
  int n = 0, last = 0;
  EXPECT_EQ(EVP_EncryptUpdate(ctx.get(), sealed.data(), &n,
                              reinterpret_cast<const unsigned char*>(text.data()),
                              static_cast<int>(text.size())),
            1);
  EXPECT_EQ(EVP_EncryptFinal_ex(ctx.get(), sealed.data() + n, &last), 1);
  sealed.resize(static_cast<std::size_t>(n + last));
  // Base64 gives four characters for every three bytes or part of them: 8 bytes give 4 * (10 / 3)
  // = 12. EVP_EncodeBlock also writes a zero after the last character, which falls on the string's
  // own terminator.
  std::string code(4 * ((sealed.size() + 2) / 3), '\0');
  EVP_EncodeBlock(reinterpret_cast<unsigned char*>(code.data()), sealed.data(),
                  static_cast<int>(sealed.size()));
  return code;
}

TEST(ExchangeCipher, GivesEvpsBytesForEveryPaddingLength) {
  const std::string source = "RollGame_金币_0123456789abcdefghij";
  // Sizes 0 to 7 already need each padding length from eight down to one; the sizes up to 17 also
  // cross the block boundaries at 8 and 16.
  for (std::size_t size = 0; size <= 17; ++size) {
    std::string text = source.substr(0, size);
    // Encipher would repair a broken character before enciphering while EvpCode takes the bytes as
    // they are, so the two codes would differ. This skips sizes 10, 11, 13 and 14.
    if (engine::Utf8::ToValid(text) != text) continue;  // a cut inside a character
    SCOPED_TRACE(size);
    std::string code = Save::Encipher(text, "RollDice");
    EXPECT_EQ(code, EvpCode(text, "RollDice", true));
    auto back = Save::Decipher(code, "RollDice");
    ASSERT_TRUE(back.text) << back.error;
    EXPECT_EQ(*back.text, text);
  }
}

TEST(ExchangeCipher, PaddingIsChecked) {
  struct Case {
    std::string blocks;  // whole blocks, enciphered without padding of their own
    std::optional<std::string> text;
  } cases[] = {
      {std::string("ABCDEFG\x01", 8), "ABCDEFG"},
      {std::string("ABCD\x04\x04\x04\x04", 8), "ABCD"},
      {std::string("ABCDEFGH\x08\x08\x08\x08\x08\x08\x08\x08", 16), "ABCDEFGH"},
      {std::string("ABCDEFG\x00", 8), std::nullopt},
      {std::string("ABCDEFG\x09", 8), std::nullopt},
      {std::string("ABCD\x04\x03\x04\x04", 8), std::nullopt},
      {std::string("ABCDEFGH\x09\x09\x09\x09\x09\x09\x09\x09", 16), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.value_or("(refused)"));
    // With EVP's own padding off, the bytes written in the table are the very ones that Decipher
    // sees as padding.
    auto got = Save::Decipher(EvpCode(c.blocks, "RollDice", false), "RollDice");
    EXPECT_EQ(got.text, c.text);
    EXPECT_EQ(got.error.empty(), c.text.has_value()) << got.error;
  }
}

TEST(ExchangeCipher, SizeFollowsThePaddedLength) {
  struct Case {
    // The length goes up to the next multiple of eight, and a full block is added when it is one
    // already: 8 bytes become 16 and give 24 characters. Three times the six-byte word is 18
    // bytes, padded to 24, which gives 32.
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
  // Eight bytes are two groups of three and two left over, so exactly one "=" fills the last
  // group.
  EXPECT_EQ(empty.back(), '=');
  EXPECT_NE(empty[empty.size() - 2], '=');
}

TEST(ExchangeCipher, IdenticalBlocksEncipherAlike) {
  std::string code = Save::Encipher("ABCDEFGHABCDEFGH", "RollDice");
  // Sixteen bytes of text and a full padding block make 24 bytes. That divides by three, so the
  // code has no "=" and decodes to exactly this size.
  unsigned char raw[24];
  ASSERT_EQ(EVP_DecodeBlock(raw, reinterpret_cast<const unsigned char*>(code.data()),
                            static_cast<int>(code.size())),
            24);
  EXPECT_EQ(std::string(raw, raw + 8), std::string(raw + 8, raw + 16));
  // The third block is all padding, so it differs from the two text blocks.
  EXPECT_NE(std::string(raw, raw + 8), std::string(raw + 16, raw + 24));
}

TEST(ExchangeCipher, WhitespaceInACodeIsIgnored) {
  const KnownAnswer& k = kKnown[0];
  std::string code = k.code;
  // The later place is filled first, so that inserting at 5 does not shift it.
  code.insert(20, "\r\n");
  code.insert(5, " \t");
  code += "\n";
  auto got = Save::Decipher(code, k.key);
  ASSERT_TRUE(got.text) << got.error;
  EXPECT_EQ(*got.text, k.text);
}

TEST(ExchangeCipher, OtherKeyWordDoesNotGiveTheText) {
  auto got = Save::Decipher(kKnown[0].code, "RollDicf");
  // A wrong key usually breaks the padding and gives no text, but by chance the padding can look
  // valid. The case therefore asks only that the result is not the original text.
  EXPECT_NE(got.text.value_or(""), kKnown[0].text);
}

TEST(ExchangeCipher, TextThatIsNotUtf8IsEncipheredAsItsRepairedForm) {
  std::string code = Save::Encipher("a\xFF", "RollDice");
  // The byte FF cannot occur in UTF-8 and is replaced by U+FFFD, whose bytes are EF BF BD. Both
  // inputs give one code, so the original byte cannot be recovered.
  EXPECT_EQ(code, Save::Encipher("a\xEF\xBF\xBD", "RollDice"));
}

TEST(ExchangeCipher, KeyWordComesFromTheEnvironment) {
  const char* saved = std::getenv("ROLLGAME_EXCHANGE_KEY");
  // The value is copied because the calls below can invalidate the pointer from getenv. Afterwards
  // that pointer is used only to tell whether the variable was set.
  const std::string previous = saved ? saved : "";
  unsetenv("ROLLGAME_EXCHANGE_KEY");
  const std::string fallback = DataSaveMgr::ExchangeKey();
  EXPECT_EQ(fallback.size(), 8u);
  EXPECT_TRUE(std::all_of(fallback.begin(), fallback.end(), [](unsigned char c) {
    // isalpha depends on the locale, so the second test limits it to ASCII. The unsigned parameter
    // matters because isalpha is undefined for negative values.
    return std::isalpha(c) && c < 0x80;
  })) << fallback;
  setenv("ROLLGAME_EXCHANGE_KEY", "PartnerK", 1);
  EXPECT_EQ(DataSaveMgr::ExchangeKey(), "PartnerK");
  setenv("ROLLGAME_EXCHANGE_KEY", "", 1);
  // A variable that is set but empty counts as not set.
  EXPECT_EQ(DataSaveMgr::ExchangeKey(), fallback);
  if (saved)
    setenv("ROLLGAME_EXCHANGE_KEY", previous.c_str(), 1);
  else
    unsetenv("ROLLGAME_EXCHANGE_KEY");
}

}  // namespace
