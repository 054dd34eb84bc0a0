// The "page" trace event of a pop-up (see PageTrace.h).
#include "HotFix/UI/PageTrace.h"

#include "engine/Trace.h"

namespace HotFix::UI {

void PageTrace::Opened() {
  if (open_) return;
  open_ = true;
  if (engine::trace::On()) engine::trace::Emit("page", {{"name", name_}, {"open", true}});
}

void PageTrace::Closed() {
  if (!open_) return;
  open_ = false;
  if (engine::trace::On()) engine::trace::Emit("page", {{"name", name_}, {"open", false}});
}

}  // namespace HotFix::UI
