// Where the displays meet the UI tree: the one place that knows how the UI root is reached, drawn,
// sized and given pointer input. The SDL display and the headless display both go through it.
// Main thread only; with no UI root yet, a frame is just the background.
#pragma once

#include "ui/Renderer.h"

namespace ui {

// One whole frame of the UI root (BeginFrame ... EndFrame) through renderer.
void DrawRoot(Renderer& renderer);
// The drawable's size in pixels; the root scales its content to it.
void SetRootScreenSize(int pixelWidth, int pixelHeight);

enum class PointerPhase { Down, Move, Up };
// A pointer press, move or release in window pixels.
void SendPointerToRoot(PointerPhase phase, float x, float y);

}  // namespace ui
