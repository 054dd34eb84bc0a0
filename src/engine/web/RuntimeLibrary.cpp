// Binding a library's functions by name in the browser build (see LinkedLibraries.h): the libraries
// are linked in, and Open and Find look up what the program listed.
#include <map>
#include <string>

#include "engine/RuntimeLibrary.h"
#include "engine/web/LinkedLibraries.h"

namespace engine {
namespace {
using Functions = std::map<std::string, void*, std::less<>>;

std::map<std::string, Functions, std::less<>>& Listed() {
  static std::map<std::string, Functions, std::less<>> libraries;
  return libraries;
}
}  // namespace

void LinkedLibraries::Provide(const char* library, const char* function, void* address) {
  Listed()[library][function] = address;
}

void* RuntimeLibrary::Open(const char* name, std::string& error) {
  auto found = Listed().find(std::string_view(name));
  if (found == Listed().end()) {
    if (error.empty()) error = std::string("cannot load ") + name + ": not linked into this build";
    return nullptr;
  }
  return &found->second;
}

void* RuntimeLibrary::Find(void* library, const char* libraryName, const char* function,
                           std::string& error) {
  void* address = nullptr;
  if (library) {
    const Functions& functions = *static_cast<const Functions*>(library);
    if (auto found = functions.find(std::string_view(function)); found != functions.end())
      address = found->second;
  }
  if (address == nullptr && error.empty()) error = std::string(libraryName) + " lacks " + function;
  return address;
}

}  // namespace engine
