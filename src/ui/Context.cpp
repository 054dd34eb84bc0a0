// The UI layer's share of a session (see Context.h).
#include "ui/Context.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "ui/Package.h"
#include "ui/Root.h"
#include "ui/TweenManager.h"

namespace ui {

Context::Context() : root(new Root()), tweens(std::make_unique<TweenManager>()) {}

Context::~Context() {
  tweens.reset();
  root->RemoveChildren();
}

std::size_t Context::UrlHash::operator()(const std::string& url) const {
  // The last sixteen bytes as two words (fewer: the first ones, zero-filled).
  std::uint64_t words[2] = {0, 0};
  const std::size_t n = std::min(url.size(), sizeof words);
  std::memcpy(words, url.data() + url.size() - n, n);
  // The multiplies carry every byte into the high bits, the fold brings them down to the low
  // ones the buckets are chosen by.
  const std::uint64_t h =
      (words[0] * 0x9E3779B97F4A7C15ull) ^ ((words[1] ^ url.size()) * 0xC2B2AE3D27D4EB4Full);
  return static_cast<std::size_t>(h ^ (h >> 32));
}

}  // namespace ui
