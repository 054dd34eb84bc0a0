// The contract between a binding class and its UI package, written once as a table: for each
// member, the child (or controller) index it is taken from and the kind of widget it must be.
// The binding's constructor takes its members through the table (Take, TakeController,
// TakeNested), and the designers' check walks a component made from the package against the
// same table (Check), so the two can never disagree.
//
// Rows without a member name are children the binding leaves alone: the asset must hold a child
// there, of any kind. A nested row points at the table of the binding class that member is.
// A table marked selfButton binds the component itself as a button (m_btn).
//
// Binding never fails: an absent widget, a missing index or a child of another kind gives an
// empty member (see UIBinding.h). Asking a row for a kind other than the one it declares is a
// programming error and throws std::logic_error. Check reports problems as text. Main thread.
#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "UI/Base/UIBinding.h"
#include "ui/Button.h"
#include "ui/Component.h"
#include "ui/ImageLoader.h"
#include "ui/TextField.h"

namespace UIBinding {

enum class Kind { Any, Component, Button, Text, Loader, Image, Graph, Animation, Controller };

struct Table;

struct Row {
  const char* member;  // null: a child that must exist and is not bound
  int index;           // child index, or controller index for Kind::Controller
  Kind kind;
  const Table* nested = nullptr;  // the member's own binding class
  int minPages = 0;               // controllers: pages the asset must offer
};

struct Table {
  const char* name;  // the binding class, for messages
  const Row* rows;
  std::size_t count;
  bool selfButton = false;  // m_btn is the bound component itself, viewed as a button

  const Row* begin() const { return rows; }
  const Row* end() const { return rows + count; }
  // The row of a member; throws std::logic_error when the table has none.
  const Row& Of(const char* member) const;
};

template <std::size_t N>
constexpr Table MakeTable(const char* name, const Row (&rows)[N], bool selfButton = false) {
  return Table{name, rows, N, selfButton};
}

// The kind a member type binds as.
template <class T>
constexpr Kind KindOf();
template <>
constexpr Kind KindOf<ui::Component>() {
  return Kind::Component;
}
template <>
constexpr Kind KindOf<ui::Button>() {
  return Kind::Button;
}
template <>
constexpr Kind KindOf<ui::TextField>() {
  return Kind::Text;
}
template <>
constexpr Kind KindOf<ui::ImageLoader>() {
  return Kind::Loader;
}
template <>
constexpr Kind KindOf<ui::Image>() {
  return Kind::Image;
}
template <>
constexpr Kind KindOf<ui::Graph>() {
  return Kind::Graph;
}
template <>
constexpr Kind KindOf<ui::AnimationLoader>() {
  return Kind::Animation;
}

// Throws std::logic_error when the row does not declare `kind` (a binding written against its
// own table wrongly).
void Expect(const Table& table, const Row& row, Kind kind);
// Throws std::logic_error when the row's nested table is not `nested`.
void ExpectNested(const Table& table, const Row& row, const Table& nested);

// The member's child viewed as T, or null.
template <class T>
std::shared_ptr<T> Take(const std::shared_ptr<ui::Component>& com, const Table& table,
                        const char* member) {
  const Row& row = table.Of(member);
  Expect(table, row, KindOf<T>());
  return Child<T>(com, row.index);
}

// The member's controller, or null.
ui::Controller* TakeController(const std::shared_ptr<ui::Component>& com, const Table& table,
                               const char* member);

// The member's child, handed to the nested binding class B (B's table must be the row's).
template <class B>
B TakeNested(const std::shared_ptr<ui::Component>& com, const Table& table, const char* member) {
  const Row& row = table.Of(member);
  ExpectNested(table, row, B::kTable);
  return B(com ? com->GetChildAt(row.index) : nullptr);
}

// Problems of a widget tree against a table, one line each, starting with `where`.
std::vector<std::string> Check(const Table& table, const std::shared_ptr<ui::Widget>& widget,
                               const std::string& where);

}  // namespace UIBinding

namespace UIBinding {

// A bound member the code is about to use is empty: the package does not match the binding.
class MissingWidget : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The member a binding promised, or MissingWidget naming it (`what`, e.g. "UI_Map.m_player").
template <class P>
auto& Need(const P& member, const char* what) {
  if (!member)
    throw MissingWidget(std::string(what) +
                        " is missing or of another kind in its UI package (see rollgame check)");
  return *member;
}

}  // namespace UIBinding
