// Run at the end of rollgame.js (linked with --post-js), while the page's code is still being
// compiled: once the tab holds the game (window.rollgameTabLock, asked for by index.html; a tab
// that does not hold it touches no stored file), the stored folder's IndexedDB database is opened
// through IDBFS's own cache, so that the copy in (BrowserStorage.cpp) finds it open instead of
// waiting for the browser's storage then. A database the browser refuses is not kept, so the copy
// in asks again and reports why. "/rollgame" is the data folder's mount point, which IDBFS names
// the database after: kDataFolder in WebMain.cpp.
if (window.rollgameTabLock) {
  window.rollgameTabLock.then(function (state) {
    if (state === 1) IDBFS.getDB("/rollgame", function () {});
  });
}
