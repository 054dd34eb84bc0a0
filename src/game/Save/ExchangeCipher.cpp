// The exchange-code cipher on OpenSSL (see ExchangeCipher.h). It calls OpenSSL's block-level
// DES and MD5 functions, not the EVP interface: EVP gives the same bytes but reaches the cipher
// through OpenSSL's providers, and a static link (the browser build) then takes in the providers
// whole, some 1.3 MB of code and data. OpenSSL 3 marks these functions deprecated in favour of
// EVP, so the warning is turned off for this file alone.
#include "Save/ExchangeCipher.h"

#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/crypto.h>
#include <openssl/des.h>
#include <openssl/evp.h>
#include <openssl/md5.h>

#include <array>
#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/Utf8.h"

namespace Save {
namespace {
constexpr std::size_t kBlock = 8;
constexpr std::size_t kKeySize = 16;  // MD5 digest = K1 | K2

// The derived key and its two DES key schedules, wiped when they go out of scope on every path.
struct Keys {
  std::array<unsigned char, kKeySize> digest{};
  DES_key_schedule k1{};
  DES_key_schedule k2{};
  ~Keys() {
    OPENSSL_cleanse(digest.data(), digest.size());
    OPENSSL_cleanse(&k1, sizeof k1);
    OPENSSL_cleanse(&k2, sizeof k2);
  }
};

// MD5 of the key word, split into the two DES keys. Parity bits are ignored, as EVP's Triple DES
// ignores them.
void DeriveKeys(std::string_view word, Keys& keys) {
  MD5_CTX md;
  bool ok = MD5_Init(&md) == 1 && MD5_Update(&md, word.data(), word.size()) == 1 &&
            MD5_Final(keys.digest.data(), &md) == 1;
  OPENSSL_cleanse(&md, sizeof md);
  if (!ok) throw std::runtime_error("the MD5 digest of the key word failed");
  DES_cblock half;
  std::memcpy(half, keys.digest.data(), kBlock);
  DES_set_key_unchecked(&half, &keys.k1);
  std::memcpy(half, keys.digest.data() + kBlock, kBlock);
  DES_set_key_unchecked(&half, &keys.k2);
  OPENSSL_cleanse(half, sizeof half);
}

// K1, K2, K1 over each block of `data` on its own (ECB), in place.
void RunBlocks(Keys& keys, std::vector<unsigned char>& data, int direction) {
  for (std::size_t at = 0; at < data.size(); at += kBlock) {
    auto* block = reinterpret_cast<DES_cblock*>(data.data() + at);
    DES_ecb3_encrypt(block, block, &keys.k1, &keys.k2, &keys.k1, direction);
  }
}

// `in` followed by its PKCS #7 padding (1 to 8 bytes, each the padding's length), enciphered.
std::vector<unsigned char> Seal(std::string_view word, const unsigned char* in, std::size_t size) {
  Keys keys;
  DeriveKeys(word, keys);
  const std::size_t pad = kBlock - size % kBlock;
  std::vector<unsigned char> out(in, in + size);
  out.insert(out.end(), pad, static_cast<unsigned char>(pad));
  RunBlocks(keys, out, DES_ENCRYPT);
  return out;
}

// Deciphers whole blocks and strips the padding; empty when the padding is wrong (another key
// word, or a damaged code).
std::optional<std::vector<unsigned char>> Open(std::string_view word,
                                               std::vector<unsigned char> sealed) {
  if (sealed.empty() || sealed.size() % kBlock != 0)
    throw std::logic_error("Open takes whole blocks only");
  Keys keys;
  DeriveKeys(word, keys);
  RunBlocks(keys, sealed, DES_DECRYPT);
  const std::size_t pad = sealed.back();
  bool ok = pad >= 1 && pad <= kBlock;
  for (std::size_t i = 0; ok && i < pad; ++i) ok = sealed[sealed.size() - 1 - i] == pad;
  if (!ok) {
    OPENSSL_cleanse(sealed.data(), sealed.size());
    return std::nullopt;
  }
  sealed.resize(sealed.size() - pad);
  return sealed;
}

int Base64Digit(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// Standard Base64 with required padding; whitespace is dropped first. Checks the alphabet and
// the place of "=" itself, since EVP_DecodeBlock accepts some malformed input silently.
std::optional<std::vector<unsigned char>> DecodeBase64(std::string_view code, std::string& error) {
  std::string text;
  for (char c : code)
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') text.push_back(c);
  if (text.size() % 4 != 0) {
    error = "the code is not Base64: its length " + std::to_string(text.size()) +
            " is not a multiple of 4";
    return std::nullopt;
  }
  std::size_t pad = 0;
  while (pad < 2 && pad < text.size() && text[text.size() - 1 - pad] == '=') ++pad;
  for (std::size_t i = 0; i + pad < text.size(); ++i)
    if (Base64Digit(text[i]) < 0) {
      error = "the code is not Base64: unexpected character at position " + std::to_string(i);
      return std::nullopt;
    }
  std::vector<unsigned char> bytes(text.size() / 4 * 3);
  int n = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()),
                          static_cast<int>(text.size()));
  if (n < 0) {
    error = "the code is not Base64";
    return std::nullopt;
  }
  bytes.resize(static_cast<std::size_t>(n) - pad);
  return bytes;
}
}  // namespace

std::string Encipher(std::string_view text, std::string_view key) {
  std::string plain = engine::Utf8::ToValid(text);
  std::vector<unsigned char> sealed =
      Seal(key, reinterpret_cast<const unsigned char*>(plain.data()), plain.size());
  std::string code(4 * ((sealed.size() + 2) / 3), '\0');
  EVP_EncodeBlock(reinterpret_cast<unsigned char*>(code.data()), sealed.data(),
                  static_cast<int>(sealed.size()));
  return code;
}

Deciphered Decipher(std::string_view code, std::string_view key) {
  Deciphered out;
  std::optional<std::vector<unsigned char>> sealed = DecodeBase64(code, out.error);
  if (!sealed) return out;
  if (sealed->empty() || sealed->size() % kBlock != 0) {
    out.error = "the enciphered length " + std::to_string(sealed->size()) +
                " is not a positive multiple of " + std::to_string(kBlock) + " bytes";
    return out;
  }
  std::optional<std::vector<unsigned char>> plain = Open(key, std::move(*sealed));
  if (!plain) {
    out.error = "the padding is wrong (another key word, or a damaged code)";
    return out;
  }
  out.text = engine::Utf8::ToValid(
      std::string_view(reinterpret_cast<const char*>(plain->data()), plain->size()));
  OPENSSL_cleanse(plain->data(), plain->size());
  return out;
}

}  // namespace Save
