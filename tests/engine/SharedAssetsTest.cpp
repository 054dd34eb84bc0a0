// The store of parsed design data shared between sessions: found only under the same type, name
// and fingerprint, and one value per name however often it is replaced.
#include "engine/SharedAssets.h"

#include <gtest/gtest.h>

#include <string>

using engine::SharedAssets;

namespace {
// Checks a store that hands parsed values from one session to another. Keep files a value under
// its type and name together with a fingerprint, and Find returns it only when all three match.
// Keeping again under the same name replaces the value, so the store does not grow with the number
// of configurations. The two structs have the same layout and differ only as types, which shows
// that the type is part of the key.
struct Parsed {
  int value;
};
struct Other {
  int value;
};
}  // namespace

TEST(SharedAssetsTest, AValueIsFoundOnlyUnderItsTypeNameAndFingerprint) {
  SharedAssets store;
  auto kept = std::make_shared<Parsed>(Parsed{7});
  store.Keep<Parsed>("tables", "root+texts", kept);
  struct Case {
    const char* what;
    // A pointer to void lets one table hold results of both types; only whether it is null
    // matters.
    std::shared_ptr<void> found;
    bool expected;
  } cases[] = {
      {"same type, name and fingerprint", store.Find<Parsed>("tables", "root+texts"), true},
      {"another fingerprint", store.Find<Parsed>("tables", "root+other texts"), false},
      {"an empty fingerprint", store.Find<Parsed>("tables", ""), false},
      {"another name", store.Find<Parsed>("packages", "root+texts"), false},
      {"another type", store.Find<Other>("tables", "root+texts"), false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.found != nullptr, c.expected) << c.what;
  EXPECT_EQ(store.Find<Parsed>("tables", "root+texts"), kept) << "the same object, not a copy";
}

TEST(SharedAssetsTest, KeepingUnderANameReplacesWhatWasThere) {
  SharedAssets store;
  for (int config = 0; config < 50; ++config)
    store.Keep<const Parsed>("tables", "config " + std::to_string(config),
                             std::make_shared<const Parsed>(Parsed{config}));
  EXPECT_EQ(store.Count(), 1u) << "a sweep through many configurations keeps one table set";
  // The fingerprint of an earlier round finds nothing, since later rounds replaced its value.
  EXPECT_EQ(store.Find<const Parsed>("tables", "config 12"), nullptr);
  auto last = store.Find<const Parsed>("tables", "config 49");
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->value, 49);
}
