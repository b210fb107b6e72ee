// Tween actions: what each one's effect does to its targets over scaled
// time, as tables where the classes differ only by their settings.
#include <cmath>

#include "support/SequenceTestKit.h"
#include "engine/core/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "sequence/TweenActions.h"

using namespace game;
using namespace seqtest;
using engine::GameObject;
using engine::Vector3;

namespace {

// Every helper goes through Obj, which creates a new object on each call, so the case loops below
// can reuse a name such as "Box" or "Action" and still get a separate target and action in each
// round.
class TweenActionsTest : public SequenceTest {
 protected:
  engine::SpriteRenderer* Sprite(const std::string& name, float alpha = 1) {
    auto* r = Obj(name)->AddComponent<engine::SpriteRenderer>();
    r->sprite = engine::Sprite::Placeholder(name, 100, 100);
    r->color.a = alpha;
    return r;
  }
  // The action sits on a root object of its own, outside any step, so a test drives it by calling
  // PlayAction itself. Only the delay test needs a real TweenStep around its actions.
  template <typename T>
  T* Action(const std::string& name = "Action") {
    return Obj(name)->AddComponent<T>();
  }
  // Folds an angle into 0 to 360. std::fmod keeps the sign of its first argument, so -90 stays -90
  // and needs the extra turn to become 270, while 450 gives 90 directly.
  static float Mod360(float a) {
    float m = std::fmod(a, 360.f);
    return m < 0 ? m + 360 : m;
  }
};

TEST_F(TweenActionsTest, AFadeBeginsItsDelayAfterTheStepMovedOn) {
  auto* sprite = Sprite("Egg");
  auto* stage = Obj("Stage");
  auto* step = Add<TweenStep>(stage, "Step");
  auto* fade = Add<FadeSprite>(step->gameObject(), "Fade");
  fade->sprite = sprite;
  fade->m_Delay = 2;
  fade->m_Time = 1;
  auto* next = Add<ProbeAction>(step->gameObject(), "Next");
  step->LoadListTween();
  int64_t started = -1;
  // The sequence starts inside an Update so that its frame number is known exactly. The lambda
  // writes to a local by reference, so the frames must be run before this test returns.
  InNextFrame([&] {
    started = engine::Time::frameCount;
    step->StartSequence();
  });
  Frames(3);
  EXPECT_EQ(next->startFrame, started + 1) << "the next action starts one frame after the fade";
  // The three frames above are 0.05 s, so this reaches about 1.95 s, just short of the 2 s delay.
  // The 1.2 s that follow lead to about 3.15 s, past the end of delay plus fade at 3 s.
  Seconds(1.9);
  EXPECT_FLOAT_EQ(sprite->color.a, 1) << "the fade has not begun";
  Seconds(1.2);
  EXPECT_FLOAT_EQ(sprite->color.a, 0);
}

TEST_F(TweenActionsTest, FadesReachTheirTargets) {
  auto* a = Sprite("A");
  auto* b = Sprite("B");
  auto* fade = Action<FadeSprite>();
  fade->m_ListSprite = {a, b};  // no single sprite; the default target is 0
  fade->PlayAction();
  auto* child = Sprite("Child");
  child->transform()->SetParent(Obj("Base")->transform());
  auto* hidden = Sprite("Hidden");
  // Both sprites share one parent, so being inactive is the only thing that sets this one apart
  // from the child that must fade.
  hidden->transform()->SetParent(child->transform()->parent());
  hidden->gameObject()->SetActive(false);
  auto* children = Action<FadeChildSprite>("Children");
  children->m_BaseObject = child->transform()->parent()->gameObject();
  children->m_TargetFade = 0.5f;
  children->PlayAction();
  // Neither fade is given a time, so the default duration has to end within these 1.1 s.
  Seconds(1.1);
  EXPECT_FLOAT_EQ(a->color.a, 0);
  EXPECT_FLOAT_EQ(b->color.a, 0);
  EXPECT_FLOAT_EQ(child->color.a, 0.5f);
  EXPECT_FLOAT_EQ(hidden->color.a, 1) << "inactive sprites are left";
}

TEST_F(TweenActionsTest, FadeSpriteLevelAddsOneLevelPerRun) {
  auto* s = Sprite("Glass", 0);
  auto* fade = Action<FadeSpriteLevel>();
  fade->m_Sprite = s;
  // The alpha starts at 0 and is not reset between runs, so the levels add up by 0.25 each and the
  // fourth run lands on full alpha. Each run gets 1.1 s to end before the next one is played.
  for (float expected : {0.25f, 0.5f, 0.75f, 1.f}) {
    fade->PlayAction();
    Seconds(1.1);
    EXPECT_NEAR(s->color.a, expected, 1e-4f);
  }
}

TEST_F(TweenActionsTest, MoveAndFadedByDirection) {
  struct Case {
    Direction d;
    float distance;
    // Only the axis of the direction changes, by the distance: Left with 0.5 takes x from 1 to 0.5
    // and leaves y at 2. The start depth of -3 is there to show that z is brought to 0.
    Vector3 expected;  // from (1, 2, -3)
  } cases[] = {{Direction::Right, 1, {2, 2, 0}},
               {Direction::Up, 2, {1, 4, 0}},
               {Direction::Down, 2, {1, 0, 0}},
               {Direction::Left, 0.5f, {0.5f, 2, 0}}};
  for (auto& c : cases) {
    auto* go = Obj("Box");
    go->transform()->SetPosition({1, 2, -3});
    auto* s = Sprite("Shadow");
    auto* move = Action<MoveAndFaded>();
    move->m_GameObj = {go};
    move->direction = c.d;
    move->m_Distance = c.distance;
    move->sprite = {s};
    // Half the time allowed for the move, so the check at 0.6 s can tell a fade that runs
    // alongside the move from one that waits for the move to end.
    move->m_FadeTime = 0.5f;
    move->PlayAction();
    Seconds(0.6);
    EXPECT_FLOAT_EQ(s->color.a, 0) << "the fade runs with the move";
    Seconds(0.5);
    Vector3 p = go->transform()->position();
    EXPECT_NEAR(p.x, c.expected.x, 1e-4f) << static_cast<int>(c.d);
    EXPECT_NEAR(p.y, c.expected.y, 1e-4f) << static_cast<int>(c.d);
    EXPECT_NEAR(p.z, 0, 1e-4f) << "moves always end at depth 0";
  }
}

TEST_F(TweenActionsTest, MoveObjInLoopTimeSwingsForEver) {
  struct Case {
    Axis axis;
    Vector3 far;  // from (0, 0, 0) with distance 1
  } cases[] = {{Axis::LeftRight, {1, 0, 0}}, {Axis::UpDown, {0, 1, 0}}, {Axis::RightLeft, {-1, 0, 0}},
               {Axis::DownUp, {0, -1, 0}}};
  for (auto& c : cases) {
    auto* go = Obj("Arrow");
    auto* loop = Action<MoveObjInLoopTime>();
    loop->m_GameObj = {go};
    loop->axis = c.axis;
    loop->m_Time = 0.5f;
    loop->PlayAction();
    // One leg takes 0.5 s, so each round samples the far end and then the start again. Three
    // rounds show that the swing repeats instead of stopping after one return.
    for (int round = 0; round < 3; ++round) {
      Seconds(0.5);
      Vector3 p = go->transform()->position();
      EXPECT_NEAR(p.x, c.far.x, 0.02f) << static_cast<int>(c.axis) << " round " << round;
      EXPECT_NEAR(p.y, c.far.y, 0.02f) << static_cast<int>(c.axis) << " round " << round;
      Seconds(0.5);
      EXPECT_NEAR(go->transform()->position().magnitude(), 0, 0.02f) << "back again";
    }
    // The swing has no end of its own, so the arrow is removed before the next case starts
    // another.
    engine::Object::DestroyImmediate(go);
  }
}

TEST_F(TweenActionsTest, MoveObjectInMovesTheListOneFrameApart) {
  // Three items face only two targets. Items pair with targets by index, so item 1 goes to (2, 3,
  // 0) and the last item has no partner and must stay where it is.
  std::vector<engine::Ref<GameObject>> objs, targets;
  for (int i = 0; i < 3; ++i) objs.emplace_back(Obj("Item" + std::to_string(i)));
  for (int i = 0; i < 2; ++i) {
    targets.emplace_back(Obj("Slot" + std::to_string(i)));
    targets.back()->transform()->SetPosition({static_cast<float>(i + 1), 3, 0});
  }
  auto* go = Obj("Single");
  go->transform()->SetPosition({0, 0, -2});
  auto* target = Obj("Target");
  target->transform()->SetPosition({4, 4, 7});
  auto* move = Obj("Mover")->AddComponent<MoveObjectIn>();
  move->m_GameObj = go;
  move->m_TargetObject = target;
  move->m_KeepZPosition = true;
  move->m_ListGameObject = objs;
  move->m_ListTargetObject = targets;
  // The difference checked after the second frame needs a constant speed. With a rise of s per
  // frame, item 0 is then at 2s and item 1 at s, which leaves s, the value of y0. A curved ease
  // would break this.
  move->m_Ease = engine::tween::Ease::Linear;
  // Played from an Update, so the first move already shows progress at the end of that same frame.
  InNextFrame([&] { move->PlayAction(); });
  Frame();
  float y0 = objs[0]->transform()->position().y, y1 = objs[1]->transform()->position().y;
  EXPECT_GT(y0, 0);
  EXPECT_EQ(y1, 0) << "the second move starts a frame later";
  Frame();
  EXPECT_GT(objs[1]->transform()->position().y, 0);
  EXPECT_NEAR(objs[0]->transform()->position().y - objs[1]->transform()->position().y, y0, 1e-4f);
  Seconds(1.1);
  EXPECT_EQ(objs[1]->transform()->position(), (Vector3{2, 3, 0}));
  EXPECT_EQ(objs[2]->transform()->position(), (Vector3{0, 0, 0})) << "no target for the third";
  EXPECT_EQ(go->transform()->position(), (Vector3{4, 4, -2})) << "m_KeepZPosition keeps its own depth";
}

TEST_F(TweenActionsTest, RotationsOnceAndInLoops) {
  auto* once = Obj("Once");
  auto* rot = Action<RotateObject>();
  rot->m_GameObj = once;
  rot->m_Rotation = 270;  // the shortest way: -90
  rot->PlayAction();
  auto* spin = Obj("Spin");
  auto* loop = Action<RotateLoopObject>();
  loop->m_GameObj = spin;
  loop->m_Rotation = 360;
  loop->m_Time = 2;
  loop->PlayAction();
  Frames(30);
  // Folding the angle lets this check hold whichever way the object turns.
  float early = Mod360(spin->transform()->eulerAngles().z);
  EXPECT_GT(early, 1) << "it turns";
  Frames(36);
  EXPECT_NEAR(Mod360(once->transform()->eulerAngles().z), 270, 0.01f);
  // The second sample comes 240 frames after the first, which is 4 s or two full turns, so the
  // angle must match. At a steady speed one frame is 3 degrees, so the tolerance of 2 would reveal
  // a slip of a single frame.
  Frames(240 - 36);
  EXPECT_NEAR(Mod360(spin->transform()->eulerAngles().z), early, 2) << "each 2 s one full turn more";
  EXPECT_TRUE(engine::tween::Tweens::IsTweening(spin->transform())) << "for ever";
}

TEST_F(TweenActionsTest, ZoomAndTheScaleListener) {
  struct Case {
    int w, h;
    // The size grows as the screen gets narrower than 640 x 1136, which keeps the visible width.
    // For 1080 x 2400 the aspect is 0.45 and 5 becomes about 6.26; the half width is 2.817 in both
    // cases.
    float size, expected;
  } cases[] = {{640, 1136, 5, 5}, {1080, 2400, 5, 5 * 0.5633803f / 0.45f}, {1080, 1920, 5, 5 * 0.5633803f / 0.5625f}};
  for (auto& c : cases) {
    engine::Screen::SetResolution(c.w, c.h);
    EXPECT_NEAR(ZoomCamera::FitToScreen(c.size), c.expected, 1e-4f) << c.w << "x" << c.h;
  }
  // Back to the screen where the fit factor is 1, so that a camera size of 11 further down is also
  // the size the camera ends with.
  engine::Screen::SetResolution(640, 1136);
  auto* zoom = Action<ZoomCamera>("Zoom");
  zoom->m_CameraSize = 0;
  // A value no zoom would report, so it still reads -1 if the listener was not called.
  float heard = -1;
  zoom->OnZoom = [&](float s) { heard = s; };
  zoom->PlayAction();
  Seconds(1.1);
  EXPECT_FLOAT_EQ(camera->orthographicSize, kCameraSize) << "size 0 changes nothing";
  EXPECT_EQ(heard, -1);

  auto* a = Obj("Level A");
  auto* b = Obj("Level B");
  // A different start scale shows that b takes the result worked out for a: it ends at 11 / 7.5,
  // about 1.467, and not at three times that.
  b->transform()->SetLocalScale({3, 3, 3});
  auto* scale = Action<ScaleLevelByCamera>("Scale");
  scale->m_ZoomCamera = zoom;
  scale->listObject = {a, b};
  scale->PlayAction();  // installs itself as the zoom's listener
  zoom->m_CameraSize = 11;
  zoom->PlayAction();
  EXPECT_NEAR(a->transform()->localScale().x, 11 / 7.5f, 1e-4f) << "at once, from the first object's scale";
  EXPECT_NEAR(b->transform()->localScale().y, 11 / 7.5f, 1e-4f);
  EXPECT_FLOAT_EQ(scale->m_Size, 11);
  // Unlike the level scale, which was checked before any frame ran, the camera takes time to reach
  // its size.
  Seconds(1.1);
  EXPECT_NEAR(camera->orthographicSize, 11, 1e-4f);
}

TEST_F(TweenActionsTest, FlashesFadeOutOnlyTheSingleSprite) {
  auto* single = Sprite("Star", 0);
  auto* listed = Sprite("Sparkle", 0);
  auto* flash = Action<FlashEffect>();
  flash->sprite = single;
  flash->m_ListSprite = {listed};
  flash->m_Time = 0.5f;
  flash->waitTime = 0.5f;
  flash->fadeTime = 0.5f;
  flash->PlayAction();
  // The flash is 0.5 s in, 0.5 s held and 0.5 s out. This sample falls in the hold, and the next
  // one, at 1.65 s, comes after the end at 1.5 s.
  Seconds(0.55);
  EXPECT_FLOAT_EQ(single->color.a, 1);
  EXPECT_FLOAT_EQ(listed->color.a, 1);
  Seconds(1.1);
  EXPECT_FLOAT_EQ(single->color.a, 0);
  EXPECT_FLOAT_EQ(listed->color.a, 1) << "list sprites fade in and stay";
}

TEST_F(TweenActionsTest, AForcedStopEndsAShakeWhereItIs) {
  // A fixed seed makes whatever the shake draws from engine::Random the same on every run.
  engine::Random::InitState(7);
  auto* box = Obj("Box");
  auto* shake = Action<ShakingObject>("Shake");
  shake->m_ListGameObject = {box};
  // Long enough that the shake would still be running at the last check, about 1.5 s in, so only
  // the stop can have ended it.
  shake->m_Duration = 5;
  shake->m_Strength = 1;
  shake->m_Vibrate = 10;
  shake->m_Randomness = 90;
  auto* stop = Action<ForceShakingObject>("Stop");
  stop->m_TweenShaking = shake;
  shake->PlayAction();
  Seconds(0.5);
  EXPECT_TRUE(engine::tween::Tweens::IsTweening(box->transform()));
  stop->PlayAction();
  // Read straight after the stop, before another frame. The equal position a second later rules
  // out both further shaking and a return to the start.
  Vector3 at = box->transform()->localPosition();
  Seconds(1);
  EXPECT_FALSE(engine::tween::Tweens::IsTweening(box->transform()));
  EXPECT_EQ(box->transform()->localPosition(), at);
}

TEST_F(TweenActionsTest, ScalesSlicesLayersAndTheCamera) {
  auto* go = Obj("Plate");
  auto* scale = Action<ScaleObject>("Scale");
  scale->m_GameObj = go;
  // The end scale has only x and y; the depth scale is expected to stay 1.
  scale->m_EndScale = {1.5f, 0.5f};
  scale->PlayAction();
  auto* slice = Sprite("Water");
  slice->drawMode = engine::SpriteDrawMode::Sliced;
  slice->size = {1, 1};
  auto* resize = Action<ResizeSpriteSlice>("Resize");
  resize->m_ListSprite = {slice};
  resize->m_TargetSize = {1, 3};
  resize->m_TargetFade = 0.5f;
  resize->PlayAction();
  auto* layer = Action<ReduceLayer>("Layer");
  // The same sprite is being resized and faded at this point, and the new order must show before
  // any frame has run.
  layer->m_ListSprite = {slice};
  layer->newLayer = -4;
  layer->PlayAction();
  EXPECT_EQ(slice->sortingOrder, -4) << "at once";
  auto* spot = Obj("Spot");
  // The depth of 5 differs from the camera's -10, so copying the whole position would fail the
  // last check.
  spot->transform()->SetPosition({2, -1, 5});
  auto* cam = Action<MoveCamera>("Cam");
  cam->m_GameObj = spot;
  cam->PlayAction();
  Seconds(1.1);
  EXPECT_EQ(go->transform()->localScale(), (Vector3{1.5f, 0.5f, 1}));
  EXPECT_NEAR(slice->size.y, 3, 1e-4f);
  EXPECT_FLOAT_EQ(slice->color.a, 0.5f);
  EXPECT_EQ(camera->transform()->position(), (Vector3{2, -1, -10})) << "the camera keeps its depth";
}

TEST_F(TweenActionsTest, UnsetTargetsDoNothing) {
  Action<FadeSprite>("A")->PlayAction();
  Action<MoveObjectIn>("B")->PlayAction();
  Action<ScaleObject>("C")->PlayAction();
  Action<RotateLoopObject>("D")->PlayAction();
  Action<ForceShakingObject>("E")->PlayAction();
  Action<ScaleLevelByCamera>("F")->PlayAction();
  // Frames are run so that an error logged later, by something PlayAction started, is counted as
  // well as one logged during the call.
  Seconds(0.5);
  EXPECT_EQ(ErrorCount(), 0);
}

}  // namespace
