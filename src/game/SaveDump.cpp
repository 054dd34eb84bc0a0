// The store listing behind `rollgame save dump` (see SaveDump.h).
#include "SaveDump.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <type_traits>
#include <variant>

#include "DataSaveMgr.h"
#include "engine/PersistentData.h"

namespace Save {
namespace {
using HotFix::Enum::PlayerData;
using HotFix::Enum::PlayerItemData;
using HotFix::Enum::UserData;

// The integers the game stores, besides the three records.
constexpr const char* kIntegerNames[] = {"StartWordsIndex"};

// Fills the JSON object in both modes but adds text lines only when json_ is false; Finish then
// decides which of the two becomes the output. Names come out in the order of the calls, because
// ordered_json keeps insertion order.
class Listing {
 public:
  explicit Listing(bool json) : json_(json), object_(nlohmann::ordered_json::object()) {}

  // Walks T's own layout table, so a member added to a record's layout is listed without a change
  // here.
  template <class T>
  void Record(const std::string& name) {
    LoadResult<T> loaded = DataSaveMgr::Instance().Load<T>(name, OnUnreadable::LeaveInPlace);
    // Header returns true only for Loaded, and the dereference of loaded.value below relies on
    // that.
    if (!Header(name, loaded)) return;
    nlohmann::ordered_json fields = nlohmann::ordered_json::object();
    for (const MemberLayout<T>& m : T::Layout().members)
      std::visit(
          [&](auto field) {
            const auto& v = (*loaded.value).*field;
            using F = std::decay_t<decltype(v)>;
            // JSON keeps the stored type: a bool becomes true here, while the text line spells it
            // "True".
            fields[std::string(m.name)] = v;
            if constexpr (std::is_same_v<F, bool>)
              Line(m.name, v ? "True" : "False");
            else if constexpr (std::is_same_v<F, std::int32_t>)
              Line(m.name, std::to_string(v));
            else
              Line(m.name, v);
          },
          m.field);
    object_[name] = std::move(fields);
  }

  // A bare integer has no fields, so its name serves as both header and field: "[StartWordsIndex]"
  // then "StartWordsIndex=2". In JSON the number sits directly under the name.
  void Integer(const std::string& name) {
    LoadResult<std::int32_t> loaded =
        DataSaveMgr::Instance().Load<std::int32_t>(name, OnUnreadable::LeaveInPlace);
    if (!Header(name, loaded)) return;
    Line(name, std::to_string(*loaded.value));
    object_[name] = *loaded.value;
  }

  // Must be the last call, since it moves the result out. The replace handler turns invalid UTF-8
  // in a stored text into U+FFFD, where the default handler would throw.
  Dump Finish() {
    if (json_)
      dump_.text =
          object_.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    return std::move(dump_);
  }

  // Once cleared, ok stays false for the whole listing. A name with nothing stored does not come
  // through here, so it is no failure.
  void Fail(const std::string& error) {
    dump_.errors += error + "\n";
    dump_.ok = false;
  }

 private:
  // Writes the name's header; true when there is a value to list under it.
  template <class T>
  bool Header(const std::string& name, const LoadResult<T>& loaded) {
    // Later headers start with a line break, which leaves one blank line between blocks and none
    // at the top.
    if (!json_) dump_.text += (dump_.text.empty() ? "[" : "\n[") + name + "]\n";
    switch (loaded.status) {
      case LoadStatus::Loaded:
        return true;
      case LoadStatus::Missing:
        if (!json_) dump_.text += "(missing)\n";
        object_[name] = nullptr;
        return false;
      case LoadStatus::Unreadable:
      case LoadStatus::Inaccessible:
        if (!json_) dump_.text += "(unreadable)\n";
        object_[name] = {{"error", loaded.reason}};
        Fail("cannot read the stored " + name + ": " + loaded.reason);
        return false;
    }
    return false;
  }

  void Line(std::string_view field, const std::string& value) {
    if (!json_) dump_.text += std::string(field) + "=" + value + "\n";
  }

  bool json_;
  nlohmann::ordered_json object_;
  Dump dump_;
};
}  // namespace

Dump DumpStore(bool json) {
  Listing listing(json);
  const std::string dir = engine::PersistentData::Resolve();
  std::error_code ec;
  // The error_code overload does not throw. A path that exists but is no folder leaves ec clear
  // and gets the "no data folder" message, as an absent one does; other errors, such as denied
  // access, report their own text.
  if (!std::filesystem::is_directory(dir, ec)) {
    listing.Fail(ec && ec != std::errc::no_such_file_or_directory
                     ? "cannot look at the data folder " + dir + ": " + ec.message()
                     : "there is no data folder at " + dir);
    return listing.Finish();
  }
  listing.Record<PlayerData>("PlayerData");
  listing.Record<PlayerItemData>("PlayerItemData");
  listing.Record<UserData>("UserData");
  for (const char* name : kIntegerNames) listing.Integer(name);
  return listing.Finish();
}

}  // namespace Save
