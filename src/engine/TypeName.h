// The full name of a C++ type in dotted form ("Mgr::UIMgr" becomes "Mgr.UIMgr"), for messages and
// for naming scene objects after the behaviour they carry.
#pragma once

#include <string>
#include <typeinfo>

namespace engine {

std::string DottedTypeName(const std::type_info& type);
// The last component of the dotted name: "Mgr.AudioMgr" -> "AudioMgr".
std::string ShortTypeName(const std::type_info& type);

template <class T>
std::string DottedTypeName() {
  return DottedTypeName(typeid(T));
}
template <class T>
std::string ShortTypeName() {
  return ShortTypeName(typeid(T));
}

}  // namespace engine
