// The egg-catch stage on a small fixture: three chickens over a basket and a
// ground strip, a stage holding one waiting step, end actions under a
// holder. The player is played by injected pointer moves under the lowest
// falling egg. Covered: the countdown delays the game, the sixth catch
// completes it and the stage ends 1.5 s later (once, also when catches land
// together), misses and broken eggs change nothing, a busy chicken lays
// nothing, the basket keeps to its bounds and follows the same way at any
// frame rate.
#include <cmath>

#include "cooking/BasketController.h"
#include "cooking/ChickenController.h"
#include "cooking/CountdownUI.h"
#include "cooking/EggCatchTweenSequence.h"
#include "cooking/EggController.h"
#include "cooking/EggPrefabData.h"
#include "engine/core/Random.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Text.h"
#include "support/SequenceTestKit.h"

using namespace game;
using namespace seqtest;
using engine::GameObject;
using engine::Vector3;

namespace {

// Drives the egg-catching stage on a scene built in code, with the chickens, eggs, basket and
// countdown working together, and tries some of these parts alone. Build creates and wires the
// objects, then loads and starts the stage's list; from then on eggs enter the container, meet the
// basket or the ground, and the stage keeps the count. Tests either let the chickens lay and steer
// with Catch, or build without laying chickens and drop eggs themselves. Results are read from the
// stage's fields, the score text, the end action's start frame and `ends`, which the end callback
// raises.
constexpr const char* kChickenData = R"({"name": "Hen", "slots": [{"name": "body", "attachment": "body"}],
  "animations": {"laying_hens": {"duration": 0.6, "events": [{"time": 0.3, "name": "laying_hens"}]},
                 "idle": {"duration": 1}}})";

// A falling egg: a trigger circle on a kinematic body.
constexpr const char* kEggTemplate = R"({"name": "Egg", "components": [
  {"type": "CircleCollider2D", "radius": 0.3, "isTrigger": true},
  {"type": "Rigidbody2D", "bodyType": "Kinematic"},
  {"type": "EggController"}]})";

// Holds raw pointers into the scene that Build makes. They are good until TearDown, and a test
// that wants a second scene has to call TearDown, SetUp and Build in that order.
class EggCatchTest : public SequenceTest {
 protected:
  // `countdown`: the stage has a countdown (no text); `layers`: chickens
  // with a skeleton (the others lay nothing).
  void Build(bool countdown = true, int layers = 3) {
    hen = engine::spine::SkeletonData::Parse(kChickenData, "hen");
    egg = engine::Prefab::FromJson(kEggTemplate, "egg");
    GameObject* basketGo = Obj("Basket");
    basketGo->transform()->SetPosition({0, -3, 0});
    auto* box = basketGo->AddComponent<engine::BoxCollider2D>();
    box->size = {1.6f, 0.5f};
    box->isTrigger = true;
    basket = basketGo->AddComponent<BasketController>();
    visual = Obj("Visual", basketGo)->transform();
    basket->basketVisual = visual;
    ground = MakeTarget("Ground", {0, -4.3f, 0}, 1);
    // The cast is unchecked and relies on MakeTarget making a box collider. The strip's top lies
    // at -4.3 + 0.2 = -4.1, so an egg of radius 0.3 touches it with its centre at about -3.8.
    static_cast<engine::BoxCollider2D*>(ground)->size = {14, 0.4f};
    container = Obj("Eggs")->transform();
    canvas = Obj("Canvas");
    score = engine::GameObject::CreateUI("Score", canvas->transform())->AddComponent<engine::Text>();
    endHolder = Obj("EndActions");
    onEnd = Add<ProbeAction>(endHolder, "FoodIn");
    data = Obj("EggData")->AddComponent<EggPrefabData>();

    GameObject* stageGo = Obj("Stage");
    stage = stageGo->AddComponent<EggCatchTweenSequence>();
    auto* step = Add<TweenStep>(stageGo, "Catch");
    // Nothing in Build ends this step, so the list cannot finish by itself and an end of the stage
    // has to come from the game.
    wait = Add<ProbeStep>(step->gameObject(), "Wait");
    stage->gameCanvas = canvas;
    stage->basketObject = basketGo;
    stage->groundCollider = ground;
    stage->basketController = basket;
    stage->eggPrefab = egg;
    stage->eggsContainer = container;
    stage->scoreText = score;
    stage->eggData = data;
    stage->onEndTweenObject = endHolder;
    // The hens stand at x = -2, 0 and 2, and the first `layers` of them get a skeleton. With 0 no
    // hen can lay, so the only eggs are those the test spawns.
    for (int i = 0; i < 3; ++i)
      stage->chickens.emplace_back(MakeChicken("Hen" + std::to_string(i), -2.f + 2.f * static_cast<float>(i), i < layers));
    // Without a countdown the field stays unset, and the game is already running when Build
    // returns.
    if (countdown) stage->countdownUI = Obj("Countdown")->AddComponent<CountdownUI>();
    stage->m_OnEndSequence = [this](TweenSequence*) { ++ends; };
    Frames(2);
    // The list has to be loaded before it is started, and both come after all fields are set,
    // because the stage uses them from its start.
    stage->LoadListTween();
    stage->StartSequence();
  }
  // A chicken at (x, 3) laying at its own place; `skeleton`: it can lay.
  ChickenController* MakeChicken(const std::string& name, float x, bool skeleton) {
    // A test may make a chicken without calling Build, so the skeleton data is parsed here when it
    // is not there yet.
    if (!hen) hen = engine::spine::SkeletonData::Parse(kChickenData, "hen");
    GameObject* c = Obj(name);
    c->transform()->SetPosition({x, 3, 0});
    auto* chicken = c->AddComponent<ChickenController>();
    chicken->eggSpawnPoint = c->transform();
    if (skeleton) {
      auto* sa = Obj("Skeleton", c)->AddComponent<engine::SkeletonAnimation>();
      sa->skeletonDataAsset = hen;
      // The animation is set up from its data asset, so the asset must be assigned first.
      sa->Initialize(true);
      chicken->skeletonAnimation = sa;
    }
    return chicken;
  }
  // The list is gathered anew from the container's children at each call, so it shrinks as eggs
  // are destroyed. Caught and broken eggs are included for as long as they remain there.
  std::vector<EggController*> Eggs() const {
    std::vector<EggController*> out;
    for (int i = 0; i < container->childCount(); ++i)
      if (auto* e = container->GetChild(i)->GetComponent<EggController>()) out.push_back(e);
    return out;
  }
  // The lowest egg still falling, or none.
  EggController* Lowest() const {
    // Caught and broken eggs are passed over, since they stay in the container for a while and
    // would hold the pointer back from the next egg. The result is null when nothing falls.
    EggController* low = nullptr;
    for (auto* e : Eggs())
      if (!e->isCollected && !e->isFailing && (!low || e->transform()->position().y < low->transform()->position().y))
        low = e;
    return low;
  }
  // Plays frame by frame for up to `seconds` while the game runs, the
  // pointer under the lowest egg.
  void Catch(double seconds) {
    // The loop leaves as soon as the stage stops the game, so `seconds` is just an upper limit.
    // While no egg falls the pointer stays where it last was.
    for (double t = 0; t < seconds && stage->isGameActive; t += kFrame) {
      if (auto* e = Lowest()) Move({e->transform()->position().x, -3, 0});
      Frame();
    }
  }
  // Error lines of the run.
  int Errors(const std::string& containing = "") const {
    int n = 0;
    for (auto& l : log.lines())
      if (l.type == engine::LogType::Error && l.message.find(containing) != std::string::npos) ++n;
    return n;
  }
  // An egg dropped right over the basket.
  void DropOverBasket(float x = 0) { stage->SpawnEgg({x, -2.2f, 0}); }

  std::shared_ptr<engine::spine::SkeletonData> hen;
  std::shared_ptr<engine::Prefab> egg;
  BasketController* basket = nullptr;
  engine::Transform* visual = nullptr;
  engine::Collider2D* ground = nullptr;
  engine::Transform* container = nullptr;
  GameObject *canvas = nullptr, *endHolder = nullptr;
  engine::Text* score = nullptr;
  ProbeAction* onEnd = nullptr;
  ProbeStep* wait = nullptr;
  EggPrefabData* data = nullptr;
  EggCatchTweenSequence* stage = nullptr;
  // Counts the stage's end reports. It belongs to this fixture, so the kit's SetUp and TearDown
  // leave it as it is.
  int ends = 0;
};

TEST_F(EggCatchTest, AfterTheCountdownTheSixthCatchCompletesAndTheStageEndsOnceLater) {
  // A fixed seed makes the random choices the same in every run, so the catching below has the
  // same eggs to follow.
  engine::Random::InitState(11);
  Build();
  EXPECT_EQ(score->text, "0/6");
  EXPECT_FALSE(basket->enabled()) << "the basket waits for the countdown";
  // The two waits enclose the start: at 3.6 s the game is still waiting, at 3.8 s it must run,
  // which places the 3.7 s between them.
  Seconds(3.6);
  EXPECT_FALSE(stage->isGameActive);
  EXPECT_TRUE(Eggs().empty()) << "no egg before GO";
  Seconds(0.2);
  EXPECT_TRUE(stage->isGameActive) << "3.7 s of countdown";
  EXPECT_TRUE(basket->enabled());
  Catch(40);
  ASSERT_EQ(stage->eggsCollected, 6);
  EXPECT_EQ(score->text, "6/6");
  EXPECT_FALSE(stage->isGameActive);
  EXPECT_NE(onEnd->startFrame, -1) << "the end actions start at the sixth catch";
  Frame();
  EXPECT_TRUE(Eggs().empty()) << "the eggs are cleared";
  EXPECT_EQ(ends, 0);
  EXPECT_TRUE(canvas->activeSelf());
  // The same way of enclosing a moment is used for the end: a little over 1.4 s after the last
  // catch nothing has ended, and 0.2 s later the 1.5 s are over and the canvas is hidden.
  Seconds(1.4);
  EXPECT_EQ(ends, 0);
  Seconds(0.2);
  EXPECT_EQ(ends, 1) << "1.5 s after the last catch";
  EXPECT_FALSE(canvas->activeSelf());
  wait->OnEndInterativeTask();  // the step ending afterwards ends nothing more
  Seconds(3);
  EXPECT_EQ(ends, 1);
  EXPECT_TRUE(Eggs().empty()) << "no egg after the game";
  EXPECT_EQ(stage->eggsCollected, 6);
  EXPECT_EQ(Errors(), 0) << "eggs destroyed by their timer and by the clearing alike";
}

TEST_F(EggCatchTest, CatchesLandingInOneStepEndTheStageOnce) {
  // Eggs caught together in one physics step, from a count already reached.
  struct Case {
    int before, together, counted;
  } cases[] = {{4, 2, 6}, {5, 2, 6}, {5, 3, 6}, {3, 2, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.before << " + " << c.together);
    Build(false, 0);
    // Only the component that follows the pointer is switched off. The basket's collider still
    // catches.
    basket->SetEnabled(false);  // stays where the eggs land
    for (int i = 0; i < c.before; ++i) stage->EggCollected();
    // The eggs start at the same height, 0.1 apart, so they come down together well within the
    // basket's width of 1.6.
    for (int i = 0; i < c.together; ++i) DropOverBasket(0.1f * static_cast<float>(i));
    // Long enough for the fall and for the 1.5 s between the sixth catch and the end of the stage.
    Seconds(2.5);
    EXPECT_EQ(stage->eggsCollected, c.counted);
    EXPECT_EQ(score->text, std::to_string(c.counted) + "/6");
    EXPECT_EQ(ends, c.counted == 6 ? 1 : 0);
    EXPECT_EQ(onEnd->startFrame != -1, c.counted == 6);
    EXPECT_EQ(Errors(), 0);
    // The scene is taken down and set up again by hand so that the next case starts empty. The
    // last SetUp leaves the fixture ready for the framework's own TearDown; `ends` has to be reset
    // separately.
    TearDown();
    SetUp();
    ends = 0;
  }
}

TEST_F(EggCatchTest, MissedEggsBreakCountNothingAndStayBroken) {
  Build(false, 0);
  basket->SetEnabled(false);
  // The basket is moved to x = -3, far from the egg falling at x = 2, so this egg can only reach
  // the ground.
  basket->transform()->SetPosition({-3, -3, 0});
  stage->SpawnEgg({2, 0, 0});
  // The checks need the egg broken but still present now, and gone about a second later. As it
  // disappears 1.5 s after breaking, it has to hit the ground roughly 2 to 3 s after its spawn;
  // another falling speed would need other waits.
  Seconds(3.5);
  auto eggs = Eggs();
  ASSERT_EQ(eggs.size(), 1u);
  EggController* broken = eggs[0];
  EXPECT_TRUE(broken->isFailing);
  EXPECT_FALSE(broken->isCollected);
  EXPECT_EQ(stage->eggsCollected, 0);
  EXPECT_EQ(score->text, "0/6");
  // The basket moved onto the broken egg: still broken, not counted.
  basket->transform()->SetPosition(broken->transform()->position());
  Frames(3);
  EXPECT_FALSE(broken->isCollected);
  EXPECT_EQ(stage->eggsCollected, 0);
  EXPECT_TRUE(stage->isGameActive);
  Seconds(1.0);
  EXPECT_TRUE(Eggs().empty()) << "destroyed 1.5 s after breaking";
  EXPECT_EQ(ends, 0);
}

TEST_F(EggCatchTest, AChickenLaysAtItsEventAndNothingWhileBusy) {
  ChickenController* chicken = MakeChicken("Hen", 0, true);
  Frames(2);
  int laid = 0;
  auto lay = [&] { chicken->PlayLayEggAnimation([&] { ++laid; }); };
  lay();
  EXPECT_TRUE(chicken->isAnimating);
  Seconds(0.2);
  EXPECT_EQ(laid, 0) << "the egg comes at the animation's laying event";
  Seconds(0.2);
  EXPECT_EQ(laid, 1);
  lay();  // 0.4 s after the first: busy
  Seconds(0.5);
  EXPECT_EQ(laid, 1);
  Seconds(0.2);
  EXPECT_FALSE(chicken->isAnimating) << "free 1 s after the request";
  lay();
  Seconds(0.5);
  EXPECT_EQ(laid, 2);
  // Without a skeleton nothing is laid and the chicken stays free.
  ChickenController* mute = MakeChicken("Mute", 2, false);
  mute->PlayLayEggAnimation([&] { ++laid; });
  Seconds(1);
  EXPECT_EQ(laid, 2);
  EXPECT_FALSE(mute->isAnimating);
}

// An egg with both effect skeletons (the shipped effect data).
constexpr const char* kEggWithEffects = R"({"name": "Egg", "components": [
  {"type": "SpriteRenderer"},
  {"type": "CircleCollider2D", "radius": 0.3, "isTrigger": true},
  {"type": "Rigidbody2D", "bodyType": "Kinematic"},
  {"type": "EggController", "spriteRenderer": {"ref": "", "type": "SpriteRenderer"},
   "skeletonAnimation": {"ref": "Fx", "type": "SkeletonAnimation"},
   "addSkeletonAnimation": {"ref": "Miss", "type": "SkeletonAnimation"}}],
 "children": [
  {"name": "Fx", "active": false, "components": [{"type": "SkeletonAnimation", "skeletonDataAsset": "Spine/Cooking/EggFx"}]},
  {"name": "Miss", "active": false, "components": [{"type": "SkeletonAnimation", "skeletonDataAsset": "Spine/Cooking/EggFx"}]}]})";

TEST_F(EggCatchTest, CaughtAndBrokenEggsShowTheirEffectsUntilTheyComplete) {
  Build(false, 0);
  basket->SetEnabled(false);
  // The stage spawns from this field, so the template with the effects must replace the plain one
  // before the first egg is dropped.
  stage->eggPrefab = engine::Prefab::FromJson(kEggWithEffects, "egg");
  data->eggCollectSound = TestClip("collect", 2);
  data->eggBreakSound = TestClip("break", 2);
  // Gives the active state of both effect objects, the main one first. The template starts them
  // inactive, so true means that the egg switched them on.
  auto effects = [](EggController* e) {
    return std::make_pair(e->skeletonAnimation->gameObject()->activeSelf(), e->addSkeletonAnimation->gameObject()->activeSelf());
  };
  // Both eggs have about the same way to fall: 0.25 from the lower edge at -2.5 to the basket's
  // top at -2.75, and 0.2 from -3.9 to the ground's top at -4.1. They land close together, so the
  // first effect is still showing when the second is checked.
  DropOverBasket();
  stage->SpawnEgg({3, -3.6f, 0});  // beside the basket, just above the ground: it breaks
  engine::Ref<EggController> caught, broken;
  // Keeps the first caught and the first broken egg and stops once both are there. Waiting on
  // would let the short effects run out; 240 frames is the limit if one never comes.
  for (int i = 0; i < 240 && !(caught && broken); ++i) {
    Frame();
    for (auto* e : Eggs()) {
      if (e->isCollected && !caught) caught = e;
      if (e->isFailing && !broken) broken = e;
    }
    if (caught && broken) break;
  }
  ASSERT_TRUE(caught && broken);
  Frame();
  EXPECT_FALSE(caught->spriteRenderer->enabled()) << "the egg's picture goes";
  EXPECT_EQ(effects(caught), std::make_pair(true, false)) << "the catch effect only";
  EXPECT_EQ(caught->skeletonAnimation->AnimationState()->GetCurrent(0)->Animation()->Name(), "egg_collect");
  EXPECT_EQ(OneShotsOf(data->eggCollectSound), 1);
  EXPECT_FALSE(broken->spriteRenderer->enabled());
  EXPECT_EQ(effects(broken), std::make_pair(true, true)) << "the break and the miss";
  EXPECT_EQ(OneShotsOf(data->eggBreakSound), 1);
  Seconds(0.7);  // every effect animation (at most 0.6 s) has completed
  EXPECT_EQ(effects(caught), std::make_pair(false, false));
  EXPECT_EQ(effects(broken), std::make_pair(false, false));
  EXPECT_EQ(stage->eggsCollected, 1);
}

TEST_F(EggCatchTest, TheCountdownPopsEachNumberThenGoAndCompletesOnce) {
  GameObject* canvas = Obj("Canvas");
  GameObject* panel = engine::GameObject::CreateUI("Panel", canvas->transform());
  panel->SetActive(false);
  auto* text = engine::GameObject::CreateUI("Text", panel->transform())->AddComponent<engine::Text>();
  auto* countdown = canvas->AddComponent<CountdownUI>();
  countdown->countdownText = text;
  countdown->countdownPanel = panel;
  int done = 0;
  countdown->StartCountdown([&] { ++done; });
  EXPECT_TRUE(panel->activeSelf());
  struct Seen {
    // The times count from the start of the countdown. The first four samples are 0.8 s apart and
    // each finds the next text; the last, at 3.65 s, shows that GO! stays until just before the
    // end.
    double at;
    const char* text;
  } seen[] = {{0.55, "3"}, {1.35, "2"}, {2.15, "1"}, {2.95, "GO!"}, {3.65, "GO!"}};
  double now = 0;
  for (const Seen& s : seen) {
    // Only the difference from the previous sample is played, for example 0.8 s from 0.55 to 1.35.
    Seconds(s.at - now);
    now = s.at;
    SCOPED_TRACE(s.at);
    EXPECT_EQ(text->text, s.text);
    EXPECT_EQ(done, 0);
  }
  EXPECT_NEAR(text->transform()->localScale().x, 1, 0.01f) << "popped in";
  Seconds(0.1);
  EXPECT_EQ(done, 1) << "3.7 s after the start";
  EXPECT_FALSE(panel->activeSelf());
  Seconds(2);
  EXPECT_EQ(done, 1);
}

TEST_F(EggCatchTest, WithoutACountdownTheGameStartsAtOnce) {
  Build(false, 0);
  // No frame has run since the sequence was started in Build, so the game must become active
  // within that call.
  EXPECT_TRUE(stage->isGameActive);
  EXPECT_TRUE(basket->enabled());
}

TEST_F(EggCatchTest, WithoutChickensTheStageSaysSoOnce) {
  Build(false, 0);
  // Build has already started a game with chickens. The flag is cleared and the start repeated
  // with an empty list, so that the report comes from this second start.
  stage->isGameActive = false;
  stage->chickens.clear();
  stage->InitializeGameAfterCountdown();
  // Eight seconds leave time for repeated laying attempts, and the single error shows that the
  // report is not made again at each of them.
  Seconds(8);
  EXPECT_TRUE(Eggs().empty());
  EXPECT_EQ(Errors("'chickens' is empty"), 1);
}

TEST_F(EggCatchTest, TheBasketKeepsWithinItsBoundary) {
  Build(false, 0);
  Frames(2);
  // The far pointers must stop the basket at 2.5 and -2.5. The last value, 1, lies within the
  // bounds and shows that the basket leaves the edge again.
  for (float x : {40.f, -40.f, 1.f}) {
    SCOPED_TRACE(x);
    Move({x, -3, 0});
    Seconds(1.5);
    float expect = std::clamp(x, -2.5f, 2.5f);
    EXPECT_NEAR(basket->transform()->position().x, expect, 1e-3f);
    EXPECT_FLOAT_EQ(basket->transform()->position().y, -3);
    // Euler angles may come back as 0 to 360, so a slight lean to the other side reads as 359;
    // taking off 360 turns it into -1 for the comparison with 0.
    EXPECT_NEAR(visual->localEulerAngles().z > 180 ? visual->localEulerAngles().z - 360 : visual->localEulerAngles().z,
                0, 0.5f)
        << "upright once it has caught up";
  }
}

TEST_F(EggCatchTest, TheBasketFollowsTheSameWayAtAnyFrameRate) {
  // The same pointer path played at three frame rates: position and lean
  // at the same moments agree.
  struct Sample {
    float x, tilt;
  };
  // Steps the basket by calling Follow with a fixed time step, without running world frames. Start
  // is called by hand for the same reason, and after basketVisual has been set. One sample is kept
  // per tenth of a second.
  auto play = [](float fps) {
    GameObject* go = engine::GameObject::Create("Basket");
    auto* b = go->AddComponent<BasketController>();
    auto* v = engine::GameObject::Create("Visual", go->transform())->transform();
    b->basketVisual = v;
    b->Start();
    std::vector<Sample> out;
    float dt = 1.f / fps;
    // The steps per tenth are 3, 6 and 12 at 30, 60 and 120 frames per second. The rate must be a
    // multiple of ten, or the samples of two runs would fall at different moments.
    int perTenth = static_cast<int>(std::lround(fps / 10));
    for (int tenth = 0; tenth < 10; ++tenth) {
      // The pointer stays at 2 for half a second and then jumps to -1.5, so both directions and
      // the turn are sampled.
      float pointer = tenth < 5 ? 2.f : -1.5f;
      for (int f = 0; f < perTenth; ++f) b->Follow(pointer, dt);
      float z = v->localEulerAngles().z;
      out.push_back({go->transform()->position().x, z > 180 ? z - 360 : z});
    }
    engine::Object::DestroyImmediate(go);
    return out;
  };
  auto at60 = play(60);
  for (float fps : {30.f, 120.f}) {
    SCOPED_TRACE(fps);
    auto other = play(fps);
    for (size_t i = 0; i < at60.size(); ++i) {
      // The position has to agree closely. Moving a fixed share of the gap in each frame would
      // fail here, since 120 frames would take more such steps than 60 in the same time.
      EXPECT_NEAR(other[i].x, at60[i].x, 1e-3f) << "at " << (i + 1) << "/10 s";
      // The lean is a visual filter of the lag, stepped per frame: within a degree.
      EXPECT_NEAR(other[i].tilt, at60[i].tilt, 1.0f) << "at " << (i + 1) << "/10 s";
    }
  }
  // Sample 1 is taken after 0.2 s, on the way right, and sample 6 after 0.7 s, on the way back
  // left.
  EXPECT_LT(at60[1].tilt, -1.f) << "moving right, it leans to the left (against the travel)";
  EXPECT_GT(at60[6].tilt, 1.f) << "moving left, it leans to the right";
}

}  // namespace
