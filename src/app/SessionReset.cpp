// The reset of every process-wide object at the end of a session, in one order (see
// SessionReset.h). Each step may still use what the steps after it reset, never what the steps
// before it did:
//
//   1  scene              application quit, every object destroyed: the root behaviour saves the
//                         player and takes the managers down; the audio manager's pools go; then
//                         the desktop ad service's phone class (GameSession registers it)
//   2  audio output       one-shot sounds stopped, their volume back to 1, the sound device
//                         closed (the next session chooses its own output)
//   3  display            the window or its headless twin, its loop hooks and desktop device
//   4  main loop          every wait left is cancelled (its coroutine unwinds), every timer dropped
//   5  tweens             every tween killed without callbacks
//   6  UI root            children, listeners, packages, click sound, tooltip window; then the
//                         fly layer of reward icons and its pool (UIUtils)
//   7  managers           UIMgr, TipsMgr, HomePageMgr, DataMgr, ResMgr destroyed (the next
//                         Instance() makes each anew); the audio manager's instance and quitting
//                         flag cleared; the root behaviour forgotten. The save store (DataSaveMgr)
//                         stays: the caller reads its count of failed saves after the session,
//                         and the next session's player state clears it when it starts
//   8  held folders       the data folders the save store holds open are closed (the next save
//                         opens its folders again, wherever the data folder then is)
//   9  resources          no current resource root; the session's root and its cache destroyed
//   10 random source      seeded afresh, as in a new process
//   11 device             the headless twin current again, with nothing recorded
//
// To add a process-wide object (a pool of fly icons, say), add one line to kSteps at the place
// its dependencies allow, e.g. `[](SessionObjects&) { FlyIcons::Reset(); },  // fly-icon pool`
// and add it to the list above.
#include "SessionReset.h"

#include "Desktop/ShowAdsDesktop.h"
#include "GameEntry.h"
#include "HotFix/UI/HomePageMgr.h"
#include "Mgr/AudioMgr.h"
#include "Mgr/DataMgr.h"
#include "Mgr/ResMgr.h"
#include "Mgr/TipsMgr.h"
#include "Mgr/UIMgr.h"
#include "Utils/UIUtils.h"
#include "audio/OneShot.h"
#include "audio/Output.h"
#include "engine/Device.h"
#include "engine/PersistentData.h"
#include "engine/Random.h"
#include "ui/Root.h"
#include "ui/Tween.h"

namespace {

using ResetStep = void (*)(SessionObjects& session);

// One entry per object, in the order above.
constexpr ResetStep kSteps[] = {
    // scene
    [](SessionObjects& s) {
      if (s.scene && !s.scene->Quitting()) s.scene->Quit();
      s.scene.reset();
      ShowAdsDesktop::Unregister();
    },
    // audio output
    [](SessionObjects&) {
      audio::StopOneShots();
      audio::SetOneShotVolume(1);
      audio::Output::Use(nullptr);
    },
    [](SessionObjects& s) { s.display.reset(); },
    [](SessionObjects& s) { s.loop.reset(); },
    [](SessionObjects&) { ui::Tweens::Reset(); },
    [](SessionObjects&) { ui::Root::Reset(); },
    [](SessionObjects&) { UIUtils::ResetFly(); },
    [](SessionObjects&) { Mgr::UIMgr::ResetInstance(); },
    [](SessionObjects&) { Mgr::TipsMgr::ResetInstance(); },
    [](SessionObjects&) { HotFix::UI::HomePageMgr::ResetInstance(); },
    [](SessionObjects&) { Mgr::DataMgr::ResetInstance(); },
    [](SessionObjects&) { Mgr::ResMgr::ResetInstance(); },
    [](SessionObjects&) { Mgr::AudioMgr::ResetInstance(); },
    [](SessionObjects&) { GameEntry::ForgetIntance(); },
    [](SessionObjects&) { engine::PersistentData::ReleaseFolders(); },  // held folders
    // resources
    [](SessionObjects& s) {
      engine::Resources::SetCurrent(nullptr);
      s.resources.reset();
    },
    [](SessionObjects&) { engine::Random::Reset(); },
    // device
    [](SessionObjects&) {
      engine::Device::SetCurrent(nullptr);
      engine::DefaultHeadlessDevice().Reset();
    },
};

}  // namespace

void ResetProcessState(SessionObjects& session) {
  for (ResetStep step : kSteps) step(session);
}
