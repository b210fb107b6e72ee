// Scoop and pour, played through injected pointer input: the empty utensil
// scoops at a ready source, a full one keeps its scoop across other sources
// and pours only over its own target, every release empties it, and the
// step ends once, on the release that pours the last source.
#include "cooking/DraggableItemScoopAndPour.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "foundation/sound/SoundManager.h"
#include "support/SequenceTestKit.h"

using namespace game;
using namespace seqtest;
using engine::GameObject;
using engine::Vector3;

namespace {

class ScoopAndPourTest : public SequenceTest {
 protected:
  struct Source {
    ScoopAndPourObject* obj;
    std::vector<ProbeAction*> scoop;
    ProbeAction* pour;
    engine::Collider2D* target;
  };
  // The spoon at (0, -3); sources at (-2.5, 2) and (2.5, 2), each with its
  // target below it at (-2.5, -1) and (2.5, -1); `scoops` actions each.
  void Build(std::vector<int> scoops = {1, 1}, bool infinite = false) {
    spoon = MakeDraggable("Spoon", {0, -3, -1}, [infinite](DraggableItem* i) {
      i->ACTIVE = false;
      i->forceInScreen = false;
      i->INFINITY_ACTIVE = infinite;
    });
    GameObject* stage = Obj("Stage");
    step = Add<TweenStep>(stage, "Step");
    GameObject* go = Obj("Scoop", step->gameObject());
    go->SetActive(false);
    scoopStep = go->AddComponent<DraggableItemScoopAndPour>();
    scoopStep->m_DragItem = spoon;
    float xs[] = {-2.5f, 2.5f};
    for (size_t i = 0; i < scoops.size(); ++i) {
      Source s;
      auto* c = MakeTarget("Jar" + std::to_string(i), {xs[i], 2, 0}, 1.2f);
      s.obj = c->gameObject()->AddComponent<ScoopAndPourObject>();
      GameObject* sh = Obj("ScoopActions", c->gameObject());
      for (int k = 0; k < scoops[i]; ++k) s.scoop.push_back(Add<ProbeAction>(sh, "Scoop" + std::to_string(i) + "_" + std::to_string(k)));
      GameObject* ph = Obj("PourActions", c->gameObject());
      s.pour = Add<ProbeAction>(ph, "Pour" + std::to_string(i));
      s.obj->m_TweenScoop = sh;
      s.obj->m_TweenPour = ph;
      s.obj->m_SoundScoop = clip;
      s.target = MakeTarget("Bowl" + std::to_string(i), {xs[i], -1, 0}, 1.2f);
      s.obj->m_TargetCollider = s.target;
      scoopStep->m_ListScoopAndPourObj.emplace_back(s.obj);
      sources.push_back(s);
    }
    defaultState = Add<ProbeAction>(go, "Empty");
    scoopStep->m_TweenDoDefaultState = {defaultState};
    afterPour = Add<ProbeAction>(go, "AfterPour");
    scoopStep->m_TweenDoPour = {afterPour};
    GameObject* dh = Obj("Done", go);
    done = Add<ProbeAction>(dh, "DoneAction");
    scoopStep->m_DoneTweenObject = dh;
    go->SetActive(true);
    scoopStep->onDone = [this](InteractiveItem*) { ++ends; };
    next = Add<ProbeAction>(step->gameObject(), "Next");
    step->LoadListTween();
    Frame();  // the step's object starts: the spoon can be picked up
    step->StartSequence();
    Frames(2);
  }
  int Starts(ProbeAction* a) const {
    int n = 0;
    for (auto& t : trace)
      if (t.rfind(a->GetName() + " start@", 0) == 0) ++n;
    return n;
  }
  // One-shots of the scoop clip now playing (the clip lasts 10 s).
  int ScoopSounds() const {
    int n = 0;
    for (auto& src : SoundManager::getInstance()->UnloopAudioSources)
      if (src && src->clip == clip) ++n;
    return n;
  }

  std::shared_ptr<engine::AudioClip> clip = engine::AudioClip::Create("sfx_scoop", 441000, 1, 44100);
  DraggableItem* spoon = nullptr;
  TweenStep* step = nullptr;
  DraggableItemScoopAndPour* scoopStep = nullptr;
  std::vector<Source> sources;
  ProbeAction *defaultState = nullptr, *afterPour = nullptr, *done = nullptr, *next = nullptr;
  int ends = 0;
};

TEST_F(ScoopAndPourTest, ScoopThenPourEachSourceAndTheLastPourEnds) {
  Build();
  EXPECT_TRUE(spoon->ACTIVE);
  DragPath({{0, -3, 0}, {-2.5f, 2, 0}, {-2.5f, -1, 0}});
  EXPECT_EQ(Starts(sources[0].scoop[0]), 1);
  EXPECT_TRUE(sources[0].obj->IsDone());
  EXPECT_EQ(Starts(sources[0].pour), 1);
  EXPECT_EQ(Starts(afterPour), 1);
  EXPECT_EQ(Starts(defaultState), 1);
  EXPECT_EQ(scoopStep->m_SelectedIndex, -1) << "empty after the release";
  EXPECT_EQ(ends, 0);
  DragPath({{-2.5f, -1, 0}, {2.5f, 2, 0}, {2.5f, -1, 0}});
  EXPECT_TRUE(sources[1].obj->IsDone());
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(spoon->ACTIVE) << "inert after the end";
  EXPECT_EQ(Starts(done), 1);
  Frames(2);
  EXPECT_NE(next->startFrame, -1);
  // The spoon cannot be used again, and nothing ends again.
  DragPath({{2.5f, -1, 0}, {-2.5f, 2, 0}, {-2.5f, -1, 0}});
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(Starts(done), 1);
}

TEST_F(ScoopAndPourTest, AFullUtensilKeepsItsScoopAcrossAnotherSource) {
  Build();
  // Scoop at jar 0, cross jar 1, release over jar 1's target: no pour.
  DragPath({{0, -3, 0}, {-2.5f, 2, 0}, {2.5f, 2, 0}, {2.5f, -1, 0}});
  EXPECT_EQ(Starts(sources[1].scoop[0]), 0) << "no swap";
  EXPECT_FALSE(sources[0].obj->IsDone());
  EXPECT_FALSE(sources[1].obj->IsDone());
  EXPECT_EQ(Starts(defaultState), 1) << "emptied anyway";
  EXPECT_TRUE(sources[0].obj->ACTIVE) << "jar 0 can be scooped again";
  DragPath({{2.5f, -1, 0}, {-2.5f, 2, 0}, {-2.5f, -1, 0}});
  EXPECT_EQ(Starts(sources[0].scoop[0]), 2);
  EXPECT_TRUE(sources[0].obj->IsDone());
}

TEST_F(ScoopAndPourTest, AReleaseJustOutsideTheTargetEmptiesWithoutPouring) {
  Build();
  // The target is 1.2 wide at x = -2.5, the spoon's collider 0.5: at x = -1.6
  // the two no longer touch.
  DragPath({{0, -3, 0}, {-2.5f, 2, 0}, {-2.5f, -1, 0}, {-1.6f, -1, 0}});
  EXPECT_FALSE(sources[0].obj->IsDone());
  EXPECT_EQ(Starts(sources[0].pour), 0);
  EXPECT_EQ(Starts(defaultState), 1);
  EXPECT_EQ(scoopStep->m_SelectedIndex, -1);
  EXPECT_TRUE(sources[0].obj->m_IsSelected) << "still marked as scooped at";
}

TEST_F(ScoopAndPourTest, TheScoopSoundPlaysOncePerScoopAction) {
  for (int n : {3, 0}) {
    SCOPED_TRACE(n);
    Build({n});
    int before = ScoopSounds();
    DragPath({{0, -3, 0}, {-2.5f, 2, 0}});
    EXPECT_EQ(ScoopSounds() - before, n);
    EXPECT_TRUE(sources[0].obj->m_IsSelected);
    for (GameObject* g : {spoon->gameObject(), step->gameObject()->transform()->parent()->gameObject(),
                          sources[0].obj->gameObject(), sources[0].target->gameObject()})
      engine::Object::DestroyImmediate(g);
    sources.clear();
  }
}

TEST_F(ScoopAndPourTest, AnEmptyReleaseRunsTheDefaultStateAndAnAlwaysActiveUtensilStaysActive) {
  Build({1}, true);
  DragPath({{0, -3, 0}, {0, -2, 0}});
  EXPECT_EQ(Starts(defaultState), 1);
  DragPath({{0, -2, 0}, {-2.5f, 2, 0}, {-2.5f, -1, 0}});
  EXPECT_EQ(ends, 1);
  EXPECT_TRUE(spoon->ACTIVE) << "flagged as always active";
}

}  // namespace
