// Reading a package file: every field is checked here, once, so that building widgets from the
// parsed definitions cannot fail on the file's shape. Messages name the package and the place in
// the file ("components.LoginPage.children[1]").
#include "ui/Package.h"

#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "engine/Resources.h"

namespace ui {
namespace {

using nlohmann::json;

const std::set<std::string> kChildTypes = {"component", "button", "text", "richtext", "loader",
                                           "image",     "graph",  "list", "animation"};
const std::set<std::string> kCommonFields = {"type",    "name",      "src",      "x",     "y",
                                             "width",   "height",    "scale",    "pivot", "alpha",
                                             "visible", "touchable", "relation", "pages"};

class Reader {
 public:
  explicit Reader(std::string label) : label_(std::move(label)) {}

  [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
    throw PackageError(label_ + ": " + (where.empty() ? "" : where + ": ") + what);
  }

  const json& Object(const json& j, const std::string& where) const {
    if (!j.is_object()) Fail(where, "must be an object");
    return j;
  }
  std::string String(const json& obj, const char* key, const std::string& where,
                     std::optional<std::string> fallback = std::nullopt) const {
    if (!obj.contains(key)) {
      if (!fallback) Fail(where, std::string("'") + key + "' is missing");
      return *fallback;
    }
    if (!obj[key].is_string()) Fail(where, std::string("'") + key + "' must be a text");
    return obj[key].get<std::string>();
  }
  float Number(const json& obj, const char* key, const std::string& where, float fallback) const {
    if (!obj.contains(key)) return fallback;
    if (!obj[key].is_number()) Fail(where, std::string("'") + key + "' must be a number");
    return obj[key].get<float>();
  }
  std::optional<float> OptNumber(const json& obj, const char* key, const std::string& where) const {
    if (!obj.contains(key)) return std::nullopt;
    return Number(obj, key, where, 0);
  }
  bool Bool(const json& obj, const char* key, const std::string& where, bool fallback) const {
    if (!obj.contains(key)) return fallback;
    if (!obj[key].is_boolean()) Fail(where, std::string("'") + key + "' must be true or false");
    return obj[key].get<bool>();
  }
  void Pair(const json& obj, const char* key, const std::string& where, float& a, float& b) const {
    if (!obj.contains(key)) return;
    const json& v = obj[key];
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
      Fail(where, std::string("'") + key + "' must be a pair of numbers [a, b]");
    a = v[0].get<float>();
    b = v[1].get<float>();
  }
  void OneOf(const json& obj, const char* key, const std::string& where,
             std::initializer_list<const char*> allowed) const {
    if (!obj.contains(key)) return;
    std::string value = String(obj, key, where);
    std::string list;
    for (const char* a : allowed) {
      if (value == a) return;
      list += (list.empty() ? "" : ", ") + std::string(a);
    }
    Fail(where, std::string("'") + key + "' is '" + value + "'; it must be one of " + list);
  }
  void ColorField(const json& obj, const char* key, const std::string& where) const {
    if (!obj.contains(key)) return;
    std::string c = String(obj, key, where);
    if (!ParseColor(c)) Fail(where, std::string("'") + key + "' must be #RRGGBB or #RRGGBBAA");
  }

 private:
  std::string label_;
};

std::string At(const std::string& base, const std::string& part) {
  return base.empty() ? part : base + "." + part;
}

void ReadProps(const Reader& r, const WidgetDef& def, const std::string& where) {
  const json& p = def.props;
  if (def.type == "text" || def.type == "richtext") {
    r.String(p, "text", where, "");
    r.Number(p, "fontSize", where, 0);
    r.ColorField(p, "color", where);
    r.Bool(p, "bold", where, false);
    r.OneOf(p, "align", where, {"left", "center", "right"});
    r.OneOf(p, "valign", where, {"top", "middle", "bottom"});
    r.OneOf(p, "autoSize", where, {"none", "both", "height"});
    r.Bool(p, "singleLine", where, false);
    r.Number(p, "lineSpacing", where, 0);
  } else if (def.type == "loader") {
    r.String(p, "url", where, "");
    r.OneOf(p, "fill", where,
            {"none", "scale", "scaleMatchHeight", "scaleMatchWidth", "scaleFree", "scaleNoBorder"});
    r.Bool(p, "autoSize", where, false);
    r.OneOf(p, "align", where, {"left", "center", "right"});
  } else if (def.type == "graph") {
    r.OneOf(p, "shape", where, {"rect", "ellipse"});
    r.ColorField(p, "color", where);
  } else if (def.type == "list") {
    r.String(p, "defaultItem", where, "");
    r.OneOf(p, "layout", where, {"column", "row"});
    r.Number(p, "lineGap", where, 0);
    r.Number(p, "columnGap", where, 0);
    r.Number(p, "items", where, 0);
  } else if (def.type == "button") {
    r.OneOf(p, "mode", where, {"common", "check"});
    r.Bool(p, "selected", where, false);
  }
  if (def.type == "image" && def.src.empty()) r.Fail(where, "an image needs 'src' (a picture)");
}

WidgetDef ReadChild(const Reader& r, const json& j, const std::string& where,
                    const ComponentDef& owner) {
  r.Object(j, where);
  WidgetDef def;
  def.type = r.String(j, "type", where);
  if (!kChildTypes.count(def.type)) {
    std::string list;
    for (const auto& t : kChildTypes) list += (list.empty() ? "" : ", ") + t;
    r.Fail(where, "'type' is '" + def.type + "'; it must be one of " + list);
  }
  def.name = r.String(j, "name", where, "");
  def.src = r.String(j, "src", where, "");
  def.x = r.Number(j, "x", where, 0);
  def.y = r.Number(j, "y", where, 0);
  def.width = r.OptNumber(j, "width", where);
  def.height = r.OptNumber(j, "height", where);
  r.Pair(j, "scale", where, def.scaleX, def.scaleY);
  r.Pair(j, "pivot", where, def.pivotX, def.pivotY);
  def.alpha = r.Number(j, "alpha", where, 1);
  def.visible = r.Bool(j, "visible", where, true);
  def.touchable = r.Bool(j, "touchable", where, true);
  r.OneOf(j, "relation", where, {"none", "centerX", "stretch"});
  std::string relation = r.String(j, "relation", where, "none");
  def.relation = relation == "centerX"   ? Relation::CenterX
                 : relation == "stretch" ? Relation::Stretch
                                         : Relation::None;
  if (j.contains("pages")) {
    const json& pages = r.Object(j["pages"], At(where, "pages"));
    for (auto it = pages.begin(); it != pages.end(); ++it) {
      std::string pw = At(where, "pages." + it.key());
      const ControllerDef* ctrl = nullptr;
      for (const auto& c : owner.controllers)
        if (c.name == it.key()) ctrl = &c;
      if (!ctrl) r.Fail(pw, "the component has no controller '" + it.key() + "'");
      if (!it.value().is_array()) r.Fail(pw, "must be a list of page states");
      if (it.value().size() > ctrl->pages.size())
        r.Fail(pw, "gives " + std::to_string(it.value().size()) +
                       " page states; the controller has " + std::to_string(ctrl->pages.size()) +
                       " pages");
      std::vector<ChildPageState> states;
      for (std::size_t i = 0; i < it.value().size(); ++i) {
        const json& s = it.value()[i];
        std::string sw = pw + "[" + std::to_string(i) + "]";
        r.Object(s, sw);
        ChildPageState state;
        if (s.contains("visible")) state.visible = r.Bool(s, "visible", sw, true);
        state.x = r.OptNumber(s, "x", sw);
        state.y = r.OptNumber(s, "y", sw);
        states.push_back(state);
      }
      def.pages[it.key()] = std::move(states);
    }
  }
  def.props = json::object();
  for (auto it = j.begin(); it != j.end(); ++it)
    if (!kCommonFields.count(it.key())) def.props[it.key()] = it.value();
  ReadProps(r, def, where);
  return def;
}

ComponentDef ReadComponent(const Reader& r, const std::string& name, const json& j,
                           const std::string& where) {
  r.Object(j, where);
  ComponentDef def;
  def.name = name;
  r.OneOf(j, "kind", where, {"component", "button"});
  def.kind = r.String(j, "kind", where, "component");
  def.width = r.Number(j, "width", where, 0);
  def.height = r.Number(j, "height", where, 0);
  def.opaque = r.Bool(j, "opaque", where, true);
  r.OneOf(j, "mode", where, {"common", "check"});
  def.buttonMode = r.String(j, "mode", where, "common");
  if (j.contains("controllers")) {
    if (!j["controllers"].is_array()) r.Fail(At(where, "controllers"), "must be a list");
    for (std::size_t i = 0; i < j["controllers"].size(); ++i) {
      const json& c = j["controllers"][i];
      std::string cw = At(where, "controllers[" + std::to_string(i) + "]");
      r.Object(c, cw);
      ControllerDef ctrl;
      ctrl.name = r.String(c, "name", cw);
      if (!c.contains("pages")) r.Fail(cw, "'pages' is missing");
      const json& pages = c["pages"];
      if (pages.is_number_integer() && pages.get<int>() > 0) {
        for (int p = 0; p < pages.get<int>(); ++p) ctrl.pages.push_back(std::to_string(p));
      } else if (pages.is_array() && !pages.empty()) {
        for (const json& p : pages) {
          if (!p.is_string()) r.Fail(cw, "'pages' must be a count or a list of page names");
          ctrl.pages.push_back(p.get<std::string>());
        }
      } else {
        r.Fail(cw, "'pages' must be a count above 0 or a list of page names");
      }
      ctrl.selected = static_cast<int>(r.Number(c, "selected", cw, 0));
      if (ctrl.selected < 0 || ctrl.selected >= static_cast<int>(ctrl.pages.size()))
        r.Fail(cw, "'selected' is not one of its pages");
      def.controllers.push_back(std::move(ctrl));
    }
  }
  if (j.contains("children")) {
    if (!j["children"].is_array()) r.Fail(At(where, "children"), "must be a list");
    for (std::size_t i = 0; i < j["children"].size(); ++i)
      def.children.push_back(
          ReadChild(r, j["children"][i], At(where, "children[" + std::to_string(i) + "]"), def));
  }
  return def;
}

// A file name inside the package folder: relative, no "..", no backslash.
void CheckRelativeFile(const Reader& r, const std::string& file, const std::string& where) {
  std::string why = engine::Resources::CheckPath(file);
  if (!why.empty()) r.Fail(where, "'file': " + why);
}

void CheckLocalReferences(const Reader& r, const PackageData& data) {
  for (const auto& [name, comp] : data.components) {
    for (std::size_t i = 0; i < comp.children.size(); ++i) {
      const WidgetDef& c = comp.children[i];
      std::string where = "components." + name + ".children[" + std::to_string(i) + "]";
      bool local = !c.src.empty() && c.src.rfind(kUrlScheme, 0) != 0;
      if (local && c.type == "image" && !data.pictures.count(c.src))
        r.Fail(where, "no picture '" + c.src + "' in the package");
      if (local && c.type != "image" && !data.components.count(c.src))
        r.Fail(where, "no component '" + c.src + "' in the package");
      if (c.type == "list") {
        std::string item = c.props.value("defaultItem", "");
        if (!item.empty() && item.rfind(kUrlScheme, 0) != 0 && !data.components.count(item))
          r.Fail(where, "the list's default item '" + item + "' is not in the package");
      }
    }
  }
  // A component that contains itself (directly or through others) could never be built.
  std::map<std::string, int> state;  // 1 = on the path, 2 = done
  std::function<void(const std::string&)> visit = [&](const std::string& name) {
    state[name] = 1;
    for (const WidgetDef& c : data.components.at(name).children) {
      if (c.type == "image" || c.src.empty() || c.src.rfind(kUrlScheme, 0) == 0) continue;
      if (state[c.src] == 1)
        r.Fail("components." + name, "contains itself through '" + c.src + "'");
      if (state[c.src] == 0) visit(c.src);
    }
    state[name] = 2;
  };
  for (const auto& [name, comp] : data.components)
    if (state[name] == 0) visit(name);
}

}  // namespace

std::optional<Color> ParseColor(const std::string& text) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
  auto hex = [&](std::size_t at) -> int {
    int v = 0;
    for (std::size_t i = at; i < at + 2; ++i) {
      char c = text[i];
      int d = c >= '0' && c <= '9'   ? c - '0'
              : c >= 'a' && c <= 'f' ? c - 'a' + 10
              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                     : -1;
      if (d < 0) return -1;
      v = v * 16 + d;
    }
    return v;
  };
  int r = hex(1), g = hex(3), b = hex(5), a = text.size() == 9 ? hex(7) : 255;
  if (r < 0 || g < 0 || b < 0 || a < 0) return std::nullopt;
  return Color{static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
               static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(a)};
}

bool ParseUrl(const std::string& url, std::string& package, std::string& item) {
  std::string scheme = kUrlScheme;
  if (url.rfind(scheme, 0) != 0) return false;
  std::size_t slash = url.find('/', scheme.size());
  if (slash == std::string::npos || slash == scheme.size() || slash + 1 == url.size()) return false;
  if (url.find('/', slash + 1) != std::string::npos) return false;
  package = url.substr(scheme.size(), slash - scheme.size());
  item = url.substr(slash + 1);
  return true;
}

PackageData ParsePackage(const std::filesystem::path& file, const std::string& label) {
  Reader r(label);
  std::ifstream in(file, std::ios::binary);
  if (!in) r.Fail("", "cannot read " + file.string());
  std::stringstream text;
  text << in.rdbuf();
  json j;
  try {
    j = json::parse(text.str());
  } catch (const json::parse_error& e) {
    r.Fail("", file.filename().string() + " is not valid JSON: " + e.what());
  }
  r.Object(j, "");
  PackageData data;
  data.file = file;
  data.name = r.String(j, "name", "");
  if (j.contains("dependencies")) {
    if (!j["dependencies"].is_array()) r.Fail("dependencies", "must be a list");
    for (std::size_t i = 0; i < j["dependencies"].size(); ++i) {
      std::string where = "dependencies[" + std::to_string(i) + "]";
      std::string dep = r.String(r.Object(j["dependencies"][i], where), "name", where);
      std::string why = engine::Resources::CheckPath(dep);
      if (!why.empty() || dep.find('/') != std::string::npos)
        r.Fail(where, "'" + dep + "' is not a package name");
      data.dependencies.push_back(dep);
    }
  }
  if (j.contains("pictures")) {
    const json& pics = r.Object(j["pictures"], "pictures");
    for (auto it = pics.begin(); it != pics.end(); ++it) {
      std::string where = "pictures." + it.key();
      r.Object(it.value(), where);
      std::string rel = r.String(it.value(), "file", where);
      CheckRelativeFile(r, rel, where);
      Picture pic;
      pic.file = file.parent_path() / rel;
      pic.width = r.Number(it.value(), "width", where, 0);
      pic.height = r.Number(it.value(), "height", where, 0);
      if (pic.width <= 0 || pic.height <= 0) r.Fail(where, "'width' and 'height' must be above 0");
      std::error_code ec;
      if (!std::filesystem::is_regular_file(pic.file, ec))
        r.Fail(where, "the picture file " + rel + " does not exist");
      data.pictures[it.key()] = pic;
    }
  }
  if (j.contains("components")) {
    const json& comps = r.Object(j["components"], "components");
    for (auto it = comps.begin(); it != comps.end(); ++it)
      data.components[it.key()] = ReadComponent(r, it.key(), it.value(), "components." + it.key());
  }
  CheckLocalReferences(r, data);
  return data;
}

}  // namespace ui
