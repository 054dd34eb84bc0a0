// Resources by path from the packed resource root (assets/ in the source tree).
//
// A resource path has no extension and uses "/" ("CfgDataJson/RollMapData"); each resource type
// says which file extensions it accepts, and the first file that exists is loaded. Loads are
// synchronous and cached: loading the same path as the same type again gives the same object.
// UnloadUnused drops every cached resource that nobody else holds. The layers above register
// their types (audio clips, skeleton data, UI packages) with RegisterLoader; text and bytes are
// built in.
//
// A type whose loaded objects are never changed may opt in to being shared
// (Sharing::AcrossSessions): when the root was given a SharedAssets store (ShareWith), a file
// parsed by one session is handed to the next one from there instead of being parsed again.
//
// A path that is absolute, holds "..", a backslash or an empty part is refused, so a path that
// comes from data cannot reach outside the root. Failures return null and leave the reason in
// LastError(); nothing is logged here, the caller decides. Main thread only.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

class SharedAssets;

struct TextAsset {
  std::string text;
};
struct BytesAsset {
  std::vector<unsigned char> bytes;
};

class Resources {
 public:
  // Makes a resource root and, when there is no current one, makes it current.
  explicit Resources(std::filesystem::path root);
  ~Resources();
  Resources(const Resources&) = delete;
  Resources& operator=(const Resources&) = delete;

  static Resources& Current();
  static Resources* CurrentOrNull();
  static void SetCurrent(Resources* resources);
  // ROLLGAME_ASSETS when set, else the installed data folder beside the binary
  // (InstallLayout.h), else the root compiled into this build (the source tree's assets).
  static std::filesystem::path DefaultRoot();

  const std::filesystem::path& Root() const { return root_; }

  using Loader =
      std::function<std::shared_ptr<void>(const std::filesystem::path& file, std::string& error)>;
  enum class Sharing { PerSession, AcrossSessions };
  template <class T>
  void RegisterLoader(
      std::vector<std::string> extensions,
      std::function<std::shared_ptr<T>(const std::filesystem::path&, std::string&)> load,
      Sharing sharing = Sharing::PerSession) {
    RegisterLoaderFor(
        typeid(T), std::move(extensions),
        [load = std::move(load)](const std::filesystem::path& f, std::string& e) {
          return std::static_pointer_cast<void>(load(f, e));
        },
        sharing);
  }
  bool HasLoader(const std::type_info& type) const { return loaders_.count(type) != 0; }

  template <class T>
  std::shared_ptr<T> Load(std::string_view path) {
    return std::static_pointer_cast<T>(LoadAs(typeid(T), path));
  }
  std::shared_ptr<const TextAsset> LoadText(std::string_view path) { return Load<TextAsset>(path); }
  std::shared_ptr<const BytesAsset> LoadBytes(std::string_view path) {
    return Load<BytesAsset>(path);
  }

  // The file a resource path names for a type, without loading it; empty when none exists.
  std::filesystem::path Find(const std::type_info& type, std::string_view path,
                             std::string* error = nullptr) const;
  // Why a resource path is not acceptable, or empty when it is.
  static std::string CheckPath(std::string_view path);

  // Serves `text` as the text resource at `path` from now on, in place of any file there (a
  // designer's trial values, changed in memory and never written). UnloadUnused keeps it. A
  // path that CheckPath refuses is a programming error (std::invalid_argument).
  void ProvideText(std::string_view path, std::string text);

  // From now on, objects of the types that opted in come from and go to `shared` (null: none).
  // The store must outlive this root.
  void ShareWith(SharedAssets* shared) { shared_ = shared; }
  SharedAssets* Shared() const { return shared_; }
  // What everything loaded from this root depends on besides the files: the root and the texts
  // served in their place (ProvideText). Equal fingerprints load equal objects.
  std::string Fingerprint() const;

  void UnloadUnused();
  std::size_t CachedCount() const { return cache_.size(); }
  // How many files were actually read (not served from the cache).
  std::size_t LoadCount() const { return loads_; }
  const std::string& LastError() const { return lastError_; }

 private:
  struct Entry {
    std::vector<std::string> extensions;
    Loader load;
    Sharing sharing = Sharing::PerSession;
  };
  void RegisterLoaderFor(const std::type_info& type, std::vector<std::string> extensions,
                         Loader load, Sharing sharing);
  std::shared_ptr<void> LoadAs(const std::type_info& type, std::string_view path);

  std::filesystem::path root_;
  std::map<std::type_index, Entry> loaders_;
  std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> cache_;
  std::map<std::string, std::shared_ptr<void>, std::less<>> providedTexts_;
  SharedAssets* shared_ = nullptr;
  std::size_t loads_ = 0;
  std::string lastError_;
};

}  // namespace engine
