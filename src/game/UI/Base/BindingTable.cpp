// Binding rows and the walk of a widget tree against them (see BindingTable.h).
#include "UI/Base/BindingTable.h"

#include <cstring>
#include <stdexcept>

namespace UIBinding {
namespace {

// Gives each cast test the same plain signature, so that its address fits KindRow::is. Classes
// derived from W pass too.
template <class W>
bool IsA(const ui::Widget& w) {
  return dynamic_cast<const W*>(&w) != nullptr;
}

// The widget kinds a binding row may ask for, each with its name in messages and its test. A
// button is a component too, so it comes first: a widget is named by the first row it passes.
struct KindRow {
  Kind kind;
  const char* name;
  bool (*is)(const ui::Widget&);
};
// Any and Controller have no row, because neither can be tested by a cast on a widget; the
// functions below treat them apart.
constexpr KindRow kKindRows[] = {
    {Kind::Button, "a button", &IsA<ui::Button>},
    {Kind::Component, "a component", &IsA<ui::Component>},
    {Kind::Text, "a text field", &IsA<ui::TextField>},
    {Kind::Loader, "an image loader", &IsA<ui::ImageLoader>},
    {Kind::Image, "an image", &IsA<ui::Image>},
    {Kind::Graph, "a graph", &IsA<ui::Graph>},
    {Kind::Animation, "an animation loader", &IsA<ui::AnimationLoader>},
};

const char* KindName(Kind kind) {
  if (kind == Kind::Any) return "any widget";
  if (kind == Kind::Controller) return "a controller";
  for (const KindRow& row : kKindRows)
    if (row.kind == kind) return row.name;
  return "?";
}

// Takes the first row that passes, so a button is reported as "a button" although it would also
// pass as a component.
const char* WidgetKindName(const ui::Widget& w) {
  for (const KindRow& row : kKindRows)
    if (row.is(w)) return row.name;
  return "another kind of widget";
}

// Tests only the row of the kind asked for, so a button satisfies Kind::Component as well as
// Kind::Button. Kind::Controller finds no row and gives false.
bool IsKind(const ui::Widget& w, Kind kind) {
  if (kind == Kind::Any) return true;
  for (const KindRow& row : kKindRows)
    if (row.kind == kind) return row.is(w);
  return false;
}

// For example "child 3 (m_player)", or just "child 3" for a row without a member name.
std::string RowName(const Row& row) {
  std::string what = row.kind == Kind::Controller ? "controller " : "child ";
  what += std::to_string(row.index);
  if (row.member) what += std::string(" (") + row.member + ")";
  return what;
}

// Adds to one shared list and goes on after a bad row, so a single run reports the problems of the
// whole tree. Each level extends `where`, so a nested problem reads like "UI_Map: child 2
// (m_player): child 0: missing ...".
void CheckInto(const Table& table, const std::shared_ptr<ui::Widget>& widget,
               const std::string& where, std::vector<std::string>& problems) {
  auto com = AsComponent(widget);
  // Without a component there are no children or controllers to walk, so this table ends here.
  if (!com) {
    problems.push_back(where + ": expected a component for " + table.name + ", found " +
                       (widget ? WidgetKindName(*widget) : "nothing"));
    return;
  }
  // No return here: the rows can still be checked when only the button view is absent.
  if (table.selfButton && !dynamic_cast<const ui::Button*>(com.get()))
    problems.push_back(where + ": " + table.name + " must itself be a button (m_btn)");
  for (const Row& row : table) {
    std::string at = where + ": " + RowName(row);
    if (row.kind == Kind::Controller) {
      ui::Controller* c = com->GetControllerAt(row.index);
      if (!c)
        problems.push_back(at + ": missing (the component has " +
                           std::to_string(com->NumControllers()) + " controllers)");
      else if (c->PageCount() < row.minPages)
        problems.push_back(at + ": has " + std::to_string(c->PageCount()) + " pages, needs " +
                           std::to_string(row.minPages));
      // Controllers are indexed apart from children, so this row must not reach the child lookup
      // below.
      continue;
    }
    std::shared_ptr<ui::Widget> child = com->GetChildAt(row.index);
    if (!child) {
      problems.push_back(at + ": missing (the component has " + std::to_string(com->NumChildren()) +
                         " children)");
      continue;
    }
    // The nested table does the kind check for this child: the call demands a component, and a
    // button if that table is marked selfButton. The row's own kind is not consulted.
    if (row.nested) {
      CheckInto(*row.nested, child, at, problems);
      continue;
    }
    if (!IsKind(*child, row.kind))
      problems.push_back(at + ": expected " + KindName(row.kind) + ", found " +
                         WidgetKindName(*child));
  }
}

}  // namespace

// Rows without a name are skipped before strcmp, which must not be given null.
const Row& Table::Of(const char* member) const {
  for (const Row& row : *this)
    if (row.member && std::strcmp(row.member, member) == 0) return row;
  throw std::logic_error(std::string(name) + " has no member " + member + " in its table");
}

// A nested row is refused even when its kind matches, so Take cannot fetch such a member as a
// plain widget; it has to go through TakeNested. The row must have a name, which rows from
// Table::Of do.
void Expect(const Table& table, const Row& row, Kind kind) {
  if (row.kind != kind || row.nested)
    throw std::logic_error(std::string(table.name) + "." + row.member + " is " +
                           KindName(row.kind) + " in its table, not " + KindName(kind));
}

// Compares addresses, not contents: the row must point at the very Table object the binding class
// exposes, and an equal copy would throw.
void ExpectNested(const Table& table, const Row& row, const Table& nested) {
  if (row.nested != &nested)
    throw std::logic_error(std::string(table.name) + "." + row.member + " is not a " + nested.name +
                           " in its table");
}

// The kind is checked before the index is used, so a child index is never taken for a controller
// index.
ui::Controller* TakeController(const std::shared_ptr<ui::Component>& com, const Table& table,
                               const char* member) {
  const Row& row = table.Of(member);
  Expect(table, row, Kind::Controller);
  return ControllerAt(com, row.index);
}

// An empty result means that the tree fits the table.
std::vector<std::string> Check(const Table& table, const std::shared_ptr<ui::Widget>& widget,
                               const std::string& where) {
  std::vector<std::string> problems;
  CheckInto(table, widget, where, problems);
  return problems;
}

}  // namespace UIBinding
