// The exchange code's text, its encipherment, the clipboard and the kept copy.
#include "HotFix/UI/ExchangeCode.h"

#include <fmt/core.h>

#include <span>

#include "DataSaveMgr.h"
#include "Save/AtomicFile.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/PersistentData.h"

namespace HotFix::UI::ExchangeCode {

// Builds the exchange text and turns it into a code kept in two places. Text only formats: "ab",
// 120 and 60 give RollGame_ab_120_60. Copy enciphers whatever it is handed, then sets the
// clipboard, then writes the file at FilePath.
std::string Text(const std::string& identity, int coins, std::int64_t seconds) {
  return fmt::format("RollGame_{}_{}_{}", identity, coins, seconds);
}

std::string FilePath() {
  return engine::PersistentData::Path() + "/" + kFileName;
}

std::string Copy(const std::string& text) {
  const std::string code = DataSaveMgr::EncryptString(text, DataSaveMgr::ExchangeKey());
  engine::Device::Current().SetClipboardText(code);
  // The line end goes to the file alone; the clipboard and the caller get the bare code.
  const std::string line = code + "\n";
  const std::string error = Save::WriteFileAtomically(
      FilePath(), std::span(reinterpret_cast<const std::uint8_t*>(line.data()), line.size()));
  if (!error.empty()) engine::Log::Error("the exchange code is on the clipboard only: " + error);
  return code;
}

}  // namespace HotFix::UI::ExchangeCode
