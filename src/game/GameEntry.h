// The root behaviour of the game: it brings every manager up when it starts and takes them down
// when it is destroyed, and it hosts the frame-stepped routines that must outlive the view that
// started them (reward flights, the confirm page's countdown, picture downloads).
//
// Start-up (OnStarted), in this order:
//   1  Intance = this; it begins hosting routines (RoutineHost::Current)
//   2  ao = a phone-side object of the ad bridge class
//   3  the screen never sleeps
//   4  UI toolkit: content scale, global click sound, global tooltip window
//   5  UIMgr.Init   6  HomePageMgr.Init   7  ResMgr.Init   8  DataMgr.Init
//   9  AudioMgr instance and Init
//   10 open the login page
// Shutdown (OnDestroyed), in this order: ResMgr, DataMgr, HomePageMgr, UIMgr (UnInit each).
// Start-up does not guard its steps: a failure ends it there and passes out of the frame.
#pragma once

#include <memory>

#include "Utils/RoutineHost.h"
#include "engine/PhoneBridge.h"
#include "engine/SessionPart.h"

class GameEntry : public RoutineHost {
 public:
  static constexpr const char* kClickSound = "Sound/UI_click";
  static constexpr const char* kTooltipWindow = "ui://Common/CcTips";

  // Where a session keeps its running root behaviour (a member of GameContext.h).
  struct IntanceSlot : engine::SessionPart<IntanceSlot> {
    GameEntry* entry = nullptr;
  };

  // The running root behaviour of the session; set at start-up and not cleared when it is
  // destroyed, only with the session. Null before start-up and outside a session.
  static GameEntry* Intance() {
    IntanceSlot* slot = IntanceSlot::CurrentOrNull();
    return slot ? slot->entry : nullptr;
  }

  void InitUiMgrs();
  void UnInitUiMgrs();

  engine::PhoneObject* Ao() const { return ao.get(); }
  bool Started() const { return started_; }

 protected:
  void OnStarted() override;
  void OnDestroyed() override;

 private:
  void SetUpUiToolkit();

  std::unique_ptr<engine::PhoneObject> ao;
  bool started_ = false;
};
