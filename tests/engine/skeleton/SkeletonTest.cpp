/*
 * Checks skeleton playback at two levels: an AnimationState stepped by hand, and components driven
 * by the world's frames. The fixture parses one small skeleton, builds a state from it and hooks
 * the state's callbacks so that they append lines to a journal. Tests then set or queue
 * animations, step time in quarter seconds and compare the journal, whose order is the contract
 * under test. Skins, rejected data, time scales and the placeholder drawing are checked directly,
 * through returned values, the log and pixels.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/render/RenderContext.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "support/TestWorld.h"

using namespace engine;
using namespace engine::spine;

namespace {

// Lengths and event times are multiples of 0.25 so that steps land on them exactly. The events of
// "a" are listed out of time order on purpose of the checks below, which expect "begin" before
// "SFX". A skin entry given as a plain string replaces the attachment named like the slot, while
// the object form names the attachment, as "cap" on the hat, which has none in the setup pose.
const char* kData = R"({
  "name": "Cook",
  "slots": [{"name": "body", "attachment": "body"}, {"name": "fruit", "attachment": "fruit"},
            {"name": "hat"}],
  "skins": {"default": {"body": "body_plain"},
            "melon": {"fruit": "melon_piece"},
            "kiwi": {"fruit": "kiwi_piece", "hat": {"cap": "kiwi_cap"}},
            "chef": {"body": {"body": "body_chef"}}},
  "animations": {
    "a": {"duration": 1, "events": [{"time": 0.25, "name": "SFX", "int": 3, "float": 0.5, "string": "pour"},
                                      {"time": 0, "name": "begin"}]},
    "b": {"duration": 0.5},
    "ev": {"duration": 1, "events": [{"time": 1, "name": "atEnd"}]}
  }})";

// Members are public because the functions in the callback table receive the fixture as an
// argument and use its Steps and journal.
class SkeletonTest : public testsupport::WorldTest {
 public:
  void SetUp() override {
    WorldTest::SetUp();
    data = SkeletonData::Parse(kData, "test.skeleton.json");
    ASSERT_TRUE(data);
    Fresh();
  }
  // A new state with every state-level callback journaled.
  void Fresh() {
    // Clears the old lines along with replacing the state, so a test or table case starts with an
    // empty journal and empty tracks.
    journal.clear();
    state = std::make_unique<AnimationState>(data);
    Record(state->Start, "start");
    Record(state->Interrupt, "interrupt");
    Record(state->End, "end");
    Record(state->Dispose, "dispose");
    Record(state->Complete, "complete");
    // Event passes a second argument, so it can't go through Record. Its lines read like "a.event
    // SFX".
    state->Event.Add([this](TrackEntry* e, spine::Event* ev) { journal.push_back(e->AnimationName() + ".event " + ev->Name()); });
  }
  // The label is captured by value because the handler outlives this call. The handler also holds
  // the fixture, so it must not run after the fixture is gone.
  void Record(Delegate<TrackEntry*>& d, const std::string& what) {
    d.Add([this, what](TrackEntry* e) { journal.push_back(e->AnimationName() + "." + what); });
  }
  // Steps the state in quarter seconds (exact in binary floating point).
  void Steps(int n) {
    for (int i = 0; i < n; ++i) state->Update(0.25f);
  }
  std::shared_ptr<SkeletonData> data;
  std::unique_ptr<AnimationState> state;
  std::vector<std::string> journal;
};

// One row of the callback table: act drives a fresh state, and expected is the entire journal
// afterwards, so an extra callback fails as surely as a missing one.
struct OrderCase {
  const char* name;
  std::function<void(AnimationState&, SkeletonTest&)> act;
  std::vector<std::string> expected;
};

TEST_F(SkeletonTest, CallbackOrderTable) {
  std::vector<OrderCase> cases = {
      {"a loop completes at each cycle, events in time order before it",
       [](AnimationState& s, SkeletonTest& t) {
         s.SetAnimation(0, "a", true);
         // Cycles end at 1 s and 2 s. The update that lands on a boundary reports the completion
         // and then the next cycle's "begin" at time 0. The ninth step lands exactly on the third
         // "SFX", which shows that an event at the end of a step is included.
         t.Steps(9);  // 2.25 s
       },
       {"a.start", "a.event begin", "a.event SFX", "a.complete", "a.event begin", "a.event SFX", "a.complete",
        "a.event begin", "a.event SFX"}},
      {"a non-looping entry completes once and stays current",
       [](AnimationState& s, SkeletonTest& t) {
         s.SetAnimation(0, "b", false);
         t.Steps(8);
       },
       {"b.start", "b.complete"}},
      {"a queued entry takes over at the previous one's end",
       [](AnimationState& s, SkeletonTest& t) {
         s.SetAnimation(0, "b", false);
         s.AddAnimation(0, "a", false, 0);
         // The whole handover happens within the update that reaches 0.5 s. The new entry starts
         // before the old one ends, and its event at time 0 fires in that same update. The "--"
         // mark separates this from what later steps add.
         t.Steps(2);  // 0.5 s: b ends, a starts
         t.journal.push_back("--");
         t.Steps(4);  // a reaches 1 s
       },
       {"b.start", "b.complete", "b.interrupt", "a.start", "b.end", "b.dispose", "a.event begin", "--",
        "a.event SFX", "a.complete"}},
      {"queued after a loop: follows the end of the cycle being played",
       [](AnimationState& s, SkeletonTest& t) {
         s.SetAnimation(0, "a", true);
         t.Steps(5);  // 1.25 s, in the second cycle
         t.journal.clear();
         s.AddAnimation(0, "b", false, 0);
         // A delay of 0 resolves to the end of the running cycle, here 2.0 s, and not to the
         // moment of the call. At 2.0 s the loop completes but its next cycle never begins, so no
         // further "a.event begin" appears.
         t.Steps(2);  // 1.75 s: still a
         t.journal.push_back("--");
         t.Steps(1);  // 2.0 s: b takes over
       },
       {"--", "a.complete", "a.interrupt", "b.start", "a.end", "a.dispose"}},
      {"a positive delay counts from the previous entry's start",
       [](AnimationState& s, SkeletonTest& t) {
         s.SetAnimation(0, "a", true);
         // The switch comes at 0.5 s, in the middle of the first cycle, so "a" is interrupted
         // without a completion.
         s.AddAnimation(0, "b", false, 0.5f);
         t.Steps(1);
         t.journal.push_back("--");
         t.Steps(1);
       },
       {"a.start", "a.event begin", "a.event SFX", "--", "a.interrupt", "b.start", "a.end", "a.dispose"}},
      {"SetAnimation on a busy track discards the queue, then replaces",
       [](AnimationState& s, SkeletonTest& t) {
         s.SetAnimation(0, "a", false);
         s.AddAnimation(0, "ev", false, 0);
         // Drops a.start so that the expected list holds just what the replacement causes. The
         // queued "ev" never started, so it gets a dispose but no end.
         t.journal.clear();
         s.SetAnimation(0, "b", false);
       },
       {"ev.dispose", "a.interrupt", "b.start", "a.end", "a.dispose"}},
      {"ClearTrack ends the current entry and disposes the queue",
       [](AnimationState& s, SkeletonTest& t) {
         s.SetAnimation(1, "a", false);
         s.AddAnimation(1, "b", false, 0);
         t.journal.clear();
         // Here the current entry goes first and the queue after it, the reverse of SetAnimation,
         // and there is no interrupt because nothing takes over.
         s.ClearTrack(1);
       },
       {"a.end", "a.dispose", "b.dispose"}},
      {"an event at the very end fires before the completion",
       [](AnimationState& s, SkeletonTest& t) {
         s.SetAnimation(0, "ev", false);
         t.Steps(4);
       },
       {"ev.start", "ev.event atEnd", "ev.complete"}},
      {"AddAnimation on an empty track starts at once and waits its delay",
       [](AnimationState& s, SkeletonTest& t) {
         s.AddAnimation(2, "b", false, 0.5f);
         // The start is reported at once, but 0.5 s of the 0.75 s goes to the delay. The fourth
         // step brings b's own time to 0.5 s, its full length.
         t.Steps(3);  // 0.25 s of b's own time
         t.journal.push_back("--");
         t.Steps(1);
       },
       {"b.start", "--", "b.complete"}},
      {"an empty animation completes on its first update",
       [](AnimationState& s, SkeletonTest& t) {
         s.SetAnimation(0, "b", false);
         // The empty entry has no length, so the update in which it takes over from "b" at 0.5 s
         // also completes it.
         s.AddEmptyAnimation(0, 0, 0);
         t.Steps(2);
       },
       {"b.start", "b.complete", "b.interrupt", "<empty>.start", "b.end", "b.dispose", "<empty>.complete"}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new state per case keeps tracks and queued entries from leaking into the next one.
    Fresh();
    c.act(*state, *this);
    EXPECT_EQ(journal, c.expected);
  }
}

TEST_F(SkeletonTest, EventValuesAndEntryHandlersRunBeforeTheState) {
  auto e = state->SetAnimation(0, "a", false);
  spine::Event got;
  e->Event.Add([&](TrackEntry*, spine::Event* ev) {
    // Copies the event, so its values can be checked after the stepping is over.
    if (ev->Name() == "SFX") got = *ev;
    journal.push_back("entry event");
  });
  e->Complete.Add([&](TrackEntry*) { journal.push_back("entry complete"); });
  // Removes the a.start line logged when the animation was set.
  journal.clear();
  Steps(4);
  EXPECT_EQ(got.Int, 3);
  EXPECT_FLOAT_EQ(got.Float, 0.5f);
  EXPECT_EQ(got.String, "pour");
  EXPECT_FLOAT_EQ(got.Time, 0.25f);
  // For one callback the entry's own handler runs before the state's, and this holds per event:
  // the pairs alternate instead of all entry lines coming first.
  std::vector<std::string> expected{"entry event", "a.event begin", "entry event", "a.event SFX", "entry complete",
                                    "a.complete"};
  EXPECT_EQ(journal, expected);
}

TEST_F(SkeletonTest, HandlerMayQueueTheNextAnimation) {
  auto e = state->SetAnimation(0, "b", false);
  // Replaces the track from inside the update that reports the completion, so the state must cope
  // with its current entry changing during a callback.
  e->Complete.Add([this](TrackEntry*) { state->SetAnimation(0, "a", true); });
  Steps(2);
  ASSERT_TRUE(state->GetCurrent(0));
  EXPECT_EQ(state->GetCurrent(0)->AnimationName(), "a");
  EXPECT_TRUE(state->GetCurrent(0)->Loop);
}

TEST_F(SkeletonTest, TimeScalesOfStateAndEntryMultiply) {
  auto e = state->SetAnimation(0, "a", false);
  state->TimeScale = 2;
  e->TimeScale = 0.5f;
  // The scales cancel out, 2 * 0.5 = 1, so two quarter steps move the entry by 0.5 s. With the
  // entry's scale at 0 the state's scale no longer matters and time stands still.
  Steps(2);
  EXPECT_FLOAT_EQ(e->TrackTime, 0.5f);
  e->TimeScale = 0;
  Steps(4);
  EXPECT_FLOAT_EQ(e->TrackTime, 0.5f);
  EXPECT_FALSE(e->IsComplete());
  // Jumping to the end freezes the last frame; completion is reported on
  // the next update even at time scale 0.
  e->TrackTime = e->AnimationDuration();
  // The events of "a" lie at 0 and 0.25 s and fired earlier, so the jump from 0.5 s to the end
  // leaves the completion as the sole callback.
  journal.clear();
  state->Update(0);
  EXPECT_EQ(journal, (std::vector<std::string>{"a.complete"}));
  EXPECT_FLOAT_EQ(e->AnimationTime(), 1.f);
}

TEST_F(SkeletonTest, UnknownNamesAreReportedOnceAndChangeNothing) {
  state->SetAnimation(0, "b", false);
  journal.clear();
  // An unknown name still returns a usable entry, so callers can add handlers without a null
  // check, but the entry isn't attached to a track.
  auto e1 = state->SetAnimation(0, "nope", false);
  auto e2 = state->AddAnimation(0, "nope", true, 0);
  ASSERT_TRUE(e1);
  EXPECT_FALSE(e1->IsAttached());
  e2->Complete.Add([](TrackEntry*) {});  // harmless
  EXPECT_EQ(state->GetCurrent(0)->AnimationName(), "b");
  EXPECT_EQ(state->GetCurrent(0)->Next(), nullptr);
  EXPECT_TRUE(journal.empty());
  // Both calls used the same bad name, yet one error is logged.
  EXPECT_EQ(log.Count(LogType::Error, "Animation 'nope' not found in skeleton data 'Cook'"), 1);
}

TEST_F(SkeletonTest, SkinsSwapAttachmentsAndCombine) {
  Skeleton sk(data);
  // Reads a slot's attachment name, with "-" standing for a slot that shows nothing.
  auto att = [&](const char* slot) {
    const Attachment* a = sk.FindSlot(slot)->GetAttachment();
    return a ? a->Name : std::string("-");
  };
  EXPECT_EQ(att("body"), "body_plain");  // default skin
  EXPECT_EQ(att("fruit"), "-");
  sk.SetSkin("melon");
  EXPECT_EQ(att("fruit"), "melon_piece");
  sk.SetSkin("kiwi");
  EXPECT_EQ(att("fruit"), "kiwi_piece");
  EXPECT_EQ(att("hat"), "-");  // no setup attachment on the hat
  // The skin maps "cap" on the hat, but the slot stays empty until that attachment is asked for by
  // name.
  EXPECT_TRUE(sk.SetAttachment("hat", "cap"));
  EXPECT_EQ(att("hat"), "kiwi_cap");

  sk.SetSkin("nope");
  // A failed lookup keeps the skin that was already set.
  EXPECT_EQ(sk.GetSkin()->Name(), "kiwi");
  EXPECT_EQ(log.Count(LogType::Error, "Skin 'nope' not found"), 1);

  // A skin built in code collects the entries of others: the fruit comes from "melon" and the body
  // from "chef", which wins over the default skin's plain body.
  auto combined = std::make_shared<Skin>("NewSkin");
  combined->AddSkin(data->FindSkin("melon"));
  combined->AddSkin(data->FindSkin("chef"));
  combined->AddSkin(data->FindSkin("missing"));  // null: nothing added
  Skeleton sk2(data);
  sk2.SetSkin(combined);
  sk2.SetSlotsToSetupPose();
  EXPECT_EQ(sk2.GetSkin()->Name(), "NewSkin");
  EXPECT_EQ(sk2.FindSlot("fruit")->GetAttachment()->Name, "melon_piece");
  EXPECT_EQ(sk2.FindSlot("body")->GetAttachment()->Name, "body_chef");
  combined.reset();  // the skeleton keeps its skin alive
  EXPECT_EQ(sk2.GetSkin()->Name(), "NewSkin");
}

TEST_F(SkeletonTest, MalformedDataNamesFileAndField) {
  struct Bad {
    const char* json;
    const char* needle;
  } cases[] = {
      {"{", "not valid JSON"},
      {R"({"animations": {"x": {}}})", "animations.x.duration: missing"},
      {R"({"animations": {"x": {"duration": 1, "events": [{"time": 2, "name": "e"}]}}})",
       "animations.x.events[0].time"},
      {R"({"skins": {"s": {"noslot": "a"}}})", "skins.s.noslot: no slot"},
      {R"({"bones": []})", "field 'bones': unknown field"},
  };
  for (auto& c : cases) {
    // Cleared per case so that the count of one covers this parse alone. Bad data must give null
    // and a single error that names the file and the faulty field.
    log.Clear();
    EXPECT_EQ(SkeletonData::Parse(c.json, "Spine/bad.skeleton.json"), nullptr) << c.json;
    EXPECT_EQ(log.Count(LogType::Error, "Spine/bad.skeleton.json"), 1) << c.json;
    EXPECT_TRUE(log.Contains(c.needle)) << c.json;
  }
}

TEST_F(SkeletonTest, ComponentAdvancesWithScaledOrUnscaledTime) {
  WriteAsset("Spine/Cook.skeleton.json", kData);
  auto* go = world->CreateGameObject("Cook");
  auto* world1 = go->AddComponent<SkeletonAnimation>();  // woke without data
  world1->skeletonDataAsset = Resources::Load<SkeletonData>("Spine/Cook");
  // The component was already awake when its data arrived, so it has to be initialised again
  // before its state can be used.
  world1->Initialize(true);
  auto* ui = world->CreateGameObject("Logo", nullptr, true)->AddComponent<SkeletonGraphic>();
  ui->skeletonDataAsset = world1->skeletonDataAsset;
  ui->unscaledTime = true;
  ui->Initialize(true);
  auto e1 = world1->AnimationState()->SetAnimation(0, "a", true);
  auto e2 = ui->AnimationState()->SetAnimation(0, "a", true);
  world1->timeScale = 0.5f;
  // One second passes in four frames. The first component halves it to 0.5 s, while the one on
  // unscaled time gets the full second.
  world->StepFrames(4, 0.25f);
  EXPECT_FLOAT_EQ(e1->TrackTime, 0.5f);
  EXPECT_FLOAT_EQ(e2->TrackTime, 1.f);
  // Stops scaled time for the whole engine: two more frames add 0.5 s to the unscaled entry and
  // nothing to the other.
  Time::timeScale = 0;
  world->StepFrames(2, 0.25f);
  // The scale is global, so it is put back before later steps and tests depend on it.
  Time::timeScale = 1;
  EXPECT_FLOAT_EQ(e1->TrackTime, 0.5f);
  EXPECT_FLOAT_EQ(e2->TrackTime, 1.5f);
  // An inactive object's animation holds its time, though its entry stays current and still shows
  // in the label.
  go->SetActive(false);
  world->Step(0.25f);
  EXPECT_FLOAT_EQ(e1->TrackTime, 0.5f);
  EXPECT_NE(world1->PlaceholderLabel().find("0: a"), std::string::npos);
}

}  // namespace

namespace {

TEST_F(SkeletonTest, PlaceholderDrawsABoxWithTheSkeletonsAlpha) {
  auto* go = world->CreateGameObject("Cook");
  auto* sa = go->AddComponent<SkeletonAnimation>();
  sa->skeletonDataAsset = data;
  sa->size = {2, 2};
  sa->Initialize(true);
  sa->AnimationState()->SetAnimation(0, "a", true);
  sa->Update(0);
  EXPECT_EQ(sa->PlaceholderLabel(), "Cook\n0: a");
  Texture2D target(64, 64, Color32(0, 0, 0, 255));
  RenderContext ctx(target);
  // The box is centred on (32, 32) and spans 16 to 48 on both axes, so (32, 20) falls inside and
  // (2, 2) outside.
  ctx.worldToPixels = Matrix2D::Translate(32, 32) * Matrix2D::Scale(16, 16);  // 2 units = 32 px
  sa->Skeleton()->A = 0;
  sa->Draw(ctx);
  EXPECT_EQ(target.GetPixel32(32, 4), Color32(0, 0, 0, 255));  // faded out: nothing drawn
  sa->Skeleton()->A = 1;
  sa->Draw(ctx);
  // A loose bound: the box has to show clearly over black, without fixing its exact colour here.
  EXPECT_GT(target.GetPixel32(32, 20).r, 60);  // inside the box (below the caption)
  EXPECT_EQ(target.GetPixel32(2, 2), Color32(0, 0, 0, 255));  // outside it
}

}  // namespace
