// The weighted pick of a roll (see WeightedRandomSelector.h).
#include "Utils/WeightedRandomSelector.h"

#include "engine/Random.h"

namespace {
constexpr int kPoints = 6;
}

WeightedRandomSelector::WeightedRandomSelector(const std::vector<float>* given) {
  if (!given) return;
  for (int p = 1; p <= kPoints; ++p) values.push_back(p);
  weights = *given;
  totalWeight = 0;
  for (float w : weights) totalWeight += w;
}

int WeightedRandomSelector::GetRandom() const {
  int total = static_cast<int>(totalWeight);
  // Range gives its lower end for an empty range, so T = 0 draws 1.
  int r = engine::Random::Range(1, total + 1);
  for (std::size_t i = 0; i < weights.size(); ++i) {
    if (weights[i] >= static_cast<float>(r)) return i < values.size() ? values[i] : kNoMatch;
    r -= static_cast<int>(weights[i]);
  }
  return kNoMatch;
}
