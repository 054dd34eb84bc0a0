// The table owner's lazy build, its loaders and its shutdown (see DataMgr.h).
#include "Mgr/DataMgr.h"

#include <functional>
#include <type_traits>
#include <utility>

#include "engine/JsonText.h"
#include "engine/Resources.h"
#include "engine/SharedAssets.h"

namespace Mgr {
namespace {

using ByteLoader = std::function<Data::ByteBuf(const std::string&)>;

// The tables' place in a SharedAssets store.
const std::string kSharedName = "design tables";

// Attaches the table's file name to the error, as the table asked for it, without the resource
// folder.
[[noreturn]] void Fail(const std::string& file, const std::string& message) {
  Data::TableDataError error(message);
  error.SetFileIfUnset(file);
  throw error;
}

}  // namespace

const Data::Tables& DataMgr::CfgTables() {
  // Looks in three places in turn: this member, the shared store if there is one, then a fresh
  // build. If the build throws, cfgTables stays null and the next call tries again.
  if (cfgTables) return *cfgTables;
  engine::Resources& resources = engine::Resources::Current();
  engine::SharedAssets* shared = resources.Shared();
  if (!shared) {
    cfgTables = GetCfgTables();
    return *cfgTables;
  }
  const std::string fingerprint = resources.Fingerprint();
  // Find and Keep must use the same name and fingerprint, or tables kept by one owner would not be
  // found by the next.
  cfgTables = shared->Find<const Data::Tables>(kSharedName, fingerprint);
  if (!cfgTables) {
    cfgTables = GetCfgTables();
    shared->Keep(kSharedName, fingerprint, cfgTables);
  }
  return *cfgTables;
}

std::shared_ptr<const Data::Tables> DataMgr::GetCfgTables() {
  // Decided at compile time by what the Tables constructor accepts: the byte loader wins when it
  // fits, otherwise JSON is used. This is not a template, so the names in both branches must exist
  // either way.
  if constexpr (std::is_constructible_v<Data::Tables, ByteLoader>) {
    return std::make_shared<const Data::Tables>(ByteLoader(&DataMgr::LoadByteBuf));
  } else {
    return std::make_shared<const Data::Tables>(Data::Tables::Loader(&DataMgr::LoadJson));
  }
}

nlohmann::json DataMgr::LoadJson(const std::string& file) {
  const std::string path = kJsonFolder + file;
  engine::Resources& resources = engine::Resources::Current();
  std::shared_ptr<const engine::TextAsset> text = resources.LoadText(path);
  // LastError() is read right after the failed load, before another load could replace its text.
  if (!text) Fail(file, "cannot load resource " + path + ": " + resources.LastError());
  engine::JsonParse parsed = engine::ParseJsonText(text->text);
  if (!parsed.value) Fail(file, "resource " + path + " is not valid JSON: " + parsed.error);
  return std::move(*parsed.value);
}

Data::ByteBuf DataMgr::LoadByteBuf(const std::string& file) {
  const std::string path = kBinaryFolder + file;
  engine::Resources& resources = engine::Resources::Current();
  std::shared_ptr<const engine::BytesAsset> bytes = resources.LoadBytes(path);
  if (!bytes) Fail(file, "cannot load resource " + path + ": " + resources.LastError());
  return Data::ByteBuf(bytes->bytes);
}

void DataMgr::OnUnInit() {
  // References returned by CfgTables() are no longer kept valid by this object from here on. The
  // tables are released before the unload, and a later CfgTables() call would look them up or
  // build them again.
  cfgTables.reset();
  // Unlike the loaders, which need a current Resources, shutdown accepts that there is none and
  // skips the unload.
  if (engine::Resources* resources = engine::Resources::CurrentOrNull()) resources->UnloadUnused();
  Singleton::OnUnInit();
}

}  // namespace Mgr
