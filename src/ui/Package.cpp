// Reading a package file: every field is checked here, once, so that building widgets from the
// parsed definitions cannot fail on the file's shape. Messages name the package and the place in
// the file ("components.LoginPage.children[1]").
#include "ui/Package.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/JsonText.h"
#include "engine/RegularFile.h"
#include "engine/Resources.h"
#include "ui/PackageReader.h"
#include "ui/WidgetKinds.h"

namespace ui {
namespace {

using nlohmann::json;

// Fields that ReadChild reads itself. Whatever key is not listed here is copied into props as the
// kind's own, so a new common field must be added both here and in ReadChild.
const std::set<std::string> kCommonFields = {"type",    "name",      "src",      "x",     "y",
                                             "width",   "height",    "scale",    "pivot", "alpha",
                                             "visible", "touchable", "relation", "pages"};

// Reads the fields common to all kinds first, then gathers the rest in props and hands the
// definition to the kind's own reader. The owner must already hold its controllers, because
// "pages" is checked against them.
WidgetDef ReadChild(const PackageReader& r, const json& j, const std::string& where,
                    const ComponentDef& owner) {
  r.Object(j, where);
  WidgetDef def;
  def.type = r.String(j, "type", where);
  const WidgetKind* kind = FindWidgetKind(def.type);
  // Refusing an unknown type here is what lets CheckLocalReferences dereference FindWidgetKind's
  // result without a null test.
  if (!kind) r.Fail(where, "'type' is '" + def.type + "'; it must be one of " + WidgetKindNames());
  def.name = r.String(j, "name", where, "");
  def.src = r.String(j, "src", where, "");
  def.x = r.Number(j, "x", where, 0);
  def.y = r.Number(j, "y", where, 0);
  // Width and height stay unset when absent, so a missing size can be told from a size of 0.
  def.width = r.OptNumber(j, "width", where);
  def.height = r.OptNumber(j, "height", where);
  r.Pair(j, "scale", where, def.scaleX, def.scaleY);
  r.Pair(j, "pivot", where, def.pivotX, def.pivotY);
  def.alpha = r.Number(j, "alpha", where, 1);
  def.visible = r.Bool(j, "visible", where, true);
  def.touchable = r.Bool(j, "touchable", where, true);
  // OneOf lets an absent field pass and refuses other words, so the last branch of the choice
  // below stands for "none" alone.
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
      // Fewer states than pages are accepted: a controller with 3 pages may get a list of 2, but
      // not of 4.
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
        // Only a field that is present is assigned, so a state records just what its page gives.
        // The fallback passed here is never used.
        if (s.contains("visible")) state.visible = r.Bool(s, "visible", sw, true);
        state.x = r.OptNumber(s, "x", sw);
        state.y = r.OptNumber(s, "y", sw);
        // Pair writes nothing for a missing key, so without this test every state would get a
        // scale of 1, 1 instead of none.
        if (s.contains("scale")) {
          Vec2 scale{1, 1};
          r.Pair(s, "scale", sw, scale.x, scale.y);
          state.scale = scale;
        }
        states.push_back(state);
      }
      def.pages[it.key()] = std::move(states);
    }
  }
  // A default json value is null. Starting from an object keeps props an object even for a child
  // with no fields of its own.
  def.props = json::object();
  for (auto it = j.begin(); it != j.end(); ++it)
    if (!kCommonFields.count(it.key())) def.props[it.key()] = it.value();
  // Comes last because the kind's reader is given the definition and not the raw JSON, so props
  // and the common fields must be filled in by now.
  kind->read(r, def, where);
  return def;
}

// Controllers are read before children, whatever their order in the file, because each child's
// "pages" looks its controllers up in this definition.
ComponentDef ReadComponent(const PackageReader& r, const std::string& name, const json& j,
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
    const json& controllers = r.List(j, "controllers", where, kMaxControllers);
    for (std::size_t i = 0; i < controllers.size(); ++i) {
      const json& c = controllers[i];
      std::string cw = At(where, "controllers[" + std::to_string(i) + "]");
      r.Object(c, cw);
      ControllerDef ctrl;
      ctrl.name = r.String(c, "name", cw);
      if (!c.contains("pages")) r.Fail(cw, "'pages' is missing");
      const json& pages = c["pages"];
      // A count stands for pages named by their index: 3 gives "0", "1" and "2".
      if (pages.is_number()) {
        auto count = r.WholeInRange(pages, "'pages'", cw, 1, static_cast<std::int64_t>(kMaxPages));
        for (std::int64_t p = 0; p < count; ++p) ctrl.pages.push_back(std::to_string(p));
      } else if (pages.is_array() && !pages.empty()) {
        // Called only for its size limit; the value is already known to be a list.
        r.List(c, "pages", cw, kMaxPages);
        for (const json& p : pages) {
          if (!p.is_string()) r.Fail(cw, "'pages' must be a count or a list of page names");
          ctrl.pages.push_back(p.get<std::string>());
        }
      } else {
        // An empty list ends up here too, so a controller that is accepted has at least one page
        // and the default selection 0 is valid.
        r.Fail(cw, "'pages' must be a count above 0 or a list of page names");
      }
      auto selected = r.Integer(c, "selected", cw, 0, 0, static_cast<std::int64_t>(kMaxPages));
      // The range above is only a coarse bound. With 100 pages, 100 passes it but is refused here,
      // since the last index is 99.
      if (selected >= static_cast<std::int64_t>(ctrl.pages.size()))
        r.Fail(cw, "'selected' is not one of its pages");
      ctrl.selected = static_cast<int>(selected);
      def.controllers.push_back(std::move(ctrl));
    }
  }
  if (j.contains("children")) {
    const json& children = r.List(j, "children", where, kMaxChildren);
    for (std::size_t i = 0; i < children.size(); ++i)
      def.children.push_back(
          ReadChild(r, children[i], At(where, "children[" + std::to_string(i) + "]"), def));
  }
  return def;
}

// A file name inside the package folder: relative, no "..", no backslash.
void CheckRelativeFile(const PackageReader& r, const std::string& file, const std::string& where) {
  // CheckPath answers with the reason for refusing, and an empty answer means the path is
  // accepted.
  std::string why = engine::Resources::CheckPath(file);
  if (!why.empty()) r.Fail(where, "'file': " + why);
}

// A reference within the package that building needs (WidgetKinds.h) must name an item of it.
void CheckLocalReferences(const PackageReader& r, const PackageData& data) {
  // Runs over the finished package, so a component may refer to one that comes later in the file.
  for (const auto& [name, comp] : data.components) {
    for (std::size_t i = 0; i < comp.children.size(); ++i) {
      const WidgetDef& c = comp.children[i];
      const WidgetKind& kind = *FindWidgetKind(c.type);
      std::string where = "components." + name + ".children[" + std::to_string(i) + "]";
      // Tests one reference field of the child; isSrc only selects the wording of the message.
      auto check = [&](const ItemField& field, bool isSrc) {
        std::string ref = ItemFieldText(c, field);
        // Addresses in other packages cannot be looked up here, and references not needed for
        // building are let through. CheckPackages covers both.
        if (!field.neededToBuild || ref.empty() || !IsLocalItem(ref)) return;
        if (field.names == ItemKind::Picture && !data.pictures.count(ref))
          r.Fail(where, "no picture '" + ref + "' in the package");
        if (field.names == ItemKind::Component && !data.components.count(ref))
          r.Fail(where, isSrc ? "no component '" + ref + "' in the package"
                              : "the " + std::string(kind.name) + "'s default item '" + ref +
                                    "' is not in the package");
      };
      check(kind.src, true);
      check(kind.item, false);
    }
  }
  // A component that contains itself (directly or through others) could never be built, and one
  // nested deeper than kMaxNesting would be refused when built. A depth-first walk with its own
  // stack (a long chain of components must not exhaust the thread's) finds both.
  enum class Seen { New, OnPath, Done };
  // A name not met before is inserted by operator[] as Seen::New, which works because New is the
  // enum's first value. OnPath marks components still open on the stack, Done those whose depth is
  // final.
  std::map<std::string, Seen> seen;
  std::map<std::string, int> below;  // the longest chain of components under each one
  // Lists the components of this package that the named one is built from. at() throws for a name
  // the package lacks, so the reference check above has to run first.
  auto localRefs = [&](const std::string& name) {
    std::vector<std::string> refs;
    for (const WidgetDef& c : data.components.at(name).children)
      if (FindWidgetKind(c.type)->src.names == ItemKind::Component && !c.src.empty() &&
          IsLocalItem(c.src))
        refs.push_back(c.src);
    return refs;
  };
  // One step of the walk: a component, the components it contains, and the index of the next one
  // to visit.
  struct Frame {
    std::string name;
    std::vector<std::string> refs;
    std::size_t next = 0;
  };
  for (const auto& [top, comp] : data.components) {
    // A component already reached from an earlier one is finished and needs no second walk.
    if (seen[top] != Seen::New) continue;
    std::vector<Frame> path{{top, localRefs(top)}};
    seen[top] = Seen::OnPath;
    while (!path.empty()) {
      Frame& frame = path.back();
      if (frame.next < frame.refs.size()) {
        // Takes a copy and advances next before anything is pushed, so the walk resumes at the
        // following reference when this frame is on top again.
        std::string ref = frame.refs[frame.next++];
        // Meeting an open component closes a loop. If A contains B and B contains A, the walk A, B
        // finds A still OnPath and fails at B.
        if (seen[ref] == Seen::OnPath)
          r.Fail("components." + frame.name, "contains itself through '" + ref + "'");
        if (seen[ref] == Seen::New) {
          seen[ref] = Seen::OnPath;
          // Growing the vector may move its frames, so the frame reference must not be used after
          // this; the loop fetches it anew.
          path.push_back({ref, localRefs(ref)});
        }
        continue;
      }
      int depth = 0;
      // By now each contained component is Done, so its depth is final. For A containing B
      // containing C, C gets 0, B gets 1 and A gets 2.
      for (const std::string& ref : frame.refs) depth = std::max(depth, below[ref] + 1);
      if (depth > kMaxNesting)
        r.Fail("components." + frame.name, "contains components nested " + std::to_string(depth) +
                                               " levels deep; at most " +
                                               std::to_string(kMaxNesting) + " are allowed");
      below[frame.name] = depth;
      seen[frame.name] = Seen::Done;
      path.pop_back();
    }
  }
}

}  // namespace

// The length is tested first, so the reads at fixed positions below stay inside the text.
std::optional<Color> ParseColor(const std::string& text) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
  // Reads two hex digits of either case as 0 to 255, or gives -1 if one is no hex digit. "80"
  // gives 8 * 16 + 0 = 128.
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
  // Without an alpha pair the colour is fully opaque: "#FF8000" gives 255, 128, 0, 255.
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
  PackageReader r(label);
  engine::FileRead read = engine::ReadRegularFile(file);
  // Turns a read failure into a PackageError, so callers handle it like a fault in the content.
  if (!read.error.empty()) r.Fail("", read.error);
  return ParsePackageText(read.bytes, file, label);
}

// Fields are read in turn and the first problem throws, so a caller gets a complete package or
// none.
PackageData ParsePackageText(std::string_view text, const std::filesystem::path& file,
                             const std::string& label) {
  PackageReader r(label);
  engine::JsonParse parsed = engine::ParseJsonText(text);
  if (!parsed.value) r.Fail("", file.filename().string() + " is not valid JSON: " + parsed.error);
  const json& j = *parsed.value;
  r.Object(j, "");
  PackageData data;
  data.file = file;
  data.name = r.String(j, "name", "");
  if (j.contains("dependencies")) {
    const json& dependencies = r.List(j, "dependencies", "", kMaxDependencies);
    for (std::size_t i = 0; i < dependencies.size(); ++i) {
      std::string where = "dependencies[" + std::to_string(i) + "]";
      // Object returns the value it was given, which lets the kind check and the lookup share one
      // line.
      std::string dep = r.String(r.Object(dependencies[i], where), "name", where);
      std::string why = engine::Resources::CheckPath(dep);
      // The slash test limits a dependency to a single name without folders.
      if (!why.empty() || dep.find('/') != std::string::npos)
        r.Fail(where, "'" + dep + "' is not a package name");
      data.dependencies.push_back(dep);
    }
  }
  if (j.contains("pictures")) {
    const json& pics = r.Map(j, "pictures", kMaxPictures);
    for (auto it = pics.begin(); it != pics.end(); ++it) {
      std::string where = "pictures." + it.key();
      r.Object(it.value(), where);
      std::string rel = r.String(it.value(), "file", where);
      // Must come before the path is joined: joining an absolute path would drop the package
      // folder.
      CheckRelativeFile(r, rel, where);
      Picture pic;
      pic.file = file.parent_path() / rel;
      pic.width = r.Number(it.value(), "width", where, 0);
      pic.height = r.Number(it.value(), "height", where, 0);
      // A missing size falls back to 0 and is refused here, so both sizes are in effect required.
      if (pic.width <= 0 || pic.height <= 0) r.Fail(where, "'width' and 'height' must be above 0");
      std::error_code ec;
      // The error_code form returns false when the file cannot be examined, so that case is
      // reported as a PackageError too.
      if (!std::filesystem::is_regular_file(pic.file, ec))
        r.Fail(where, "the picture file " + rel + " does not exist");
      data.pictures[it.key()] = pic;
    }
  }
  if (j.contains("components")) {
    const json& comps = r.Map(j, "components", kMaxComponents);
    for (auto it = comps.begin(); it != comps.end(); ++it)
      data.components[it.key()] = ReadComponent(r, it.key(), it.value(), "components." + it.key());
  }
  // Has to wait until all pictures and components are in, as the references may point at any of
  // them.
  CheckLocalReferences(r, data);
  return data;
}

}  // namespace ui
