// How binding classes take their widgets: a child by index (or a controller by index) viewed as
// the member's kind. An absent widget, a widget that is not a component, a missing index or a
// child of another kind all give null, never an error: the binding's user fails where it first
// needs the member, as the game's bindings promise. Main thread only.
#pragma once

#include <memory>

#include "ui/Component.h"

namespace UIBinding {

// The widget as a component, or null.
inline std::shared_ptr<ui::Component> AsComponent(const std::shared_ptr<ui::Widget>& widget) {
  return std::dynamic_pointer_cast<ui::Component>(widget);
}

template <class T>
std::shared_ptr<T> Child(const std::shared_ptr<ui::Component>& com, int index) {
  if (!com) return nullptr;
  return std::dynamic_pointer_cast<T>(com->GetChildAt(index));
}

inline ui::Controller* ControllerAt(const std::shared_ptr<ui::Component>& com, int index) {
  return com ? com->GetControllerAt(index) : nullptr;
}

}  // namespace UIBinding
