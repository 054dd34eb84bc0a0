// Resource lookup, loading and caching (see Resources.h).
#include "engine/Resources.h"

#include "engine/InstallLayout.h"
#include "engine/ObjectTemplate.h"
#include "engine/RegularFile.h"
#include "engine/SharedAssets.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#ifndef ROLLGAME_ASSETS_DIR
#define ROLLGAME_ASSETS_DIR "assets"
#endif

namespace engine {
namespace {
// Not owned. The first root made claims it, and a root's destructor clears it only when it still
// points to that root.
Resources* g_current = nullptr;

// On failure only error is written; out keeps what it held.
bool ReadFile(const std::filesystem::path& file, std::string& out, std::string& error) {
  FileRead read = ReadRegularFile(file);
  if (!read.error.empty()) {
    error = read.error;
    return false;
  }
  out = std::move(read.bytes);
  return true;
}
}  // namespace

Resources::Resources(std::filesystem::path root) : root_(std::move(root)) {
  if (!g_current) g_current = this;
  // Extensions are tried in this order: "a/b" looks for "a/b.json", then "a/b.txt", then "a/b"
  // itself.
  RegisterLoader<TextAsset>({".json", ".txt", ""},
                            [](const std::filesystem::path& f, std::string& e) {
                              auto asset = std::make_shared<TextAsset>();
                              return ReadFile(f, asset->text, e) ? asset : nullptr;
                            });
  RegisterLoader<BytesAsset>({".bytes", ".bin", ""},
                             [](const std::filesystem::path& f, std::string& e) {
                               std::string raw;
                               if (!ReadFile(f, raw, e)) return std::shared_ptr<BytesAsset>();
                               auto asset = std::make_shared<BytesAsset>();
                               asset->bytes.assign(raw.begin(), raw.end());
                               return asset;
                             });
  ObjectTemplate::RegisterWith(*this);
}

Resources::~Resources() {
  if (g_current == this) g_current = nullptr;
}

Resources& Resources::Current() {
  if (!g_current) {
    std::fprintf(stderr, "engine: no resource root exists (create an engine::Resources first)\n");
    std::abort();
  }
  return *g_current;
}

Resources* Resources::CurrentOrNull() {
  return g_current;
}
void Resources::SetCurrent(Resources* resources) {
  g_current = resources;
}

std::filesystem::path Resources::DefaultRoot() {
  // A variable set to nothing counts as unset, so the search moves on to the installed folder.
  if (const char* env = std::getenv("ROLLGAME_ASSETS"); env && *env) return env;
  if (std::filesystem::path installed = InstallLayout::InstalledDataFolder(); !installed.empty())
    return installed;
  return ROLLGAME_ASSETS_DIR;
}

void Resources::RegisterLoaderFor(const std::type_info& type, std::vector<std::string> extensions,
                                  Loader load, Sharing sharing) {
  // Registering a type again replaces its loader and extensions, but objects already in cache_ are
  // still served.
  loaders_[type] = Entry{std::move(extensions), std::move(load), sharing};
}

std::string Resources::CheckPath(std::string_view path) {
  if (path.empty()) return "the resource path is empty";
  if (path.front() == '/') return "the resource path '" + std::string(path) + "' is absolute";
  if (path.find('\\') != std::string_view::npos)
    return "the resource path '" + std::string(path) + "' holds a backslash";
  // The file calls take C strings, which end at a NUL, so the file opened would differ from the
  // path checked here.
  if (path.find('\0') != std::string_view::npos) return "the resource path holds a NUL byte";
  std::size_t start = 0;
  // The <= lets a trailing slash be seen as an empty last part: for "a/" the second pass starts at
  // 2, the size, and refuses it. For "a" the start becomes 2, past the size of 1, and the loop
  // ends.
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view part = path.substr(start, end - start);
    if (part.empty() || part == "." || part == "..")
      return "the resource path '" + std::string(path) + "' has an empty, '.' or '..' part";
    start = end + 1;
  }
  return {};
}

std::filesystem::path Resources::Find(const std::type_info& type, std::string_view path,
                                      std::string* error) const {
  std::string why = CheckPath(path);
  auto loader = loaders_.find(type);
  // A bad path is reported ahead of a missing loader. Once why is still empty after this, loader
  // is known to be valid for the loop below.
  if (why.empty() && loader == loaders_.end())
    why = std::string("no loader is registered for resources of type ") + type.name();
  if (why.empty()) {
    std::error_code ec;
    for (const std::string& ext : loader->second.extensions) {
      // The extension is appended as text, so dots in the name survive: "a.b" becomes "a.b.json",
      // not "a.json".
      std::filesystem::path file = root_ / (std::string(path) + ext);
      // The error code form does not throw; a file that cannot be examined counts as absent and
      // the next extension is tried.
      if (std::filesystem::is_regular_file(file, ec)) return file;
    }
    why = "resource '" + std::string(path) + "' not found under " + root_.string();
  }
  if (error) *error = why;
  return {};
}

std::shared_ptr<void> Resources::LoadAs(const std::type_info& type, std::string_view path) {
  // Looked up before the cache, so a text provided after its file was loaded wins at the next
  // load. It holds for TextAsset alone: loading the same path as bytes still goes to the file.
  if (type == typeid(TextAsset))
    if (auto it = providedTexts_.find(path); it != providedTexts_.end()) return it->second;
  // The type is part of the key, so one path loaded as text and as bytes makes two separate
  // entries.
  auto key = std::make_pair(std::type_index(type), std::string(path));
  if (auto it = cache_.find(key); it != cache_.end()) return it->second;
  std::string error;
  std::filesystem::path file = Find(type, path, &error);
  if (file.empty()) {
    // Failures are not cached, so a later call looks for the file again. A successful load leaves
    // the old reason in place, so LastError means something only after a null result.
    lastError_ = error;
    return nullptr;
  }
  const Entry& entry = loaders_.at(type);
  // Sharing needs both a type that opted in and a store given by ShareWith; otherwise the file is
  // parsed for this root alone.
  SharedAssets* shared = entry.sharing == Sharing::AcrossSessions ? shared_ : nullptr;
  std::shared_ptr<void> loaded = shared ? shared->Find(type, file.string(), {}) : nullptr;
  if (!loaded) {
    // Counted before the attempt, so a load that fails counts too, while an object found in the
    // shared store does not.
    ++loads_;
    loaded = entry.load(file, error);
    if (!loaded) {
      lastError_ = error.empty() ? "cannot load " + file.string() : error;
      return nullptr;
    }
    if (shared) shared->Keep(type, file.string(), {}, loaded);
  }
  cache_.emplace(std::move(key), loaded);
  return loaded;
}

std::string Resources::Fingerprint() const {
  std::string out = root_.string();
  for (const auto& [path, asset] : providedTexts_) {
    const std::string& text = static_cast<const TextAsset*>(asset.get())->text;
    // The size goes before the text because a text may itself hold NUL bytes, which would blur
    // where it ends; paths cannot, since CheckPath refuses them. The map is sorted, so the order
    // of the ProvideText calls does not alter the result.
    out += '\0' + path + '\0' + std::to_string(text.size()) + '\0' + text;
  }
  return out;
}

void Resources::ProvideText(std::string_view path, std::string text) {
  if (std::string why = CheckPath(path); !why.empty()) throw std::invalid_argument(why);
  // A new object replaces the old one instead of changing it, so whoever holds the earlier text
  // keeps it unchanged.
  providedTexts_[std::string(path)] = std::make_shared<TextAsset>(TextAsset{std::move(text)});
}

void Resources::UnloadUnused() {
  // A count of 1 means the cache is the only holder. Provided texts live in their own map, which
  // this does not touch.
  std::erase_if(cache_, [](const auto& entry) { return entry.second.use_count() == 1; });
}

}  // namespace engine
