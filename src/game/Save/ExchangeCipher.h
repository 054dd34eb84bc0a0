// The exchange-code cipher: two-key Triple DES (K1, K2, K1) in ECB with PKCS #7 padding, keyed
// by the MD5 of the key word's UTF-8 bytes, carried as standard Base64. The partner game that
// reads exchange codes uses the same construction, so none of it may change. Key material and
// digest state are wiped after every call. Pure functions; safe on any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Save {

// Throws std::runtime_error only when the cipher library fails.
std::string Encipher(std::string_view text, std::string_view key);

struct Deciphered {
  std::optional<std::string> text;
  std::string error;  // set exactly when text is empty: what was wrong with the code
};
// Spaces, tabs and line breaks anywhere in the code are ignored; "=" padding is required.
Deciphered Decipher(std::string_view code, std::string_view key);

}  // namespace Save
