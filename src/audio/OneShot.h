// Fire-and-forget sounds, such as the UI toolkit's button click: PlayOneShot starts a clip once
// on a source of its own, reusing a one-shot source whose sound has ended. Each one-shot plays at
// volume x OneShotVolume(); the audio manager keeps that factor equal to its effect volume, so a
// muted game clicks silently too. Main thread only.
#pragma once

#include <cstddef>
#include <memory>

#include "audio/Clip.h"

namespace audio {

// Plays clip once; null clip does nothing.
void PlayOneShot(const std::shared_ptr<Clip>& clip, float volume = 1.0f);
float OneShotVolume();
void SetOneShotVolume(float volume);
// One-shot sources that exist now (playing or waiting for reuse).
std::size_t OneShotSources();
// Stops and drops every one-shot source (before the output is replaced, and at shutdown).
void StopOneShots();

}  // namespace audio
