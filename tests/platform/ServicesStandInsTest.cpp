// Analytics, remote config, attribution, social login, notifications,
// Android bridge, device and haptics stand-ins.
#include <httplib.h>

#include <chrono>
#include <thread>

#include "PlatformFixture.h"
#include "engine/core/Log.h"

using namespace platform;
using namespace std::chrono_literals;

namespace {

TEST_F(PlatformTest, AnalyticsLogHoldsExactlyWhatWasSentFromAnyThread) {
  std::vector<std::thread> workers;
  for (int t = 0; t < 4; ++t)
    workers.emplace_back([t] {
      for (int i = 0; i < 25; ++i)
        FirebaseAnalytics::LogEvent("step_by_step", {Parameter("thread", t), Parameter("i", int64_t(i))});
    });
  // Joining first puts all 100 worker lines ahead of the two that follow, which is what lets the
  // checks use indexes 100 and 101.
  for (auto& w : workers) w.join();
  FirebaseAnalytics::LogEvent("level_end", {Parameter("level", "lv_icecream"), Parameter("time", 12.5),
                                            Parameter("stars", 3)});
  FirebaseAnalytics::SetUserProperty("level", "4");
  // Both calls after this are dropped, the event as well as the user property.
  FirebaseAnalytics::SetAnalyticsCollectionEnabled(false);
  FirebaseAnalytics::LogEvent("dropped");
  FirebaseAnalytics::SetUserProperty("dropped", "x");

  // 4 threads x 25 events, plus level_end and one user property, make 102 lines.
  auto lines = LogLines("analytics");
  ASSERT_EQ(lines.size(), 102u);
  int perThread[4] = {};
  for (int i = 0; i < 100; ++i) {
    EXPECT_EQ(lines[i]["name"], "step_by_step");
    // The threads may interleave in any order, so lines are counted by thread and not compared by
    // position.
    perThread[lines[i]["params"]["thread"].get<int>()]++;
  }
  for (int n : perThread) EXPECT_EQ(n, 25);
  EXPECT_EQ(lines[100]["kind"], "event");
  // Parameters keep the order they were given in.
  EXPECT_NE(EventLog::ReadLines()[100].find(R"("params":{"level":"lv_icecream","time":12.5,"stars":3})"),
            std::string::npos);
  EXPECT_EQ(lines[101]["kind"], "user_property");
  EXPECT_EQ(lines[101]["name"], "level");
  EXPECT_EQ(lines[101]["value"], "4");
}

TEST_F(PlatformTest, DependencyCheckAnswersTheConfiguredStatusAfterLatency) {
  auto c = Config();
  // The setting is the enum's text, and the answer must come back as the matching enum value.
  c.analytics.dependencyStatus = "UnavailableMissing";
  Configure(c);
  std::optional<DependencyStatus> got;
  FirebaseApp::CheckAndFixDependenciesAsync([&](DependencyStatus s) { got = s; });
  // Stops just short of the fixture's 0.1 s latency; the next 0.02 s crosses it.
  Advance(0.09);
  EXPECT_FALSE(got);
  Advance(0.02);
  EXPECT_EQ(got, DependencyStatus::UnavailableMissing);
}

TEST_F(PlatformTest, RemoteConfigServesFileValuesDefaultsAndSources) {
  auto c = Config();
  // Configured values are text, and the typed getters convert them: "120" reads as 120 and "true"
  // as true.
  c.remoteConfig.values = {{"max_level", "120"}, {"flag", "true"}};
  Configure(c);
  FirebaseRemoteConfig::SetDefaultsAsync({{"max_level", int64_t(96)}, {"low_battery", 0.1}, {"name", "x"}});
  EXPECT_EQ(FirebaseRemoteConfig::GetValue("max_level").Source, ValueSource::DefaultValue);
  EXPECT_EQ(FirebaseRemoteConfig::GetValue("max_level").LongValue(), 96);
  // Written only by the callback, which runs inside Advance() on this thread, so it needs no lock
  // although the fetch starts on a worker.
  std::optional<TaskStatus> status;
  // Fetching from a worker thread is allowed; the answer comes on the main thread.
  std::thread([&] {
    FirebaseRemoteConfig::FetchAsync(0, [&](TaskStatus s) {
      EXPECT_TRUE(engine::MainThread::IsMainThread());
      status = s;
    });
  }).join();
  // The fetch counts as pending as soon as it is requested, before the clock has moved towards the
  // 0.3 s fetchLatency.
  EXPECT_EQ(FirebaseRemoteConfig::Info().LastFetchStatus, FetchStatus::Pending);
  Advance(0.31);
  ASSERT_EQ(status, TaskStatus::Completed);
  EXPECT_EQ(FirebaseRemoteConfig::Info().LastFetchStatus, FetchStatus::Success);
  EXPECT_EQ(FirebaseRemoteConfig::GetValue("max_level").LongValue(), 96);  // not yet active
  // Activation works at once, with no Advance(), and only now does the fetched 120 replace the
  // default 96.
  FirebaseRemoteConfig::ActivateAsync();
  auto v = FirebaseRemoteConfig::GetValue("max_level");
  EXPECT_EQ(v.Source, ValueSource::RemoteValue);
  EXPECT_EQ(v.LongValue(), 120);
  EXPECT_TRUE(FirebaseRemoteConfig::GetValue("flag").BooleanValue());
  // The fetched values lack this key, so its default stays in force after activation.
  EXPECT_DOUBLE_EQ(FirebaseRemoteConfig::GetValue("low_battery").DoubleValue(), 0.1);
  EXPECT_EQ(FirebaseRemoteConfig::GetValue("missing").Source, ValueSource::StaticValue);
  // Keys are the union of defaults and fetched values, sorted, and max_level appears once although
  // both have it.
  EXPECT_EQ(FirebaseRemoteConfig::Keys(), (std::vector<std::string>{"flag", "low_battery", "max_level", "name"}));
}

struct FetchFailureCase {
  const char* name;
  std::string failure;
  // Takes the network away, so that the fetch fails even though the configured failure is "none".
  bool offline;
  FetchFailureReason reason;
};
void PrintTo(const FetchFailureCase& c, std::ostream* os) { *os << c.name; }
class RemoteFetchFailureTest : public PlatformTest, public ::testing::WithParamInterface<FetchFailureCase> {};

TEST_P(RemoteFetchFailureTest, FailedFetchFaultsAndKeepsDefaults) {
  auto c = Config();
  // A fetched value that differs from the default would expose a fetch that went through after
  // all.
  c.remoteConfig.values = {{"k", "remote"}};
  c.remoteConfig.fetchFailure = GetParam().failure;
  Configure(c);
  if (GetParam().offline) Device::SetReachability(engine::NetworkReachability::NotReachable);
  FirebaseRemoteConfig::SetDefaultsAsync({{"k", "default"}});
  std::optional<TaskStatus> status;
  FirebaseRemoteConfig::FetchAsync(0, [&](TaskStatus s) { status = s; });
  Advance(0.31);
  EXPECT_EQ(status, TaskStatus::Faulted);
  EXPECT_EQ(FirebaseRemoteConfig::Info().LastFetchStatus, FetchStatus::Failure);
  EXPECT_EQ(FirebaseRemoteConfig::Info().LastFetchFailureReason, GetParam().reason);
  // Activating after a failed fetch has nothing new to apply, so the default must survive it.
  FirebaseRemoteConfig::ActivateAsync();
  EXPECT_EQ(FirebaseRemoteConfig::GetValue("k").StringValue, "default");
}

INSTANTIATE_TEST_SUITE_P(Cases, RemoteFetchFailureTest,
                         ::testing::Values(FetchFailureCase{"error", "error", false, FetchFailureReason::Error},
                                           FetchFailureCase{"throttled", "throttled", false,
                                                            FetchFailureReason::Throttled},
                                           FetchFailureCase{"offline", "none", true, FetchFailureReason::Error}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlatformTest, RemoteConfigFetchesFromTheConfiguredUrl) {
  httplib::Server server;
  server.Get("/config", [](const httplib::Request&, httplib::Response& res) {
    // One value is a JSON number and the other a string; both must be readable through the typed
    // getters, "0" as false.
    res.set_content(R"({"max_level": 150, "cf_auto_splash_start": "0"})", "application/json");
  });
  // Binding before the thread starts gives the free port number needed for the URL.
  int port = server.bind_to_any_port("127.0.0.1");
  std::thread t([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::sleep_for(1ms);
  auto c = Config();
  c.remoteConfig.url = "http://127.0.0.1:" + std::to_string(port) + "/config";
  Configure(c);
  std::optional<TaskStatus> status;
  FirebaseRemoteConfig::FetchAsync(0, [&](TaskStatus s) { status = s; });
  // This fetch takes real time on a real socket, so the test polls RunDue() against the steady
  // clock instead of using Advance(). The 5 s limit turns a lost answer into a failed check
  // instead of a hang.
  auto end = std::chrono::steady_clock::now() + 5s;
  while (!status && std::chrono::steady_clock::now() < end) {
    engine::MainThread::RunDue();
    std::this_thread::sleep_for(1ms);
  }
  // listen_after_bind() returns only once the server stops, so stop() must come before join().
  // Both come before the ASSERT, because leaving the test with a joinable thread would end the
  // whole process.
  server.stop();
  t.join();
  ASSERT_EQ(status, TaskStatus::Completed);
  FirebaseRemoteConfig::ActivateAsync();
  EXPECT_EQ(FirebaseRemoteConfig::GetValue("max_level").LongValue(), 150);
  EXPECT_FALSE(FirebaseRemoteConfig::GetValue("cf_auto_splash_start").BooleanValue());
}

// An answer that cannot be used fails the fetch with one error naming the
// URL (never quoting the answer); the values in use are kept.
TEST_F(PlatformTest, RemoteConfigRefusesAnAnswerItCannotUse) {
  struct Case {
    const char* name;
    std::string body;
    const char* problem;
  } cases[] = {
      {"deep", "{\"k\": " + std::string(300000, '[') + std::string(300000, ']') + "}", "nested deeper than 64 levels"},
      {"damaged", R"({"k": "SECRETVALUE0123456789)", "not valid JSON (at byte"},
      {"notAnObject", R"(["SECRETVALUE0123456789"])", "the answer is not a JSON object"},
  };
  // The handler reads this by reference on the server's thread, so it is changed only between
  // fetches.
  std::string body;
  httplib::Server server;
  server.Get("/config", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content(body, "application/json");
  });
  int port = server.bind_to_any_port("127.0.0.1");
  std::thread t([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::sleep_for(1ms);
  auto c = Config();
  c.remoteConfig.url = "http://127.0.0.1:" + std::to_string(port) + "/config";
  Configure(c);
  for (auto& k : cases) {
    SCOPED_TRACE(k.name);
    body = k.body;
    // Each case starts afresh, so the defaults and fetch state of the one before cannot decide its
    // result.
    ResetFirebase();
    FirebaseRemoteConfig::SetDefaultsAsync({{"k", "default"}});
    // A new capture per case starts the counts at zero.
    engine::LogCapture log;
    std::optional<TaskStatus> status;
    FirebaseRemoteConfig::FetchAsync(0, [&](TaskStatus s) { status = s; });
    auto end = std::chrono::steady_clock::now() + 10s;
    while (!status && std::chrono::steady_clock::now() < end) {
      engine::MainThread::RunDue();
      std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(status, TaskStatus::Faulted);
    // With exactly one error in total, the next two counts prove that the same message names both
    // the URL and the problem.
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);
    EXPECT_EQ(log.Count(engine::LogType::Error, c.remoteConfig.url), 1);
    EXPECT_EQ(log.Count(engine::LogType::Error, k.problem), 1);
    // The marker is part of the damaged and notAnObject bodies, so finding it in the log would
    // mean the answer was quoted.
    EXPECT_FALSE(log.Contains("SECRETVALUE"));
    FirebaseRemoteConfig::ActivateAsync();
    EXPECT_EQ(FirebaseRemoteConfig::GetValue("k").StringValue, "default");
  }
  server.stop();
  t.join();
}

TEST_F(PlatformTest, MessagingTokenReachesEachHandlerOnceAndTopicsAreKept) {
  std::vector<std::string> tokens;
  FirebaseMessaging::AddTokenReceived([&](const std::string& t) { tokens.push_back(t); });
  // Adding a handler returns the handle that removes it. This one is removed before the token
  // arrives, so any call to it fails the test.
  auto removed = FirebaseMessaging::AddTokenReceived([&](const std::string&) { ADD_FAILURE(); });
  FirebaseMessaging::RemoveTokenReceived(removed);
  Advance(0.11);
  ASSERT_EQ(tokens.size(), 1u);
  std::string newToken;
  // The new token is asked for only once the old one is deleted. That takes two latencies in a
  // row, 0.1 + 0.1 = 0.2 s, which the 0.25 s wait covers.
  FirebaseMessaging::DeleteTokenAsync([&] { FirebaseMessaging::GetTokenAsync([&](std::string t) { newToken = t; }); });
  FirebaseMessaging::SubscribeAsync("game");
  Advance(0.25);
  EXPECT_FALSE(newToken.empty());
  EXPECT_NE(newToken, tokens[0]);
  EXPECT_EQ(tokens.size(), 1u);  // getting a token raises no token event
  EXPECT_EQ(FirebaseMessaging::Topics(), std::vector<std::string>{"game"});
}

// Keeps the callbacks in call order, each with a prefix that tells which one ran and the text it
// was given.
class Listener : public IAppsFlyerConversionData {
 public:
  std::vector<std::string> calls;
  void onConversionDataSuccess(const std::string& d) override { calls.push_back("conversion:" + d); }
  void onConversionDataFail(const std::string& e) override { calls.push_back("conversionFail:" + e); }
  void onAppOpenAttribution(const std::string& d) override { calls.push_back("open:" + d); }
  void onAppOpenAttributionFailure(const std::string& e) override { calls.push_back("openFail:" + e); }
};

TEST_F(PlatformTest, AttributionFeedsConversionDataThenAppOpenAndLogsEvents) {
  auto c = Config();
  c.attribution.conversionData = R"({"campaign":"fb_summer_us_final","media_source":"fb"})";
  c.attribution.appOpenAttributionFailure = "no deep link";
  Configure(c);
  Listener l;
  AppsFlyer::sendEvent("early", {});  // not running yet: dropped
  AppsFlyer::setCustomerUserId("1767225600000-abc");
  // The SDK gets a plain pointer to the local listener, which therefore has to live until the
  // callbacks have run.
  AppsFlyer::initSDK("dev-key-from-settings-0001", "com.kravel.bookoflevels", &l);
  AppsFlyer::startSDK();
  Advance(0.09);
  EXPECT_TRUE(l.calls.empty());
  Advance(0.02);
  // Both answers arrive after a single 0.1 s latency, the conversion data always ahead of the
  // app-open result.
  EXPECT_EQ(l.calls, (std::vector<std::string>{"conversion:" + c.attribution.conversionData, "openFail:no deep link"}));
  AppsFlyer::sendEvent("video_rewarded", {{"item_type", "booster_skip"}, {"item_id", "skip_level"}});
  AppsFlyer::logAdRevenue({"applovinmax", MediationNetwork::ApplovinMax, "USD", 0.0123}, {{"af_quantity", "1"}});
  // Two lines and not three: the event sent before startSDK() left nothing behind.
  auto lines = LogLines("attribution");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["name"], "video_rewarded");
  // JSON objects compare by key, so the order in which the pairs were given does not matter.
  EXPECT_EQ(lines[0]["values"], (nlohmann::json{{"item_id", "skip_level"}, {"item_type", "booster_skip"}}));
  EXPECT_EQ(lines[1]["kind"], "ad_revenue");
  EXPECT_EQ(lines[1]["mediationNetwork"], "ApplovinMax");
  EXPECT_DOUBLE_EQ(lines[1]["revenue"].get<double>(), 0.0123);
  // Stopping drops later events, so the count stays at two.
  AppsFlyer::stopSDK(true);
  AppsFlyer::sendEvent("after_stop", {});
  EXPECT_EQ(LogLines("attribution").size(), 2u);
}

struct LoginCase {
  const char* name;
  // Doubles as the configured loginResult and, except for "success", as the text the callback is
  // expected to record.
  std::string result;
  bool loggedIn;
};
void PrintTo(const LoginCase& c, std::ostream* os) { *os << c.name; }
class SocialLoginTest : public PlatformTest, public ::testing::WithParamInterface<LoginCase> {};

TEST_P(SocialLoginTest, LoginCoversTheGameThenAnswersTheConfiguredResult) {
  auto c = Config();
  c.social.loginResult = GetParam().result;
  Configure(c);
  std::vector<std::string> calls;
  // The second callback reports whether the game is visible: false when the login dialog covers
  // it, true when it is back.
  FB::Init([&] { calls.push_back("init"); }, [&](bool shown) { calls.push_back(shown ? "shown" : "hidden"); });
  Advance(0.11);
  ASSERT_TRUE(FB::IsInitialized());
  FB::ActivateApp();
  FB::LogInWithReadPermissions({"public_profile"}, [&](const LoginResult& r) {
    // The token is read only once a cancelled and a failed login are ruled out.
    calls.push_back(r.Cancelled ? "cancelled" : !r.Error.empty() ? "error" : "ok:" + r.AccessToken->UserId);
  });
  Advance(0.25);
  // The game is uncovered before the login result is delivered, whatever that result is.
  std::vector<std::string> expected{"init", "hidden", "shown",
                                    GetParam().result == "success" ? "ok:" + c.social.userId : GetParam().result};
  EXPECT_EQ(calls, expected);
  EXPECT_EQ(FB::IsLoggedIn(), GetParam().loggedIn);
  FB::LogOut();
  // For the two cases that never logged in this is false both before and after the logout.
  EXPECT_EQ(FB::IsLoggedIn(), GetParam().loggedIn);  // takes effect after the latency
  Advance(0.11);
  EXPECT_FALSE(FB::IsLoggedIn());
}

INSTANTIATE_TEST_SUITE_P(Cases, SocialLoginTest,
                         ::testing::Values(LoginCase{"success", "success", true},
                                           LoginCase{"cancelled", "cancelled", false},
                                           LoginCase{"error", "error", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlatformTest, NotificationsReplaceByIdPersistAndReportStatus) {
  using Clock = std::chrono::system_clock;
  auto now = engine::Time::Now();
  AndroidNotification n{"Title", "Text", now + std::chrono::minutes(1440)};
  // A channel has to be registered first; until then the send is refused.
  EXPECT_FALSE(AndroidNotificationCenter::SendNotificationWithExplicitID(n, "missing", 1002));
  AndroidNotificationCenter::RegisterNotificationChannel({"com.kravel.bookoflevels", "Book of Levels", "d", 3});
  ASSERT_TRUE(AndroidNotificationCenter::SendNotificationWithExplicitID(n, "com.kravel.bookoflevels", 1002));
  AndroidNotification later{"Later", "Text 2", now + std::chrono::minutes(2880)};
  // The same id replaces the earlier notification, which is why two entries and not three are read
  // back below.
  ASSERT_TRUE(AndroidNotificationCenter::SendNotificationWithExplicitID(later, "com.kravel.bookoflevels", 1002));
  // The fire time is already reached, so this one counts as delivered at once, under an id of its
  // own.
  int welcome = AndroidNotificationCenter::SendNotification({"Welcome", "Hi", now}, "com.kravel.bookoflevels");
  EXPECT_NE(welcome, 1002);
  EXPECT_EQ(AndroidNotificationCenter::CheckScheduledNotificationStatus(1002), NotificationStatus::Scheduled);
  EXPECT_EQ(AndroidNotificationCenter::CheckScheduledNotificationStatus(welcome), NotificationStatus::Delivered);
  EXPECT_EQ(AndroidNotificationCenter::CheckScheduledNotificationStatus(7), NotificationStatus::Unknown);

  // Forgets what is in memory, so the list that follows can come only from the saved file.
  AndroidNotificationCenter::Reset();  // read back from the file
  auto list = AndroidNotificationCenter::Notifications();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[1].id, 1002);
  EXPECT_EQ(list[1].notification.Title, "Later");
  // Compared in whole seconds, so a lost fraction of a second does not matter.
  EXPECT_EQ(Clock::to_time_t(list[1].notification.FireTime), Clock::to_time_t(later.FireTime));
  auto text = AndroidNotificationCenter::ListAsText();
  EXPECT_NE(text.find("1002"), std::string::npos);
  EXPECT_NE(text.find("Later"), std::string::npos);
  AndroidNotificationCenter::CancelScheduledNotification(1002);
  // Reading the file again shows that the cancellation was saved too.
  AndroidNotificationCenter::Reset();
  EXPECT_EQ(AndroidNotificationCenter::Notifications().size(), 1u);
  // Saving must leave no temporary file next to the real one.
  EXPECT_FALSE(std::filesystem::exists(AndroidNotificationCenter::Path() + ".tmp"));
}

TEST_F(PlatformTest, AndroidBridgeAnswersTheClassesTheGameUses) {
  auto c = Config();
  c.device.sdkInt = 33;
  c.device.secureId = "9774d56d682e549c";
  Configure(c);
  EXPECT_EQ(AndroidJavaClass("android.os.Build$VERSION").GetStatic<int>("SDK_INT"), 33);
  // Follows the chain of calls the game makes: the activity object, its content resolver, then a
  // static call that takes the resolver as an argument.
  auto activity = AndroidJavaClass(AndroidBridge::PlayerClass).GetStatic<AndroidJavaObject>("currentActivity");
  ASSERT_FALSE(activity.IsNull());
  auto resolver = activity.Call<AndroidJavaObject>("getContentResolver");
  EXPECT_EQ(AndroidJavaClass("android.provider.Settings$Secure").CallStatic<std::string>("getString", resolver,
                                                                                          std::string("android_id")),
            "9774d56d682e549c");
  auto plugin = AndroidJavaClass(AndroidBridge::MemoryPluginClass).CallStatic<AndroidJavaObject>("instance");
  int remain = plugin.Call<int>("GetAndroidRemainMemory", activity);
  EXPECT_GT(remain, 0);
  // The two readings are taken at different moments, so they are compared with a margin of 256 MB.
  EXPECT_NEAR(remain, Device::FreeMemoryMB(), 256);
  EXPECT_LE(Device::FreeMemoryMB(), Device::TotalMemoryMB());
  EXPECT_EQ(AndroidJavaClass("com.google.firebase.FirebaseApp")
                .CallStatic<AndroidJavaObject>("getInstance")
                .Call<AndroidJavaObject>("getOptions")
                .Call<std::string>("getProjectId"),
            c.analytics.projectId);
  // An unknown class throws on construction, an unknown field on reading, and a known field when
  // read as the wrong type: SDK_INT is an int, not a string.
  EXPECT_THROW(AndroidJavaClass("com.example.Missing"), AndroidJavaException);
  EXPECT_THROW(AndroidJavaClass("android.os.Build$VERSION").GetStatic<int>("NOPE"), AndroidJavaException);
  EXPECT_THROW(AndroidJavaClass("android.os.Build$VERSION").GetStatic<std::string>("SDK_INT"), AndroidJavaException);
}

struct PermissionCase {
  const char* name;
  PermissionAnswer answer;
  // The word stored by the one callback that should run; "never" stands for denied and not to be
  // asked again.
  std::string expected;
  bool granted;
};
void PrintTo(const PermissionCase& c, std::ostream* os) { *os << c.name; }
class PermissionTest : public PlatformTest, public ::testing::WithParamInterface<PermissionCase> {};

TEST_P(PermissionTest, RequestAnswersTheConfiguredResult) {
  auto c = Config();
  c.device.permissionAnswer = GetParam().answer;
  Configure(c);
  EXPECT_FALSE(Permission::HasUserAuthorizedPermission(Permission::PostNotifications));
  std::string got;
  PermissionCallbacks cb;
  // All three callbacks are set, each storing its own word, so an answer sent to the wrong one
  // shows in the result.
  cb.PermissionGranted = [&](const std::string&) { got = "granted"; };
  cb.PermissionDenied = [&](const std::string&) { got = "denied"; };
  cb.PermissionDeniedAndDontAskAgain = [&](const std::string&) { got = "never"; };
  Permission::RequestUserPermission(Permission::PostNotifications, cb);
  // The request returns before any answer; the callback follows after the 0.1 s latency.
  EXPECT_EQ(got, "");
  Advance(0.11);
  EXPECT_EQ(got, GetParam().expected);
  // Only a granted answer changes the stored permission, so both kinds of denial still read as not
  // authorised.
  EXPECT_EQ(Permission::HasUserAuthorizedPermission(Permission::PostNotifications), GetParam().granted);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PermissionTest,
    ::testing::Values(PermissionCase{"granted", PermissionAnswer::Granted, "granted", true},
                      PermissionCase{"denied", PermissionAnswer::Denied, "denied", false},
                      PermissionCase{"never", PermissionAnswer::DeniedAndDontAskAgain, "never", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlatformTest, DeviceAnswersAndHapticsAreRecorded) {
  auto c = Config();
  c.device.limitAdTracking = true;
  c.device.advertisingId = "38400000-8cf0-11bd-b23e-10b96e40000d";
  Configure(c);
  std::string id;
  // Starts as true so that the false expected below can come only from the callback. The flag is
  // the reverse of limitAdTracking.
  bool tracking = true;
  EXPECT_TRUE(Device::RequestAdvertisingIdentifierAsync([&](const std::string& a, bool t, const std::string&) {
    id = a;
    tracking = t;
  }));
  Advance(0.11);
  EXPECT_EQ(id, c.device.advertisingId);
  EXPECT_FALSE(tracking);
  // This test configures no secureId, and the answer must still be 16 characters long and the same
  // on each call.
  std::string first = Device::SecureId();
  EXPECT_EQ(first.size(), 16u);
  EXPECT_EQ(Device::SecureId(), first);  // kept per install

  // Set through Device but read through engine::Application, which shows that game code sees the
  // change.
  Device::SetReachability(engine::NetworkReachability::ReachableViaCarrierDataNetwork);
  EXPECT_EQ(engine::Application::internetReachability(), engine::NetworkReachability::ReachableViaCarrierDataNetwork);
  Device::SetClipboard("copied");
  EXPECT_EQ(Device::Clipboard(), "copied");
  Device::OpenURL("https://play.google.com/store/apps/details?id=com.kravel.bookoflevels");
  EXPECT_EQ(engine::Application::OpenedURLs().back(),
            "https://play.google.com/store/apps/details?id=com.kravel.bookoflevels");

  Haptics::Pop();
  Haptics::Vibrate();
  Haptics::Vibrate(120);
  auto pulses = Haptics::Recorded();
  // An ASSERT, because the indexes below would run past the end of a shorter list.
  ASSERT_EQ(pulses.size(), 3u);
  EXPECT_EQ(pulses[0].kind, HapticPulse::Kind::Pop);
  EXPECT_EQ(pulses[0].milliseconds, 50);
  // Vibrate() without an argument falls back to the standard length.
  EXPECT_EQ(pulses[1].milliseconds, Haptics::StandardVibrationMs);
  EXPECT_EQ(pulses[2].milliseconds, 120);
}

}  // namespace
