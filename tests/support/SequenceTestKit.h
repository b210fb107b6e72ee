#pragma once
// Small level trees built in code: probe actions that record when they
// start, report and perform, an interactive probe ended by the test, and a
// script that runs a function in a chosen frame.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Graphic.h"
#include "foundation/sound/SoundManager.h"
#include "platform/Haptics.h"
#include "sequence/DraggableItem.h"
#include "sequence/SceneGame.h"
#include "sequence/SequenceManager.h"
#include "sequence/TweenEventModel.h"
#include "sequence/TweenSequence.h"
#include "support/LevelTestWorld.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/ui/Image.h"

namespace engine {
// Readable vectors in test failures.
inline void PrintTo(const Vector3& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
}  // namespace engine

namespace seqtest {

// What the probes saw, in order: "<name> start@<frame>", "<name> play@<frame>".
inline std::vector<std::string>* g_Trace = nullptr;
inline void Trace(const std::string& s) {
  if (g_Trace) g_Trace->push_back(s);
}

class ProbeAction : public game::TweenEventModel {
  ENGINE_OBJECT(ProbeAction, game::TweenEventModel)
 public:
  int64_t startFrame = -1, playFrame = -1;
  double playTime = -1;
  int plays = 0;
  bool activeAtPlay = true;
  void StartTween() override {
    startFrame = engine::Time::frameCount;
    Trace(GetName() + " start@" + std::to_string(startFrame));
    TweenEventModel::StartTween();
  }
  void PlayAction() override {
    if (GateClosed()) return;
    ++plays;
    playFrame = engine::Time::frameCount;
    playTime = engine::Time::time;
    activeAtPlay = ACTIVE;
    Trace(GetName() + " play@" + std::to_string(playFrame));
  }
};

class ProbeStep : public game::InteractiveItem {
  ENGINE_OBJECT(ProbeStep, game::InteractiveItem)
 public:
  void StartTween() override {
    Trace(GetName() + " start@" + std::to_string(engine::Time::frameCount));
    InteractiveItem::StartTween();
  }
};

// Runs `fn` in the Update of frame `frame` (Time::frameCount).
class FrameHook : public engine::Script {
  ENGINE_OBJECT(FrameHook, engine::Script)
 public:
  int64_t frame = -1;
  std::function<void()> fn;
  void Update() override {
    if (engine::Time::frameCount == frame && fn) fn();
  }
};

class SequenceTest : public testsupport::LevelWorldTest {
 protected:
  void SetUp() override {
    LevelWorldTest::SetUp();
    g_Trace = &trace;
  }
  void TearDown() override {
    g_Trace = nullptr;
    LevelWorldTest::TearDown();
  }
  static engine::GameObject* Obj(const std::string& name, engine::GameObject* parent = nullptr) {
    return engine::GameObject::Create(name, parent ? parent->transform() : nullptr);
  }
  template <typename T>
  static T* Add(engine::GameObject* parent, const std::string& name) {
    return Obj(name, parent)->AddComponent<T>();
  }
  // A 1 x 1 draggable item with a kinematic body and a 0.5 x 0.5 trigger
  // drag collider child; `configure` runs before the item wakes.
  static game::DraggableItem* MakeDraggable(const std::string& name, engine::Vector3 pos,
                                            std::function<void(game::DraggableItem*)> configure = {}) {
    engine::GameObject* go = Obj(name);
    go->SetActive(false);
    go->transform()->SetPosition(pos);
    auto* r = go->AddComponent<engine::SpriteRenderer>();
    r->sprite = engine::Sprite::Placeholder(name, 100, 100);
    r->sortingOrder = 5;
    go->AddComponent<engine::BoxCollider2D>()->size = {1, 1};
    go->AddComponent<engine::Rigidbody2D>()->bodyType = engine::RigidbodyType2D::Kinematic;
    engine::GameObject* drag = Obj("DragCollider", go);
    drag->tag = "DraggableItemCollider";
    auto* c = drag->AddComponent<engine::BoxCollider2D>();
    c->size = {0.5f, 0.5f};
    c->isTrigger = true;
    auto* item = go->AddComponent<game::DraggableItem>();
    item->m_DragCollider = drag->AddComponent<game::Collider2DController>();
    item->m_ListSpriteRender = {r};
    if (configure) configure(item);
    go->SetActive(true);
    return item;
  }
  // A trigger target of `size` x `size`.
  static engine::Collider2D* MakeTarget(const std::string& name, engine::Vector3 pos, float size = 1.5f) {
    auto* c = Obj(name)->AddComponent<engine::BoxCollider2D>();
    c->transform()->SetPosition(pos);
    c->size = {size, size};
    c->isTrigger = true;
    return c;
  }
  // Press at `points[0]`, move through the others (`frames` frames each),
  // release at the last.
  void DragPath(const std::vector<engine::Vector3>& points, int frames = 8) {
    Press(points.front());
    Frame();
    for (size_t i = 1; i < points.size(); ++i)
      for (int f = 1; f <= frames; ++f) {
        Move(points[i - 1] + (points[i] - points[i - 1]) * (static_cast<float>(f) / static_cast<float>(frames)));
        Frame();
      }
    Frames(3);
    Release(points.back());
    Frame();
  }
  // A step under `stage` with probe actions of the given delays.
  static game::TweenStep* StepWith(engine::GameObject* stage, const std::string& name, std::vector<float> delays,
                                   std::vector<ProbeAction*>* out = nullptr) {
    auto* step = Add<game::TweenStep>(stage, name);
    for (size_t i = 0; i < delays.size(); ++i) {
      auto* a = Add<ProbeAction>(step->gameObject(), name + "A" + std::to_string(i));
      a->m_Delay = delays[i];
      if (out) out->push_back(a);
    }
    return step;
  }
  // A level root with a runner; stages are added under the runner.
  game::SequenceManager* Runner(const std::string& namecode = "lv_test") {
    auto* root = Obj("Level");
    level = root->AddComponent<game::LevelModel>();
    level->TEST_MODE = false;
    level->namecode = namecode;
    return Add<game::SequenceManager>(root, "Runner");
  }
  // A silent clip long enough to be seen playing for the whole test.
  static std::shared_ptr<engine::AudioClip> TestClip(const std::string& name, float seconds = 30) {
    return engine::AudioClip::Create(name, static_cast<int>(seconds * 8000), 1, 8000);
  }
  // One-shots of `clip` the sound manager handed out and that still play.
  static int OneShotsOf(const std::shared_ptr<engine::AudioClip>& clip) {
    int n = 0;
    if (auto* sm = game::SoundManager::Instance())
      for (auto& s : sm->UnloopAudioSources)
        if (s && s->clip == clip && s->isPlaying()) ++n;
    return n;
  }
  // Haptic pulses of `kind` given so far.
  static int Pulses(platform::HapticPulse::Kind kind) {
    int n = 0;
    for (auto& p : platform::Haptics::Recorded())
      if (p.kind == kind) ++n;
    return n;
  }
  // The packaged win screen, inactive, under `parent`.
  static game::UIGameWin* WinScreen(engine::GameObject* parent) {
    auto prefab = engine::Resources::Load<engine::Prefab>("Prefabs/UI/Ingame/UIGameWin");
    engine::GameObject* go = prefab ? prefab->Instantiate(parent->transform()) : nullptr;
    if (!go) return nullptr;
    go->SetActive(false);
    return go->GetComponent<game::UIGameWin>();
  }
  // A game scene with two bars.
  game::SceneGame* Scene() {
    auto* go = Obj("SceneGame");
    auto* s = go->AddComponent<game::SceneGame>();
    s->m_ProgressBar = Obj("ProgressBar", go);
    s->imgProgressMain = engine::GameObject::CreateUI("Main", s->m_ProgressBar->transform())->AddComponent<engine::Image>();
    s->imgProgressComplete =
        engine::GameObject::CreateUI("Preview", s->m_ProgressBar->transform())->AddComponent<engine::Image>();
    s->imgProgressMain->fillAmount = 0;
    s->imgProgressComplete->fillAmount = 0;
    return s;
  }
  // Runs fn in the next frame's Update.
  void InNextFrame(std::function<void()> fn) {
    auto* h = Obj("Hook")->AddComponent<FrameHook>();
    h->frame = engine::Time::frameCount;
    h->fn = std::move(fn);
  }

  std::vector<std::string> trace;
  game::LevelModel* level = nullptr;
};

}  // namespace seqtest
