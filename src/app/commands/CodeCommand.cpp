// `rollgame code encode TEXT` / `rollgame code decode CODE`: the exchange-code cipher, for the
// partner game and for support. The key word is the ROLLGAME_EXCHANGE_KEY setting; it is never
// printed. A code that cannot be deciphered prints the reason and exits with status 1.
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

#include "Commands.h"
#include "DataSaveMgr.h"
#include "Save/ExchangeCipher.h"

namespace {
int Encode(const std::string& text) {
  try {
    std::printf("%s\n", DataSaveMgr::EncryptString(text, DataSaveMgr::ExchangeKey()).c_str());
    return 0;
  } catch (const std::runtime_error& e) {
    std::fprintf(stderr, "cannot encode: %s\n", e.what());
    return 1;
  }
}

int Decode(const std::string& code) {
  Save::Deciphered out = Save::Decipher(code, DataSaveMgr::ExchangeKey());
  if (!out.text) {
    std::fprintf(stderr, "cannot decode the code: %s\n", out.error.c_str());
    return 1;
  }
  std::printf("%s\n", out.text->c_str());
  return 0;
}

void Setup(CLI::App& app, CommandContext& context) {
  CLI::App* code = app.add_subcommand("code", "the exchange-code cipher");
  code->require_subcommand(1);
  auto text = std::make_shared<std::string>();
  CLI::App* encode = code->add_subcommand("encode", "encipher TEXT into an exchange code");
  encode->add_option("TEXT", *text, "the text to encipher")->required();
  encode->callback([text, &context] { context.exitCode = Encode(*text); });
  auto sealed = std::make_shared<std::string>();
  CLI::App* decode = code->add_subcommand("decode", "decipher an exchange code");
  decode->add_option("CODE", *sealed, "the code to decipher")->required();
  decode->callback([sealed, &context] { context.exitCode = Decode(*sealed); });
}

const CommandRegistration registration(30, Setup);
}  // namespace
