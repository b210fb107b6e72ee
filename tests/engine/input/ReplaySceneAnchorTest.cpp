// Scene anchors in replay files: playback holds at "wait scene NAME" until
// that scene is active, and the times after it count from its first frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ReplayPlayer.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

class ReplaySceneAnchorTest : public testsupport::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    Input::ResetState();
    WriteAsset("Scenes/First.json", R"({"objects": [{"name": "FirstMarker"}]})");
    WriteAsset("Scenes/Second.json", R"({"objects": [{"name": "SecondMarker"}]})");
    world->LoadSceneNow("First");
    world->GetSystem<InputSystem>();
  }
  void TearDown() override {
    WorldTest::TearDown();
    Input::ResetState();
  }
  // Runs `frames` frames of 1/60 s, asking for "Second" at the end of frame
  // `switchAt` (it is active from frame switchAt + 1); notes the frame of
  // every press and release of the mouse.
  std::vector<std::string> Play(ReplayPlayer& player, int frames, int switchAt) {
    std::vector<std::string> seen;
    for (int i = 0; i < frames; ++i) {
      player.Feed(1.f / 60);
      int64_t frame = Time::frameCount;
      if (frame == switchAt) world->LoadScene("Second");
      world->Step(1.f / 60);
      if (Input::GetMouseButtonDown(0)) seen.push_back("down@" + std::to_string(frame));
      if (Input::GetMouseButtonUp(0)) seen.push_back("up@" + std::to_string(frame));
    }
    return seen;
  }
};

TEST_F(ReplaySceneAnchorTest, LinesAfterAnAnchorWaitForTheSceneAndCountFromItsFirstFrame) {
  struct Case {
    const char* name;
    int switchAt;  // "Second" is active from the frame after this one
    std::vector<std::string> expected;
  };
  // Before the anchor: a tap at frames 2 and 3 of the case (times before the
  // first anchor count from the start of the run). After it: a press at
  // once, a release 0.1 s (6 frames of 1/60 s) later, a press 10 frames later.
  auto text = [](int64_t start) {
    return std::to_string(start + 2) + "f press 10 10\n" + std::to_string(start + 3) +
           "f release\n"
           "0s wait scene Second\n"
           "0s press 20 20\n"
           "0.1s release\n"
           "10f press 30 30\n";
  };
  const Case cases[] = {
      {"early switch", 9, {"down@2", "up@3", "down@10", "up@15", "down@20"}},
      {"late switch", 40, {"down@2", "up@3", "down@41", "up@46", "down@51"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    world->LoadSceneNow("First");
    Input::ResetState();
    auto start = Time::frameCount;
    ReplayPlayer player;
    ASSERT_TRUE(player.Parse(text(start), "anchor.replay"));
    std::vector<std::string> seen = Play(player, 70, static_cast<int>(start) + c.switchAt);
    // Frame numbers relative to the run's first frame.
    std::vector<std::string> expected;
    for (auto e : c.expected) {
      auto at = e.find('@');
      expected.push_back(e.substr(0, at + 1) + std::to_string(std::stoll(e.substr(at + 1)) + start));
    }
    EXPECT_EQ(seen, expected);
    EXPECT_TRUE(player.finished());
  }
}

TEST_F(ReplaySceneAnchorTest, AnAnchorWaitsForItsOwnTimeAndHoldsWhileTheSceneIsAnother) {
  ReplayPlayer player;
  // The scene already active: the anchor passes at its time (frame 5).
  ASSERT_TRUE(player.Parse("5f wait scene First\n2f press 1 1\n0f wait scene Second\n0f release\n", "a.replay"));
  auto start = Time::frameCount;
  std::vector<std::string> seen;
  for (int i = 0; i < 30; ++i) {
    player.Feed(1.f / 60);
    int64_t frame = Time::frameCount - start;
    world->Step(1.f / 60);
    if (Input::GetMouseButtonDown(0)) seen.push_back("down@" + std::to_string(frame));
  }
  EXPECT_EQ(seen, std::vector<std::string>{"down@7"});
  // "Second" never came: the rest is held, and the player says for what.
  EXPECT_FALSE(player.finished());
  EXPECT_EQ(player.waitingForScene(), "Second");
  EXPECT_TRUE(Input::GetMouseButton(0));
  // Rewound, the first line is the next again.
  player.Rewind();
  EXPECT_EQ(player.waitingForScene(), "First");
}

TEST_F(ReplaySceneAnchorTest, BadAnchorLinesNameTheFileAndLine) {
  const char* bad[] = {"1s wait SceneGame", "1s wait scene", "1s wait scene A B", "1s wait level A"};
  for (const char* line : bad) {
    SCOPED_TRACE(line);
    log.Clear();
    ReplayPlayer p;
    EXPECT_FALSE(p.Parse(std::string("0s press 1 1\n") + line + "\n", "levels/anchor.replay"));
    EXPECT_EQ(log.Count(LogType::Error, "Replay file 'levels/anchor.replay' line 2: expected 'wait scene NAME'"), 1);
    EXPECT_EQ(p.events().size(), 1u);
  }
}

}  // namespace

// A test that builds the game scene itself starts a replay past its
// anchor: the lines before it are skipped and the rest count from the
// test's own origin.
TEST_F(ReplaySceneAnchorTest, SkippingPastAnAnchorStartsWithThatScenesLines) {
  ReplayPlayer player;
  ASSERT_TRUE(player.Parse("0s press 10 10\n0.05s release\n0s wait scene Second\n3f press 20 20\n5f release\n",
                           "skip.replay"));
  EXPECT_FALSE(player.SkipPastAnchor("Third"));
  EXPECT_EQ(player.played(), 0u) << "nothing skipped without the anchor";
  ASSERT_TRUE(player.SkipPastAnchor("Second"));
  EXPECT_EQ(player.played(), 3u);
  int64_t start = Time::frameCount;
  std::vector<std::string> seen;
  for (int i = 0; i < 8; ++i) {
    player.Feed(i / 60.0, Time::frameCount - start);
    int64_t frame = Time::frameCount - start;
    world->Step(1.f / 60);
    if (Input::GetMouseButtonDown(0)) seen.push_back("down@" + std::to_string(frame));
    if (Input::GetMouseButtonUp(0)) seen.push_back("up@" + std::to_string(frame));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"down@3", "up@5"})) << "still in scene 'First': no wait";
  EXPECT_TRUE(player.finished());
}
