// The pry step played through injected pointer input: the interactor under
// the first touch, pries counted per entry, the shake and the pop, the
// step's pry count over the pieces', the status objects, the loop sound's
// time-out, other colliders, the early and repeated reports and the
// template errors.
#include "engine/audio/AudioClip.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "mechanics/PryItem.h"
#include "mechanics/PryObject.h"
#include "TouchTestKit.h"

using namespace game;
using namespace seqtest;
using engine::GameObject;
using engine::Vector3;

namespace {

class PryTest : public touchtest::TouchStepTest {
 protected:
  // Pieces at (-2 + 1.5 i, 0), a jar at (0, -4), four status objects and
  // the interactor; `setup` runs before the step wakes.
  void Build(int pieces, std::function<void(PryObject*)> setup = {}, bool start = true) {
    // Only forgets the pointers of an earlier Build; the objects stay alive, so a test that builds
    // in a loop destroys them itself.
    items.clear();
    status.clear();
    for (int i = 0; i < pieces; ++i) {
      GameObject* go = Obj("Piece" + std::to_string(i));
      // Inactive until the body, the trigger and the controller are wired up, so that PryItem
      // wakes with its fields set.
      go->SetActive(false);
      go->transform()->SetPosition({-2 + 1.5f * i, 0, 0});
      go->AddComponent<engine::Rigidbody2D>()->bodyType = engine::RigidbodyType2D::Kinematic;
      GameObject* area = Obj("Area", go);
      auto* c = area->AddComponent<engine::BoxCollider2D>();
      // Boxes 1 wide at a spacing of 1.5 leave gaps of 0.5: piece 0 ends at x = -1.5 and piece 1
      // begins at -1. The interactor's circle of radius 0.34 on one piece's centre therefore
      // touches no other piece.
      c->size = {1, 1};
      c->isTrigger = true;
      auto* p = go->AddComponent<PryItem>();
      p->m_DragCollider = area->AddComponent<Collider2DController>();
      p->m_Rigidbody2D = go->GetComponent<engine::Rigidbody2D>();
      go->SetActive(true);
      items.push_back(p);
    }
    jar = Obj("Jar");
    jar->transform()->SetPosition({0, -4, 0});
    for (int i = 0; i < 4; ++i) {
      status.push_back(Obj("Status" + std::to_string(i)));
      status.back()->SetActive(false);
    }
    interactor = Obj("Interactor");
    interactor->AddComponent<engine::Rigidbody2D>()->bodyType = engine::RigidbodyType2D::Kinematic;
    auto* ic = interactor->AddComponent<engine::CircleCollider2D>();
    ic->radius = 0.34f;
    ic->isTrigger = true;
    pry = StepInList<PryObject>(
        [&](PryObject* s) {
          for (auto* p : items) s->m_PryItems.push_back(p);
          for (auto* o : status) s->m_CornStatus.push_back(o);
          s->m_BownPos = jar->transform();
          s->m_Interactor = interactor;
          s->m_InteractorTransform = interactor->transform();
          s->m_InteractorCollider = ic;
          s->m_PryLoopSound = TestClip("pry_loop");
          // Runs after the defaults, so a test can override or shorten them; items and status are
          // already filled and may be used inside it.
          if (setup) setup(s);
        },
        start);
  }
  Vector3 At(int i) const { return {-2 + 1.5f * i, 0, 0}; }
  // The frames after the press let physics report the entry, and those after the release let it
  // report the exit, without which the next Tap would not count as a new entry.
  void Tap(Vector3 at) {
    Press(at);
    Frames(3);
    Release(at);
    Frames(3);
  }
  // Returns -1 if none is shown, the index if exactly one is, and 99 if several are. Comparing
  // with an index thus also proves that the other objects are hidden.
  int ShownStatus() const {
    int shown = -1;
    for (size_t i = 0; i < status.size(); ++i)
      if (status[i]->activeSelf()) shown = shown == -1 ? static_cast<int>(i) : 99;
    return shown;
  }

  std::vector<PryItem*> items;
  std::vector<GameObject*> status;
  GameObject *jar = nullptr, *interactor = nullptr;
  PryObject* pry = nullptr;
};

TEST_F(PryTest, TheFifthEntryPopsThePieceIntoTheJar) {
  Build(2);
  EXPECT_FALSE(interactor->activeSelf()) << "hidden until a finger comes down";
  for (int n = 1; n <= 4; ++n) {
    Tap(At(0));
    EXPECT_EQ(items[0]->pryTime, n);
    EXPECT_TRUE(items[0]->ACTIVE);
  }
  Seconds(0.6);
  EXPECT_NEAR(items[0]->transform()->position().x, -2, 1e-4f) << "the shake ends at the rest position";
  // The fifth entry reaches the piece's own required count, as this Build sets none on the step.
  // ACTIVE drops right away, but the object stays until it has landed in the jar.
  Tap(At(0));
  EXPECT_FALSE(items[0]->ACTIVE);
  Seconds(0.6);
  EXPECT_FALSE(items[0]->gameObject()->activeSelf()) << "gone once landed";
  EXPECT_EQ(pry->itemPried, 1);
  // One of two pieces shows object 1, just as two of four do in the test of the landings below:
  // the index follows the share landed, not the number.
  EXPECT_EQ(ShownStatus(), 1) << "half of the pieces";
  EXPECT_FALSE(ListWentOn());
}

TEST_F(PryTest, EachEntryRestartsTheShakeFromTheRestPosition) {
  Build(1);
  Press(At(0));
  Frames(3);
  Release(At(0));
  Frames(6);  // mid-shake
  Vector3 mid = items[0]->transform()->position();
  // The rest position is (-2, 0), so this sum is the distance from it along both axes. The piece
  // must be off its rest here, or the second press would not interrupt a shake.
  EXPECT_GT(std::fabs(mid.x + 2) + std::fabs(mid.y), 1e-4f) << "shaking";
  Press(At(0));
  Frames(2);
  EXPECT_EQ(items[0]->pryTime, 2);
}

TEST_F(PryTest, TheStepsPryCountWinsOverThePieces) {
  // The name pryTime has two meanings: on the step it is the count required, on a piece the count
  // so far. The step's 2 arrives in the piece's pryRequiredTime.
  Build(1, [](PryObject* s) { s->pryTime = 2; });
  EXPECT_EQ(items[0]->pryRequiredTime, 2);
  Tap(At(0));
  Tap(At(0));
  EXPECT_FALSE(items[0]->ACTIVE);
}

TEST_F(PryTest, StatusObjectsFollowTheLandingsThenTheStepEnds) {
  // One pry per piece and as many pieces as status objects, so landing i must show object i and
  // hide the one before it.
  Build(4, [](PryObject* s) { s->pryTime = 1; });
  int expected[] = {0, 1, 2, 3};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    Tap(At(i));
    Seconds(0.55);
    EXPECT_EQ(ShownStatus(), expected[i]);
  }
  EXPECT_TRUE(pry->isDone);
  EXPECT_TRUE(interactor->activeSelf()) << "shown at the end";
  Seconds(0.1);
  EXPECT_TRUE(ListWentOn());
  EXPECT_EQ(taskEnds, 1);
}

TEST_F(PryTest, FingerDownCountsOnceStillnessNeverAndAgainAfterLifting) {
  // 9 is more than the entries made here, so no piece pops and leaves its place during the test.
  Build(2, [](PryObject* s) { s->pryTime = 9; });
  Press(At(0));
  Frames(3);
  EXPECT_TRUE(interactor->activeSelf());
  EXPECT_EQ(items[0]->pryTime, 1) << "put down on the piece";
  Frames(30);
  EXPECT_EQ(items[0]->pryTime, 1) << "held still";
  // Moved without lifting, so the count on piece 1 can only come from the interactor entering its
  // area.
  Move(At(1));
  Frames(3);
  EXPECT_EQ(items[1]->pryTime, 1) << "slid onto the other piece";
  Release(At(1));
  Frames(3);
  EXPECT_FALSE(interactor->activeSelf());
  Press(At(1));
  Frames(3);
  EXPECT_EQ(items[1]->pryTime, 2) << "lifted and put down again";
}

TEST_F(PryTest, TheLoopSoundStopsHalfASecondAfterTheLastPry) {
  Build(1, [](PryObject* s) { s->pryTime = 9; });
  for (int i = 0; i < 3; ++i) Tap(At(0));  // 0.1 s apart
  EXPECT_EQ(LoopsPlaying(pry->m_PryLoopSound), 1) << "one loop for the burst";
  // The last pry came at the start of the last Tap, about 0.1 s ago. This wait brings it to about
  // 0.4 s, still under the half second, and the next one to 0.7 s, past it.
  Seconds(0.3);
  EXPECT_TRUE(pry->isPlayingSound);
  EXPECT_EQ(LoopsPlaying(pry->m_PryLoopSound), 1);
  Seconds(0.3);
  EXPECT_FALSE(pry->isPlayingSound);
  EXPECT_EQ(LoopsPlaying(pry->m_PryLoopSound), 0);
}

TEST_F(PryTest, OtherCollidersRunTheTriggerActionsButCountNoPry) {
  ProbeAction* wobble = nullptr;
  Build(1, [&](PryObject*) {
    wobble = Add<ProbeAction>(Obj("Actions"), "Wobble");
    items[0]->m_ListTweenOnTrigger = {wobble};
  });
  // Starts far from the piece and gets two frames there, so that the jump onto it is a real entry
  // by a collider that is not the interactor.
  GameObject* leaf = Obj("Leaf");
  leaf->transform()->SetPosition({5, 5, 0});
  leaf->AddComponent<engine::Rigidbody2D>()->bodyType = engine::RigidbodyType2D::Kinematic;
  leaf->AddComponent<engine::CircleCollider2D>()->isTrigger = true;
  Frames(2);
  leaf->transform()->SetPosition(At(0));
  Frames(3);
  EXPECT_EQ(wobble->startFrame != -1, true);
  EXPECT_EQ(items[0]->pryTime, 0);
}

TEST_F(PryTest, EarlyAndRepeatedReports) {
  struct Case {
    const char* name;
    std::function<void()> play;
    int ends;
  } cases[] = {
      {"pries before the step starts are not counted",
       [this] {
         Tap(At(0));
         EXPECT_EQ(items[0]->pryTime, 0);
       },
       0},
      {"a second success report is ignored",
       [this] {
         list->StartSequence();
         Frame();
         pry->SetDone();
         pry->SetDone();
       },
       1},
      {"a popped piece is not pried again",
       [this] {
         list->StartSequence();
         Frame();
         Tap(At(0));
         Tap(At(0));
         EXPECT_EQ(items[0]->pryTime, 1);
       },
       1},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The counter belongs to the fixture and runs on through the loop, so each row has to begin
    // from 0.
    taskEnds = 0;
    // Each row decides itself whether the list starts; the first never starts it, which is what
    // makes its taps early.
    Build(1, [](PryObject* s) { s->pryTime = 1; }, /*start=*/false);
    c.play();
    // Long enough for a popped piece to land and the list to go on, so a second end would show up
    // in taskEnds.
    Seconds(0.8);
    EXPECT_EQ(taskEnds, c.ends);
    for (auto* go : {items[0]->gameObject(), jar, interactor, list->gameObject()->transform()->parent()->gameObject()})
      engine::Object::DestroyImmediate(go);
    for (auto* go : status) engine::Object::DestroyImmediate(go);
  }
}

TEST_F(PryTest, TemplateErrorsAreNamedAndShortStatusListsDoNotCrash) {
  Build(1, [](PryObject* s) {
    s->pryTime = 1;
    // Cuts the four default objects to two. The single piece is the whole share, which calls for
    // object 3, one that is no longer in the list.
    s->m_CornStatus.resize(2);
  });
  EXPECT_EQ(ErrorCount("field m_CornStatus holds 2 objects, 4 are needed"), 1);
  Tap(At(0));
  Seconds(0.7);
  EXPECT_TRUE(ListWentOn()) << "the landing with a missing status object still counts";
  Obj("Empty")->AddComponent<PryObject>();
  Frame();
  EXPECT_EQ(ErrorCount("field m_PryItems is empty"), 1);
}

}  // namespace
