// The weighted pick of a roll (see WeightedRandomSelector.h).
#include "Utils/WeightedRandomSelector.h"

#include <algorithm>

#include "engine/Random.h"

namespace {
constexpr int kPoints = 6;
// The largest float below 2^31: a weight or total past it (no checked table has one) counts as
// this much, so that it converts to an int and the draw's range end still fits one.
constexpr float kMaxWhole = 2147483520.0f;

std::int64_t Whole(float weight) {
  return static_cast<std::int64_t>(std::clamp(weight, -kMaxWhole, kMaxWhole));
}
}  // namespace

WeightedRandomSelector::WeightedRandomSelector(const std::vector<float>* given) {
  if (!given) return;
  values.reserve(kPoints);
  for (int p = 1; p <= kPoints; ++p) values.push_back(p);
  weights = *given;
  totalWeight = 0;
  for (float w : weights) totalWeight += w;
}

int WeightedRandomSelector::GetRandom() const {
  const auto total = static_cast<int>(Whole(totalWeight));
  // Range gives its lower end for an empty range, so T = 0 draws 1.
  std::int64_t r = engine::Random::Range(1, total + 1);
  for (std::size_t i = 0; i < weights.size(); ++i) {
    if (weights[i] >= static_cast<float>(r)) return i < values.size() ? values[i] : kNoMatch;
    r -= Whole(weights[i]);
  }
  return kNoMatch;
}
