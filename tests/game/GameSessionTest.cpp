// Whole game sessions in this process, headless: start, press the login button, run, shut down,
// and then the same again, as a seeded player running many games in one process does.
#include "GameSession.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "DataSaveMgr.h"
#include "GameEntry.h"
#include "HotFix/UI/HomePageView.h"
#include "HotFix/UI/LoginPageView.h"
#include "Mgr/AudioMgr.h"
#include "Mgr/DataMgr.h"
#include "Mgr/UIMgr.h"
#include "Support/TempDir.h"
#include "Utils/UIUtils.h"
#include "audio/Context.h"
#include "engine/Context.h"
#include "engine/PersistentData.h"
#include "engine/Resources.h"
#include "engine/SharedAssets.h"
#include "ui/Context.h"
#include "ui/Root.h"
#include "ui/Tween.h"

namespace {

// What one session showed at its milestones, to compare one session with the next.
struct SessionRecord {
  // The defaults are the opposite of what a good session shows. RunOneSession returns early when a
  // step fails, and the fields it didn't reach then fail the checks: loginOpenAfterLogin, for one,
  // stays true where the test expects false.
  bool started = false;
  bool audioManager = false;
  std::vector<std::string> rootAtStart, rootAfterLogin;
  std::vector<std::string> viewsAtStart, viewsAfterLogin;
  bool loginOpenAtStart = false, homeOpenAfterLogin = false, loginOpenAfterLogin = true;
  bool loginButtonStillBobs = true;

  // Compares member by member, and the name lists element by element, so the same widgets in
  // another order count as a difference.
  bool operator==(const SessionRecord&) const = default;
};

std::vector<std::string> RootChildren() {
  std::vector<std::string> names;
  for (const auto& child : ui::Root::Instance().Children()) names.push_back(child->Name());
  return names;
}

std::vector<std::string> OpenViews() {
  std::vector<std::string> names;
  for (BaseUIView* view : Mgr::UIMgr::Instance().ActiveViews())
    if (view->UIViewOpenStatus == UIViewOpenStatus::Open) names.push_back(view->WindowName);
  return names;
}

// Points the game's data and config folders into one temporary folder, then runs complete sessions
// one after another or nested. Sessions in a test share that folder, so a later one starts with
// whatever an earlier one saved.
class GameSessionTest : public ::testing::Test {
 protected:
  // Both places are set before a test body makes a session, so that its files land in the
  // temporary folder.
  GameSessionTest() {
    engine::PersistentData::SetOverride((dir.Path() / "data").string());
    ::setenv("ROLLGAME_CONFIG_DIR", (dir.Path() / "config").c_str(), 1);
  }
  // The body runs before the members are destroyed, so both settings are undone while the folder
  // still exists.
  ~GameSessionTest() override {
    ::unsetenv("ROLLGAME_CONFIG_DIR");
    engine::PersistentData::ClearOverride();
  }

  // Plays one fixed script and notes what is visible before and after the login tap. The session
  // is a local, so it is gone when the record reaches the caller, and the next call starts from
  // nothing but the saved files and the shared store, if one is given.
  static SessionRecord RunOneSession(engine::VirtualStep step = engine::VirtualStep::Events,
                                     std::shared_ptr<engine::SharedAssets> shared = nullptr) {
    SessionRecord r;
    SessionOptions options;
    options.headless = true;
    options.virtualStep = step;
    options.sharedAssets = std::move(shared);
    GameSession session(options);
    // A session on another clock than the one asked for gives a blank record, whose started is
    // false, rather than a comparison of the wrong thing.
    if (session.Loop().Stepping() != step) return r;
    session.Start();
    r.started = session.Entry()->Started();
    r.audioManager = Mgr::AudioMgr::Instance() != nullptr;
    r.rootAtStart = RootChildren();
    r.viewsAtStart = OpenViews();
    auto* login = Mgr::UIMgr::Instance().GetActive<HotFix::UI::LoginPageView>();
    r.loginOpenAtStart = Mgr::UIMgr::Instance().CheckOpen<HotFix::UI::LoginPageView>();
    if (!login || !login->m_UiComp || !login->m_UiComp->m_loginBtn) return r;
    // Holds the button by shared pointer, since the tap closes its page and the tween question
    // further down still needs a live widget.
    std::shared_ptr<ui::Button> button = login->m_UiComp->m_loginBtn;
    ui::Root::Instance().Tap(*button);
    // Gives the page change time to finish before the second set of readings.
    session.RunFor(5);
    r.rootAfterLogin = RootChildren();
    r.viewsAfterLogin = OpenViews();
    r.homeOpenAfterLogin = Mgr::UIMgr::Instance().CheckOpen<HotFix::UI::HomePageView>();
    r.loginOpenAfterLogin = Mgr::UIMgr::Instance().CheckOpen<HotFix::UI::LoginPageView>();
    r.loginButtonStillBobs = ui::Tweens::IsTweening(*button);
    session.Shutdown();
    return r;
  }

  TempDir dir{"rollgame-session"};
};

TEST_F(GameSessionTest, ASecondSessionInTheSameProcessRunsExactlyLikeTheFirst) {
  // The first session is checked against fixed expectations, because two sessions that broke in
  // the same way would still compare equal.
  SessionRecord first = RunOneSession();
  ASSERT_TRUE(first.started);
  EXPECT_TRUE(first.audioManager);
  EXPECT_TRUE(first.loginOpenAtStart);
  EXPECT_TRUE(first.homeOpenAfterLogin);
  EXPECT_FALSE(first.loginOpenAfterLogin);
  EXPECT_FALSE(first.loginButtonStillBobs) << "the bob ends when the login page closes";

  SessionRecord second = RunOneSession();
  EXPECT_TRUE(second.started) << "the second start-up got through";
  EXPECT_TRUE(second.audioManager) << "the audio manager is made again";
  // The lists are compared one by one so that a failure tells which milestone differs; the
  // whole-record comparison at the end covers the remaining fields.
  EXPECT_EQ(second.rootAtStart, first.rootAtStart) << "no stale widgets on the UI root";
  EXPECT_EQ(second.viewsAtStart, first.viewsAtStart);
  EXPECT_EQ(second.rootAfterLogin, first.rootAfterLogin);
  EXPECT_EQ(second.viewsAfterLogin, first.viewsAfterLogin);
  EXPECT_TRUE(second == first);
}

TEST_F(GameSessionTest, AFrameSteppedSessionShowsWhatAnEventJumpingOneShows) {
  SessionRecord events = RunOneSession(engine::VirtualStep::Events);
  SessionRecord frames = RunOneSession(engine::VirtualStep::Frames);
  ASSERT_TRUE(frames.started) << "the session runs on the clock it was asked for";
  EXPECT_TRUE(frames == events);
  EXPECT_TRUE(frames.homeOpenAfterLogin);
}

TEST_F(GameSessionTest, SessionsSharingTheirDesignDataRunLikeSessionsThatParseTheirOwn) {
  // The baseline runs without a store. The next session fills the store and the one after finds it
  // filled, so both paths are held against the same record.
  SessionRecord alone = RunOneSession();
  auto shared = std::make_shared<engine::SharedAssets>();
  SessionRecord first = RunOneSession(engine::VirtualStep::Events, shared);
  EXPECT_GT(shared->Count(), 2u) << "the packages, the skeleton and the tables were kept";
  SessionRecord second = RunOneSession(engine::VirtualStep::Events, shared);
  EXPECT_TRUE(first == alone);
  EXPECT_TRUE(second == alone) << "the second session built its views from the shared data";
}

// The design tables a session with this store and these served texts builds.
std::shared_ptr<const Data::Tables> TablesOf(const std::shared_ptr<engine::SharedAssets>& shared,
                                             std::map<std::string, std::string> texts) {
  SessionOptions options;
  options.headless = true;
  // The game itself isn't needed: asking DataMgr for the tables is enough to build them.
  options.withGame = false;
  options.sharedAssets = shared;
  options.providedTexts = std::move(texts);
  GameSession session(options);
  // The reference is compared while the session is alive, and the store is searched with the
  // fingerprint of the session's own current resources. What is returned is a shared pointer,
  // which stays valid after the session ends.
  const Data::Tables& tables = Mgr::DataMgr::Instance().CfgTables();
  // The store holds them past the session, unless it kept none.
  std::shared_ptr<const Data::Tables> held =
      shared ? shared->Find<const Data::Tables>("design tables",
                                                engine::Resources::Current().Fingerprint())
             : nullptr;
  // The store must hold the very object the session uses, not an equal copy. Without a store there
  // is nothing to compare and null is returned.
  EXPECT_TRUE(!shared || held.get() == &tables);
  return held;
}

TEST_F(GameSessionTest, SharedTablesAreTheSameOnlyForTheSameServedTexts) {
  auto shared = std::make_shared<engine::SharedAssets>();
  // No session is running yet, so the shipped text is read through a Resources object of its own.
  std::shared_ptr<const engine::TextAsset> reward =
      engine::Resources(engine::Resources::DefaultRoot()).LoadText("CfgDataJson/rollreward");
  ASSERT_NE(reward, nullptr);
  // The first map is empty, so nothing is served in place of the shipped files. The second adds
  // one trailing space, which leaves the JSON's meaning unchanged: the tables must be told apart
  // by the text, not by the parsed values.
  const std::map<std::string, std::string> shipped,
      trial = {{"CfgDataJson/rollreward", reward->text + " "}};
  auto first = TablesOf(shared, shipped);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(TablesOf(shared, shipped), first) << "the same files: the tables are shared";
  auto other = TablesOf(shared, trial);
  ASSERT_NE(other, nullptr);
  // The first set is still held here, so a new set can't be placed at its address and the pointer
  // comparison is reliable.
  EXPECT_NE(other, first) << "another text served: tables of their own";
  // Two different sets were built, but the second replaced the first in the store; the first lives
  // on through the test's own pointer.
  EXPECT_EQ(shared->Count(), 1u) << "one table set kept at a time";
  EXPECT_EQ(TablesOf(nullptr, shipped), nullptr);
}

// The descriptors of this process that lead into a folder.
int OpenUnder(const std::filesystem::path& folder) {
  int n = 0;
  // With an error code the calls report failure instead of throwing: an unreadable folder gives a
  // count of 0, and a descriptor whose link can't be read is skipped.
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
    const std::filesystem::path target = std::filesystem::read_symlink(e.path(), ec);
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test.
    if (!ec && target.string().rfind(folder.string(), 0) == 0) ++n;
  }
  return n;
}

TEST_F(GameSessionTest, ASessionLeavesNoProcessWideObjectBehind) {
  {
    SessionOptions options;
    GameSession session(options);
    session.Start();
    session.RunFor(1);
    // Shows that the count works while the session is alive; otherwise the zero expected
    // afterwards would prove nothing.
    ASSERT_GT(OpenUnder(dir.Path() / "data"), 0) << "the save store holds its folders";
  }
  EXPECT_EQ(OpenUnder(dir.Path() / "data"), 0) << "the held folders are closed";
  // Shutdown was not called, so the session's destructor alone has to empty these slots.
  EXPECT_EQ(engine::Loop::MainOrNull(), nullptr);
  EXPECT_EQ(engine::Scene::CurrentOrNull(), nullptr);
  EXPECT_EQ(engine::Resources::CurrentOrNull(), nullptr);
  EXPECT_EQ(engine::Context::CurrentOrNull(), nullptr) << "random source, device, folders";
  EXPECT_EQ(ui::Context::CurrentOrNull(), nullptr) << "UI root, tweens, packages";
  EXPECT_EQ(audio::Context::CurrentOrNull(), nullptr) << "sound output, one-shots";
  EXPECT_EQ(GameEntry::Intance(), nullptr);
  EXPECT_EQ(SingletonMonoSlot<Mgr::AudioMgr>::CurrentOrNull(), nullptr);
  EXPECT_EQ(SingletonSlot<Mgr::UIMgr>::CurrentOrNull(), nullptr) << "the view manager";
  EXPECT_EQ(SingletonSlot<DataSaveMgr>::CurrentOrNull(), nullptr) << "the save store";
  EXPECT_EQ(UIUtils::FlyIcons::CurrentOrNull(), nullptr);
}

TEST_F(GameSessionTest, ASessionMadeInsideAnotherLeavesTheOuterOneCurrent) {
  GameSession outer(SessionOptions{});
  // Taken before the inner session exists, so the addresses are known to be the outer session's.
  ui::Root& outerRoot = ui::Root::Instance();
  Mgr::UIMgr& outerViews = Mgr::UIMgr::Instance();
  {
    GameSession inner(SessionOptions{});
    EXPECT_NE(&ui::Root::Instance(), &outerRoot);
    EXPECT_NE(&Mgr::UIMgr::Instance(), &outerViews);
  }
  // The end of the inner session must put the outer one's objects back, not just clear the current
  // ones.
  EXPECT_EQ(&ui::Root::Instance(), &outerRoot);
  EXPECT_EQ(&Mgr::UIMgr::Instance(), &outerViews);
  EXPECT_EQ(&engine::Loop::Main(), &outer.Loop());
}

}  // namespace
