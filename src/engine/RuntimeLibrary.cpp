// Loading libraries by name (see RuntimeLibrary.h).
#include "engine/RuntimeLibrary.h"

#include <dlfcn.h>

namespace engine::RuntimeLibrary {

// Wraps dlopen and dlsym so that a null handle from Open can go straight into Find.
void* Open(const char* name, std::string& error) {
  void* library = ::dlopen(name, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr && error.empty()) {
    const char* why = ::dlerror();
    error = std::string("cannot load ") + name + ": " + (why ? why : "unknown reason");
  }
  return library;
}

void* Find(void* library, const char* libraryName, const char* function, std::string& error) {
  // A null handle must not reach dlsym: where RTLD_DEFAULT is null, it would search the symbols
  // already loaded in the process.
  void* address = library ? ::dlsym(library, function) : nullptr;
  if (address == nullptr && error.empty()) error = std::string(libraryName) + " lacks " + function;
  return address;
}

}  // namespace engine::RuntimeLibrary
