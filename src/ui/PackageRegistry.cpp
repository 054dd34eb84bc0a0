// The loaded packages and the building of widget trees from their component definitions.
#include <map>

#include "engine/Resources.h"
#include "ui/Button.h"
#include "ui/ImageLoader.h"
#include "ui/List.h"
#include "ui/Package.h"
#include "ui/TextField.h"

namespace ui {
namespace {

std::map<std::string, std::shared_ptr<const PackageData>>& Loaded() {
  static std::map<std::string, std::shared_ptr<const PackageData>> loaded;
  return loaded;
}

void EnsureLoader(engine::Resources& resources) {
  if (resources.HasLoader(typeid(PackageData))) return;
  resources.RegisterLoader<PackageData>(
      {".json"},
      [](const std::filesystem::path& file, std::string& error) -> std::shared_ptr<PackageData> {
        try {
          return std::make_shared<PackageData>(
              ParsePackage(file, kPackageResourceDir + file.stem().string()));
        } catch (const PackageError& e) {
          error = e.what();
          return nullptr;
        }
      });
}

HAlign AlignOf(const std::string& s) {
  return s == "center" ? HAlign::Center : s == "right" ? HAlign::Right : HAlign::Left;
}

FillMode FillOf(const std::string& s) {
  if (s == "none") return FillMode::None;
  if (s == "scaleMatchHeight") return FillMode::ScaleMatchHeight;
  if (s == "scaleMatchWidth") return FillMode::ScaleMatchWidth;
  if (s == "scaleFree") return FillMode::ScaleFree;
  if (s == "scaleNoBorder") return FillMode::ScaleNoBorder;
  return FillMode::Scale;
}

// An item name of the package or an address: the address.
std::string Resolve(const PackageData& pkg, const std::string& ref) {
  if (ref.rfind(kUrlScheme, 0) == 0) return ref;
  return std::string(kUrlScheme) + pkg.name + "/" + ref;
}

std::shared_ptr<Component> BuildItem(const PackageData& pkg, const std::string& item, int depth);

std::shared_ptr<Component> BuildFromUrl(const std::string& url, int depth) {
  std::string package, item;
  if (!ParseUrl(url, package, item)) throw PackageError("'" + url + "' is not a ui:// address");
  const PackageData* pkg = Packages::Find(package);
  if (!pkg) throw PackageError(url + ": the package '" + package + "' is not loaded");
  return BuildItem(*pkg, item, depth);
}

std::shared_ptr<Widget> BuildChild(const PackageData& pkg, const WidgetDef& def, int depth) {
  const nlohmann::json& p = def.props;
  std::shared_ptr<Widget> w;
  if (def.type == "component" || def.type == "button") {
    std::shared_ptr<Component> c;
    if (!def.src.empty()) {
      c = BuildFromUrl(Resolve(pkg, def.src), depth + 1);
    } else if (def.type == "button") {
      c = std::make_shared<Button>();
    } else {
      c = std::make_shared<Component>();
    }
    if (auto b = As<Button>(c); b && def.type == "button") {
      if (p.contains("mode"))
        b->SetMode(p["mode"] == "check" ? ButtonMode::Check : ButtonMode::Common);
      b->SetSelected(p.value("selected", b->Selected()));
    }
    w = c;
  } else if (def.type == "text" || def.type == "richtext") {
    auto t = def.type == "text" ? std::make_shared<TextField>() : std::make_shared<RichTextField>();
    TextStyle style = t->Style();
    style.size = static_cast<int>(p.value("fontSize", static_cast<float>(style.size)));
    if (auto c = ParseColor(p.value("color", std::string()))) style.color = *c;
    style.bold = p.value("bold", false);
    t->SetStyle(style);
    t->SetAlign(AlignOf(p.value("align", "left")));
    std::string v = p.value("valign", "top");
    t->SetVerticalAlign(v == "middle"   ? VAlign::Middle
                        : v == "bottom" ? VAlign::Bottom
                                        : VAlign::Top);
    std::string a = p.value("autoSize", def.width ? "none" : "both");
    t->SetAutoSize(a == "none"     ? TextAutoSize::None
                   : a == "height" ? TextAutoSize::Height
                                   : TextAutoSize::Both);
    t->SetSingleLine(p.value("singleLine", false));
    t->SetLineSpacing(p.value("lineSpacing", 0.0f));
    if (def.width) t->SetSize(*def.width, def.height.value_or(t->Height()));
    t->SetText(p.value("text", ""));
    w = t;
  } else if (def.type == "loader") {
    auto l = std::make_shared<ImageLoader>();
    l->SetFill(FillOf(p.value("fill", "scale")));
    l->SetAlign(AlignOf(p.value("align", "center")));
    if (def.width) l->SetSize(*def.width, def.height.value_or(0));
    l->SetAutoSize(p.value("autoSize", false));
    std::string url = p.value("url", "");
    if (!url.empty()) l->SetUrl(Resolve(pkg, url));
    w = l;
  } else if (def.type == "image") {
    auto i = std::make_shared<Image>();
    std::string url = Resolve(pkg, def.src);
    auto pic = Packages::PictureFor(url);
    if (!pic) throw PackageError(url + ": no such picture (is its package loaded?)");
    i->SetPicture(pic);
    i->SetSize(pic->width, pic->height);
    w = i;
  } else if (def.type == "graph") {
    auto g = std::make_shared<Graph>();
    g->SetShape(p.value("shape", "rect") == "ellipse" ? Shape::Ellipse : Shape::Rect);
    if (auto c = ParseColor(p.value("color", std::string()))) {
      g->SetFillColor(*c);
      g->SetFilled(true);
    }
    w = g;
  } else if (def.type == "list") {
    auto l = std::make_shared<List>();
    std::string item = p.value("defaultItem", "");
    if (!item.empty()) l->SetDefaultItem(Resolve(pkg, item));
    l->SetLayout(p.value("layout", "column") == "row" ? ListLayout::Row : ListLayout::Column);
    l->SetLineGap(p.value("lineGap", 0.0f));
    l->SetColumnGap(p.value("columnGap", 0.0f));
    int items = static_cast<int>(p.value("items", 0.0f));
    for (int k = 0; k < items; ++k) l->AddItemFromPool();
    w = l;
  } else {
    w = std::make_shared<AnimationLoader>();
  }

  if (!def.name.empty()) w->SetName(def.name);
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

std::shared_ptr<Component> BuildItem(const PackageData& pkg, const std::string& item, int depth) {
  std::string url = std::string(kUrlScheme) + pkg.name + "/" + item;
  auto it = pkg.components.find(item);
  if (it == pkg.components.end())
    throw PackageError(url + ": the package '" + pkg.name + "' has no component '" + item + "'");
  if (depth > kMaxNesting)
    throw PackageError(url + ": components nest deeper than " + std::to_string(kMaxNesting) +
                       " levels (a component that contains itself across packages?)");
  const ComponentDef& def = it->second;

  std::shared_ptr<Component> c;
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
  for (const ControllerDef& ctrl : def.controllers) c->AddController(ctrl.name, ctrl.pages);
  for (const WidgetDef& child : def.children) {
    auto w = BuildChild(pkg, child, depth);
    c->AddChild(w);
    c->SetRelation(*w, child.relation);
  }
  for (int i = 0; i < static_cast<int>(def.children.size()); ++i)
    for (const auto& [name, states] : def.children[i].pages)
      for (int page = 0; page < static_cast<int>(states.size()); ++page)
        c->GetController(name)->SetChildState(i, page, states[page]);
  for (int i = 0; i < static_cast<int>(def.controllers.size()); ++i)
    c->GetControllerAt(i)->SetSelectedIndex(def.controllers[i].selected);
  return c;
}

}  // namespace

namespace Packages {

const PackageData& Add(const std::string& resourcePath) {
  std::string name = resourcePath.substr(resourcePath.rfind('/') + 1);
  if (auto it = Loaded().find(name); it != Loaded().end()) return *it->second;
  engine::Resources& resources = engine::Resources::Current();
  EnsureLoader(resources);
  auto data = resources.Load<PackageData>(resourcePath);
  if (!data) {
    const std::string& why = resources.LastError();
    throw PackageError(why.rfind(resourcePath, 0) == 0 ? why : resourcePath + ": " + why);
  }
  if (data->name != name)
    throw PackageError(resourcePath + ": the file names its package '" + data->name +
                       "'; it must be '" + name + "'");
  Loaded()[name] = data;
  return *data;
}

const PackageData* Find(const std::string& name) {
  auto it = Loaded().find(name);
  return it == Loaded().end() ? nullptr : it->second.get();
}

std::shared_ptr<Widget> Create(const std::string& package, const std::string& item) {
  return CreateFromUrl(std::string(kUrlScheme) + package + "/" + item);
}

std::shared_ptr<Widget> CreateFromUrl(const std::string& url) {
  return BuildFromUrl(url, 0);
}

std::optional<Picture> PictureFor(const std::string& url) {
  std::string package, item;
  if (!ParseUrl(url, package, item)) return std::nullopt;
  const PackageData* pkg = Find(package);
  if (!pkg) return std::nullopt;
  auto it = pkg->pictures.find(item);
  if (it == pkg->pictures.end()) return std::nullopt;
  return it->second;
}

void RemoveAll() {
  Loaded().clear();
}

}  // namespace Packages
}  // namespace ui
