// The seedable random integer and the dotted type names.
#include "engine/Random.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/TypeName.h"

namespace Mgr {
struct UIMgr {};
}  // namespace Mgr

TEST(Random, RangeIsHalfOpenAndCoversEveryValue) {
  engine::Random::Seed(7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    int v = engine::Random::Range(1, 7);
    ASSERT_GE(v, 1);
    ASSERT_LT(v, 7);
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 6u);
  EXPECT_EQ(engine::Random::Range(5, 5), 5);
  EXPECT_EQ(engine::Random::Range(5, 2), 5);
}

TEST(Random, SameSeedSameSequence) {
  auto draw = [] {
    std::vector<int> v;
    for (int i = 0; i < 20; ++i) v.push_back(engine::Random::Range(0, 1000));
    return v;
  };
  engine::Random::Seed(42);
  auto a = draw();
  engine::Random::Seed(42);
  EXPECT_EQ(a, draw());
}

TEST(Random, ResetLeavesTheSeededSequence) {
  auto draw = [] {
    std::vector<int> v;
    for (int i = 0; i < 20; ++i) v.push_back(engine::Random::Range(0, 1'000'000));
    return v;
  };
  engine::Random::Seed(42);
  auto seeded = draw();
  engine::Random::Seed(42);
  engine::Random::Reset();
  EXPECT_NE(draw(), seeded) << "after a reset the generator no longer follows the old seed";
}

TEST(TypeName, DottedAndShort) {
  EXPECT_EQ(engine::DottedTypeName<Mgr::UIMgr>(), "Mgr.UIMgr");
  EXPECT_EQ(engine::ShortTypeName<Mgr::UIMgr>(), "UIMgr");
}
