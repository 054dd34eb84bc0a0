// The device services and their recording headless twin (see Device.h).
#include "engine/Device.h"

#include "engine/Context.h"

namespace engine {

// The free and static functions look up the current Context on each call, so the installed device
// and its fallback change with the session. The twin keeps the latest values in fields and the
// history in calls_.
HeadlessDevice& DefaultHeadlessDevice() {
  return Context::Current().headlessDevice;
}

Device& Device::Current() {
  Context& context = Context::Current();
  return context.device ? *context.device : context.headlessDevice;
}
void Device::SetCurrent(Device* device) {
  // Only the pointer is kept, so the device must live until it is replaced.
  Context::Current().device = device;
}

void HeadlessDevice::SetSleepTimeout(SleepTimeout timeout) {
  sleep_ = timeout;
  calls_.push_back(timeout == SleepTimeout::NeverSleep ? "SetSleepTimeout NeverSleep"
                                                       : "SetSleepTimeout SystemSetting");
}

void HeadlessDevice::SetClipboardText(const std::string& text) {
  clipboard_ = text;
  calls_.push_back("SetClipboardText " + text);
}

void HeadlessDevice::Vibrate() {
  ++vibrations_;
  calls_.push_back("Vibrate");
}

}  // namespace engine
