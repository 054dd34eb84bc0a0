// Fuzz target: the save store's stream reader. Any bytes are fed to the readers of the three
// kinds of stored file (the marker text, a boxed integer, the player's records); each must return
// a value or a reason, never crash. A record that reads is written and read again, and must
// come back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "HotFix/Enum/PlayerData.h"
#include "HotFix/Enum/PlayerItemData.h"
#include "HotFix/Enum/UserData.h"
#include "Save/NrbfStream.h"
#include "Save/RecordCodec.h"

namespace {

template <class Record>
void RoundTrip(std::span<const std::uint8_t> bytes) {
  Save::Nrbf::Parsed<Record> first = Save::DecodeRecord<Record>(bytes);
  if (!first.value) return;
  std::vector<std::uint8_t> written = Save::EncodeRecord(*first.value);
  Save::Nrbf::Parsed<Record> second = Save::DecodeRecord<Record>(written);
  if (!second.value || Save::EncodeRecord(*second.value) != written) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::span<const std::uint8_t> bytes(data, size);
  Save::Nrbf::ReadStringStream(bytes);
  Save::Nrbf::ReadInt32Stream(bytes);
  RoundTrip<HotFix::Enum::PlayerData>(bytes);
  RoundTrip<HotFix::Enum::PlayerItemData>(bytes);
  RoundTrip<HotFix::Enum::UserData>(bytes);
  return 0;
}
