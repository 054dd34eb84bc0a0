// Base of the plain managers: one process-wide instance per type, made on first use, with an
// explicit Init / UnInit pair that runs OnInit / OnUnInit at most once between the two.
//
// A manager derives as `class UIMgr : public Singleton<UIMgr>` and reaches itself through
// UIMgr::Instance(). Making a second instance of the same type throws SingletonError, whose text is
// the dotted type name followed by "can not be created again!!!". ResetInstance destroys the
// instance, so the next Instance() makes a fresh one (a new session in the same process, see
// app/SessionReset.h). Main thread only.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/TypeName.h"

class SingletonError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

template <class T>
class Singleton {
 public:
  static T& Instance() {
    if (!s_instance) s_instance.reset(new T());
    return *s_instance;
  }
  // Destroys the instance (without UnInit); the next Instance() makes a new one.
  static void ResetInstance() {
    s_instance.reset();
    s_created = false;
  }

  void Init() {
    if (m_Init) return;
    m_Init = true;
    OnInit();
  }
  void UnInit() {
    if (!m_Init) return;
    m_Init = false;
    OnUnInit();
  }
  bool IsInit() const { return m_Init; }

  Singleton(const Singleton&) = delete;
  Singleton& operator=(const Singleton&) = delete;

 protected:
  Singleton() {
    if (s_created)
      throw SingletonError(engine::DottedTypeName<T>() + "can not be created again!!!");
    s_created = true;
  }
  virtual ~Singleton() = default;

  // Subclasses call the base version first in OnInit and last in OnUnInit.
  virtual void OnInit() {}
  virtual void OnUnInit() {}

 private:
  bool m_Init = false;
  static inline bool s_created = false;
  static inline std::unique_ptr<T> s_instance;
};
