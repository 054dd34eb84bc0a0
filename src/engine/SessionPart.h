// The "current" slot of a piece of session state. A layer's process-wide state lives in an object
// that one session owns (a member of the session, made at its start and destroyed at its end);
// while that object lives it is its type's current one, which the layer's static accessors
// (Root::Instance(), Random::Range, ...) reach. Deriving from SessionPart<T> makes T such a piece.
//
// Parts nest: a part made while another of its type lives is current until it goes, and then the
// earlier one is current again (a test that runs a second session inside the first). They must
// go in the reverse order of their making, as members and locals do. Asking for the current part
// when none lives is a programmer's mistake: Current() aborts with a message naming the type.
// Main thread only.
#pragma once

#include "engine/TypeName.h"

namespace engine {

// Writes "engine: no <type> exists (...)" to stderr and aborts.
[[noreturn]] void NoCurrentPart(const std::string& typeName);

template <class T>
class SessionPart {
 public:
  static T& Current() {
    if (!s_current) NoCurrentPart(DottedTypeName<T>());
    return static_cast<T&>(*s_current);
  }
  static T* CurrentOrNull() { return s_current ? &static_cast<T&>(*s_current) : nullptr; }

  SessionPart(const SessionPart&) = delete;
  SessionPart& operator=(const SessionPart&) = delete;

 protected:
  SessionPart() : previous_(s_current) { s_current = this; }
  ~SessionPart() {
    if (s_current == this) s_current = previous_;
  }

 private:
  SessionPart* previous_;
  static inline SessionPart* s_current = nullptr;
};

}  // namespace engine
