// The player's data folder in the browser: an in-memory folder (emscripten's file system) mounted
// with IDBFS, so that its files are copied to and from the browser's IndexedDB.
//
//   Load(folder, done)   mounts the folder and copies the stored files in; done(ok, reason) runs
//                        once they are there (or the browser refused its storage)
//   after each frame     when the save store flushed a folder since the last copy, the folder is
//                        copied out (one IndexedDB transaction), one copy at a time; a flush
//                        during a copy makes another copy when it ends
//
// When the browser refuses its storage at the start (private mode, storage turned off), done gets
// false and the reason; the game plays on the folder in memory and nothing is copied out.
// A save is durable once the copy that follows it has finished (docs/web.md). A copy the browser
// refuses (storage full, private mode) is told to the save store as a failed save, so the player
// hears once that progress cannot be kept and plays on; IndexedDB drops a refused transaction
// whole, so the stored files stay as the last finished copy left them. Main thread only.
#pragma once

#include <functional>
#include <string>

namespace web::BrowserStorage {

using Loaded = std::function<void(bool ok, const std::string& reason)>;
void Load(const std::string& folder, Loaded done);

// Starts a copy out if a flush asked for one and none is under way; the page calls it at the end
// of each frame.
void CopyOutIfFlushed();
// Whether a copy out is asked for or under way.
bool Busy();
// Calls done() once no copy is asked for or under way any more (at once when none is).
void WhenIdle(std::function<void()> done);

}  // namespace web::BrowserStorage
