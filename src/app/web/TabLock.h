// One game per browser: the browser's stand-in for the data folder's lock (DataFolderLock.h). The
// page (index.html) asks for the Web Locks API's lock "rollgame-data" without waiting, as soon
// as it runs, and Take() hands on the answer; the tab that holds it keeps it until the tab closes
// (the browser drops it then, however the tab ends). A second tab on the same site gets no lock
// and is told so, and does not touch the stored files. A page without Web Locks (one served over
// plain http from another machine, as a phone on the local network sees it) asks the other tabs
// on a BroadcastChannel instead (index.html says how far that reaches); a browser with neither is
// refused with a reason, since two tabs could not be kept apart. Main thread only.
#pragma once

#include <functional>
#include <string>

namespace web::TabLock {

// done(true, "") once the lock is held; done(false, reason) when another tab holds it or the
// browser cannot lock.
void Take(std::function<void(bool held, const std::string& reason)> done);

}  // namespace web::TabLock
