// One run of the game: the loop, the resource root, the scene with the root behaviour and the ad
// bridge (with the desktop ad service behind it), the Esc and M keys, and the shutdown sequence
// at the end. `rollgame play` and the whole-game tests drive it the same way.
// One session after another may run in one process: the destructor resets every process-wide
// object (SessionReset.h), so the next session starts as the first did.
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

#include "SessionReset.h"
#include "engine/Loop.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "ui/Display.h"

class GameEntry;
namespace HotFix::UI {
class HomePageView;
}

struct SessionOptions {
  bool headless = true;
  std::filesystem::path assets;  // empty: the built-in resource root
  ui::DisplayOptions display;    // the window (display.headless follows headless)
  bool mute = false;             // start muted whatever the settings file says
  // Headless: how the virtual clock moves (from event to event, or 60 frames a second while
  // anything moves); both run the same events in the same order.
  engine::VirtualStep virtualStep = engine::VirtualStep::Events;
  // The window on the virtual clock too: frames follow one another as fast as they are drawn
  // (`rollgame rasters` draws the board's opening this way in a fraction of its real time).
  bool virtualClock = false;
  // Texts served in place of the files at these resource paths (the simulator's trial tables).
  std::map<std::string, std::string> providedTexts;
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

  engine::Loop& Loop() { return *objects_.loop; }
  engine::Scene& Scene() { return *objects_.scene; }
  ui::Display& Display() { return *objects_.display; }
  GameEntry* Entry() const { return entry_; }

 private:
  SessionObjects objects_;
  GameEntry* entry_ = nullptr;
  bool mute_ = false;
  bool shutDown_ = false;
};
