// A statistic of many players that merges exactly: count, sum, least and greatest value, and a
// histogram on fixed bins for the percentiles. Two of them made from any split of the same
// values merge into the one made from all of them, whatever the order, so shards and worker
// processes give the result of a single run. Memory is bounded by the bins a value range
// touches, never by the number of values.
//
// Bins: each whole number from -1023 to 1023 has its own bin (exact percentiles there); beyond,
// every power of two is split into 512 bins, so a percentile is within 0.2 % of the true one.
#pragma once

#include <cstdint>
#include <map>

namespace sim {

class Histogram {
 public:
  void Add(std::int64_t value);
  void Merge(const Histogram& other);

  std::uint64_t Count() const { return count_; }
  std::int64_t Sum() const { return sum_; }
  std::int64_t Min() const { return min_; }
  std::int64_t Max() const { return max_; }
  double Mean() const { return count_ ? static_cast<double>(sum_) / count_ : 0.0; }
  // The nearest-rank percentile (0 < percent <= 100): the least bin holding at least
  // percent % of the values at or below it, given as the value of that bin nearest zero; 0 when
  // empty.
  std::int64_t Percentile(double percent) const;
  const std::map<std::int32_t, std::uint64_t>& Bins() const { return bins_; }

  // The bin of a value, and the bin's value nearest zero (exact for |value| < 1024).
  static std::int32_t BinOf(std::int64_t value);
  static std::int64_t ValueOf(std::int32_t bin);

  // For reading a histogram back (JSON): the parts as Bins and the accessors above gave them.
  // False when they do not fit together (bin counts that do not add up to count).
  bool Restore(std::uint64_t count, std::int64_t sum, std::int64_t min, std::int64_t max,
               std::map<std::int32_t, std::uint64_t> bins);

  bool operator==(const Histogram&) const = default;

 private:
  std::uint64_t count_ = 0;
  std::int64_t sum_ = 0, min_ = 0, max_ = 0;
  std::map<std::int32_t, std::uint64_t> bins_;
};

}  // namespace sim
