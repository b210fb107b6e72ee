/*
 * Runs the log panel, the two on-screen consoles and the kernel's database lists in a world of
 * their own per test. A line goes from a static log call to the engine's log and, if it is kept,
 * into a store owned by the class, from which a live panel builds its text. Those stores and the
 * debug level outlive a world, so ConsoleTest clears them around its tests. In the database half
 * the kernel hands an override its packaged database, lets it load remote data and then prefers
 * the merged copy. Objects are mostly set up while inactive, because activating them wakes their
 * components.
 */
#include <gtest/gtest.h>

#include "SdkFixture.h"
#include "engine/camera/Screen.h"
#include "engine/core/Serialize.h"
#include "engine/core/Template.h"
#include "engine/imgui/ImGuiLayer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "sdk/analytics/PelvoAnalyticLog.h"
#include "sdk/core/OnScreenConsoles.h"
#include "sdk/core/UIDebugLog.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace {

using sdk::LogType;
using sdk::UIDebugLog;

// Gives each console test empty stores and debug level 0, so that exact counts of lines hold
// whatever ran before.
class ConsoleTest : public SdkTest {
 protected:
  void SetUp() override {
    SdkTest::SetUp();
    // The lines belong to the classes and not to a panel, so those of an earlier test would still
    // be there.
    UIDebugLog::Clear();
    sdk::OnScreenDebugLog::events().clear();
    sdk::TestingSettings::DebugLevel = 0;
  }
  void TearDown() override {
    sdk::TestingSettings::DebugLevel = 0;
    UIDebugLog::Clear();
    SdkTest::TearDown();
  }
  // Builds a panel without widgets. The object stays inactive until the fields are filled, so the
  // component wakes with its capacity, types and colours in place. Entry i of acceptedLogs goes
  // with entry i of colors: Service is red and Ads is green.
  UIDebugLog* MakePanel(int maxLog) {
    auto* go = world->CreateGameObject("Panel");
    go->SetActive(false);
    auto* p = go->AddComponent<UIDebugLog>();
    p->maxLog = maxLog;
    p->acceptedLogs = {LogType::Service, LogType::Ads};
    p->colors = {{1, 0, 0, 1}, {0, 1, 0, 1}};
    go->SetActive(true);
    return p;
  }
};

TEST_F(ConsoleTest, WithoutPanelOnlyForcedServiceLinesAreKept) {
  UIDebugLog::Log("ad line", false, LogType::Ads);
  EXPECT_EQ(log.Count(engine::LogType::Log, "Ads:Pelvo ad line"), 1);
  // Without a panel an unforced line is not kept, and an error does not appear in the engine's log
  // at Log level.
  UIDebugLog::LogError("quiet");
  EXPECT_EQ(log.Count(engine::LogType::Log, "quiet"), 0);
  EXPECT_TRUE(UIDebugLog::GetLogs().empty());
  for (int i = 0; i < 51; ++i) UIDebugLog::Log("line " + std::to_string(i), true);
  auto logs = UIDebugLog::GetLogs();
  ASSERT_EQ(logs.size(), 50u);
  EXPECT_EQ(logs.front(), "line 1");  // no colour prefix, the oldest dropped
  EXPECT_EQ(UIDebugLog::Logs().front().TypeIndex, 1);
}

TEST_F(ConsoleTest, DebugLevelSilencesOnlyTheLevelledVariants) {
  // Log0, Log1 and Log2 write only while their number is at least DebugLevel, and plain Log
  // ignores it. Level 1 therefore silences Log0 and leaves three lines, and level 3 leaves only
  // plain Log.
  struct { int level; int want; } rows[] = {{0, 4}, {1, 3}, {2, 2}, {3, 1}};
  for (auto& r : rows) {
    sdk::TestingSettings::DebugLevel = r.level;
    // Count adds up everything logged so far, so each row has to start from an empty log.
    log.Clear();
    UIDebugLog::Log0("x");
    UIDebugLog::Log1("x");
    UIDebugLog::Log2("x");
    UIDebugLog::Log("x");
    EXPECT_EQ(log.Count(engine::LogType::Log, "Service:Pelvo x"), r.want) << r.level;
  }
}

TEST_F(ConsoleTest, PanelCapacityFiltersAndToggles) {
  auto* panel = MakePanel(5);
  // With a panel, unforced lines are kept too. Six Service lines and one Ads line make seven for a
  // capacity of five, so s0 and s1 fall out; the Bypass line never enters the store.
  for (int i = 0; i < 6; ++i) UIDebugLog::Log("s" + std::to_string(i));
  UIDebugLog::Log("bypass", false, LogType::Bypass);
  UIDebugLog::LogWarning("ad", false, LogType::Ads);
  auto logs = UIDebugLog::GetLogs();
  ASSERT_EQ(logs.size(), 5u);
  EXPECT_EQ(logs.front(), "<color=#FF0000>Service</color>: s2");
  EXPECT_EQ(logs.back(), "<color=#00FF00>Ads</color>: ad");
  EXPECT_EQ(log.Count(engine::LogType::Log, "Bypass:Pelvo bypass"), 1);  // console only
  EXPECT_EQ(panel->text().find("bypass"), std::string::npos);

  // The argument is a position in acceptedLogs, not a LogType. A filter changes what the text
  // shows and dims its colour to half.
  panel->ToggleFilter(0);  // hide Service lines
  EXPECT_EQ(panel->text(), "<color=#00FF00>Ads</color>: ad");
  EXPECT_FLOAT_EQ(panel->filterColors()[0].r, 0.5f);
  EXPECT_EQ(UIDebugLog::GetLogs().size(), 5u);  // hiding removes nothing
  panel->ToggleFilter(0);
  EXPECT_FLOAT_EQ(panel->filterColors()[0].r, 1.f);
  EXPECT_NE(panel->text().find("s5"), std::string::npos);
  // Only positions 0 and 1 exist on this panel; any other is reported as an error by its number.
  panel->ToggleFilter(7);
  EXPECT_EQ(log.Count(engine::LogType::Error, "no filter 7"), 1);
  panel->OnDeleteLog();
  EXPECT_TRUE(UIDebugLog::GetLogs().empty());
  EXPECT_EQ(panel->text(), "");
  // A destroyed panel counts as absent.
  world->DestroyImmediate(panel->gameObject());
  // The line has to be forced now, as it does without a panel, and it carries no colour because
  // the colours went with the panel.
  UIDebugLog::Log("after", true);
  EXPECT_EQ(UIDebugLog::GetLogs(), std::vector<std::string>{"after"});
}

// A log panel as a scene holds one: its widgets bound in the template.
const char* kLogPanel = R"({
  "name": "SdkLogPanel", "rect": {},
  "components": [
    {"type": "Canvas"},
    {"type": "UIDebugLog", "maxLog": 5, "acceptedLogs": ["Service", "Ads"], "colors": ["#FF0000FF", "#00FF00FF"],
     "txt": {"ref": "Log", "type": "Text"},
     "close": {"ref": "Close", "type": "Button"},
     "deleteLog": {"ref": "Delete", "type": "Button"},
     "filterImgs": [{"ref": "Filters/Service", "type": "Image"}, {"ref": "Filters/Ads", "type": "Image"}],
     "filterToggle": FILTER_TOGGLES}],
  "children": [
    {"name": "Log", "rect": {}, "components": [{"type": "Text", "text": "placeholder"}]},
    {"name": "Close", "rect": {}, "components": [{"type": "Image"}, {"type": "Button"}]},
    {"name": "Delete", "rect": {}, "components": [{"type": "Image"}, {"type": "Button"}]},
    {"name": "Filters", "rect": {}, "children": [
      {"name": "Service", "rect": {}, "components": [{"type": "Image"}, {"type": "Button"}]},
      {"name": "Ads", "rect": {}, "components": [{"type": "Image"}, {"type": "Button"}]},
      {"name": "Spare", "rect": {}, "components": [{"type": "Image"}, {"type": "Button"}]}]}]})";

// Fills in the list of filter buttons. The template is not valid JSON until this is done, and
// replace throws if the placeholder is ever renamed in the template but not here.
std::string LogPanel(const std::string& filterToggles) {
  std::string t = kLogPanel;
  t.replace(t.find("FILTER_TOGGLES"), std::string("FILTER_TOGGLES").size(), filterToggles);
  return t;
}

TEST_F(ConsoleTest, APanelFromATemplateShowsClearsFiltersAndCloses) {
  WriteAsset("Prefabs/Sdk/LogPanel.json",
             LogPanel(R"([{"ref": "Filters/Service", "type": "Button"}, {"ref": "Filters/Ads", "type": "Button"},
                          {"ref": "Filters/Spare", "type": "Button"}])"));
  engine::GameObject* root = engine::Instantiate(engine::Resources::Load<engine::Prefab>("Prefabs/Sdk/LogPanel"));
  ASSERT_TRUE(root);
  EXPECT_EQ(log.Count(engine::LogType::Error), 0);
  // The path must exist in the template, since the result of Find is used at once.
  auto child = [&](const char* path) { return root->transform()->Find(path)->gameObject(); };
  auto* text = child("Log")->GetComponent<engine::Text>();
  auto* serviceImage = child("Filters/Service")->GetComponent<engine::Image>();
  ASSERT_EQ(UIDebugLog::instance(), root->GetComponent<UIDebugLog>());
  EXPECT_EQ(text->text, "");  // emptied when the panel wakes
  EXPECT_TRUE(child("Filters/Service")->activeSelf());
  EXPECT_TRUE(child("Filters/Ads")->activeSelf());
  EXPECT_FALSE(child("Filters/Spare")->activeSelf());  // no accepted type of its own
  EXPECT_FLOAT_EQ(serviceImage->color.r, 1.f);

  UIDebugLog::Log("hello");
  UIDebugLog::Log("ad", false, LogType::Ads);
  UIDebugLog::Log("bypass", false, LogType::Bypass);
  // Lines are joined by a space and a line break, oldest first, and the Bypass line is not among
  // them.
  const std::string both = "<color=#FF0000>Service</color>: hello \n<color=#00FF00>Ads</color>: ad";
  EXPECT_EQ(text->text, both);

  // Goes through the real buttons, so it also proves that the panel connected them to its methods
  // when it woke.
  auto press = [&](const char* path) { child(path)->GetComponent<engine::Button>()->Press(); };
  press("Filters/Service");
  EXPECT_EQ(text->text, "<color=#00FF00>Ads</color>: ad");
  EXPECT_FLOAT_EQ(serviceImage->color.r, 0.5f);
  // Only the colour is dimmed; a changed alpha would make the button fade instead.
  EXPECT_FLOAT_EQ(serviceImage->color.a, 1.f);
  press("Filters/Service");
  EXPECT_EQ(text->text, both);
  EXPECT_FLOAT_EQ(serviceImage->color.r, 1.f);

  press("Delete");
  EXPECT_EQ(text->text, "");
  EXPECT_TRUE(UIDebugLog::GetLogs().empty());
  // Deleting empties the store but leaves the filters and the panel working, so the next line
  // appears at once.
  UIDebugLog::Log("again");
  EXPECT_EQ(text->text, "<color=#FF0000>Service</color>: again");

  press("Close");
  EXPECT_FALSE(root->activeSelf());
}

// Two accepted types need two filter buttons and the template gives one. The error names the
// object, the field and both counts, so the scene can be corrected from the log alone.
TEST_F(ConsoleTest, APanelWithTooFewFilterButtonsNamesTheField) {
  WriteAsset("Prefabs/Sdk/LogPanel.json", LogPanel(R"([{"ref": "Filters/Service", "type": "Button"}])"));
  engine::GameObject* root = engine::Instantiate(engine::Resources::Load<engine::Prefab>("Prefabs/Sdk/LogPanel"));
  ASSERT_TRUE(root);
  EXPECT_EQ(log.Count(engine::LogType::Error, "UIDebugLog on SdkLogPanel: field filterToggle has 1 entries for 2"), 1);
  // The buttons it has still work; the panel still shows lines.
  root->transform()->Find("Filters/Service")->gameObject()->GetComponent<engine::Button>()->Press();
  // The first filter was just switched off, so this Service line must stay out of the text while
  // the Ads line shows.
  UIDebugLog::Log("hidden");
  UIDebugLog::Log("shown", false, LogType::Ads);
  EXPECT_EQ(root->transform()->Find("Log")->gameObject()->GetComponent<engine::Text>()->text,
            "<color=#00FF00>Ads</color>: shown");
}

TEST_F(ConsoleTest, AnalyticsConsoleKeepsTheNewest31) {
  // Unlike UIDebugLog, this console keeps nothing without an instance and asks for one in the
  // engine's log.
  sdk::OnScreenDebugLog::Log("orphan");
  EXPECT_EQ(log.Count(engine::LogType::Log, "Please set a Instance"), 1);
  EXPECT_TRUE(sdk::OnScreenDebugLog::events().empty());
  auto* go = world->CreateGameObject("Console");
  auto* console = go->AddComponent<sdk::OnScreenDebugLog>();
  ASSERT_EQ(sdk::OnScreenDebugLog::Instance(), console);
  // New lines go to the front, the reverse of UIDebugLog. Of e0 to e39 the 31 newest stay, which
  // is e39 down to e9.
  for (int i = 0; i < 40; ++i) sdk::OnScreenDebugLog::Log("e" + std::to_string(i));
  auto& e = sdk::OnScreenDebugLog::events();
  ASSERT_EQ(e.size(), 31u);
  EXPECT_EQ(e.front(), "e39\n");
  EXPECT_EQ(e.back(), "e9\n");
  // Show is a toggle: the first call opens the console and the second closes it.
  sdk::OnScreenDebugLog::Show();
  EXPECT_TRUE(console->IsShow);
  sdk::OnScreenDebugLog::Show();
  EXPECT_FALSE(console->IsShow);
  // Check adds a line with the state of the remote config, here False because this test starts no
  // kernel. The reference e sees it directly, as events() returns the store itself.
  sdk::OnScreenDebugLog::Check();
  EXPECT_EQ(e.front(), "FireBaseController.FireBaseRemoteReadyFalse\n");
  sdk::OnScreenDebugLog::Clear("");
  EXPECT_TRUE(e.empty());
}

TEST_F(ConsoleTest, PostedEventsAreMirroredToTheAnalyticsConsole) {
  world->CreateGameObject("Console")->AddComponent<sdk::OnScreenDebugLog>();
  // Readiness is set by hand because no analytics component runs in this test.
  sdk::Pelvo::PelvoAnalyticTracker::FirebaseReady = true;
  auto list = std::make_shared<sdk::Pelvo::ParamList>(sdk::Pelvo::ParamList{sdk::Pelvo::LogParameter("k", 3)});
  // Fixes the connection type that is added to the posted parameters, so the expected text does
  // not depend on the machine.
  engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
  std::make_shared<sdk::Pelvo::CustomPelvoLog>("mirrored", list)->Post();
  ASSERT_FALSE(sdk::OnScreenDebugLog::events().empty());
  EXPECT_EQ(sdk::OnScreenDebugLog::events().front(), "LogEvent: mirrored\t k:3-network_connect_type:none\n");
}

TEST_F(ConsoleTest, FontSizeAndStyleRebuild) {
  // The size before rounding is dpi / 6.25 * FontScale: 440 / 6.25 = 70.4, and times 1.2 it is
  // 84.48, giving 84. The two small rows sit exactly on a half, where ordinary rounding up would
  // give 3 instead of 2.
  struct { float dpi, fontScale; int want; } rows[] = {
      {440, 1, 70}, {440, 1.2f, 84}, {15.625f, 1, 2}, {21.875f, 1, 4}};  // 70.4, 84.48, 2.5 and 3.5 (halves to even)
  for (auto& r : rows) {
    engine::Screen::dpi = r.dpi;
    auto* c = world->CreateGameObject("C")->AddComponent<sdk::OnScreenDebugLogForUIDebugLog>();
    c->FontScale = r.fontScale;
    EXPECT_EQ(c->FontSize(), r.want) << r.dpi << " " << r.fontScale;
    // At 100 dpi a fresh console would get a different size, so an unchanged answer shows that the
    // first scale was kept.
    engine::Screen::dpi = 100;  // the scale factor is kept for the console's life
    EXPECT_EQ(c->FontSize(), r.want);
  }
  engine::Screen::Reset();
  auto* c = world->CreateGameObject("C")->AddComponent<sdk::OnScreenDebugLogForUIDebugLog>();
  c->NextColorClicked();
  EXPECT_EQ(c->_color, 1);
  // One step led to index 1 and four more lead back to 0, so the colours go round in a cycle of
  // five.
  for (int i = 0; i < 4; ++i) c->Nextcolor();
  EXPECT_EQ(c->_color, 0);
}

TEST_F(ConsoleTest, KernelOpensEachConsoleOnceAndItDraws) {
  auto* go = world->CreateGameObject("Kernel");
  auto* kernel = go->AddComponent<sdk::Kernel>();
  kernel->AddOnScreenDebugLog();
  kernel->AddOnScreenDebugLog2();
  auto* log1 = sdk::OnScreenDebugLog::Instance();
  auto* log2 = sdk::OnScreenDebugLogForUIDebugLog::Instance();
  ASSERT_NE(log1, nullptr);
  ASSERT_NE(log2, nullptr);
  EXPECT_TRUE(log1->IsShow);
  EXPECT_TRUE(log2->IsShow);
  // Both the flag and the object are switched off, so opening the console again has to restore
  // each of them.
  log1->IsShow = false;
  log1->gameObject()->SetActive(false);
  kernel->AddOnScreenDebugLog();  // the same console, activated and opened again
  EXPECT_EQ(sdk::OnScreenDebugLog::Instance(), log1);
  EXPECT_TRUE(log1->IsShow && log1->gameObject()->activeSelf());
  // Two windows after three calls: reopening registered no second window for the first console.
  EXPECT_EQ(world->GetSystem<engine::ImGuiLayer>().windowCount(), 2u);

  // One GUI frame of the open consoles draws over the top of the screen.
  log2->IsShow = false;
  sdk::OnScreenDebugLog::Log("visible line");
  // The screen, the texture and the frame call use the same size, so the console's layout fits the
  // pixels that are read back.
  engine::Screen::SetResolution(200, 300);
  engine::Texture2D frame(200, 300, engine::Color32(0, 0, 0, 255));
  engine::RenderContext ctx(frame);
  world->GetSystem<engine::ImGuiLayer>().Frame(200, 300, 1.f / 60, &ctx);
  int drawn = 0;
  // Counts the pixels in rows 150 to 299 that are no longer the opaque black they started with.
  // More than half of these 30000, over 15000, must have changed.
  for (int y = 150; y < 300; ++y)
    for (int x = 0; x < 200; ++x) drawn += !(frame.GetPixel32(x, y) == engine::Color32(0, 0, 0, 255));
  EXPECT_GT(drawn, 200 * 150 / 2);
  EXPECT_EQ(log.Count(engine::LogType::Error), 0);
  // The screen size is shared state that would otherwise carry over to later tests.
  engine::Screen::Reset();
}

// ---- databases ----

struct ShopDb : engine::Asset {
  int price = 1;
};
// Has no override, so the kernel must answer with the packaged object.
struct LevelDb : engine::Asset {};
// Is never put into the databases list, which makes an override for it an error.
struct MissingDb : engine::Asset {};

// An override whose remote data is a switch. The kernel first gives it the packaged database
// through Register, then calls LoadRemote; GetDatabase answers null until a merged copy exists,
// and null again after Clear.
template <typename T>
class FakeOverride : public sdk::BaseRemoteDatabaseScript {
 public:
  std::type_index GetDatabaseType() const override { return typeid(T); }
  std::shared_ptr<engine::Asset> GetDatabase() const override { return merged; }
  void Clear() override { merged.reset(); }
  void LoadRemote() override {
    // Counted before the check, so a call shows even when there is nothing to merge.
    ++loads;
    if (hasRemote && origin) {
      // The copy keeps the packaged object untouched and gives the result another address, which
      // is how the test tells the two apart. The cast relies on the kernel registering a database
      // of type T and no other.
      auto copy = std::make_shared<T>(*std::static_pointer_cast<T>(origin));
      merged = copy;
    }
  }
  void Register(std::shared_ptr<engine::Asset> o) override { origin = o; }
  bool hasRemote = false;
  int loads = 0;
  std::shared_ptr<engine::Asset> origin, merged;
};

// The engine's class macros need a named class, so each use of the template gets one.
class ShopOverride : public FakeOverride<ShopDb> {
  ENGINE_OBJECT(ShopOverride, sdk::BaseRemoteDatabaseScript)
};
ENGINE_REGISTER_IN_PROGRAM(ShopOverride)
class MissingOverride : public FakeOverride<MissingDb> {
  ENGINE_OBJECT(MissingOverride, sdk::BaseRemoteDatabaseScript)
};
ENGINE_REGISTER_IN_PROGRAM(MissingOverride)

class ProbeKernel : public sdk::Kernel {
  ENGINE_OBJECT(ProbeKernel, sdk::Kernel)
 public:
  // Records which database types the kernel reports as updated, in the order of the calls.
  void OnUpdateRemote(std::type_index t) override { updated.push_back(t); }
  std::vector<std::type_index> updated;
};
ENGINE_REGISTER_IN_PROGRAM(ProbeKernel)

TEST_F(SdkTest, DatabasesRemoteOverridesAndAMissingEntry) {
  auto shop = std::make_shared<ShopDb>();
  auto level = std::make_shared<LevelDb>();
  auto* go = world->CreateGameObject("Kernel");
  // Activation starts the registration, so both lists and the subscription below have to be
  // complete before it.
  go->SetActive(false);
  auto* missing = go->AddComponent<MissingOverride>();
  auto* over = go->AddComponent<ShopOverride>();
  over->hasRemote = true;
  auto* k = go->AddComponent<ProbeKernel>();
  // Holds one empty entry and one repeated type on purpose. Each must be reported by its position
  // while the valid entries still register.
  k->databases = {shop, level, nullptr, std::make_shared<LevelDb>()};
  // The override without a database stands first, so the test also shows that its error does not
  // stop the next one.
  k->remoteDatabases = {missing, over};
  int loaded = 0;
  sdk::Kernel::KernelLoaded().Action.Add([&] { ++loaded; });
  go->SetActive(true);

  EXPECT_EQ(log.Count(engine::LogType::Error, "remoteDatabases[0] overrides"), 1);
  EXPECT_EQ(log.Count(engine::LogType::Error, "databases[2] is empty"), 1);
  EXPECT_EQ(log.Count(engine::LogType::Error, "databases[3] repeats the database type"), 1);
  // An override with no packaged database to build on is reported and not loaded.
  EXPECT_EQ(missing->loads, 0);
  EXPECT_EQ(over->origin, shop);
  ASSERT_EQ(k->updated.size(), 1u);
  EXPECT_EQ(k->updated[0], std::type_index(typeid(ShopDb)));
  // The override's merged copy wins over the packaged database; others come from the editor list.
  auto got = sdk::Kernel::GetDatabase<ShopDb>();
  ASSERT_NE(got, nullptr);
  EXPECT_NE(got, shop);
  // Of the two LevelDb entries the first is used; the repeated one does not replace it.
  EXPECT_EQ(sdk::Kernel::GetDatabase<LevelDb>(), level);
  EXPECT_EQ(sdk::Kernel::GetDatabase<MissingDb>(), nullptr);
  EXPECT_EQ(k->FindDatabase<LevelDb>(), level);
  over->Clear();
  EXPECT_EQ(sdk::Kernel::GetDatabase<ShopDb>(), shop);  // no remote data: the packaged one again
  // The loaded event comes some frames after activation, so the world has to run before it can be
  // counted.
  world->StepFrames(3);
  EXPECT_EQ(loaded, 1);  // start-up went on
}

TEST_F(SdkTest, RemoteOverridesAreRebuiltAtTheFirstSuccessfulFetch) {
  auto* fb = MakeKernelWithAnalytics();
  auto* k = fb->gameObject()->GetComponent<sdk::Kernel>();
  auto* over = fb->gameObject()->AddComponent<ShopOverride>();
  k->databases = {std::make_shared<ShopDb>()};
  k->remoteDatabases = {over};
  // The lists are filled after the kernel was built, so registration is called by hand. Databases
  // go first because the overrides receive their originals from them.
  k->RegisterDatabase();
  k->RegisterRemoteDatabase();
  EXPECT_EQ(over->loads, 1);
  // 40 frames of 0.05 seconds, enough for the first fetch to succeed. Registration loaded the
  // override once, and the fetch makes it load a second time.
  world->StepSeconds(2, 0.05f);
  ASSERT_TRUE(sdk::FireBaseController::FireBaseRemoteReady);
  EXPECT_EQ(over->loads, 2);
}

}  // namespace
