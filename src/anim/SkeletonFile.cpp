// The skeleton file reader: one pass over the JSON document, checking as it builds (see
// SkeletonFile.h; the format is in docs/anim.md).
#include "anim/SkeletonFile.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <iterator>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/JsonText.h"
#include "engine/RegularFile.h"

namespace anim {
namespace {

using nlohmann::json;

// A number as a message shows it: 0.2, 1e+300, 3600.
std::string Num(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

// The checks shared by the Read functions below. A check that fails ends the whole read by
// throwing through Fail, so callers need no error paths and a half-built SkeletonData is never
// returned.
class Reader {
 public:
  explicit Reader(const std::string& label) : label_(label) {}

  // An empty where stands for the document as a whole and is left out. With the label hero.json, a
  // repeated bone reads: hero.json: bones[2] 'arm': a second bone of this name.
  [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
    throw SkeletonDataError(label_ + ": " + (where.empty() ? "" : where + ": ") + what);
  }

  // Hands back the reference it was given, so the check can be used inline; the result lives as
  // long as the parsed document.
  const json& Object(const json& value, const std::string& where) const {
    if (!value.is_object())
      Fail(where, std::string("expected an object, found ") + value.type_name());
    return value;
  }

  const json& Array(const json& value, const std::string& where, std::size_t max) const {
    if (!value.is_array())
      Fail(where, std::string("expected an array, found ") + value.type_name());
    if (value.size() > max)
      Fail(where, "has " + std::to_string(value.size()) + " entries; at most " +
                      std::to_string(max) + " are allowed");
    return value;
  }

  // Refuses fields outside the list, so a misspelt optional field such as 'rotatoin' is reported
  // and does not silently fall back to its default.
  void OnlyKeys(const json& object, const std::string& where,
                std::initializer_list<const char*> allowed) const {
    for (const auto& [key, value] : object.items()) {
      bool known = false;
      for (const char* a : allowed) known = known || key == a;
      if (known) continue;
      std::string list;
      for (const char* a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
      Fail(where, "unknown field '" + key + "' (expected " + list + ")");
    }
  }

  std::string Name(const json& text, const std::string& where) const {
    if (!text.is_string()) Fail(where, std::string("expected a name, found ") + text.type_name());
    const std::string& name = text.get_ref<const std::string&>();
    if (name.empty()) Fail(where, "the name is empty");
    if (name.size() > kMaxNameBytes)
      Fail(where, "the name is longer than " + std::to_string(kMaxNameBytes) + " bytes");
    return name;
  }

  std::string RequiredName(const json& object, const char* key, const std::string& where) const {
    auto it = object.find(key);
    if (it == object.end()) Fail(where, std::string("missing '") + key + "'");
    return Name(*it, where + "." + key);
  }

  // An absent key yields fallback, or an error when fallback is std::nullopt. A key that is
  // present must hold a number: null does not count as absent.
  float Number(const json& object, const char* key, const std::string& where,
               std::optional<float> fallback) const {
    auto it = object.find(key);
    if (it == object.end()) {
      if (!fallback) Fail(where, std::string("missing '") + key + "'");
      return *fallback;
    }
    if (!it->is_number())
      Fail(where, std::string("'") + key + "' must be a number, found " + it->type_name());
    double v = it->get<double>();
    // Tested on the double, before narrowing, because converting a value outside float's range,
    // such as 1e300, is undefined. isfinite is needed as well, since NaN compares false against
    // the limit.
    if (!std::isfinite(v) || std::abs(v) > kMaxMagnitude)
      Fail(where, std::string("'") + key + "' is " + Num(v) +
                      "; expected a number no larger than " + Num(kMaxMagnitude));
    return static_cast<float>(v);
  }

  float Positive(const json& object, const char* key, const std::string& where) const {
    float v = Number(object, key, where, std::nullopt);
    // Tested on the narrowed float, so a tiny positive number such as 1e-60, which becomes 0, is
    // refused too.
    if (v <= 0) Fail(where, std::string("'") + key + "' must be above 0");
    return v;
  }

  Rgba Color(const json& object, const char* key, const std::string& where) const {
    auto it = object.find(key);
    if (it == object.end()) return Rgba{};
    auto bad = [&] {
      Fail(where, std::string("'") + key + "' must be a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
    };
    if (!it->is_string()) bad();
    const std::string& s = it->get_ref<const std::string&>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') bad();
    float channels[4] = {1, 1, 1, 1};
    // i steps over the digit pairs after the '#'. For #FF8000, i = 0, 2 and 4 fill the channels
    // with 255/255 = 1, 128/255 = about 0.502 and 0, and alpha keeps its 1. The nine-character
    // form takes one more round, which sets alpha.
    for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
      int value = 0;
      for (char c : {s[i + 1], s[i + 2]}) {
        int digit = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                           : -1;
        if (digit < 0) bad();
        value = value * 16 + digit;
      }
      channels[i / 2] = value / 255.0f;
    }
    return {channels[0], channels[1], channels[2], channels[3]};
  }

 private:
  // A reference, not a copy: the label must outlive the reader, as ParseSkeleton's parameter does.
  const std::string& label_;
};

std::string Quoted(const std::string& s) {
  return "'" + s + "'";
}

// Appends bones in file order and resolves each parent among those already in data. A parent's
// index is therefore below its child's, which UpdateWorld's single pass depends on, and cycles
// cannot arise.
void ReadBones(const Reader& in, const json& doc, SkeletonData& data) {
  auto it = doc.find("bones");
  if (it == doc.end()) in.Fail("", "missing 'bones' (a skeleton needs at least one bone)");
  const json& bones = in.Array(*it, "bones", kMaxBones);
  if (bones.empty()) in.Fail("bones", "a skeleton needs at least one bone");
  for (std::size_t i = 0; i < bones.size(); ++i) {
    std::string where = "bones[" + std::to_string(i) + "]";
    const json& b = in.Object(bones[i], where);
    BoneData bone;
    bone.name = in.RequiredName(b, "name", where);
    where += " " + Quoted(bone.name);
    in.OnlyKeys(b, where, {"name", "parent", "x", "y", "rotation", "scaleX", "scaleY"});
    // This bone is not in data yet, so a match is an earlier one. Names must be unique because
    // parents, slots and animations refer to bones by name.
    if (data.FindBone(bone.name) >= 0) in.Fail(where, "a second bone of this name");
    if (auto p = b.find("parent"); p != b.end()) {
      std::string parent = in.Name(*p, where + ".parent");
      // A bone that names itself as parent fails here too, as it is not yet listed.
      bone.parent = data.FindBone(parent);
      if (bone.parent < 0)
        in.Fail(where, "the parent " + Quoted(parent) + " is not a bone listed before this one");
    }
    bone.x = in.Number(b, "x", where, 0.0f);
    bone.y = in.Number(b, "y", where, 0.0f);
    bone.rotation = in.Number(b, "rotation", where, 0.0f);
    bone.scaleX = in.Number(b, "scaleX", where, 1.0f);
    bone.scaleY = in.Number(b, "scaleY", where, 1.0f);
    data.bones.push_back(std::move(bone));
  }
}

void ReadAttachments(const Reader& in, const json& doc, SkeletonData& data) {
  auto it = doc.find("attachments");
  if (it == doc.end()) return;
  const json& all = in.Object(*it, "attachments");
  if (all.size() > kMaxAttachments)
    in.Fail("attachments", "more than " + std::to_string(kMaxAttachments) + " attachments");
  // nlohmann's default object type iterates in key order, so attachment indices follow the sorted
  // names, not the order in the file.
  for (const auto& [name, value] : all.items()) {
    std::string where = "attachments." + name;
    // The name is an object key here, so it is wrapped as a JSON string to go through the same
    // checks for emptiness and length; the result is not needed.
    in.Name(json(name), where);
    const json& a = in.Object(value, where);
    in.OnlyKeys(a, where, {"picture", "width", "height", "x", "y", "rotation"});
    AttachmentData attachment;
    attachment.name = name;
    attachment.picture = in.RequiredName(a, "picture", where);
    attachment.width = in.Positive(a, "width", where);
    attachment.height = in.Positive(a, "height", where);
    attachment.x = in.Number(a, "x", where, 0.0f);
    attachment.y = in.Number(a, "y", where, 0.0f);
    attachment.rotation = in.Number(a, "rotation", where, 0.0f);
    data.attachments.push_back(std::move(attachment));
  }
}

// An attachment name, or null for none.
int AttachmentRef(const Reader& in, const SkeletonData& data, const json& value,
                  const std::string& where) {
  if (value.is_null()) return -1;
  std::string name = in.Name(value, where);
  int index = data.FindAttachment(name);
  if (index < 0) in.Fail(where, "no attachment " + Quoted(name) + " in 'attachments'");
  return index;
}

// Bones and attachments must be read first, as both are looked up by name and stored as indices.
// The order of the array becomes the draw order.
void ReadSlots(const Reader& in, const json& doc, SkeletonData& data) {
  auto it = doc.find("slots");
  if (it == doc.end()) return;
  const json& slots = in.Array(*it, "slots", kMaxSlots);
  for (std::size_t i = 0; i < slots.size(); ++i) {
    std::string where = "slots[" + std::to_string(i) + "]";
    const json& s = in.Object(slots[i], where);
    SlotData slot;
    slot.name = in.RequiredName(s, "name", where);
    where += " " + Quoted(slot.name);
    in.OnlyKeys(s, where, {"name", "bone", "attachment", "color"});
    if (data.FindSlot(slot.name) >= 0) in.Fail(where, "a second slot of this name");
    std::string bone = in.RequiredName(s, "bone", where);
    slot.bone = data.FindBone(bone);
    if (slot.bone < 0) in.Fail(where, "the bone " + Quoted(bone) + " is not in 'bones'");
    if (auto a = s.find("attachment"); a != s.end())
      slot.attachment = AttachmentRef(in, data, *a, where + ".attachment");
    slot.color = in.Color(s, "color", where);
    data.slots.push_back(std::move(slot));
  }
}

// Reads the keys of one timeline; value reads one key's value. Keys must come in strictly
// increasing time.
template <class V, class ReadValue>
std::vector<Key<V>> ReadKeys(const Reader& in, const json& value, const std::string& where,
                             std::initializer_list<const char*> fields, bool curves,
                             ReadValue read) {
  const json& keys = in.Array(value, where, kMaxKeysPerTimeline);
  // Apply takes an empty vector to mean that there is no timeline, and Sample reads keys.front(),
  // so a timeline that is present needs a key.
  if (keys.empty()) in.Fail(where, "a timeline needs at least one key");
  std::vector<Key<V>> out;
  out.reserve(keys.size());
  for (std::size_t i = 0; i < keys.size(); ++i) {
    std::string at = where + "[" + std::to_string(i) + "]";
    const json& k = in.Object(keys[i], at);
    for (const auto& [key, v] : k.items()) {
      bool known = key == "time" || (curves && key == "curve");
      for (const char* f : fields) known = known || key == f;
      if (!known) in.Fail(at, "unknown field '" + key + "'");
    }
    Key<V> key;
    key.time = in.Number(k, "time", at, std::nullopt);
    if (key.time < 0 || key.time > kMaxKeyTime)
      in.Fail(at,
              "'time' is " + Num(key.time) + "; expected 0 to " + Num(kMaxKeyTime) + " seconds");
    // Compared as floats, so two times that differ in the file but round to the same float are
    // refused. Sample relies on this: equal times would make it divide by 0, and its binary search
    // needs sorted keys.
    if (!out.empty() && key.time <= out.back().time)
      in.Fail(at, "'time' " + Num(key.time) + " is not after the key before (" +
                      Num(out.back().time) + ")");
    key.value = read(k, at);
    // Without curves, as for attachments, every key is stepped and Sample never interpolates; with
    // them, linear is the default.
    key.curve = curves ? Curve::Linear : Curve::Stepped;
    if (auto c = k.find("curve"); curves && c != k.end()) {
      if (*c == "stepped")
        key.curve = Curve::Stepped;
      else if (*c != "linear")
        in.Fail(at, "'curve' must be \"linear\" or \"stepped\"");
    }
    out.push_back(std::move(key));
  }
  return out;
}

// Keys rise in time, so the last is the latest. An empty timeline passes t through, which lets
// calls be nested.
float LastTime(float t, const auto& keys) {
  return keys.empty() ? t : std::max(t, keys.back().time);
}

// Builds one animation against the bones, slots and attachments already in data, turning names
// into indices that Apply later uses without a range check. last gathers the latest key time over
// all timelines, and then sets or checks the duration.
AnimationData ReadAnimation(const Reader& in, const SkeletonData& data, const std::string& name,
                            const json& value) {
  std::string where = "animations." + name;
  in.Name(json(name), where);
  const json& a = in.Object(value, where);
  in.OnlyKeys(a, where, {"duration", "bones", "slots"});
  AnimationData anim;
  anim.name = name;
  float last = 0;
  if (auto bones = a.find("bones"); bones != a.end()) {
    for (const auto& [boneName, timelines] : in.Object(*bones, where + ".bones").items()) {
      std::string at = where + ".bones." + boneName;
      BoneTimelines t;
      t.bone = data.FindBone(boneName);
      if (t.bone < 0) in.Fail(at, "no bone " + Quoted(boneName) + " in 'bones'");
      const json& tl = in.Object(timelines, at);
      in.OnlyKeys(tl, at, {"translate", "rotate", "scale"});
      // Makes a reader of x and y that uses f for a missing one: 0 for translate and 1 for scale,
      // the values that leave the set-up pose unchanged. A scale key with only x = 2 thus
      // stretches x alone. f is captured by value because point's parameter is gone when the
      // reader runs.
      auto point = [&](float f) {
        return [&in, f](const json& k, const std::string& w) {
          return Point{in.Number(k, "x", w, f), in.Number(k, "y", w, f)};
        };
      };
      if (auto it = tl.find("translate"); it != tl.end())
        t.translate = ReadKeys<Point>(in, *it, at + ".translate", {"x", "y"}, true, point(0.0f));
      if (auto it = tl.find("rotate"); it != tl.end())
        t.rotate = ReadKeys<float>(in, *it, at + ".rotate", {"angle"}, true,
                                   [&](const json& k, const std::string& w) {
                                     return in.Number(k, "angle", w, std::nullopt);
                                   });
      if (auto it = tl.find("scale"); it != tl.end())
        t.scale = ReadKeys<Point>(in, *it, at + ".scale", {"x", "y"}, true, point(1.0f));
      // Must come before the move below, which takes the key vectors out of t.
      last = LastTime(LastTime(LastTime(last, t.translate), t.rotate), t.scale);
      anim.bones.push_back(std::move(t));
    }
  }
  if (auto slots = a.find("slots"); slots != a.end()) {
    for (const auto& [slotName, timelines] : in.Object(*slots, where + ".slots").items()) {
      std::string at = where + ".slots." + slotName;
      SlotTimelines t;
      t.slot = data.FindSlot(slotName);
      if (t.slot < 0) in.Fail(at, "no slot " + Quoted(slotName) + " in 'slots'");
      const json& tl = in.Object(timelines, at);
      in.OnlyKeys(tl, at, {"attachment", "color"});
      if (auto it = tl.find("attachment"); it != tl.end())
        t.attachment = ReadKeys<int>(in, *it, at + ".attachment", {"name"}, false,
                                     [&](const json& k, const std::string& w) {
                                       auto n = k.find("name");
                                       // Hiding a slot has to be written out as null; leaving the
                                       // name away is an error.
                                       if (n == k.end())
                                         in.Fail(w, "missing 'name' (null shows nothing)");
                                       return AttachmentRef(in, data, *n, w + ".name");
                                     });
      if (auto it = tl.find("color"); it != tl.end())
        t.color = ReadKeys<Rgba>(in, *it, at + ".color", {"color"}, true,
                                 [&](const json& k, const std::string& w) {
                                   // Color turns a missing field into opaque white, so its absence
                                   // has to be caught first.
                                   if (!k.contains("color")) in.Fail(w, "missing 'color'");
                                   return in.Color(k, "color", w);
                                 });
      last = LastTime(LastTime(last, t.attachment), t.color);
      anim.slots.push_back(std::move(t));
    }
  }
  if (a.contains("duration")) {
    // A duration may go past the last key, whose values are then held. With the last key at 1.5 s,
    // a duration of 2 holds them for half a second, 1 is refused, and leaving it out gives 1.5.
    anim.duration = in.Number(a, "duration", where, std::nullopt);
    if (anim.duration < last)
      in.Fail(where,
              "'duration' " + Num(anim.duration) + " ends before the last key (" + Num(last) + ")");
  } else {
    anim.duration = last;
  }
  // Reached with 0 when there are no keys, or keys at 0 s alone, and no longer duration is given.
  // A looping entry wraps its time into the duration, which therefore must be above 0.
  if (anim.duration <= 0)
    in.Fail(where, "the animation lasts no time: give it keys after 0 s or a 'duration'");
  // Key times are already bounded by ReadKeys, so this fails only for an explicit duration, which
  // Number allows up to 1e6.
  if (anim.duration > kMaxKeyTime)
    in.Fail(where, "'duration' is longer than " + Num(kMaxKeyTime) + " seconds");
  return anim;
}

void ReadAnimations(const Reader& in, const json& doc, SkeletonData& data) {
  auto it = doc.find("animations");
  if (it == doc.end()) return;
  const json& all = in.Object(*it, "animations");
  if (all.size() > kMaxAnimations)
    in.Fail("animations", "more than " + std::to_string(kMaxAnimations) + " animations");
  for (const auto& [name, value] : all.items())
    data.animations.push_back(ReadAnimation(in, data, name, value));
}

}  // namespace

SkeletonData ParseSkeleton(std::string_view text, const std::string& label) {
  Reader in(label);
  engine::JsonParse parsed = engine::ParseJsonText(text);
  if (!parsed.value) in.Fail("", "not valid JSON: " + parsed.error);
  // doc refers into parsed, which has to stay alive until the Read calls are done.
  const json& doc = *parsed.value;
  in.Object(doc, "");
  in.OnlyKeys(doc, "", {"bones", "attachments", "slots", "animations"});
  SkeletonData data;
  data.file = label;
  // The order of the four calls is fixed by what refers to what: slots name bones and attachments,
  // and animations name bones, slots and attachments. Each lookup searches what the earlier calls
  // put into data.
  ReadBones(in, doc, data);
  ReadAttachments(in, doc, data);
  ReadSlots(in, doc, data);
  ReadAnimations(in, doc, data);
  return data;
}

SkeletonData ReadSkeletonFile(const std::filesystem::path& file) {
  engine::FileRead read = engine::ReadRegularFile(file, kMaxSkeletonFileBytes);
  // Tested ahead of the general case so that the message can name the limit; other failures pass
  // on the text in read.error as it is.
  if (read.errorNumber == EFBIG)
    throw SkeletonDataError(file.string() + ": larger than " +
                            std::to_string(kMaxSkeletonFileBytes) + " bytes");
  if (!read.error.empty()) throw SkeletonDataError(read.error);
  return ParseSkeleton(read.bytes, file.string());
}

void RegisterSkeletonLoader(engine::Resources& resources) {
  if (resources.HasLoader(typeid(SkeletonData))) return;
  resources.RegisterLoader<SkeletonData>(
      {".json"},
      [](const std::filesystem::path& file, std::string& error) -> std::shared_ptr<SkeletonData> {
        // Turns the exception into a null result with the message in error. Exceptions of other
        // types are not caught here.
        try {
          return std::make_shared<SkeletonData>(ReadSkeletonFile(file));
        } catch (const SkeletonDataError& e) {
          error = e.what();
          return nullptr;
        }
      },
      // Immutable once loaded (SkeletonData.h).
      engine::Resources::Sharing::AcrossSessions);
}

}  // namespace anim
