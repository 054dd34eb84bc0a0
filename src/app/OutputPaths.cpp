// Output paths kept off the game's own files (see OutputPaths.h).
#include "OutputPaths.h"

#include <system_error>

namespace fs = std::filesystem;

namespace {
// The path as the system resolves it, as far as it exists; the rest kept as written.
fs::path Resolved(const fs::path& path) {
  std::error_code ec;
  fs::path absolute = fs::absolute(path, ec);
  if (ec) return path.lexically_normal();
  fs::path canonical = fs::weakly_canonical(absolute, ec);
  return ec ? absolute.lexically_normal() : canonical;
}

bool Within(const fs::path& path, const fs::path& folder) {
  auto p = path.begin();
  for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
    if (f->empty() && std::next(f) == folder.end()) break;  // a trailing slash
    if (p == path.end() || *p != *f) return false;
  }
  return true;
}
}  // namespace

std::string OutputPathProblem(const std::string& option, const fs::path& output,
                              const std::vector<fs::path>& guarded) {
  if (output.empty()) return {};
  const fs::path out = Resolved(output);
  for (const fs::path& g : guarded) {
    if (g.empty()) continue;
    const fs::path kept = Resolved(g);
    if (Within(out, kept))
      return option + " " + output.string() + " would write over " + kept.string() +
             ", which the game keeps or reads; name a file elsewhere";
  }
  return {};
}
