// The widget kind table (see WidgetKinds.h): each kind's reader and builder side by side, so the
// fields a reader accepts and the ones its builder applies are kept in step in one place. The
// table is in name order, which is the order messages list the kinds in.
#include "ui/WidgetKinds.h"

#include <array>

#include "ui/Button.h"
#include "ui/ImageLoader.h"
#include "ui/List.h"
#include "ui/PackageReader.h"
#include "ui/TextField.h"

namespace ui {
namespace {

using nlohmann::json;

// Any word but "center" and "right" comes out as Left, so a new alignment has to be added here as
// well as to the lists in ReadLoader and ReadText.
HAlign AlignOf(const std::string& s) {
  return s == "center" ? HAlign::Center : s == "right" ? HAlign::Right : HAlign::Left;
}

// "scale" has no line of its own: it reaches the last return, as does any word not tested above. A
// mode added only to ReadLoader's list would therefore be built as Scale.
FillMode FillOf(const std::string& s) {
  if (s == "none") return FillMode::None;
  if (s == "scaleMatchHeight") return FillMode::ScaleMatchHeight;
  if (s == "scaleMatchWidth") return FillMode::ScaleMatchWidth;
  if (s == "scaleFree") return FillMode::ScaleFree;
  if (s == "scaleNoBorder") return FillMode::ScaleNoBorder;
  return FillMode::Scale;
}

// Fills the reader slot of kinds that have no props of their own to check; a component's src is
// described by its table row instead.
void ReadNothing(const PackageReader&, const WidgetDef&, const std::string&) {}

std::shared_ptr<Widget> BuildAnimation(const PackageData&, const WidgetDef&, int) {
  return std::make_shared<AnimationLoader>();
}

void ReadButton(const PackageReader& r, const WidgetDef& def, const std::string& where) {
  r.OneOf(def.props, "mode", where, {"common", "check"});
  r.Bool(def.props, "selected", where, false);
}

// A component child is made from its src item when it has one; a button child made from an
// item that is a button takes the child's own mode and selection over the item's.
std::shared_ptr<Widget> BuildComponentChild(const PackageData& pkg, const WidgetDef& def, int depth,
                                            bool button) {
  const json& p = def.props;
  std::shared_ptr<Component> c;
  if (!def.src.empty()) {
    // The nesting level is counted here, one deeper for each item built inside another; the other
    // builders pass it on or ignore it.
    c = BuildComponentAt(ItemUrl(pkg, def.src), depth + 1);
  } else if (button) {
    c = std::make_shared<Button>();
  } else {
    c = std::make_shared<Component>();
  }
  // Both conditions matter: a src item that is not a button gives a null cast and keeps its own
  // state, and a child of kind "component" whose item is a button is left as the item made it.
  if (auto b = As<Button>(c); b && button) {
    if (p.contains("mode"))
      b->SetMode(p["mode"] == "check" ? ButtonMode::Check : ButtonMode::Common);
    // The fallback is the button's present state, so an item that is selected stays selected
    // unless the child says otherwise.
    b->SetSelected(p.value("selected", b->Selected()));
  }
  return c;
}

std::shared_ptr<Widget> BuildButton(const PackageData& pkg, const WidgetDef& def, int depth) {
  return BuildComponentChild(pkg, def, depth, true);
}

std::shared_ptr<Widget> BuildComponent(const PackageData& pkg, const WidgetDef& def, int depth) {
  return BuildComponentChild(pkg, def, depth, false);
}

void ReadGraph(const PackageReader& r, const WidgetDef& def, const std::string& where) {
  r.OneOf(def.props, "shape", where, {"rect", "ellipse"});
  r.ColorField(def.props, "color", where);
}

std::shared_ptr<Widget> BuildGraph(const PackageData&, const WidgetDef& def, int) {
  const json& p = def.props;
  auto g = std::make_shared<Graph>();
  g->SetShape(p.value("shape", "rect") == "ellipse" ? Shape::Ellipse : Shape::Rect);
  // Without a colour that parses, neither call is made and the graph keeps the fill settings it
  // was constructed with.
  if (auto c = ParseColor(p.value("color", std::string()))) {
    g->SetFillColor(*c);
    g->SetFilled(true);
  }
  return g;
}

void ReadImage(const PackageReader& r, const WidgetDef& def, const std::string& where) {
  if (def.src.empty()) r.Fail(where, "an image needs 'src' (a picture)");
}

std::shared_ptr<Widget> BuildImage(const PackageData& pkg, const WidgetDef& def, int) {
  auto i = std::make_shared<Image>();
  std::string url = ItemUrl(pkg, def.src);
  // The picture is needed at once because the image takes its size from it, so a missing one stops
  // the build with the url in the message.
  auto pic = Packages::PictureFor(url);
  if (!pic) throw PackageError(url + ": no such picture (is its package loaded?)");
  i->SetPicture(pic);
  i->SetSize(pic->width, pic->height);
  return i;
}

void ReadList(const PackageReader& r, const WidgetDef& def, const std::string& where) {
  const json& p = def.props;
  r.String(p, "defaultItem", where, "");
  r.OneOf(p, "layout", where, {"column", "row"});
  r.Number(p, "lineGap", where, 0);
  r.Number(p, "columnGap", where, 0);
  // The count is bounded here because BuildList makes that many items straight away.
  r.Integer(p, "items", where, 0, 0, kMaxListItems);
}

std::shared_ptr<Widget> BuildList(const PackageData& pkg, const WidgetDef& def, int) {
  const json& p = def.props;
  auto l = std::make_shared<List>();
  std::string item = p.value("defaultItem", "");
  if (!item.empty()) l->SetDefaultItem(ItemUrl(pkg, item));
  l->SetLayout(p.value("layout", "column") == "row" ? ListLayout::Row : ListLayout::Column);
  l->SetLineGap(p.value("lineGap", 0.0f));
  l->SetColumnGap(p.value("columnGap", 0.0f));
  // Numbers are read as float and cut to int, so 3 gives three items and an absent field gives
  // none.
  int items = static_cast<int>(p.value("items", 0.0f));
  // Runs after the default item, layout and gaps are set, so the items are added to a list that is
  // already configured.
  for (int k = 0; k < items; ++k) l->AddItemFromPool();
  return l;
}

void ReadLoader(const PackageReader& r, const WidgetDef& def, const std::string& where) {
  const json& p = def.props;
  r.String(p, "url", where, "");
  r.OneOf(p, "fill", where,
          {"none", "scale", "scaleMatchHeight", "scaleMatchWidth", "scaleFree", "scaleNoBorder"});
  r.Bool(p, "autoSize", where, false);
  r.OneOf(p, "align", where, {"left", "center", "right"});
}

std::shared_ptr<Widget> BuildLoader(const PackageData& pkg, const WidgetDef& def, int) {
  const json& p = def.props;
  auto l = std::make_shared<ImageLoader>();
  l->SetFill(FillOf(p.value("fill", "scale")));
  l->SetAlign(AlignOf(p.value("align", "center")));
  // Width decides whether a size is set at all: a width of 80 alone gives 80 x 0, and a height
  // alone is not applied.
  if (def.width) l->SetSize(*def.width, def.height.value_or(0));
  l->SetAutoSize(p.value("autoSize", false));
  std::string url = p.value("url", "");
  // The url comes last, when fill, alignment, size and autoSize are already in place.
  if (!url.empty()) l->SetUrl(ItemUrl(pkg, url));
  return l;
}

void ReadText(const PackageReader& r, const WidgetDef& def, const std::string& where) {
  const json& p = def.props;
  r.String(p, "text", where, "");
  r.Number(p, "fontSize", where, 0, 0, kMaxFontSize);
  r.ColorField(p, "color", where);
  r.Bool(p, "bold", where, false);
  r.OneOf(p, "align", where, {"left", "center", "right"});
  r.OneOf(p, "valign", where, {"top", "middle", "bottom"});
  r.OneOf(p, "autoSize", where, {"none", "both", "height"});
  r.Bool(p, "singleLine", where, false);
  r.Number(p, "lineSpacing", where, 0);
}

// Shared by both text kinds: the caller makes the field, this applies the props to it and hands
// the same object back as a Widget.
std::shared_ptr<Widget> BuildTextInto(const std::shared_ptr<TextField>& t, const WidgetDef& def) {
  const json& p = def.props;
  // Starting from the field's own style lets an absent fontSize or color keep its default; bold is
  // always overwritten, with false when absent.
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
  // The default depends on the width: a def with a width of 200 and no autoSize gets None, one
  // without a width gets Both.
  std::string a = p.value("autoSize", def.width ? "none" : "both");
  t->SetAutoSize(a == "none"     ? TextAutoSize::None
                 : a == "height" ? TextAutoSize::Height
                                 : TextAutoSize::Both);
  t->SetSingleLine(p.value("singleLine", false));
  t->SetLineSpacing(p.value("lineSpacing", 0.0f));
  // With no height given the current one is kept; reading it first settles any waiting layout, at
  // a point where the def's text is not set yet.
  if (def.width) t->SetSize(*def.width, def.height.value_or(t->Height()));
  t->SetText(p.value("text", ""));
  return t;
}

std::shared_ptr<Widget> BuildText(const PackageData&, const WidgetDef& def, int) {
  return BuildTextInto(std::make_shared<TextField>(), def);
}

// Rich text shows its text as given: the same fields as a text field.
std::shared_ptr<Widget> BuildRichText(const PackageData&, const WidgetDef& def, int) {
  return BuildTextInto(std::make_shared<RichTextField>(), def);
}

constexpr ItemField kNoItem{};
constexpr ItemField kSrcComponent{"src", ItemKind::Component, true};

// One row per kind: name, two item fields, reader, builder. The array size must follow the number
// of rows: too small does not compile, too large leaves an empty kind that the lookups below would
// walk over.
constexpr std::array<WidgetKind, 9> kKinds{{
    {"animation", kNoItem, kNoItem, &ReadNothing, &BuildAnimation},
    {"button", kSrcComponent, kNoItem, &ReadButton, &BuildButton},
    {"component", kSrcComponent, kNoItem, &ReadNothing, &BuildComponent},
    {"graph", kNoItem, kNoItem, &ReadGraph, &BuildGraph},
    {"image", {"src", ItemKind::Picture, true}, kNoItem, &ReadImage, &BuildImage},
    {"list", kNoItem, {"defaultItem", ItemKind::Component, true}, &ReadList, &BuildList},
    {"loader", kNoItem, {"url", ItemKind::Picture, false}, &ReadLoader, &BuildLoader},
    {"richtext", kNoItem, kNoItem, &ReadText, &BuildRichText},
    {"text", kNoItem, kNoItem, &ReadText, &BuildText},
}};

}  // namespace

// Names match exactly, case included. The result points into the static table, so it stays valid
// and must not be freed; an unknown name gives null.
const WidgetKind* FindWidgetKind(std::string_view name) {
  for (const WidgetKind& kind : kKinds)
    if (kind.name == name) return &kind;
  return nullptr;
}

std::string WidgetKindNames() {
  std::string list;
  // The separator goes before every name but the first: "animation, button, component" and so on.
  for (const WidgetKind& kind : kKinds) list += (list.empty() ? "" : ", ") + std::string(kind.name);
  return list;
}

// src is a member of the def while other item fields live in its props, hence the two ways of
// reading. An absent field gives an empty string.
std::string ItemFieldText(const WidgetDef& def, const ItemField& field) {
  if (!field.key) return "";
  if (std::string_view(field.key) == "src") return def.src;
  return def.props.value(field.key, "");
}

// In a package named Shop, "Icon" becomes the scheme followed by "Shop/Icon". A ref that already
// has the scheme is returned as it is, so it can name another package's item and converting twice
// does no harm.
std::string ItemUrl(const PackageData& package, const std::string& ref) {
  if (!IsLocalItem(ref)) return ref;
  return std::string(kUrlScheme) + package.name + "/" + ref;
}

// Searching backwards from position 0 can match only at the start, which makes this a prefix test.
// An empty ref counts as local too, so BuildList and BuildLoader check for emptiness before
// calling ItemUrl.
bool IsLocalItem(const std::string& ref) {
  return ref.rfind(kUrlScheme, 0) != 0;
}

}  // namespace ui
