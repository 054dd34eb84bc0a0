// The mergeable statistic (see Histogram.h).
#include "simulate/Histogram.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace sim {
namespace {
// Sorts values into signed, numbered bins, fine near zero and wider further out, and answers
// percentiles from the counts. BinOf and ValueOf handle the sign and leave the magnitude to the
// two helpers, which must stay each other's inverse. Add and Merge update the bins and the totals
// together, as Percentile relies on both.
constexpr std::int64_t kExact = 1024;     // |value| below this has a bin of its own
constexpr std::int32_t kPerOctave = 512;  // bins per power of two above
constexpr int kExactBits = 10;            // kExact = 2^kExactBits

// For 3001, k is 11 and shift is 2; 3001 >> 2 is 750, so the bin is 1024 + 512 + 238 = 1774.
// MagnitudeOf turns 1774 back into 750 << 2 = 3000, the bin's least magnitude.
std::int32_t MagnitudeBin(std::uint64_t v) {
  if (v < static_cast<std::uint64_t>(kExact)) return static_cast<std::int32_t>(v);
  const int k = std::bit_width(v) - 1;  // >= kExactBits
  const int shift = k - (kExactBits - 1);
  return static_cast<std::int32_t>(kExact + (k - kExactBits) * kPerOctave +
                                   (static_cast<std::int64_t>(v >> shift) - kPerOctave));
}

std::uint64_t MagnitudeOf(std::int32_t bin) {
  if (bin < kExact) return static_cast<std::uint64_t>(bin);
  const int k = static_cast<int>((bin - kExact) / kPerOctave) + kExactBits;
  const std::uint64_t m = static_cast<std::uint64_t>((bin - kExact) % kPerOctave + kPerOctave);
  return m << (k - (kExactBits - 1));
}
}  // namespace

std::int32_t Histogram::BinOf(std::int64_t value) {
  if (value >= 0) return MagnitudeBin(static_cast<std::uint64_t>(value));
  // Negating as unsigned also works for the least int64, whose magnitude does not fit the signed
  // type.
  return -MagnitudeBin(0 - static_cast<std::uint64_t>(value));
}

std::int64_t Histogram::ValueOf(std::int32_t bin) {
  if (bin >= 0) return static_cast<std::int64_t>(MagnitudeOf(bin));
  return -static_cast<std::int64_t>(MagnitudeOf(-bin));
}

void Histogram::Add(std::int64_t value) {
  // Read before count_ grows: at 0 the stored min_ and max_ are only placeholders.
  min_ = count_ ? std::min(min_, value) : value;
  max_ = count_ ? std::max(max_, value) : value;
  ++count_;
  sum_ += value;
  ++bins_[BinOf(value)];
}

void Histogram::Merge(const Histogram& other) {
  if (other.count_ == 0) return;
  min_ = count_ ? std::min(min_, other.min_) : other.min_;
  max_ = count_ ? std::max(max_, other.max_) : other.max_;
  count_ += other.count_;
  sum_ += other.sum_;
  for (const auto& [bin, n] : other.bins_) bins_[bin] += n;
}

std::int64_t Histogram::Percentile(double percent) const {
  if (count_ == 0) return 0;
  const auto rank = std::max<std::uint64_t>(
      1, static_cast<std::uint64_t>(std::ceil(percent / 100.0 * static_cast<double>(count_))));
  std::uint64_t seen = 0;
  for (const auto& [bin, n] : bins_) {
    seen += n;
    // Bins come in ascending order. The clamp matters when a bin's edge lies outside the data: a
    // lone 3001 would otherwise give 3000.
    if (seen >= rank) return std::clamp(ValueOf(bin), min_, max_);
  }
  return max_;
}

bool Histogram::Restore(std::uint64_t count, std::int64_t sum, std::int64_t min, std::int64_t max,
                        std::map<std::int32_t, std::uint64_t> bins) {
  std::uint64_t total = 0;
  for (const auto& [bin, n] : bins) total += n;
  // Tested before any assignment, so refused parts leave the histogram unchanged.
  if (total != count || (count > 0 && min > max)) return false;
  count_ = count;
  sum_ = sum;
  min_ = min;
  max_ = max;
  bins_ = std::move(bins);
  return true;
}

}  // namespace sim
