// The game layer's share of a session's state: the save store, the root behaviour of the run, the
// audio manager, the plain managers, the fly layer of reward icons and the warn-once record of
// the dice animation. Each manager's Instance() (Singleton.h, SingletonMono.h),
// GameEntry::Intance(), UIUtils' fly layer and SkeletonAni reach the current one. A session makes
// one GameContext at its start; destroying it is the game's reset, in the reverse order of the
// members below:
//
//   missingPictures   the dice animation's reported attachments forgotten
//   flyIcons          the fly layer emptied and taken off its root, its pooled icons dropped
//   uiMgr             the view manager and every view it made
//   tipsMgr           the tips manager and its tips component
//   homePageMgr       the player's records (saved before, by the root behaviour's shutdown)
//   dataMgr           the design tables
//   resMgr            the resource cache
//   audioMgr          the audio manager's instance and quitting flag (its object went with the
//   scene) entry             the root behaviour of the run forgotten saveStore         the save
//   store, last: a caller reads its count of failed saves up to here
//
// None of these destructors saves or plays anything: the scene's end (which comes first, see
// GameSession.h) is where the root behaviour saves. The one exception is the save store, which
// writes the saves that a frame cut short by a throw left waiting for its commit (DataSaveMgr.h).
// Main thread only.
#pragma once

#include "GameEntry.h"
#include "Utils/Singleton.h"
#include "Utils/SingletonMono.h"
#include "Utils/SkeletonAni.h"
#include "Utils/UIUtils.h"

class DataSaveMgr;
namespace Mgr {
class AudioMgr;
class DataMgr;
class ResMgr;
class TipsMgr;
class UIMgr;
}  // namespace Mgr
namespace HotFix::UI {
class HomePageMgr;
}

class GameContext {
 public:
  GameContext();
  ~GameContext();
  GameContext(const GameContext&) = delete;
  GameContext& operator=(const GameContext&) = delete;

  SingletonSlot<DataSaveMgr> saveStore;
  GameEntry::IntanceSlot entry;
  SingletonMonoSlot<Mgr::AudioMgr> audioMgr;
  SingletonSlot<Mgr::ResMgr> resMgr;
  SingletonSlot<Mgr::DataMgr> dataMgr;
  SingletonSlot<HotFix::UI::HomePageMgr> homePageMgr;
  SingletonSlot<Mgr::TipsMgr> tipsMgr;
  SingletonSlot<Mgr::UIMgr> uiMgr;
  UIUtils::FlyIcons flyIcons;
  SkeletonAni::MissingPictures missingPictures;
};
