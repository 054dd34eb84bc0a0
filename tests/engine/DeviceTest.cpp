// The headless device twin records what the game asked of the device.
#include "engine/Device.h"

#include <gtest/gtest.h>

#include "engine/Context.h"
#include "engine/PhoneBridge.h"
#include "engine/Scene.h"

using namespace engine;

// Calls made through Device::Current() must land in the device that was set, both as state that
// can be asked for and as lines of text in call order, with the argument after the name.
TEST(Device, HeadlessTwinRecordsCalls) {
  Context engine;
  HeadlessDevice device;
  Device::SetCurrent(&device);
  Device::Current().SetSleepTimeout(SleepTimeout::NeverSleep);
  Device::Current().SetClipboardText("CODE");
  Device::Current().Vibrate();
  EXPECT_EQ(device.Sleep(), SleepTimeout::NeverSleep);
  EXPECT_EQ(device.ClipboardText(), "CODE");
  EXPECT_EQ(device.Vibrations(), 1);
  EXPECT_EQ(device.Calls(), (std::vector<std::string>{"SetSleepTimeout NeverSleep",
                                                      "SetClipboardText CODE", "Vibrate"}));
  // The current device is a plain pointer to a local, so it is taken back before that local is
  // destroyed. Null selects the default headless twin.
  Device::SetCurrent(nullptr);
  EXPECT_EQ(&Device::Current(), &DefaultHeadlessDevice());
}

// The default twin goes with the engine context: the vibration recorded in the first block must
// not show once a second context has been made.
TEST(Device, EachSessionHasAHeadlessTwinOfItsOwn) {
  {
    Context engine;
    Device::Current().Vibrate();
    EXPECT_EQ(DefaultHeadlessDevice().Vibrations(), 1);
  }
  Context next;
  EXPECT_EQ(DefaultHeadlessDevice().Vibrations(), 0) << "nothing recorded in the next session";
  EXPECT_TRUE(DefaultHeadlessDevice().Calls().empty());
}

namespace {
// Keeps every message as "name:argument", so one comparison checks the text, the order and the
// number of messages.
struct Listener : Behaviour {
  std::vector<std::string> got;
  void OnMessage(const std::string& m, const std::string& a) override {
    got.push_back(m + ":" + a);
  }
};
// The inherited constructors leave count unset, so whoever makes one must point it at a counter
// before the first Call.
struct Counting : PhoneObject {
  using PhoneObject::PhoneObject;
  int* count;
  void Call(const std::string& m, const std::vector<std::string>& a) override {
    ++*count;
    // The base class still gets the call, so counting adds to its behaviour and does not replace
    // it.
    PhoneObject::Call(m, a);
  }
};
}  // namespace

TEST(PhoneBridge, UnregisteredClassRecordsCalls) {
  // Nothing is registered under this name, so Create falls back to an object that just records its
  // calls.
  auto obj = PhoneBridge::Create("com.example.Nothing");
  obj->Call("ShowAds", {"a", "b"});
  ASSERT_EQ(obj->Calls().size(), 1u);
  EXPECT_EQ(obj->Calls()[0].method, "ShowAds");
  EXPECT_EQ(obj->Calls()[0].arguments, (std::vector<std::string>{"a", "b"}));
}

TEST(PhoneBridge, RegisteredClassIsMadeByName) {
  int count = 0;
  // The factory holds a reference to the local count, so the class has to be unregistered before
  // the test returns.
  PhoneBridge::RegisterClass("com.example.Ads", [&](const std::string& name) {
    auto c = std::make_unique<Counting>(name);
    c->count = &count;
    return c;
  });
  auto obj = PhoneBridge::Create("com.example.Ads");
  obj->Call("Show", {});
  EXPECT_EQ(count, 1);
  EXPECT_EQ(obj->ClassName(), "com.example.Ads");
  PhoneBridge::UnregisterClass("com.example.Ads");
}

TEST(PhoneBridge, MessagesReachTheNamedObject) {
  Loop loop;
  Scene scene;
  Listener& l = scene.CreateObject("AdMgr").AddBehaviour<Listener>();
  LogCapture log;
  EXPECT_TRUE(PhoneBridge::SendMessage("AdMgr", "OnReward", "1"));
  // A message to a name that no object has is reported twice over: by the false result and by a
  // log line with the name.
  EXPECT_FALSE(PhoneBridge::SendMessage("Nobody", "OnReward", "1"));
  EXPECT_EQ(l.got, (std::vector<std::string>{"OnReward:1"}));
  EXPECT_TRUE(log.Contains("Nobody"));
}
