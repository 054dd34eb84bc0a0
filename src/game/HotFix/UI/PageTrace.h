// The run trace's "page" event for one pop-up: {"name": <page>, "open": true|false}, written when
// the page really opens or closes. A close of a page that is already closed (the view manager
// closes every view once more at shutdown) writes nothing. Main thread only.
#pragma once

namespace HotFix::UI {

class PageTrace {
 public:
  // name: the page's name in the trace ("ConfirmPage", "ItemDetailPage", "DirectionsView", "Ad").
  explicit PageTrace(const char* name) : name_(name) {}
  void Opened();
  void Closed();
  bool IsOpen() const { return open_; }

 private:
  const char* name_;
  bool open_ = false;
};

}  // namespace HotFix::UI
