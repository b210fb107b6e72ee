// Rolling a sheet by dragging a tool up across it, played through injected
// pointer input on a 3 x 4 sheet whose mask starts as a thin strip at its
// bottom; and the scripted dig. Covered: the mask's top follows the tool's
// top once it reaches it and never comes down, its bottom stays, the roll
// sound loops only near the top, the tool outside the sheet does nothing
// unless above it, the rolled edge switch, the end 0.5 s after completion,
// the geometry errors, the missing item; the dig's fixed 1.2 s and its
// missing parts.
#include <cmath>

#include "cooking/DigDirtRamen.h"
#include "cooking/RollObject.h"
#include "cooking/RollObjectItem.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "support/SequenceTestKit.h"

using namespace game;
using namespace seqtest;
using engine::GameObject;
using engine::Vector3;

namespace {

// Shared counters for the roll and dig fixtures. Both derived fixtures build their scene in
// Build() and run tables of cases by calling TearDown() and SetUp() by hand, so a plain member
// such as a counter keeps its value between cases unless the test resets it.
class SheetTestBase : public SequenceTest {
 protected:
  // Matches by substring over the whole log as it stands, so a test that expects one new line has
  // to compare with a count taken before.
  int Errors(const std::string& containing) const {
    int n = 0;
    for (auto& l : log.lines())
      if (l.type == engine::LogType::Error && l.message.find(containing) != std::string::npos) ++n;
    return n;
  }
  // A source in the loop list is not enough: it must also be playing, so a stopped source that
  // still holds the clip counts as silent. A null sound manager gives false.
  static bool Loops(const std::shared_ptr<engine::AudioClip>& clip) {
    if (auto* sm = SoundManager::Instance())
      for (auto& s : sm->loopAudioSources)
        if (s && s->clip == clip && s->isPlaying()) return true;
    return false;
  }
};

// A test calls Build(), grabs the tool, moves it, and compares the mask's edges with the tool's
// top. Both are worked out from world transforms here, not read from the item.
class RollTest : public SheetTestBase {
 protected:
  // The lower and upper edge of the sheet, which is 4 units tall around y = 0. They must change
  // together with the sheet's size in Build() and the 4 in MaskHeight().
  static constexpr float kBottom = -2, kTop = 2;

  void Build(bool otherEdge = false, bool withItem = true) {
    GameObject* sheetGo = Obj("Sheet");
    flat = sheetGo->AddComponent<engine::SpriteRenderer>();
    flat->sprite = engine::Sprite::Placeholder("dough", 300, 400);
    auto* box = sheetGo->AddComponent<engine::BoxCollider2D>();
    box->size = {3, 4};
    box->isTrigger = true;
    GameObject* maskGo = Obj("Mask");
    mask = maskGo->AddComponent<engine::SpriteMask>();
    mask->sprite = engine::Sprite::Placeholder("mask", 300, 400);
    // A scale of 0.01 on a 4 unit mask gives a strip 0.04 high. Centred 0.02 above kBottom, it
    // spans y = -2 to -1.96, so its bottom lies on the sheet's edge. The 0.04 in the expected
    // values below is this strip.
    maskGo->transform()->SetLocalScale({1, 0.01f, 1});
    maskGo->transform()->SetPosition({0, kBottom + 0.02f, 0});
    edge = Obj("Edge")->AddComponent<engine::SpriteRenderer>();
    edge->transform()->SetPosition({0, kBottom, 0});
    edge->sortingOrder = 3;
    tool = MakeDraggable("Pin", {0, -3.5f, -1}, [](DraggableItem* i) { i->forceInScreen = false; });
    clip = TestClip("roll");
    GameObject* itemGo = Obj("Roll");
    // The item is filled while inactive and left that way. It wakes when the step shows it, and by
    // then its holders must be set, because it collects their actions on waking.
    itemGo->SetActive(false);
    item = itemGo->AddComponent<RollObjectItem>();
    item->flatObject = flat;
    item->rolledObject = edge;
    item->spriteMask = mask;
    item->rollCollider = box;
    item->draggableItem = tool;
    item->rollAudioClip = clip;
    // The order start, release, completion fixes the indices 0, 1 and 2 by which the tests read
    // itemProbes.
    for (auto [holder, name] : {std::pair{&item->m_TweenOnStartRollHolder, "StartRoll"},
                                std::pair{&item->m_TweenOnReleaseRollHolder, "ReleaseRoll"},
                                std::pair{&item->m_TweenOnCompleteRollHolder, "CompleteRoll"}}) {
      GameObject* h = Obj(std::string("On") + name);
      itemProbes.push_back(Add<ProbeAction>(h, name));
      *holder = h;
    }
    if (otherEdge) {
      other = Obj("OtherEdge")->AddComponent<engine::SpriteRenderer>();
      other->transform()->SetPosition({0, 0, 0});
      item->otherRolledObject = other;
    }
    GameObject* stageGo = Obj("Stage");
    step = Add<TweenStep>(stageGo, "Step");
    GameObject* rollGo = Obj("RollStep", step->gameObject());
    rollGo->SetActive(false);
    roll = rollGo->AddComponent<RollObject>();
    // Without the link the item still exists in the scene; the step just has no reference to it.
    if (withItem) roll->rollObjectItem = item;
    GameObject* startHolder = Obj("OnStart");
    onStart = Add<ProbeAction>(startHolder, "Flour");
    GameObject* doneHolder = Obj("OnDone");
    onComplete = Add<ProbeAction>(doneHolder, "Rolled");
    roll->tweenOnStartHolder = startHolder;
    roll->tweenOnCompleteHolder = doneHolder;
    // Activated after its fields are set, so its wake-up code finds the item and both holders. The
    // end counter is attached before the sequence starts, so even an end in the first frame is
    // counted.
    rollGo->SetActive(true);
    roll->onDone = [this](InteractiveItem*) { ++ends; };
    next = Add<ProbeAction>(step->gameObject(), "Next");
    step->LoadListTween();
    Frames(2);
    step->StartSequence();
    Frame();
  }
  float MaskTop() const { return mask->transform()->position().y + MaskHeight() / 2; }
  float MaskBottom() const { return mask->transform()->position().y - MaskHeight() / 2; }
  // World height: the mask sprite's 400 pixels make 4 units at scale 1, times the world scale.
  float MaskHeight() const { return 4 * mask->transform()->lossyScale().y; }
  // 0.25 is half the height of the 0.5 unit tool.
  float ToolTop() const { return tool->transform()->position().y + 0.25f; }
  // Holds the tool and moves it to (x, y) in `frames` frames.
  void MoveTool(float x, float y, int frames = 15) {
    // Sends no press, so the tool must be grabbed first. One move and one frame per step means
    // that the frame count sets the speed: 0.5 to 1.9 in 15 frames is about 0.093 a frame.
    Vector3 from = tool->transform()->position();
    for (int i = 1; i <= frames; ++i) {
      float f = static_cast<float>(i) / static_cast<float>(frames);
      Move({from.x + (x - from.x) * f, from.y + (y - from.y) * f, 0});
      Frame();
    }
  }
  // Presses at the tool's own centre, so pointer and tool start without an offset. The button
  // stays down until the test calls Release.
  void Grab() {
    Vector3 p = tool->transform()->position();
    Press({p.x, p.y, 0});
    Frame();
  }

  engine::SpriteRenderer *flat = nullptr, *edge = nullptr, *other = nullptr;
  engine::SpriteMask* mask = nullptr;
  DraggableItem* tool = nullptr;
  std::shared_ptr<engine::AudioClip> clip;
  RollObjectItem* item = nullptr;
  TweenStep* step = nullptr;
  RollObject* roll = nullptr;
  ProbeAction *onStart = nullptr, *onComplete = nullptr, *next = nullptr;
  std::vector<ProbeAction*> itemProbes;  // under the item's start, release and completion holders
  int ends = 0;
};

TEST_F(RollTest, TheItemsOwnHoldersAreCollectedWhenItWakesAndNeverStarted) {
  Build();
  ASSERT_EQ(item->m_ListTweenOnStartRoll.size(), 1u);
  ASSERT_EQ(item->m_ListTweenOnReleaseRoll.size(), 1u);
  ASSERT_EQ(item->m_ListTweenOnCompleteRoll.size(), 1u);
  EXPECT_EQ(item->m_ListTweenOnStartRoll[0].get(), itemProbes[0]);
  EXPECT_EQ(item->m_ListTweenOnReleaseRoll[0].get(), itemProbes[1]);
  EXPECT_EQ(item->m_ListTweenOnCompleteRoll[0].get(), itemProbes[2]);
  Grab();
  // The first drag stops half way and lets go, the second passes the top. Start, release and
  // completion have then each had their occasion before the probes are checked.
  MoveTool(0, 0, 20);
  Release({0, 0, 0});
  Frames(3);
  Grab();
  MoveTool(0, 2.5f, 20);
  Seconds(0.6);
  EXPECT_EQ(ends, 1) << "rolled to the top";
  for (ProbeAction* p : itemProbes) EXPECT_EQ(p->startFrame, -1) << p->GetName();
}

TEST_F(RollTest, TheMaskFollowsTheToolUpAndTheStepEndsHalfASecondAfterTheTop) {
  Build();
  EXPECT_TRUE(item->gameObject()->activeSelf()) << "shown by the step";
  EXPECT_TRUE(item->isRolling);
  EXPECT_NE(onStart->startFrame, -1);
  EXPECT_EQ(flat->sortingOrder, 100) << "lifted while rolling";
  EXPECT_EQ(edge->sortingOrder, 103);
  Grab();
  // Puts the tool's top at -2.6 + 0.25 = -2.35, still under the sheet's lower edge at -2.
  MoveTool(0, -2.6f);
  EXPECT_NEAR(MaskTop(), kBottom + 0.04f, 1e-3f) << "nothing grows below the sheet";
  EXPECT_FALSE(Loops(clip));
  // The tool's top ends at 0.75, so the mask is 2.75 high and the edge stands at -2 + 2.71 = 0.71.
  MoveTool(0, 0.5f, 30);
  EXPECT_NEAR(MaskTop(), ToolTop(), 0.01f) << "the top follows the tool's top";
  EXPECT_NEAR(MaskBottom(), kBottom, 1e-3f) << "the bottom stays";
  EXPECT_NEAR(edge->transform()->position().y, kBottom + (MaskHeight() - 0.04f), 0.01f) << "the edge rides up";
  EXPECT_TRUE(Loops(clip)) << "the roll sound loops at the top";
  MoveTool(0, 1.9f, 15);
  EXPECT_TRUE(item->isComplete || !item->isRolling) << "the tool's top passed the sheet's top";
  // With steps of 0.093, the 13th puts the tool's top at about 1.96 and the 14th at about 2.06,
  // past the sheet. The mask has therefore grown to at least 3.96 when the roll completes, not
  // necessarily to 4.
  EXPECT_GT(MaskHeight(), 3.9f) << "within one move of the full height";
  EXPECT_NE(onComplete->startFrame, -1);
  EXPECT_FALSE(Loops(clip));
  EXPECT_EQ(flat->sortingOrder, 0) << "lowered again";
  EXPECT_EQ(edge->sortingOrder, 3);
  EXPECT_EQ(ends, 0) << "not at once";
  // These two waits bracket the delay: about 0.4 s after completion nothing has ended, and past
  // 0.55 s it has.
  Seconds(0.4);
  EXPECT_EQ(ends, 0);
  Seconds(0.15);
  EXPECT_EQ(ends, 1) << "0.5 s after the completion, the tool still held";
  float top = MaskTop();
  MoveTool(0, -1, 10);
  Release({0, -1, 0});
  Frames(3);
  EXPECT_FLOAT_EQ(MaskTop(), top) << "the tool is no longer bound";
  EXPECT_EQ(ends, 1);
}

TEST_F(RollTest, MovingBackDownNeverShrinksAndStopsTheSoundHalfAUnitBelow) {
  Build();
  Grab();
  MoveTool(0, 0, 30);
  float top = MaskTop();
  EXPECT_TRUE(Loops(clip));
  // The tool's top drops from 0.25 to 0.15, while the mask's top stays at 0.25.
  MoveTool(0, -0.1f, 3);  // 0.1 below: the sound goes on
  EXPECT_FLOAT_EQ(MaskTop(), top);
  EXPECT_TRUE(Loops(clip));
  // The tool's top is now at -0.55, which is 0.8 under the mask's top and beyond the 0.5 within
  // which the sound keeps looping.
  MoveTool(0, -0.8f, 10);  // more than 0.5 below
  EXPECT_FLOAT_EQ(MaskTop(), top) << "never shrinks";
  EXPECT_FALSE(Loops(clip));
  EXPECT_EQ(ends, 0);
  MoveTool(0, 0.6f, 20);
  EXPECT_GT(MaskTop(), top) << "grows again past the old top";
}

TEST_F(RollTest, TheToolOutsideTheSheetChangesNothingUnlessAboveIt) {
  Build();
  Grab();
  // Goes sideways first, below the sheet, so that the way up at x = 3.5 never crosses it: the
  // sheet ends at x = 1.5 and the tool's left side is at 3.25.
  MoveTool(3.5f, -3.5f, 5);
  MoveTool(3.5f, 1.0f, 20);  // beside the sheet, below its top
  EXPECT_NEAR(MaskTop(), kBottom + 0.04f, 1e-3f);
  EXPECT_FALSE(Loops(clip));
  EXPECT_TRUE(item->isRolling);
  // The tool's top reaches 2.75, above the sheet's 2. Completion is expected although the tool
  // never crossed the sheet.
  MoveTool(3.5f, 2.5f, 10);  // beside it and above its top: complete at once
  EXPECT_FALSE(item->isRolling);
  EXPECT_NE(onComplete->startFrame, -1);
  Seconds(0.6);
  EXPECT_EQ(ends, 1);
}

TEST_F(RollTest, TheRolledEdgeTakesOverOnceItRisesAboveTheOther) {
  Build(true);
  EXPECT_FALSE(edge->enabled()) << "the other edge shows first";
  EXPECT_EQ(other->sortingOrder, 100);
  Grab();
  // The other edge sits at y = 0. Here the tool's top is at -0.25 and the rolled edge at about
  // -0.29, still under it; the next move brings the rolled edge to about 0.71, above it.
  MoveTool(0, -0.5f, 20);
  EXPECT_FALSE(edge->enabled());
  EXPECT_TRUE(other->enabled());
  MoveTool(0, 0.5f, 20);
  EXPECT_TRUE(edge->enabled());
  EXPECT_FALSE(other->enabled());
}

TEST_F(RollTest, WithoutItsItemTheStepSaysSoAndEndsAtOnce) {
  Build(false, false);
  Frames(2);
  EXPECT_EQ(Errors("RollObjectItem is not assigned!"), 1);
  EXPECT_EQ(ends, 1);
  EXPECT_NE(next->startFrame, -1);
}

TEST_F(RollTest, InvalidMaskGeometryIsLoggedAndSkipped) {
  struct Case {
    const char* name;
    std::function<void(engine::SpriteMask*)> spoil;
    const char* error;
  } cases[] = {
      {"no sprite", [](engine::SpriteMask* m) { m->sprite = nullptr; }, "Invalid sprite mask values detected"},
      {"flat mask", [](engine::SpriteMask* m) { m->transform()->SetLocalScale({1, 0, 1}); },
       "Invalid sprite mask values detected"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Build();
    // Spoiled only after Build() has started the step, so the roll begins with a valid mask and
    // meets the bad one while the tool moves.
    c.spoil(mask);
    Vector3 before = mask->transform()->position();
    Grab();
    MoveTool(0, 0, 20);
    // At least one, not exactly one, since the check can log again as the tool keeps moving.
    EXPECT_GE(Errors(c.error), 1);
    EXPECT_EQ(mask->transform()->position(), before);
    EXPECT_TRUE(item->isRolling) << "nothing else happens";
    // Gives the next case a fresh scene. The last SetUp() also serves the direct calls below and
    // is matched by the test's own TearDown().
    TearDown();
    SetUp();
    ends = 0;
  }
  // The scaling helper on its own.
  struct Direct {
    float newY;
    bool withMask, zeroScale;
    const char* error;
  } direct[] = {{std::nanf(""), true, false, "Invalid newLocalScaleY in ScaleMaskYUpward"},
                {0, true, false, "Invalid newLocalScaleY in ScaleMaskYUpward"},
                {0.5f, false, false, "SpriteMask component or sprite is null"},
                {0.5f, true, true, "oldScale.y is zero"}};
  for (const Direct& d : direct) {
    SCOPED_TRACE(d.error);
    GameObject* go = Obj("M");
    if (d.withMask) go->AddComponent<engine::SpriteMask>()->sprite = engine::Sprite::Placeholder("m", 100, 200);
    go->transform()->SetLocalScale({1, d.zeroScale ? 0.f : 0.1f, 1});
    // Two rows expect the same message, so only the difference shows that this call logged its own
    // line.
    int before = Errors(d.error);
    RollObjectItem::ScaleMaskYUpward(go->transform(), d.newY, -1);
    EXPECT_EQ(Errors(d.error), before + 1);
    EXPECT_FLOAT_EQ(go->transform()->localScale().y, d.zeroScale ? 0.f : 0.1f);
    engine::Object::DestroyImmediate(go);
  }
  GameObject* go = Obj("Good");
  go->AddComponent<engine::SpriteMask>()->sprite = engine::Sprite::Placeholder("m", 100, 200);
  go->transform()->SetLocalScale({1, 0.1f, 1});
  // The third argument is the height at which the bottom is held. At scale 0.5 the mask is 1 unit
  // tall, so its centre has to be at -0.5.
  RollObjectItem::ScaleMaskYUpward(go->transform(), 0.5f, -1);
  EXPECT_FLOAT_EQ(go->transform()->localScale().y, 0.5f);
  EXPECT_NEAR(go->transform()->position().y, -1 + 0.5f, 1e-5f) << "2 units tall at half scale, bottom at -1";
}

// The event comes 0.3 s into an animation of 0.8 s. The times checked in the dig test depend on
// both numbers.
constexpr const char* kDigData = R"({"name": "Dig", "slots": [{"name": "s", "attachment": "s"}],
  "animations": {"Shovel_soil": {"duration": 0.8, "events": [{"time": 0.3, "name": "soil"}]}}})";

class DigTest : public SheetTestBase {
 protected:
  // A part passed as false is not created and its member is left as it was, so a second Build() in
  // one test needs the members set back to null first.
  void Build(bool shovel = true, bool anim = true, bool dirt = true) {
    data = engine::spine::SkeletonData::Parse(kDigData, "dig");
    if (shovel) m_Shovel = MakeDraggable("Shovel", {3, 2, -1});
    if (dirt) m_Dirt = Obj("Dirt");
    if (anim) {
      GameObject* a = Obj("DigAnim");
      a->transform()->SetPosition({0, 0, 0});
      auto* sa = a->AddComponent<engine::SkeletonAnimation>();
      sa->skeletonDataAsset = data;
      // Initialised while its object is active, then hidden, so the skeleton is ready when the dig
      // shows it.
      sa->Initialize(true);
      m_Anim = sa;
      a->SetActive(false);
    }
    startAt = Obj("StartDig")->transform();
    startAt->SetPosition({0.5f, 0.5f, -1});
    endAt = Obj("EndMove")->transform();
    endAt->SetPosition({-3, 2, -1});
    sound = TestClip("dig", 2);
    GameObject* stageGo = Obj("Stage");
    step = Add<TweenStep>(stageGo, "Step");
    GameObject* go = Obj("Dig", step->gameObject());
    go->SetActive(false);
    dig = go->AddComponent<DigDirtRamen>();
    dig->m_Shovel = m_Shovel;
    dig->m_Dirt = m_Dirt;
    dig->m_AnimDig = m_Anim;
    dig->m_DigSound = sound;
    dig->m_ShovelStartDig = startAt;
    dig->m_ShovelEndMove = endAt;
    go->SetActive(true);
    dig->onDone = [this](InteractiveItem*) { ++ends; };
    step->LoadListTween();
    Frames(2);
    step->StartSequence();
  }
  std::shared_ptr<engine::spine::SkeletonData> data;
  DraggableItem* m_Shovel = nullptr;
  GameObject* m_Dirt = nullptr;
  engine::SkeletonAnimation* m_Anim = nullptr;
  engine::Transform *startAt = nullptr, *endAt = nullptr;
  std::shared_ptr<engine::AudioClip> sound;
  TweenStep* step = nullptr;
  DigDirtRamen* dig = nullptr;
  int ends = 0;
};

TEST_F(DigTest, TheDigRemovesTheDirtAndEndsAfterOnePointTwoSecondsWhateverThePlayerDoes) {
  Build();
  // The player tries to drag the shovel away meanwhile.
  Press({3, 2, 0});
  Frame();
  Move({2, -2, 0});
  // With the frame before it, this is about 0.27 s after the start; the next wait brings it to
  // 0.37 s. The shovel gives way to the animation between the two.
  Seconds(0.25);
  EXPECT_TRUE(m_Shovel->gameObject()->activeSelf());
  Seconds(0.1);
  EXPECT_FALSE(m_Shovel->gameObject()->activeSelf()) << "the dig animation takes the shovel's place";
  EXPECT_TRUE(m_Anim->gameObject()->activeSelf());
  EXPECT_TRUE(m_Dirt->activeSelf());
  // About 0.72 s after the start. The animation began between 0.27 and 0.37 s, so its event falls
  // between 0.57 and 0.67 s and has already passed.
  Seconds(0.35);
  EXPECT_FALSE(m_Dirt->activeSelf()) << "the animation's event removes the dirt";
  EXPECT_EQ(OneShotsOf(sound), 1);
  Release({2, -2, 0});
  Seconds(0.3);
  EXPECT_EQ(ends, 0);
  // From about 1.02 s to 1.27 s, which encloses the end at 1.2 s.
  Seconds(0.25);
  EXPECT_EQ(ends, 1) << "1.2 s after the start";
  EXPECT_TRUE(m_Shovel->gameObject()->activeSelf());
  // Exactly the end marker, although the player's drag had pulled towards (2, -2).
  EXPECT_EQ(m_Shovel->transform()->position(), endAt->position());
  EXPECT_FALSE(m_Anim->gameObject()->activeSelf());
  Seconds(1);
  EXPECT_EQ(ends, 1);
}

TEST_F(DigTest, MissingPartsEndTheStepAtOnce) {
  struct Case {
    bool shovel, anim, dirt;
    // A single missing part ends the step without an error; an error is expected when none of the
    // three is there.
    bool logged;
  } cases[] = {{false, true, true, false}, {true, false, true, false}, {false, false, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.shovel << c.anim << c.dirt);
    Build(c.shovel, c.anim, c.dirt);
    Frames(2);
    EXPECT_EQ(ends, 1) << "the level never waits for a dig that cannot happen";
    if (m_Dirt) { EXPECT_FALSE(m_Dirt->activeSelf()); }
    EXPECT_EQ(Errors("DigDirtRamen") > 0, c.logged);
    TearDown();
    SetUp();
    ends = 0;
    // The teardown leaves these pointing at objects of the old scene, and Build() would hand them
    // to the next dig where it creates no new part.
    m_Shovel = nullptr;
    m_Dirt = nullptr;
    m_Anim = nullptr;
  }
}

}  // namespace
