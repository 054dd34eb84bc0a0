// The folder where the game keeps the player's files, and the durable way to make folders in it.
//
// Chosen in this order: SetOverride (the --data-dir option), the environment variable
// ROLLGAME_DATA_DIR, $XDG_DATA_HOME/rollgame, ~/.local/share/rollgame. The path has no trailing
// separator; the folder is made on first use. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine::PersistentData {

// The folder, made if missing (see MakeFolders), unless it is the data folder locked (then it is
// held already and not touched here). Logs an error and still returns the path when it cannot be
// made.
std::string Path();
// The folder the rules above choose, without touching the disk.
std::string Resolve();
void SetOverride(std::string dir);
void ClearOverride();

// The per-user cache folder (rasterised and downloaded pictures), by the same kind of rules:
// ROLLGAME_CACHE_DIR, $XDG_CACHE_HOME/rollgame, ~/.cache/rollgame; empty when there is no home.
// Nothing is made here: each cache makes its own folder with the mode it needs.
std::string CacheFolder();

// Makes `path` and every missing folder above it. Each folder made is flushed into its parent
// (fsync of the parent), so that after a power cut a file saved inside is still reachable. An
// existing folder is left alone; an existing file in the way is an error. Returns the empty text
// on success, else a reason naming the path.
std::string MakeFolders(const std::string& path);
// Flushes a folder's entries to the disk (fsync of the folder), so that a file made or renamed in
// it survives a power cut. The empty text on success, else a reason naming the folder.
std::string SyncFolder(const std::string& folder);
// The folder a path is in ("." for a bare name).
std::string ParentOf(const std::string& path);

// Folders held open for the session, so that the save store makes, renames and flushes files
// relative to a descriptor instead of walking the path and opening the folder at every save.
//
// HoldFolder returns a descriptor (O_DIRECTORY, close-on-exec) of the folder that `folder` names
// now. Each call looks the path up once (stat, following links as a path-based call would) and
// opens the folder afresh when the path no longer leads to the folder held: removed, moved
// away, replaced by another folder or by a link to one. With IfMissing::Make a missing folder is
// made first (see MakeFolders); with IfMissing::Fail it is an error. -1 and a reason naming the
// folder when there is no folder there or it cannot be opened. The descriptor stays owned here:
// valid until the next HoldFolder, ForgetFolder or ReleaseFolders. A few folders are held at
// most; the oldest is closed when a new one would exceed that.
enum class IfMissing { Fail, Make };
int HoldFolder(const std::string& folder, IfMissing ifMissing, std::string& error);
// Closes the descriptor held for `folder`, if any: for a caller whose call relative to it found
// the folder gone (ENOENT, ESTALE) and that looks again.
void ForgetFolder(const std::string& folder);
// Closes every held descriptor of the session (engine/Context.h; nothing without one).
// SetOverride and ClearOverride call it, and so does the end of the session.
void ReleaseFolders();
// How many held descriptors (the folders above and the locked data folder's) were closed since
// the process began. While it stays the same, a descriptor HoldFolder returned still means the
// folder it was opened on: its number can only be reused after a close.
std::uint64_t HeldFoldersClosed();

// The data folder of a run, resolved and locked once at its start (`rollgame play`, through
// app/DataFolderLock.h), so that two games never write the same files and a game never writes a
// folder it has not locked. LockDataFolder makes the folder if it is missing, opens it (through
// links, as the path names it then) and takes an exclusive flock on it, held until
// UnlockDataFolder or the end of the process; the reason for the player when another process
// holds it or it cannot be made, opened or locked. Locking a second folder is a programming
// error.
//
// While it is held, HoldFolder looks up the folders under its path relative to the locked
// folder's descriptor, never through the path again, and first checks that the path still leads
// to the folder locked. When it does not (the folder moved, replaced, removed, or a link on the
// path changed to lead elsewhere) the folder is lost: HoldFolder fails for it and for every
// folder under it from then on, always with the same reason, and nothing more is written there.
// Only when the folder was removed and nothing at all is at its path does HoldFolder make a new
// one there and lock that instead: only this game can have made it.
std::string LockDataFolder(const std::string& folder);
void UnlockDataFolder();
// Whether `folder` is the path of the data folder held.
bool DataFolderLocked(const std::string& folder);
// Whether `folder` lies under the path of the data folder held (the folder itself excluded),
// told from the paths alone: nothing is looked at on the disk.
bool UnderLockedDataFolder(const std::string& folder);
// Whether the data folder held was found lost (see above).
bool DataFolderLost();
// For HoldFolder: the descriptor of the locked data folder when `folder` is it or lies under it,
// with `relative` set to the rest of the path ("" for the folder itself); -1 with error set when
// the data folder is lost; kNotUnderLockedFolder when no data folder is held or `folder` is not
// under it.
constexpr int kNotUnderLockedFolder = -2;
int LockedFolderFor(const std::string& folder, std::string& relative, std::string& error);

// How many times a folder of the store had to be made (HoldFolder with IfMissing::Make finding
// none, or the data folder made again), since the process began. A store that sees this change
// knows its folder was removed or emptied under it and writes again what it keeps there.
unsigned FoldersMade();
// Told by the folder layers when they made such a folder.
void NoteFolderMade();
// Told by the data folder's layer when it closes the locked folder's descriptor.
void NoteHeldFolderClosed();

// Test seam for the whole-file writes of the store: when set, the observer is told the name of
// each system call that makes, writes, flushes, moves or removes a stored file or folder, just
// before the call, with the path it concerns. The crash tests stop the process there. Not for
// the game itself, which never sets it.
using CallObserver = void (*)(std::string_view call, const std::string& path);
void SetCallObserver(CallObserver observer);
// Called by the file layers before each such system call.
void BeforeCall(std::string_view call, const std::string& path);

// Where a folder's fsync does not make its files durable by itself (the browser build keeps the
// folder in memory and copies it to the browser's storage afterwards), the storage back end sets a
// flush handler: it is told the folder of each fsync that the file layers ask for (told with the
// call, as the observer is) and makes the files durable its own way. Null: none.
using FlushHandler = void (*)(const std::string& folder);
void SetFlushHandler(FlushHandler handler);

}  // namespace engine::PersistentData
