// One weighted pick of a roll's point: the candidates are always the points 1 to 6, each with the
// weight of the cell it would reach. Made for one pick and dropped after it.
//
// GetRandom draws r uniformly from 1 to T, T being the sum of the weights truncated toward zero,
// and walks the weights in point order: the first weight that is at least r (compared as floats)
// gives its point; otherwise r loses that weight truncated toward zero. So whole weights give
// each point its share of the total, a weight below 1 is never picked, and -1 comes back when no
// weight matches (every weight below 1). Each pick takes a fresh draw from engine::Random, so a
// seeded run replays. Main thread only; nothing here fails.
#pragma once

#include <cstdint>
#include <vector>

class WeightedRandomSelector {
 public:
  static constexpr int kNoMatch = -1;

  // A selector without weights (null) stays empty and GetRandom gives kNoMatch.
  explicit WeightedRandomSelector(const std::vector<float>* weights);
  explicit WeightedRandomSelector(const std::vector<float>& weights)
      : WeightedRandomSelector(&weights) {}

  int GetRandom() const;

  const std::vector<std::int32_t>& Values() const { return values; }
  const std::vector<float>& Weights() const { return weights; }
  float TotalWeight() const { return totalWeight; }

 private:
  std::vector<std::int32_t> values;
  std::vector<float> weights;
  float totalWeight = 0;
};
