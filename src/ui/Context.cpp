// The UI layer's share of a session (see Context.h).
#include "ui/Context.h"

#include "ui/Package.h"
#include "ui/Root.h"
#include "ui/TweenManager.h"

namespace ui {

Context::Context() : root(new Root()), tweens(std::make_unique<TweenManager>()) {}

Context::~Context() {
  tweens.reset();
  root->RemoveChildren();
}

}  // namespace ui
