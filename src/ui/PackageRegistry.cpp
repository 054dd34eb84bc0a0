// The loaded packages (the session's, ui/Context.h) and the building of widget trees from their
// component definitions: a component and its controllers here, each child through its kind's
// builder (WidgetKinds.h).
#include <map>
#include <stdexcept>

#include "engine/Resources.h"
#include "ui/Button.h"
#include "ui/Context.h"
#include "ui/Package.h"
#include "ui/WidgetKinds.h"

namespace ui {
namespace {

// Looked up afresh on each call, so the functions below act on the packages of whichever session
// is current.
std::map<std::string, std::shared_ptr<const PackageData>>& Loaded() {
  return Context::Current().packages;
}

// Add calls this before a load; once a loader for PackageData is there, a repeat call changes
// nothing.
void EnsureLoader(engine::Resources& resources) {
  if (resources.HasLoader(typeid(PackageData))) return;
  resources.RegisterLoader<PackageData>(
      {".json"},
      [](const std::filesystem::path& file, std::string& error) -> std::shared_ptr<PackageData> {
        // A PackageError ends here as a null result plus its text, which Add reads back through
        // LastError and throws again.
        try {
          return std::make_shared<PackageData>(
              ParsePackage(file, kPackageResourceDir + file.stem().string()));
        } catch (const PackageError& e) {
          error = e.what();
          return nullptr;
        }
      },
      // Held as const by every session (Context::packages).
      engine::Resources::Sharing::AcrossSessions);
}

// A child through its kind's builder, then the fields every kind shares.
std::shared_ptr<Widget> BuildChild(const PackageData& pkg, const std::string& url,
                                   std::size_t index, const WidgetDef& def, int depth) {
  const WidgetKind* kind = FindWidgetKind(def.type);
  // The reader refused every other kind when the package loaded.
  if (!kind)
    throw std::logic_error(url + ": children[" + std::to_string(index) + "]: '" + def.type +
                           "' is no widget kind");
  std::shared_ptr<Widget> w = kind->build(pkg, def, depth);
  if (!def.name.empty()) w->SetName(def.name);
  // A dimension the definition leaves out keeps what the builder gave: a 100 x 40 widget with only
  // width 200 set becomes 200 x 40.
  if (def.width || def.height)
    w->SetSize(def.width.value_or(w->Width()), def.height.value_or(w->Height()));
  w->SetPosition(def.x, def.y);
  w->SetScale(def.scaleX, def.scaleY);
  w->SetPivot(def.pivotX, def.pivotY);
  w->SetAlpha(def.alpha);
  w->SetVisible(def.visible);
  w->SetTouchable(def.touchable);
  return w;
}

// Builds one component with its controllers and children. depth goes unchanged to each child's
// builder, so the nesting limit works only if a builder that nests a component passes on a larger
// one.
std::shared_ptr<Component> BuildItem(const PackageData& pkg, const std::string& item, int depth) {
  std::string url = std::string(kUrlScheme) + pkg.name + "/" + item;
  auto it = pkg.components.find(item);
  if (it == pkg.components.end())
    throw PackageError(url + ": the package '" + pkg.name + "' has no component '" + item + "'");
  // A depth equal to kMaxNesting is still built; one more throws, which ends a cycle before the
  // stack runs out.
  if (depth > kMaxNesting)
    throw PackageError(url + ": components nest deeper than " + std::to_string(kMaxNesting) +
                       " levels (a component that contains itself across packages?)");
  const ComponentDef& def = it->second;

  std::shared_ptr<Component> c;
  // Any kind but "button" gives a plain Component, and any button mode but "check" gives Common.
  if (def.kind == "button") {
    auto b = std::make_shared<Button>();
    b->SetMode(def.buttonMode == "check" ? ButtonMode::Check : ButtonMode::Common);
    c = b;
  } else {
    c = std::make_shared<Component>();
  }
  c->SetName(item);
  c->SetResourceUrl(url);
  c->SetSize(def.width, def.height);
  c->SetOpaque(def.opaque);
  // Controllers come before the page states below, which look them up by name and use the result
  // at once.
  for (const ControllerDef& ctrl : def.controllers) c->AddController(ctrl.name, ctrl.pages);
  for (std::size_t i = 0; i < def.children.size(); ++i) {
    auto w = BuildChild(pkg, url, i, def.children[i], depth);
    c->AddChild(w);
    c->SetRelation(*w, def.children[i].relation);
  }
  // A second pass, once every child is in, since states address children by index. With three
  // states for child 2, pages 0 to 2 of that controller are set and later pages are left alone.
  for (int i = 0; i < static_cast<int>(def.children.size()); ++i)
    for (const auto& [name, states] : def.children[i].pages)
      for (int page = 0; page < static_cast<int>(states.size()); ++page)
        c->GetController(name)->SetChildState(i, page, states[page]);
  // Selected last, when each page already has its child states.
  for (int i = 0; i < static_cast<int>(def.controllers.size()); ++i)
    c->GetControllerAt(i)->SetSelectedIndex(def.controllers[i].selected);
  return c;
}

}  // namespace

// Never loads a package itself: a malformed address, a package not yet added and an unknown item
// all throw PackageError.
std::shared_ptr<Component> BuildComponentAt(const std::string& url, int depth) {
  std::string package, item;
  if (!ParseUrl(url, package, item)) throw PackageError("'" + url + "' is not a ui:// address");
  const PackageData* pkg = Packages::Find(package);
  if (!pkg) throw PackageError(url + ": the package '" + package + "' is not loaded");
  return BuildItem(*pkg, item, depth);
}

namespace Packages {

// The name is what follows the last slash: "ui/Common" gives "Common". Without a slash, npos + 1
// wraps to 0 and the whole path is the name.
const PackageData& Add(const std::string& resourcePath) {
  std::string name = resourcePath.substr(resourcePath.rfind('/') + 1);
  // Matched by name alone, so a second path with the same last part returns the package already
  // loaded.
  if (auto it = Loaded().find(name); it != Loaded().end()) return *it->second;
  engine::Resources& resources = engine::Resources::Current();
  EnsureLoader(resources);
  auto data = resources.Load<PackageData>(resourcePath);
  if (!data) {
    const std::string& why = resources.LastError();
    // rfind from position 0 is a starts-with test; it keeps the path from appearing twice in the
    // message.
    throw PackageError(why.rfind(resourcePath, 0) == 0 ? why : resourcePath + ": " + why);
  }
  // Addresses are built from data->name but looked up under the map's key, so the two must agree.
  // A mismatch throws before anything is stored.
  if (data->name != name)
    throw PackageError(resourcePath + ": the file names its package '" + data->name +
                       "'; it must be '" + name + "'");
  Loaded()[name] = data;
  // The cache also remembers misses; without this, a picture asked for before its package was
  // added would stay null.
  Context::Current().picturesByUrl.clear();
  return *data;
}

// The map keeps ownership; the pointer is good while the session holds the package.
const PackageData* Find(const std::string& name) {
  auto it = Loaded().find(name);
  return it == Loaded().end() ? nullptr : it->second.get();
}

std::shared_ptr<Widget> Create(const std::string& package, const std::string& item) {
  return CreateFromUrl(std::string(kUrlScheme) + package + "/" + item);
}

std::shared_ptr<Widget> CreateFromUrl(const std::string& url) {
  return BuildComponentAt(url, 0);
}

// Gives repeated requests for an address the same Picture object, copied from the package on the
// first request.
std::shared_ptr<const Picture> SharedPictureFor(const std::string& url) {
  auto& known = Context::Current().picturesByUrl;
  if (auto hit = known.find(url); hit != known.end()) return hit->second;
  std::shared_ptr<const Picture> found;
  std::string package, item;
  if (ParseUrl(url, package, item))
    if (const PackageData* pkg = Find(package))
      if (auto it = pkg->pictures.find(item); it != pkg->pictures.end())
        found = std::make_shared<const Picture>(it->second);
  // Null is stored too, so a bad address, package or item is searched for once until the next Add
  // that loads a package.
  known.emplace(url, found);
  return found;
}

std::optional<Picture> PictureFor(const std::string& url) {
  std::shared_ptr<const Picture> found = SharedPictureFor(url);
  if (!found) return std::nullopt;
  return *found;
}

}  // namespace Packages
}  // namespace ui
