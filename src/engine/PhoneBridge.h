// The bridge to phone-side objects: an object of a phone class is made by class name and its
// methods are called by name with text arguments; the phone side calls back a method by name on a
// named scene object. On the desktop a class is whatever was registered for its name here (the
// game registers a stand-in for the ad service); an unregistered class gives an object that only
// records its calls. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class PhoneObject {
 public:
  explicit PhoneObject(std::string className) : className_(std::move(className)) {}
  virtual ~PhoneObject() = default;
  const std::string& ClassName() const { return className_; }

  // Calls a method by name; the base records the call and does nothing else.
  virtual void Call(const std::string& method, const std::vector<std::string>& arguments);
  struct CallRecord {
    std::string method;
    std::vector<std::string> arguments;
  };
  const std::vector<CallRecord>& Calls() const { return calls_; }

 private:
  std::string className_;
  std::vector<CallRecord> calls_;
};

namespace PhoneBridge {

using Factory = std::function<std::unique_ptr<PhoneObject>(const std::string& className)>;
void RegisterClass(const std::string& className, Factory factory);
void UnregisterClass(const std::string& className);
// Makes an object of the class (no constructor arguments).
std::unique_ptr<PhoneObject> Create(const std::string& className);
// Delivers a call from the phone side to every behaviour of the named scene object; returns false
// (and logs a warning) when no live object has that name.
bool SendMessage(const std::string& objectName, const std::string& method,
                 const std::string& argument);

}  // namespace PhoneBridge
}  // namespace engine
