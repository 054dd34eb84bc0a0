// The desktop stand-ins of a session, behind the seams the game calls: the ad service behind the
// ad bridge's phone object (ShowAdsDesktop, through engine::PhoneBridge) and the silent sound
// output behind audio::Output (which records every sound for tests). FindStandIns() is the one
// query that finds both; each is null when the session has the other thing (a recording phone
// object, the SDL output). Only while a session runs (the sound output is the session's); main
// thread only.
#pragma once

#include "Desktop/ShowAdsDesktop.h"
#include "audio/headless/HeadlessOutput.h"

struct StandIns {
  ShowAdsDesktop* ads = nullptr;
  audio::HeadlessOutput* silentOutput = nullptr;

  // The overlay of the ad that plays, or null.
  AdView* PlayingAd() const { return ads ? ads->Playing() : nullptr; }
};

StandIns FindStandIns();
