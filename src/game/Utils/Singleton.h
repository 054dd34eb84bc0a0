// Base of the plain managers: one instance per session and type, made on first use, with an
// explicit Init / UnInit pair that runs OnInit / OnUnInit at most once between the two.
//
// A manager derives as `class UIMgr : public Singleton<UIMgr>` and reaches itself through
// UIMgr::Instance(). The instance lives in a SingletonSlot<UIMgr>, a member of the session's game
// context (GameContext.h): Instance() serves the current slot's instance and aborts with a message
// when no slot lives; destroying the slot destroys the instance (without UnInit), and the next
// session's slot makes a fresh one. Making a second instance of the same type in one slot throws
// SingletonError, whose text is the dotted type name followed by "can not be created again!!!".
// Main thread only.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/SessionPart.h"
#include "engine/TypeName.h"

class SingletonError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

template <class T>
class Singleton;

// One session's instance of T (none until the first Instance()).
template <class T>
class SingletonSlot : public engine::SessionPart<SingletonSlot<T>> {
 public:
  SingletonSlot() = default;
  ~SingletonSlot() { instance_.reset(); }

 private:
  friend class Singleton<T>;
  std::unique_ptr<T> instance_;
  bool created_ = false;
};

template <class T>
class Singleton {
 public:
  static T& Instance() {
    SingletonSlot<T>& slot = SingletonSlot<T>::Current();
    if (!slot.instance_) slot.instance_.reset(new T());
    return *slot.instance_;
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
    SingletonSlot<T>& slot = SingletonSlot<T>::Current();
    if (slot.created_)
      throw SingletonError(engine::DottedTypeName<T>() + "can not be created again!!!");
    slot.created_ = true;
  }
  virtual ~Singleton() = default;

  // Subclasses call the base version first in OnInit and last in OnUnInit.
  virtual void OnInit() {}
  virtual void OnUnInit() {}

 private:
  bool m_Init = false;
};
