// Binding rows and the walk of a widget tree against them (see BindingTable.h).
#include "UI/Base/BindingTable.h"

#include <cstring>
#include <stdexcept>

namespace UIBinding {
namespace {

const char* KindName(Kind kind) {
  switch (kind) {
    case Kind::Any:
      return "any widget";
    case Kind::Component:
      return "a component";
    case Kind::Button:
      return "a button";
    case Kind::Text:
      return "a text field";
    case Kind::Loader:
      return "an image loader";
    case Kind::Image:
      return "an image";
    case Kind::Graph:
      return "a graph";
    case Kind::Animation:
      return "an animation loader";
    case Kind::Controller:
      return "a controller";
  }
  return "?";
}

const char* WidgetKindName(const ui::Widget& w) {
  if (dynamic_cast<const ui::Button*>(&w)) return "a button";
  if (dynamic_cast<const ui::Component*>(&w)) return "a component";
  if (dynamic_cast<const ui::TextField*>(&w)) return "a text field";
  if (dynamic_cast<const ui::ImageLoader*>(&w)) return "an image loader";
  if (dynamic_cast<const ui::Image*>(&w)) return "an image";
  if (dynamic_cast<const ui::Graph*>(&w)) return "a graph";
  if (dynamic_cast<const ui::AnimationLoader*>(&w)) return "an animation loader";
  return "another kind of widget";
}

bool IsKind(const ui::Widget& w, Kind kind) {
  switch (kind) {
    case Kind::Any:
      return true;
    case Kind::Component:
      return dynamic_cast<const ui::Component*>(&w) != nullptr;
    case Kind::Button:
      return dynamic_cast<const ui::Button*>(&w) != nullptr;
    case Kind::Text:
      return dynamic_cast<const ui::TextField*>(&w) != nullptr;
    case Kind::Loader:
      return dynamic_cast<const ui::ImageLoader*>(&w) != nullptr;
    case Kind::Image:
      return dynamic_cast<const ui::Image*>(&w) != nullptr;
    case Kind::Graph:
      return dynamic_cast<const ui::Graph*>(&w) != nullptr;
    case Kind::Animation:
      return dynamic_cast<const ui::AnimationLoader*>(&w) != nullptr;
    case Kind::Controller:
      return false;
  }
  return false;
}

std::string RowName(const Row& row) {
  std::string what = row.kind == Kind::Controller ? "controller " : "child ";
  what += std::to_string(row.index);
  if (row.member) what += std::string(" (") + row.member + ")";
  return what;
}

void CheckInto(const Table& table, const std::shared_ptr<ui::Widget>& widget,
               const std::string& where, std::vector<std::string>& problems) {
  auto com = AsComponent(widget);
  if (!com) {
    problems.push_back(where + ": expected a component for " + table.name + ", found " +
                       (widget ? WidgetKindName(*widget) : "nothing"));
    return;
  }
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
      continue;
    }
    std::shared_ptr<ui::Widget> child = com->GetChildAt(row.index);
    if (!child) {
      problems.push_back(at + ": missing (the component has " + std::to_string(com->NumChildren()) +
                         " children)");
      continue;
    }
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

const Row& Table::Of(const char* member) const {
  for (const Row& row : *this)
    if (row.member && std::strcmp(row.member, member) == 0) return row;
  throw std::logic_error(std::string(name) + " has no member " + member + " in its table");
}

void Expect(const Table& table, const Row& row, Kind kind) {
  if (row.kind != kind || row.nested)
    throw std::logic_error(std::string(table.name) + "." + row.member + " is " +
                           KindName(row.kind) + " in its table, not " + KindName(kind));
}

void ExpectNested(const Table& table, const Row& row, const Table& nested) {
  if (row.nested != &nested)
    throw std::logic_error(std::string(table.name) + "." + row.member + " is not a " + nested.name +
                           " in its table");
}

ui::Controller* TakeController(const std::shared_ptr<ui::Component>& com, const Table& table,
                               const char* member) {
  const Row& row = table.Of(member);
  Expect(table, row, Kind::Controller);
  return ControllerAt(com, row.index);
}

std::vector<std::string> Check(const Table& table, const std::shared_ptr<ui::Widget>& widget,
                               const std::string& where) {
  std::vector<std::string> problems;
  CheckInto(table, widget, where, problems);
  return problems;
}

}  // namespace UIBinding
