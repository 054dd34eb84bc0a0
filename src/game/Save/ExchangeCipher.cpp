// The exchange-code cipher on OpenSSL (see ExchangeCipher.h).
#include "Save/ExchangeCipher.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/Utf8.h"

namespace Save {
namespace {
constexpr int kBlock = 8;
constexpr std::size_t kKeySize = 16;  // MD5 digest = K1 | K2

// The derived key, wiped when it goes out of scope on every path.
struct Key {
  std::array<unsigned char, kKeySize> bytes{};
  ~Key() { OPENSSL_cleanse(bytes.data(), bytes.size()); }
};

struct CtxFree {
  void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
struct MdCtxFree {
  void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};

// MD5 of the key word. EVP_MD_CTX_free wipes the digest state.
void DeriveKey(std::string_view word, Key& key) {
  std::unique_ptr<EVP_MD_CTX, MdCtxFree> md(EVP_MD_CTX_new());
  unsigned int size = 0;
  if (!md || EVP_DigestInit_ex(md.get(), EVP_md5(), nullptr) != 1 ||
      EVP_DigestUpdate(md.get(), word.data(), word.size()) != 1 ||
      EVP_DigestFinal_ex(md.get(), key.bytes.data(), &size) != 1 || size != kKeySize)
    throw std::runtime_error("the MD5 digest of the key word failed");
}

// One pass of the cipher over `in`. Returns false when the final block fails (bad padding on
// deciphering); throws when the library cannot set the cipher up.
bool Run(bool encipher, std::string_view word, const unsigned char* in, std::size_t size,
         std::vector<unsigned char>& out) {
  Key key;
  DeriveKey(word, key);
  std::unique_ptr<EVP_CIPHER_CTX, CtxFree> ctx(EVP_CIPHER_CTX_new());
  if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_des_ede_ecb(), nullptr, key.bytes.data(), nullptr,
                                encipher ? 1 : 0) != 1)
    throw std::runtime_error("the Triple DES cipher is not available");
  out.assign(size + kBlock, 0);
  int n = 0, last = 0;
  if (EVP_CipherUpdate(ctx.get(), out.data(), &n, in, static_cast<int>(size)) != 1)
    throw std::runtime_error("the Triple DES cipher failed");
  bool ok = EVP_CipherFinal_ex(ctx.get(), out.data() + n, &last) == 1;
  out.resize(ok ? static_cast<std::size_t>(n + last) : 0);
  return ok;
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
  std::vector<unsigned char> sealed;
  if (!Run(true, key, reinterpret_cast<const unsigned char*>(plain.data()), plain.size(), sealed))
    throw std::runtime_error("the Triple DES cipher failed");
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
  std::vector<unsigned char> plain;
  if (!Run(false, key, sealed->data(), sealed->size(), plain)) {
    out.error = "the padding is wrong (another key word, or a damaged code)";
    return out;
  }
  out.text = engine::Utf8::ToValid(
      std::string_view(reinterpret_cast<const char*>(plain.data()), plain.size()));
  OPENSSL_cleanse(plain.data(), plain.size());
  return out;
}

}  // namespace Save
