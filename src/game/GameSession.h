// One run of the game: the loop, the resource root, the scene with the root behaviour and the ad
// bridge (with the desktop ad service behind it), the Esc and M keys, and the shutdown sequence
// at the end. `rollgame play` and the whole-game tests drive it the same way.
// The session owns every piece of state the game keeps while it runs (the members below), so one
// session after another may run in one process: destroying it is the reset, and the next session
// starts as the first did.
//
//   GameSession session(options);       // loop, resources, scene; nothing started yet
//   session.Start();                    // first frame: the root behaviour's start-up
//   session.PressLogin();               // the login button pressed: the board opens
//   session.RunFor(seconds);            // virtual clock: as options.virtualStep; window: real time
//   session.Shutdown();                 // application quit, root behaviour destroyed: saves
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include <optional>

#include "GameContext.h"
#include "audio/Context.h"
#include "engine/Context.h"
#include "engine/Loop.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SharedAssets.h"
#include "ui/Context.h"
#include "ui/Display.h"

class GameEntry;
namespace HotFix::UI {
class HomePageView;
}

struct SessionOptions {
  bool headless = true;
  std::filesystem::path assets = {};  // empty: the built-in resource root
  ui::DisplayOptions display = {};    // the window (display.headless follows headless)
  bool mute = false;                  // start muted whatever the settings file says
  // Headless: how the virtual clock moves (from event to event, or 60 frames a second while
  // anything moves); both run the same events in the same order.
  engine::VirtualStep virtualStep = engine::VirtualStep::Events;
  // The window on the virtual clock too: frames follow one another as fast as they are drawn
  // (`rollgame rasters` draws the board's opening this way in a fraction of its real time).
  bool virtualClock = false;
  // Texts served in place of the files at these resource paths (the simulator's trial tables).
  std::map<std::string, std::string> providedTexts = {};
  // The random source's seed; none: the system's entropy, as a new process has it.
  std::optional<std::uint64_t> seed = {};
  // Not empty: the player's folder for this session (PersistentData::SetOverride at its start,
  // ClearOverride at its end); empty: whatever the process chose.
  std::string dataDir = {};
  // The sound output to start with (a test's recording one); null: chosen on first use.
  std::shared_ptr<audio::Output> output = {};
  // Parsed design data shared with the sessions before and after this one (engine/SharedAssets.h;
  // the simulator's players); null: this session parses its own.
  std::shared_ptr<engine::SharedAssets> sharedAssets = {};
  // The root behaviour and the ad bridge on the scene; false: an empty scene, for tests of single
  // managers and views.
  bool withGame = true;
};

class GameSession {
 public:
  // In the window, the sound device opens this long after the first frame (see Start).
  static constexpr double kOpenSoundAfterSeconds = 0.2;

  // Throws std::runtime_error when the window cannot be opened (the message says why and
  // suggests --headless).
  explicit GameSession(const SessionOptions& options);
  ~GameSession();

  // Runs the first frame, in which the root behaviour starts the game. Throws what start-up threw.
  void Start();
  // Headless: advances the virtual clock by so many seconds. With a window: runs frames until
  // that much real time passed or the window closed (seconds < 0: until the window closes).
  void RunFor(double seconds);
  // The application quits: every behaviour is told, then destroyed (the root behaviour saves).
  void Shutdown();

  // Presses the open login page's button as a pointer would (a tap through the UI root) and
  // returns the board it opened. Throws std::runtime_error when no login page with its button is
  // open or the press opened no board.
  HotFix::UI::HomePageView& PressLogin();

  // Renders the current screen to a PNG file; false with a reason on failure.
  bool SaveScreenshot(const std::string& path, std::string& error);

  engine::Loop& Loop() { return loop_; }
  engine::Scene& Scene() { return scene_; }
  ui::Display& Display() { return *display_; }
  GameEntry* Entry() const { return entry_; }

 private:
  // Made in this order and destroyed in the reverse one, which is the reset between sessions:
  // the scene first (the application quits, the root behaviour saves and takes the managers
  // down, the audio manager's pools go), then the desktop ad service's registration, the sound
  // output and one-shots, the display (window or headless twin, its loop hooks and device), the
  // loop (every wait left is cancelled, its coroutine unwinds), the UI (tweens, root, packages),
  // the game's managers and fly layer, the resource root, and last the engine's share (held
  // folders closed, the device slot and the random source), the hold on the shared design data,
  // and the data folder's choice. Each may
  // still use what is destroyed after it, never what went before. GameContext.h, ui/Context.h,
  // audio/Context.h and engine/Context.h give the order inside each share.
  struct DataFolder {
    explicit DataFolder(const std::string& dir);
    ~DataFolder();
    bool set;
  };
  struct AdServiceRegistration {
    AdServiceRegistration();
    ~AdServiceRegistration();
  };
  DataFolder dataFolder_;
  std::shared_ptr<engine::SharedAssets> sharedAssets_;
  engine::Context engine_;
  engine::Resources resources_;
  GameContext game_;
  ui::Context ui_;
  engine::Loop loop_;
  std::unique_ptr<ui::Display> display_;
  audio::Context audio_;
  AdServiceRegistration adService_;
  engine::Scene scene_;
  GameEntry* entry_ = nullptr;
  bool mute_ = false;
  bool shutDown_ = false;
};
