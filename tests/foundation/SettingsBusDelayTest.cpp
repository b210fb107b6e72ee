// Settings and preference keys, the event bus, delayed calls and threaded
// tasks, the log front and the utilities.
#include <thread>

#include "FoundationFixture.h"
#include "engine/core/Resources.h"
#include "engine/core/Serialize.h"
#include "engine/core/Template.h"
#include "foundation/application/ApplicationManager.h"
#include "foundation/application/GamePlayerPrefs.h"
#include "foundation/application/GameSetting.h"
#include "foundation/application/NotificationCenter.h"
#include "foundation/utils/CallFuncDelay.h"
#include "foundation/utils/MyUtils.h"
#include "foundation/utils/WaitForThreadedTask.h"
#include "platform/Android.h"

using namespace game;

namespace bustest {
// Counts deliveries; optionally unregisters itself (or another) mid-post.
class Listener : public engine::Script {
  ENGINE_OBJECT(Listener, engine::Script)
 public:
  // Tests read this to tell a delivered post from a skipped one: an observer removed before its
  // turn keeps its old value.
  int count = 0;
  // Both removal switches act inside the handler, so the bus's observer list changes while a post
  // is still walking through it.
  bool removeSelf = false;
  Listener* removeOther = nullptr;
  std::string lastName;
  void OnLocalizeChange() {
    ++count;
    // The null test makes a call from outside a post record an empty name instead of reading
    // through a null pointer.
    lastName = NotificationCenter::Current() ? NotificationCenter::Current()->name : "";
    if (removeSelf) NotificationCenter::DefaultCenter()->RemoveObserver(this, "OnLocalizeChange");
    if (removeOther) NotificationCenter::DefaultCenter()->RemoveObserver(removeOther, "OnLocalizeChange");
  }
  void Boom() { throw std::runtime_error("handler failed"); }
  // Observers are registered by handler name as text, so the names given here must match the
  // strings passed to AddObserver and RemoveObserver.
  static void Reflect(engine::TypeBuilder<Listener>& t) {
    t.Method("OnLocalizeChange", &Listener::OnLocalizeChange).Method("Boom", &Listener::Boom);
  }
};
ENGINE_REGISTER_IN_PROGRAM(Listener)
}  // namespace bustest

using bustest::Listener;

// Stores values that differ from the defaults checked first, then reads them back in a simulated
// second run. A value that equals its default again was therefore not loaded.
TEST_F(FoundationTest, SettingsPersistAcrossRuns) {
  auto* s = GameSetting::getInstance();
  EXPECT_TRUE(s->SOUND && s->MUSIC && s->VIBRATION && s->ANIM_UI && s->VFX);
  EXPECT_EQ(s->JOYSTICK_TYPE, 1);
  EXPECT_EQ(GamePlayerPrefs::GetLocalize(), "en");
  s->SaveSetting_Sound(false);
  s->SaveSetting_Vibration(false);
  s->SaveSetting_VFX(false);
  s->SaveSetting_FPS(2);
  GamePlayerPrefs::SaveLocalize("vi");

  engine::PlayerPrefs::Reload();  // a new run reads the file
  Restart();
  // Fetched again after the restart, so the checks read what the new run loaded and not the fields
  // changed above.
  s = GameSetting::getInstance();
  EXPECT_FALSE(s->SOUND);
  EXPECT_FALSE(s->VIBRATION);
  EXPECT_TRUE(s->MUSIC);
  EXPECT_TRUE(s->VFX);           // effects start on in every run
  EXPECT_EQ(s->FPS_MODE, 1);     // not loaded
  // The stored 2 is intact although the field is back at 1, which separates saving the value from
  // loading it.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("setting_FPS_MODE"), 2);
  EXPECT_EQ(GamePlayerPrefs::GetLocalize(), "vi");

  EXPECT_EQ(GamePlayerPrefs::CheckLastTime("never"), -1);
  // From an empty text, adding "a" gives ",a". The second "a" is already in the list and changes
  // nothing, and "b" then gives ",a,b".
  GamePlayerPrefs::SetList("l", "a");
  GamePlayerPrefs::SetList("l", "a");
  GamePlayerPrefs::SetList("l", "b");
  EXPECT_EQ(engine::PlayerPrefs::GetString("l"), ",a,b");  // an empty stored text counts as one empty element
  EXPECT_TRUE(GamePlayerPrefs::IsInList("l", "b"));
}

// The observers are registered in the order a, b, c. In the first post a runs and removes itself,
// then b runs and removes c before its turn. The counts end at 1, 1 and 0, and only b stays
// registered.
TEST_F(FoundationTest, BusDeliversAndSurvivesUnregisteringMidPost) {
  auto* bus = NotificationCenter::DefaultCenter();
  auto* a = world->CreateGameObject("A")->AddComponent<Listener>();
  auto* b = world->CreateGameObject("B")->AddComponent<Listener>();
  auto* c = world->CreateGameObject("C")->AddComponent<Listener>();
  for (auto* l : {a, b, c}) bus->AddObserver(l, "OnLocalizeChange");
  bus->AddObserver(a, "OnLocalizeChange");  // once per name
  a->removeSelf = true;
  b->removeOther = c;  // c was removed before its turn: skipped

  bus->PostNotification(nullptr, "OnLocalizeChange");
  EXPECT_EQ(a->count, 1);
  EXPECT_EQ(b->count, 1);
  EXPECT_EQ(c->count, 0);
  EXPECT_EQ(b->lastName, "OnLocalizeChange");
  EXPECT_EQ(bus->ObserverCount("OnLocalizeChange"), 1u);

  // b dies without unregistering, so the next post meets an observer whose object is gone and must
  // get past it.
  engine::Object::DestroyImmediate(b->gameObject());
  bus->PostNotification(nullptr, "OnLocalizeChange");
  // Passes whether the bus drops the name or keeps it with an empty list; what counts is that no
  // live observer remains.
  EXPECT_FALSE(bus->HasName("OnLocalizeChange") && bus->ObserverCount("OnLocalizeChange") > 0);

  // Cleared so that the last check covers just these two posts: an empty name and a name without
  // observers are both silent.
  log.Clear();
  bus->PostNotification(nullptr, "");
  bus->PostNotification(nullptr, "Nobody");
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(FoundationTest, BusLogsAFailingHandler) {
  auto* bus = NotificationCenter::DefaultCenter();
  auto* a = world->CreateGameObject("A")->AddComponent<Listener>();
  bus->AddObserver(a, "Boom");
  bus->PostNotification(a, "Boom");
  // The exception ends inside the bus. The post returns normally and leaves one error line with
  // the exception's text after the bus's own prefix.
  EXPECT_EQ(log.Count(engine::LogType::Error, "NotificationCenter.PostNoti Error: handler failed"), 1);
  // A second bus removes itself.
  engine::Ref<NotificationCenter> second = world->CreateGameObject("Bus2")->AddComponent<NotificationCenter>();
  world->Step();
  EXPECT_FALSE(second);
  EXPECT_EQ(NotificationCenter::DefaultCenter(), bus);
}

// The second argument picks the clock: false counts game time, true counts real time. All four
// calls are queued before the time scale drops to 0, so the one-second run reaches the three
// real-time delays and leaves the game-time one pending.
TEST_F(FoundationTest, DelayedCallsAtTimeScaleZero) {
  int scaled = 0, real = 0, after = 0;
  CallFuncDelay::CallFunc(0.5f, false, [&] { ++scaled; });
  CallFuncDelay::CallFunc(0.5f, true, [&] { ++real; });
  CallFuncDelay::CallFunc(0.1f, true, [] { throw std::runtime_error("x"); });
  CallFuncDelay::CallFunc(0.2f, true, [&] { ++after; });
  engine::Time::timeScale = 0;
  world->StepSeconds(1.0, 0.05f);
  EXPECT_EQ(real, 1);
  EXPECT_EQ(after, 1);  // the throwing call did not stop it
  EXPECT_EQ(scaled, 0);
  engine::Time::timeScale = 1;
  // The frozen second added nothing to the game-time delay, so a further 0.6 s is needed to pass
  // its 0.5 s.
  world->StepSeconds(0.6, 0.05f);
  EXPECT_EQ(scaled, 1);

  int zero = 0;
  // A delay of 0 still waits for the next frame, so a caller can finish its own work before the
  // callback runs.
  CallFuncDelay::CallFunc(0, false, [&] { ++zero; });
  EXPECT_EQ(zero, 0);  // never inside the call
  world->Step();
  EXPECT_EQ(zero, 1);
}

TEST_F(FoundationTest, DelayedCallSurvivesASceneChange) {
  int ran = 0;
  CallFuncDelay::CallFunc(0.3f, false, [&] { ++ran; });
  // Another scene, made in memory.
  engine::Resources::Put(typeid(engine::Prefab), "Scenes/Other",
                         engine::Prefab::FromJson(R"({"objects": [{"name": "OtherMarker"}]})", "Other.json"));
  world->LoadScene("Other");
  // The call was still pending when the scene changed. These 0.5 s cover its whole 0.3 s delay,
  // however little of it had passed before.
  world->StepSeconds(0.5, 0.05f);
  EXPECT_EQ(ran, 1);
}

namespace {
class TaskRunner : public engine::Script {
  ENGINE_OBJECT(TaskRunner, engine::Script)
 public:
  // Set only after the co_await, so it turns true just when the wait has ended and the coroutine
  // has been resumed.
  bool resumed = false;
  engine::Routine Run(std::function<void()> task) {
    // A named local lives in the coroutine's frame, so the wait object stays valid while the
    // coroutine is suspended.
    WaitForThreadedTask w(std::move(task));
    co_await w;
    resumed = true;
  }
};
ENGINE_REGISTER_IN_PROGRAM(TaskRunner)
}  // namespace

TEST_F(FoundationTest, ThreadedTaskThatThrowsStillReleasesItsWaiter) {
  auto* r = world->CreateGameObject("R")->AddComponent<TaskRunner>();
  r->StartCoroutine(r->Run([] { throw std::runtime_error("task failed"); }));
  // The task runs on its own thread in real time, while the coroutine is resumed by world steps,
  // so the loop sleeps and steps in turn. The limit of 200 rounds makes a lost wake-up fail the
  // test instead of hanging it.
  for (int i = 0; i < 200 && !r->resumed; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    world->Step();
  }
  EXPECT_TRUE(r->resumed);
  EXPECT_EQ(log.Count(engine::LogType::Error, "task failed"), 1);
}

// The plain log is dropped until the environment becomes Test, while the error and the events get
// through before that. This leaves four lines: the error, two events and "abc 7 ".
TEST_F(FoundationTest, LogFrontFormats) {
  SimpleLog::Log("hidden");
  SimpleLog::LogError("DBGameData: ", nullptr);
  std::vector<std::pair<std::string, LogValue>> data{{"level", 3}, {"step", 2}};
  SimpleLog::LogEvent("step_end", &data);
  std::vector<std::pair<std::string, LogValue>> none;
  SimpleLog::LogEvent("empty", &none);
  ApplicationConfig::SwitchEnv(GameEnv::Test);
  SimpleLog::Log("abc", 7);
  auto lines = log.lines();
  ASSERT_EQ(lines.size(), 4u);
  // A space follows the first argument and each later one, and null prints as the word null.
  // "DBGameData: " already ends in a space, hence the two before null.
  EXPECT_EQ(lines[0].message, "DBGameData:  null ");
  // Each pair is written as key, colon, value and a closing bar, so the text ends in a bar and an
  // empty list adds nothing after the arrow.
  EXPECT_EQ(lines[1].message, "TRACKING: Log event:step_end ----> level:3|step:2|");
  EXPECT_EQ(lines[2].message, "TRACKING: Log event:empty ----> ");
  EXPECT_EQ(lines[3].message, "abc 7 ");
  EXPECT_EQ(StringLoggingExtensions::Colored("m", Colors::red), "<color=red>m</color>");
  EXPECT_EQ(NumberHelper::FPSToStringScientific(60, 60), "60/60");
  // A negative first number is left out, but the slash and the second number stay.
  EXPECT_EQ(NumberHelper::FPSToStringScientific(-1, 60), "/60");
}

TEST_F(FoundationTest, UtilityTables) {
  // The values sit on both sides of each carry. 3725 is 1 x 3600 + 2 x 60 + 5, giving 1:02:05; the
  // hour appears from 3600 on and is not padded.
  std::pair<int, const char*> times[] = {{0, "00:00"}, {59, "00:59"}, {60, "01:00"}, {65, "01:05"},
                                         {3599, "59:59"}, {3600, "1:00:00"}, {3725, "1:02:05"}};
  for (auto& [s, text] : times) EXPECT_EQ(MyUtils::FormatTimeSecondsSimpleNumber(s), text) << s;
  // Fractions are cut, not rounded: 9.9 gives 9 seconds, and 754.5 is 12 x 60 + 34.5, giving
  // 12:34.
  EXPECT_EQ(MyUtils::ConvertSecondsToTime(9.9f), "00:09");
  EXPECT_EQ(MyUtils::ConvertSecondsToTime(754.5f), "12:34");

  std::string e, e2, up = "Ab c", lo = "aB-c", bytes = "caf\xc3\xa9", bytes2 = "CAF\xc3\xa9";
  // Two empty strings are equal, but two null pointers are not.
  EXPECT_TRUE(StringUtils::CompareStringAlphabet(&e, &e2, false));
  EXPECT_FALSE(StringUtils::CompareStringAlphabet(nullptr, nullptr, false));
  EXPECT_FALSE(StringUtils::CompareStringAlphabet(&up, &lo, false));
  EXPECT_TRUE(StringUtils::CompareStringAlphabet(&up, &lo, true));  // a space maps like a hyphen
  EXPECT_TRUE(StringUtils::CompareStringAlphabet(&bytes, &bytes2, true));  // bytes >= 128 map to themselves
  EXPECT_EQ(StringUtils::ToLowerFastAlphabet(static_cast<char>(0xE9)), static_cast<char>(0xE9));

  // The parameter is held to 0 through 1, so -1 gives the first point and 2 the last.
  EXPECT_EQ(MyUtils::Bezier(-1, {0, 0}, {1, 2}, {3, 4}), engine::Vector2(0, 0));
  EXPECT_EQ(MyUtils::Bezier(2, {0, 0}, {1, 2}, {3, 4}), engine::Vector2(3, 4));
  std::vector<int> five{1, 2, 3, 4, 5};
  EXPECT_EQ(MiscExtensions::TakeLast(five, 3), (std::vector<int>{3, 4, 5}));
  EXPECT_TRUE(MiscExtensions::TakeLast(five, 0).empty());
  EXPECT_EQ(MyUtils::Md5Sum("abc"), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(MyUtils::Md5Sum(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_NE(MyUtils::Md5Sum("http://A"), MyUtils::Md5Sum("http://a"));
  EXPECT_EQ(MyUtils::GetAppstoreURL(), "https://play.google.com/store/apps/details?id=" + engine::Application::identifier);

  auto* parent = world->CreateGameObject("P");
  engine::Ref<engine::GameObject> active = world->CreateGameObject("Active", parent->transform());
  engine::Ref<engine::GameObject> inactive = world->CreateGameObject("Inactive", parent->transform());
  world->CreateGameObject("Under", inactive->transform());
  inactive->SetActive(false);
  MyUtils::RemoveAllChildrenObject(parent);
  // The check comes after a step, by which time the removal has taken effect. The inactive child
  // and the object under it are spared, leaving one direct child.
  world->Step();
  EXPECT_TRUE(engine::IsAlive(parent));
  EXPECT_FALSE(active);
  EXPECT_TRUE(inactive);
  EXPECT_EQ(parent->transform()->children().size(), 1u);
}

TEST_F(FoundationTest, BatteryLevelLine) {
  ApplicationConfig::SwitchEnv(GameEnv::Test);
  // 0.125 must keep its half percent, while 0.35, which has no exact float form, must still print
  // as 35 without stray digits.
  std::pair<float, const char*> cases[] = {
      {0.5f, "System info: battery level 50%"},
      {0.125f, "System info: battery level 12.5%"},
      {0.35f, "System info: battery level 35%"},
      {1.f, "System info: battery level 100%"},
  };
  for (auto& [level, line] : cases) {
    platform::Device::SetBatteryLevel(level);
    log.Clear();
    ApplicationManager::CheckIsLowBattery();
    auto lines = log.lines();
    ASSERT_EQ(lines.size(), 1u) << line;
    EXPECT_EQ(lines[0].message, line);
  }
}

// Separates two failures: a stored text that does not read as a number gives 0, while a missing
// key gives the caller's default, here 5.
TEST_F(FoundationTest, StoredDoublesReadInEveryStyle) {
  std::pair<const char*, double> cases[] = {
      {"1,000.25", 1000.25}, {"(1.5)", -1.5}, {" 2e3 ", 2000}, {"12abc", 0}, {"0x10", 0}, {"", 0},
  };
  for (auto& [text, expected] : cases) {
    engine::PlayerPrefs::SetString("d", text);
    EXPECT_DOUBLE_EQ(GamePlayerPrefs::GetDouble("d", 5), expected) << text;
  }
  EXPECT_DOUBLE_EQ(GamePlayerPrefs::GetDouble("missing", 5), 5);
  GamePlayerPrefs::SetDouble("d", -0.1);
  EXPECT_DOUBLE_EQ(GamePlayerPrefs::GetDouble("d", 5), -0.1);
}

TEST_F(FoundationTest, StudioEventsKeepTheRecentEventsText) {
  // Names are taken from the newest backwards while the joined text fits. Here 15 + 1 + 24 makes
  // 40 characters, so only the last name stays. The next case keeps 32 characters, as another 13
  // would make 45. A single name of 35 is already too long and gives an empty text.
  EXPECT_EQ(tracking::KravelTracking::RecentEventsText({"splash_init_sdk", "splash_init_sdk_complete"}),
            "splash_init_sdk_complete");
  EXPECT_EQ(tracking::KravelTracking::RecentEventsText({"level_start", "step_by_step", "step_begin", "step_end", "step_by_step"}),
            "step_begin|step_end|step_by_step");
  EXPECT_EQ(tracking::KravelTracking::RecentEventsText({std::string(35, 'x')}), "");

  tracking::KravelTracking::Params p{{"level", 3}};
  tracking::KravelTracking::LogEvent("level_start", &p);
  tracking::KravelTracking::LogEvent("Sa", &p);
  for (int i = 0; i < 200 && tracking::KravelTracking::LastEvents().size() < 1; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    world->Step();
  }
  // The loop stops at the first event, so these extra frames give the second call's event time to
  // appear if it were going to be listed.
  world->StepFrames(3);
  EXPECT_EQ(tracking::KravelTracking::LastEvents(), std::vector<std::string>{"level_start"});
}
