// A shared library loaded by name at run time rather than linked, for the big optional ones (the
// sound mixer, the picture decoders, the HTTP client) that a start should not pay for. A library
// once loaded stays for the process, as a linked one would; there is no unload. Failures come back
// as a reason in the caller's error text, the first one only, so a caller can bind every function
// it needs and then look once.
#pragma once

#include <string>

namespace engine::RuntimeLibrary {

// The library's handle, or null with the reason in error.
void* Open(const char* name, std::string& error);
// The address of a function of the library, or null (error names the library and the function
// unless it already holds a reason).
void* Find(void* library, const char* libraryName, const char* function, std::string& error);

// Find, stored as the function pointer type of `out`; whether it was found.
template <class Fn>
bool Bind(void* library, const char* libraryName, const char* function, Fn& out,
          std::string& error) {
  out = reinterpret_cast<Fn>(Find(library, libraryName, function, error));
  return out != nullptr;
}

}  // namespace engine::RuntimeLibrary
