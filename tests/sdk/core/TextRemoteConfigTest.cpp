/*
 * Checks a component that writes a remote config value onto text labels: both labels stay empty
 * until three seconds of game time, then show the same line. It also has to work with no label at
 * all, or with one assigned late. Game time moves only when a test steps the world.
 */
#include <gtest/gtest.h>

#include "SdkFixture.h"
#include "engine/ui/TMP_Text.h"
#include "engine/ui/Text.h"
#include "sdk/core/TextRemoteConfig.h"

using namespace engine;

namespace {

class TextRemoteConfigTest : public SdkTest {};

TEST_F(TextRemoteConfigTest, ShowsTheValueOnBothLabelsAfterThreeSeconds) {
  MakeKernelWithAnalytics();
  auto* go = world->CreateGameObject("Debug", nullptr, true);
  auto* rich = go->AddComponent<TextMeshProUGUI>();
  auto* plain = go->AddComponent<Text>();
  auto* label = go->AddComponent<sdk::TextRemoteConfig>();
  label->key = sdk::RemoteConfigKey::interstitial_time_gap;
  label->useString = true;
  label->stringKey = "remote_int";
  // Steps of 0.1 s stop just short of the 3 s mark; the next 0.5 s brings the total to 3.4 s.
  world->StepSeconds(2.9, 0.1f);
  EXPECT_EQ(rich->text, "") << "nothing before 3 s of game time";
  EXPECT_EQ(plain->text, "");
  world->StepSeconds(0.5, 0.1f);
  EXPECT_EQ(rich->text, "interstitial_time_gap= remote_int 42");
  EXPECT_EQ(plain->text, rich->text);
  label->useString = false;
  EXPECT_EQ(label->BuildText().rfind("interstitial_time_gap= ", 0), 0u);
}

TEST_F(TextRemoteConfigTest, WorksWithOneLabelOrNone) {
  MakeKernelWithAnalytics();
  auto* go = world->CreateGameObject("Debug", nullptr, true);
  auto* label = go->AddComponent<sdk::TextRemoteConfig>();
  label->useString = true;
  label->stringKey = "remote_int";
  world->StepSeconds(3.5, 0.1f);  // no label: nothing to write, nothing fails
  auto* plain = go->AddComponent<Text>();
  label->Text2 = plain;
  // One step is enough, because the deadline has already passed when the label is assigned.
  world->Step(0.1f);
  EXPECT_NE(plain->text.find("remote_int 42"), std::string::npos);
}

}  // namespace
