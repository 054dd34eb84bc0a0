// The exchange code: the text "RollGame_<identity>_<coins>_<seconds>" enciphered with the exchange
// key word (DataSaveMgr::EncryptString under DataSaveMgr::ExchangeKey) and put on the system
// clipboard, for the partner game. A desktop clipboard dies with the window unless a clipboard
// manager runs, so the last code is also kept, crash-safe, in exchange-code.txt in the data
// folder (one line: the code; the text before enciphering is not kept). Main thread only.
#pragma once

#include <cstdint>
#include <string>

namespace HotFix::UI::ExchangeCode {

inline constexpr const char* kFileName = "exchange-code.txt";

// The text before enciphering; coins are written as they are, a minus sign included.
std::string Text(const std::string& identity, int coins, std::int64_t seconds);
// Enciphers text, sets the clipboard to the code and keeps it in the file; returns the code. A
// file that cannot be written is logged (its path and why) and the clipboard still holds the
// code. Throws std::runtime_error only when the cipher library fails (nothing is copied then).
std::string Copy(const std::string& text);
// The file's path in the current data folder.
std::string FilePath();

}  // namespace HotFix::UI::ExchangeCode
