// The stream reader over many damaged copies of real save files: every one either loads or is
// refused with a reason, and none crashes, hangs or reads out of bounds (the sanitizers watch).
#include <gtest/gtest.h>

#include <random>

#include "HotFix/Enum/PlayerData.h"
#include "HotFix/Enum/PlayerItemData.h"
#include "HotFix/Enum/UserData.h"
#include "Save/FreshInstallBytes.h"
#include "Save/RecordCodec.h"

namespace {

using savetest::Bytes;

// One to six random edits: a byte changed, a run cut out, a byte put in, the tail cut off.
Bytes Damage(Bytes b, std::mt19937& rng) {
  int edits = 1 + static_cast<int>(rng() % 6);
  for (int i = 0; i < edits && !b.empty(); ++i) {
    std::size_t at = rng() % b.size();
    switch (rng() % 4) {
      case 0:
        b[at] = static_cast<std::uint8_t>(rng());
        break;
      case 1:
        b.erase(b.begin() + at, b.begin() + std::min(b.size(), at + 1 + rng() % 8));
        break;
      case 2:
        b.insert(b.begin() + at, static_cast<std::uint8_t>(rng()));
        break;
      default:
        b.resize(at);
    }
  }
  return b;
}

template <class T>
void ExpectValueOrReason(const Bytes& bytes, int round) {
  auto got = Save::DecodeRecord<T>(bytes);
  EXPECT_NE(got.value.has_value(), !got.error.empty()) << "round " << round;
}

}  // namespace

TEST(NrbfMutation, DamagedSavesLoadOrAreRefusedWithAReason) {
  std::mt19937 rng(20261223);
  const Bytes seeds[] = {savetest::kFreshPlayerData, savetest::kFreshPlayerItemData,
                         savetest::kUserData, savetest::kMarker};
  for (int round = 0; round < 20000; ++round) {
    Bytes damaged = Damage(seeds[round % 4], rng);
    ExpectValueOrReason<HotFix::Enum::PlayerData>(damaged, round);
    ExpectValueOrReason<HotFix::Enum::PlayerItemData>(damaged, round);
    ExpectValueOrReason<HotFix::Enum::UserData>(damaged, round);
    if (HasFailure()) break;
  }
}
