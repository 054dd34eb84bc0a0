// Lists the linked image and sound libraries' functions for the engine's binding by name (see
// LinkedLibraries.cpp). The page calls it once, before the game starts.
#pragma once

namespace web {
void ProvideLinkedLibraries();
}
