// The kinds of widget a package child can be ("type" in the file), as one table: for each kind
// its name, what its "src" and its own item field name, the reader that checks its own fields
// when the package loads, and the builder that makes its widget. Package.cpp refuses a child
// whose kind is not in the table (naming the kind, the package and the component);
// PackageRegistry.cpp builds every child through its kind's builder; PackageCheck.cpp follows
// the references the table declares. A new kind is one row here and nothing else.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "ui/Package.h"

namespace ui {

class PackageReader;

// What a field of a child names.
enum class ItemKind { None, Component, Picture };

// A field of a child that names an item: a name of the child's package or a "ui://" address.
struct ItemField {
  const char* key = nullptr;  // "src" or a key of the kind's own fields; null: none
  ItemKind names = ItemKind::None;
  // Building fails without the item (a component, an image), so loading checks a reference
  // within the package already; an item a widget only shows when found (a loader's picture) is
  // left to CheckPackages.
  bool neededToBuild = false;
};

struct WidgetKind {
  std::string_view name;
  ItemField src;   // what the common field "src" names; ItemKind::None: the kind takes no src
  ItemField item;  // the kind's own field that names an item, if any
  // Checks the kind's own fields (def.props); throws PackageError through the reader.
  void (*read)(const PackageReader& reader, const WidgetDef& def, const std::string& where);
  // Makes the widget with the kind's own fields applied; the common fields are the caller's.
  // Throws PackageError when an item it needs cannot be built.
  std::shared_ptr<Widget> (*build)(const PackageData& package, const WidgetDef& def, int depth);
};

// The row of a kind, or null for a name that is no kind.
const WidgetKind* FindWidgetKind(std::string_view name);
// Every kind's name in table order, comma-separated, for messages.
std::string WidgetKindNames();

// The text of a child's item field ("" when absent).
std::string ItemFieldText(const WidgetDef& def, const ItemField& field);
// An item name of the package or an address: the address.
std::string ItemUrl(const PackageData& package, const std::string& ref);
// True for a name within the package rather than a "ui://" address.
bool IsLocalItem(const std::string& ref);

// Builds the component item at an address, depth levels below the top one (PackageRegistry.cpp).
std::shared_ptr<Component> BuildComponentAt(const std::string& url, int depth);

}  // namespace ui
