// The browser build's stand-in for loading libraries by name: a WebAssembly program has no shared
// libraries, so the big optional libraries are linked in and the program lists their functions
// here, under the library names the desktop loads them by. engine::RuntimeLibrary::Open and Find
// (src/engine/web/RuntimeLibrary.cpp) then bind from this list exactly as the desktop binds from
// the loaded library, and a missing entry fails the same way a missing library does.
#pragma once

namespace engine::LinkedLibraries {

// Lists a function of a linked library. Main thread, before the first Open of that library.
void Provide(const char* library, const char* function, void* address);

}  // namespace engine::LinkedLibraries
