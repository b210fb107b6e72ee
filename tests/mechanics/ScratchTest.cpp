// Scratch cards, the scratch step, the cutter and the scratch-share
// follower: strokes of a dragged tool measured on the cover's pixels, the
// release table of erase and restore cards, the first-scratch actions, the
// tool's callbacks taken over, the cutter's band and release, the follower
// alpha, and the early and repeated reports.
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Texture.h"
#include "mechanics/FadeSpriteByScratchProgress.h"
#include "mechanics/PizzaCutter.h"
#include "mechanics/ScratchCard.h"
#include "mechanics/SetScratchCardMode.h"
#include "mechanics/ScratchObject.h"
#include "TouchTestKit.h"

using namespace game;
using namespace seqtest;
using engine::GameObject;
using engine::Vector3;

namespace {

// A card of w x h opaque pixels at 100 px per unit, centred on `at`.
ScratchCard* MakeCard(const std::string& name, Vector3 at, int w, int h, ScratchMode mode = ScratchMode::Erase) {
  GameObject* go = GameObject::Create(name);
  // The object stays inactive while it is put together, so the card first becomes active with its
  // sprite and mode already set.
  go->SetActive(false);
  go->transform()->SetPosition(at);
  auto tex = std::make_shared<engine::Texture2D>(w, h, engine::Color32{200, 200, 200, 255});
  // At 100 pixels per unit, a 200 x 200 texture covers 2 x 2 units and a 100 x 1 strip covers 1 x
  // 0.01.
  go->AddComponent<engine::SpriteRenderer>()->sprite = engine::Sprite::Create(tex, {}, {0.5f, 0.5f}, 100);
  auto* card = go->AddComponent<ScratchCard>();
  card->m_Mode = mode;
  go->SetActive(true);
  return card;
}

// Brushes pixels 0..k-1 of the bottom row of a 100 px wide card at the
// origin, one pixel a stamp.
void BrushRow(ScratchCard* card, int k) {
  // Two pixels wide, so a stamp centred on a pixel's left edge reaches that pixel's right edge.
  // For k = 80 the last stamp is at 0.29 from the card's centre and reaches 0.30, the end of pixel
  // 79, which makes 80 pixels.
  card->m_BrushScale = {0.02f, 0.02f};
  Vector3 at = card->transform()->position();
  auto px = [&](int x) { return Vector3{at.x + (static_cast<float>(x) - 50) / 100.f, at.y - 0.005f + 0.005f, at.z}; };
  // Called directly and not through touches, so a card can be brushed before any step or tool
  // exists.
  card->ScratchSegment(px(0), px(k - 1));
}

// Fixture for the scratch step. Build makes a tool and a step over the given cards; a test then
// drags the tool or brushes the cards directly, and reads ListWentOn and taskEnds to see whether
// the step ended.
class ScratchTest : public touchtest::TouchStepTest {
 protected:
  // The tool at (-3, 0) (0.5 x 0.5 drag collider) and a step over `cards`.
  ScratchObject* Build(std::vector<ScratchCard*> cards, std::function<void(ScratchObject*)> setup = {}, bool start = true) {
    tool = MakeDraggable("Coin", {-3, 0, -1}, [](DraggableItem* i) {
      i->ACTIVE = false;
      i->forceInScreen = false;
    });
    // The setup callback runs after the tool and cards are assigned, so it can add to or replace
    // them. With start false the list waits for StartSequence.
    return scratch = StepInList<ScratchObject>(
               [&](ScratchObject* s) {
                 s->m_DraggableItem = tool;
                 for (auto* c : cards) s->m_ListScratchCard.push_back(c);
                 if (setup) setup(s);
               },
               start);
  }
  void Clear() {
    // Removes the tool and the whole tree above the list, so Build must have run before. The cards
    // belong to the test, which destroys them itself.
    for (auto* go : {tool->gameObject(), list->gameObject()->transform()->parent()->gameObject()})
      engine::Object::DestroyImmediate(go);
  }
  DraggableItem* tool = nullptr;
  ScratchObject* scratch = nullptr;
};

TEST_F(ScratchTest, TheToolErasesUnderItsColliderAndTheShareCountsThePixels) {
  ScratchCard* card = MakeCard("Card", {0, 0, 0}, 200, 200);
  Build({card});
  Frame();
  EXPECT_EQ(card->m_BrushScale, (engine::Vector2{0.5f, 0.5f})) << "the brush is the drag collider's box";
  EXPECT_FLOAT_EQ(card->ErasedShare(), 0);
  DragPath({{-3, 0, 0}, {-1.5f, 0, 0}, {1.5f, 0, 0}}, 12);
  const auto* tex = card->GetComponent<engine::SpriteRenderer>()->sprite->texture.get();
  // Counts the fully transparent pixels of the texture itself, as a check on the counter that the
  // mask keeps separately.
  int clear = 0;
  for (auto& p : tex->pixels()) clear += p.a == 0;
  EXPECT_EQ(clear, card->mask().clearedPixels()) << "the counter matches the pixels";
  // The band is 0.5 x 2 = 1 square unit of the card's 4, which gives 0.25. The tolerance of 0.02
  // allows 800 of the 40000 pixels for the edges.
  EXPECT_NEAR(card->ErasedShare(), 0.25f, 0.02f) << "a 0.5 wide band across the 2 x 2 card";
  EXPECT_EQ(tex->GetPixel32(100, 100).a, 0) << "under the path";
  // Pixel row 180 lies 0.8 units above the centre, well outside the brush's half height of 0.25.
  EXPECT_EQ(tex->GetPixel32(100, 180).a, 255) << "away from the path";
  EXPECT_FALSE(ListWentOn());
}

TEST_F(ScratchTest, StrokesMarkOnlyWithTheSwitchesOn) {
  ScratchCard* card = MakeCard("Card", {0, 0, 0}, 200, 200);
  card->m_FollowObject = nullptr;
  // The same stroke is made three times with more switches on each time, so a difference in the
  // share comes from the switches.
  Press({0, 0, 0});
  Frame();
  Move({0.5f, 0, 0});
  Frames(2);
  Release({0.5f, 0, 0});
  Frame();
  EXPECT_FLOAT_EQ(card->ErasedShare(), 0) << "input off";
  card->m_SurfaceInputEnabled = card->m_InputEnabled = true;
  Press({0, 0, 0});
  Frame();
  Move({0.5f, 0, 0});
  Frames(2);
  Release({0.5f, 0, 0});
  Frame();
  EXPECT_FLOAT_EQ(card->ErasedShare(), 0) << "scratch switch off";
  card->m_ScratchEnabled = true;
  card->m_ScratchLoop = TestClip("scratch_loop");
  Press({0, 0, 0});
  Frame();
  Move({0.5f, 0, 0});
  Frames(2);
  // Read while the stroke is still held, because the release stops the loop.
  EXPECT_EQ(LoopsPlaying(card->m_ScratchLoop), 1) << "the loop plays while a stroke marks";
  Release({0.5f, 0, 0});
  Frame();
  EXPECT_GT(card->ErasedShare(), 0.05f);
  EXPECT_EQ(LoopsPlaying(card->m_ScratchLoop), 0) << "and stops with the stroke";
}

// The mode action switches the card between erasing and restoring; the
// stroke in progress ends, so the next one starts afresh.
TEST_F(ScratchTest, TheModeActionSwitchesTheCardAndEndsTheStroke) {
  ScratchCard* card = MakeCard("Card", {0, 0, 0}, 200, 200);
  card->m_SurfaceInputEnabled = card->m_InputEnabled = card->m_ScratchEnabled = true;
  card->m_ScratchLoop = TestClip("scratch_loop");
  auto* action = Add<SetScratchCardMode>(Obj("Actions"), "ToRestore");
  action->m_CardManager = card;
  action->m_ScratchMode = ScratchMode::Restore;
  Press({-0.5f, 0, 0});
  Frame();
  Move({0.5f, 0, 0});
  Frames(2);
  // Read with the pointer still down, so the mode change below comes in the middle of a stroke.
  float erased = card->ErasedShare();
  ASSERT_GT(erased, 0.05f);
  ASSERT_EQ(LoopsPlaying(card->m_ScratchLoop), 1);
  action->PlayAction();
  EXPECT_EQ(card->m_Mode, ScratchMode::Restore);
  EXPECT_EQ(LoopsPlaying(card->m_ScratchLoop), 0) << "the stroke in progress ended";
  Release({0.5f, 0, 0});
  Frame();
  // Goes back over the path just erased. Pixels that were never erased would have nothing to
  // restore, and the share could not fall.
  Press({0.5f, 0, 0});
  Frame();
  Move({-0.5f, 0, 0});
  Frames(2);
  Release({-0.5f, 0, 0});
  Frame();
  EXPECT_LT(card->ErasedShare(), erased) << "the next stroke restores the cover";
  auto* none = Add<SetScratchCardMode>(Obj("Actions2"), "NoCard");
  none->PlayAction();  // no card: nothing happens
}

TEST_F(ScratchTest, TheReleaseTable) {
  // An erase card counts from a share of 0.8 up, a restore card from 0.2 down. A restore card
  // starts fully erased, so brushing 80 of 100 pixels leaves 0.2 and counts, while 79 leaves 0.21
  // and does not.
  struct Case {
    const char* name;
    std::vector<std::pair<ScratchMode, int>> cards;  // mode, pixels brushed of 100
    bool ends;
  } cases[] = {
      {"erase cards at 0.85 and 0.5: waits", {{ScratchMode::Erase, 85}, {ScratchMode::Erase, 50}}, false},
      {"erase cards at 0.85 and 0.8: ends", {{ScratchMode::Erase, 85}, {ScratchMode::Erase, 80}}, true},
      {"restore card at 0.2: ends", {{ScratchMode::Restore, 80}}, true},
      {"restore card at 0.21: waits", {{ScratchMode::Restore, 79}}, false},
      {"no cards: the first release ends", {}, true},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The counter lives in the fixture and would otherwise carry over from the case before.
    taskEnds = 0;
    std::vector<ScratchCard*> cards;
    for (size_t i = 0; i < c.cards.size(); ++i) {
      // The cards are 2 units apart and 0.01 high, so brushing one leaves the others alone.
      cards.push_back(MakeCard("Card" + std::to_string(i), {0, 2.f * i, 0}, 100, 1, c.cards[i].first));
      BrushRow(cards.back(), c.cards[i].second);
    }
    Build(cards);
    // A press and release on the spot. The tool's box reaches only to x = -2.75 and the cards
    // begin at -0.5, so the release is judged on the brushed shares alone.
    Press({-3, 0, 0});
    Frame();
    Release({-3, 0, 0});
    Frame();
    EXPECT_EQ(ListWentOn(), c.ends);
    EXPECT_EQ(taskEnds, c.ends ? 1 : 0);
    for (size_t i = 0; i < cards.size(); ++i) {
      // In the first case the card at 0.85 counts, so its share jumps to 1 and its input goes off,
      // while the one at 0.5 keeps its input. Neither is completed, because that comes only when
      // the whole step ends.
      bool counted = c.cards[i].second >= 80;  // erased 0.8 or more, or restored to 0.2 or less
      if (counted) { EXPECT_FLOAT_EQ(cards[i]->ErasedShare(), c.cards[i].first == ScratchMode::Erase ? 1 : 0) << i; }
      EXPECT_EQ(cards[i]->m_InputEnabled, !counted && !c.ends) << i;
      EXPECT_EQ(cards[i]->IsCompleted(), c.ends) << i;
    }
    Clear();
    for (auto* card : cards) engine::Object::DestroyImmediate(card->gameObject());
  }
}

TEST_F(ScratchTest, ACardCountedEarlierCountsAgainAtALaterRelease) {
  ScratchCard* a = MakeCard("A", {0, 0, 0}, 100, 1);
  ScratchCard* b = MakeCard("B", {0, 2, 0}, 100, 1);
  BrushRow(a, 85);
  BrushRow(b, 50);
  Build({a, b});
  Press({-3, 0, 0});
  Frame();
  Release({-3, 0, 0});
  Frame();
  EXPECT_FALSE(ListWentOn());
  // Brushes from pixel 0 again, so the first 50 pixels are covered twice and the total is 80, not
  // 130. The next release must then count both cards, including the one already counted.
  BrushRow(b, 80);
  Press({-3, 0, 0});
  Frame();
  Release({-3, 0, 0});
  Frame();
  EXPECT_TRUE(ListWentOn());
  Seconds(1.1);
  EXPECT_FLOAT_EQ(a->GetComponent<engine::SpriteRenderer>()->color.a, 0) << "erase covers fade out";
  EXPECT_FALSE(tool->ACTIVE);
}

TEST_F(ScratchTest, TheFirstScratchActionsRunOnceEvenBeforeTheStart) {
  ScratchCard* card = MakeCard("Card", {0, 0, 0}, 100, 1);
  ProbeAction* cheer = nullptr;
  Build(
      {card},
      [&](ScratchObject* s) {
        GameObject* holder = Obj("FirstScratch", s->gameObject());
        cheer = Add<ProbeAction>(holder, "Cheer");
        s->actionHolder = holder;
      },
      /*start=*/false);
  Frames(2);
  // A startFrame of -1 means the action has not run. Two frames without a scratch must leave it
  // so.
  EXPECT_EQ(cheer->startFrame, -1);
  BrushRow(card, 3);
  Frames(2);
  EXPECT_NE(cheer->startFrame, -1);
  int64_t first = cheer->startFrame;
  BrushRow(card, 10);
  Frames(2);
  // A second run would have replaced the recorded frame number.
  EXPECT_EQ(cheer->startFrame, first) << "once";
}

TEST_F(ScratchTest, StartingTakesOverTheToolsCallbacks) {
  Build({}, {}, /*start=*/false);
  int other = 0;
  // Added before the step starts, so that the start finds foreign listeners. Afterwards each event
  // must hold a single listener, and a full press and release must leave `other` at 0.
  tool->m_OnStartDrag.Add([&](DraggableItem*) { ++other; });
  tool->m_OnEndDrag.Add([&](DraggableItem*) { ++other; });
  list->StartSequence();
  Frame();
  EXPECT_EQ(tool->m_OnStartDrag.count(), 1u);
  EXPECT_EQ(tool->m_OnEndDrag.count(), 1u);
  Press({-3, 0, 0});
  Frame();
  Release({-3, 0, 0});
  Frame();
  EXPECT_EQ(other, 0);
}

TEST_F(ScratchTest, EarlyAndRepeatedReports) {
  struct Case {
    const char* name;
    bool start;
    std::function<void()> play;
    int ends;
  } cases[] = {
      {"a release before the step starts ends nothing (auto-prepared cards)", false,
       [this] {
         Press({-3, 0, 0});
         Frame();
         Release({-3, 0, 0});
         Frame();
       },
       0},
      {"a second end is ignored", true,
       [this] {
         scratch->OnEndInterativeTask();
         scratch->OnEndInterativeTask();
       },
       1},
      {"releases after the end do nothing", true,
       [this] {
         // Keeps the tool usable after the step has ended, together with switching ACTIVE back on
         // below. Otherwise the second release might never reach the step and the case would prove
         // nothing.
         tool->INFINITY_ACTIVE = true;
         for (int i = 0; i < 2; ++i) {
           Press({-3, 0, 0});
           Frame();
           Release({-3, 0, 0});
           Frame();
           tool->ACTIVE = true;
         }
       },
       1},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    taskEnds = 0;
    // Without cards a started step ends at its first release, so the expected counts depend only
    // on the start and on repeated ends. The play callbacks run after this and so use the newly
    // built tool and step.
    Build({}, [](ScratchObject* s) { s->m_AutoFreeScratch = true; }, c.start);
    Frame();
    c.play();
    Frames(3);
    EXPECT_EQ(taskEnds, c.ends);
    Clear();
  }
}

TEST_F(ScratchTest, TheFollowerAlphaTracksTheShare) {
  ScratchCard* card = MakeCard("Card", {0, 0, 0}, 100, 1);
  card->m_SurfaceInputEnabled = true;
  auto* shadow = Obj("Shadow")->AddComponent<engine::SpriteRenderer>();
  auto* f = card->gameObject()->AddComponent<FadeSpriteByScratchProgress>();
  f->m_Sprite = shadow;
  f->FADE_DOWN = true;
  Frame();
  EXPECT_EQ(f->m_ScratchCard.get(), card) << "taken from its own object";
  BrushRow(card, 30);
  Frames(3);
  // 30 of 100 pixels are erased, and with FADE_DOWN the alpha is what remains: 1 - 0.3 = 0.7.
  EXPECT_NEAR(shadow->color.a, 0.7f, 1e-4f);
  card->SetCompleted();
  Frames(3);
  EXPECT_NEAR(shadow->color.a, 0, 1e-4f);
  // Once the card is completed and the alpha has reached 0, the follower switches itself off.
  EXPECT_FALSE(f->ACTIVE);
}

// Fixture for the cutter, with a target of 90 and a tolerance of 5, so angles from 85 to 95 are
// accepted, both ends included. Tests turn the cutter directly with TurnTo or by moving the
// pointer.
class CutterTest : public touchtest::TouchStepTest {
 protected:
  PizzaCutter* Build(std::function<void(PizzaCutter*)> setup = {}) {
    line = Obj("Guide")->AddComponent<engine::LineRenderer>();
    return cutter = StepInList<PizzaCutter>([&](PizzaCutter* c) {
      c->gameObject()->AddComponent<engine::BoxCollider2D>()->size = {1, 1};
      c->m_LineCut = line;
      c->m_TargetRotation = 90;
      c->m_RotationAccept = 5;
      if (setup) setup(c);
    });
  }
  void TurnTo(float z) {
    cutter->transform()->SetEulerAngles({0, 0, z});
    Frames(2);
  }
  engine::LineRenderer* line = nullptr;
  PizzaCutter* cutter = nullptr;
};

TEST_F(CutterTest, TheBandColoursTheLineAtItsEdges) {
  Build();
  const engine::Color green{0, 1, 0, 1}, red{1, 0, 0, 1}, white = engine::Color::white();
  // The order matters. At 0 the cutter is outside the band but the line is still white; red is
  // first expected at 84.9, after the band has been entered once.
  struct Step {
    float z;
    bool accept;
    engine::Color colour;
  } steps[] = {{0, false, white}, {85, true, green}, {84.9f, false, red}, {95, true, green},
               {95.1f, false, red}, {270, false, red}};
  for (auto& s : steps) {
    SCOPED_TRACE(s.z);
    TurnTo(s.z);
    EXPECT_EQ(cutter->m_AcceptTarget, s.accept);
    EXPECT_EQ(line->startColor, s.colour);
    EXPECT_EQ(line->endColor, s.colour);
  }
  EXPECT_NEAR(cutter->cur_rotation, -90, 1e-3f) << "270 reads as -90";
}

TEST_F(CutterTest, TheCutterFollowsThePointerAndAReleaseInTheBandEnds) {
  Build();
  Press({0, 0, 0});
  Frame();
  Move({0, 2, 0});
  Frames(3);
  EXPECT_NEAR(cutter->cur_rotation, 0, 0.01f) << "up axis at the pointer";
  // Angles grow counter-clockwise from up, so a pointer straight to the left means 90.
  Move({-2, 0, 0});
  Frames(3);
  EXPECT_NEAR(cutter->cur_rotation, 90, 0.01f);
  // Over the cutter's own centre the pointer gives no direction, so the angle must stay at 90 for
  // the release to be accepted.
  Move({0, 0, 0});
  Frames(2);
  Release({0, 0, 0});
  Frame();
  EXPECT_TRUE(ListWentOn());
  EXPECT_FALSE(cutter->gameObject()->activeSelf());
  EXPECT_EQ(taskEnds, 1);
}

TEST_F(CutterTest, AReleaseOutsideTheBandWaits) {
  // Both angles lie one degree outside the band, one on each side.
  for (float z : {96.f, 84.f}) {
    SCOPED_TRACE(z);
    Build();
    TurnTo(z);
    Press({0, 0, 0});
    Frame();
    Release({0, 0, 0});
    Frame();
    EXPECT_FALSE(ListWentOn());
    // The same cutter is turned to the band's upper edge, which shows that a refused release
    // leaves the step open for another try.
    TurnTo(95);
    Press({0, 0, 0});
    Frame();
    Release({0, 0, 0});
    Frame();
    EXPECT_TRUE(ListWentOn());
    // The step has already ended, so this extra report must not raise taskEnds to 2.
    cutter->OnDone();
    Frame();
    EXPECT_EQ(taskEnds, 1) << "ends once";
    taskEnds = 0;
    engine::Object::DestroyImmediate(list->gameObject()->transform()->parent()->gameObject());
  }
}

TEST_F(CutterTest, ACutterWithoutItsLineSaysSo) {
  // Added without Build, so no line is assigned. The message must be logged exactly once.
  Obj("Cutter")->AddComponent<PizzaCutter>();
  Frame();
  EXPECT_EQ(ErrorCount("field m_LineCut is not set"), 1);
}

}  // namespace
