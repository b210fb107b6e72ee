#pragma once
// Small drag-step fixtures: a step list holding the step under test (after
// an optional probe step that holds the list until the test ends it) and a
// probe that shows when the list went on; items of any draggable class;
// trigger slots carrying a component.
#include <functional>
#include <string>

#include "engine/physics/BoxCollider2D.h"
#include "support/SequenceTestKit.h"

namespace dragtest {

using engine::GameObject;
using engine::Vector3;

class DragStepTest : public seqtest::SequenceTest {
 protected:
  // The step under test in a running step list. With `startNow` false a
  // probe step runs first, and EndBefore() lets the list reach the step.
  template <typename T>
  T* StepUnderTest(std::function<void(T*)> setup = {}, bool startNow = true) {
    GameObject* stage = Obj("Stage");
    list = Add<game::TweenStep>(stage, "Step");
    if (!startNow) before = Add<seqtest::ProbeStep>(list->gameObject(), "Before");
    GameObject* go = Obj("Under", list->gameObject());
    go->SetActive(false);
    T* step = go->AddComponent<T>();
    if (setup) setup(step);
    // Every end report of the step itself, stale ones included.
    static_cast<game::InteractiveItem*>(step)->onDone = [this](game::InteractiveItem*) { ++reports; };
    go->SetActive(true);
    next = Add<seqtest::ProbeAction>(list->gameObject(), "Next");
    list->LoadListTween();
    list->StartSequence();
    Frame();
    return step;
  }
  void EndBefore() {
    before->OnEndInterativeTask();
    Frame();
  }
  bool ListWentOn() const { return next && next->startFrame != -1; }

  // A 1 x 1 item of class T (a DraggableItem) with a 0.5 x 0.5 trigger drag
  // collider child tagged "DraggableItemCollider".
  template <typename T>
  static T* MakeItem(const std::string& name, Vector3 pos, std::function<void(T*)> configure = {}) {
    GameObject* go = Obj(name);
    go->SetActive(false);
    go->transform()->SetPosition(pos);
    auto* r = go->AddComponent<engine::SpriteRenderer>();
    r->sprite = engine::Sprite::Placeholder(name, 100, 100);
    r->sortingOrder = 5;
    go->AddComponent<engine::BoxCollider2D>()->size = {1, 1};
    go->AddComponent<engine::Rigidbody2D>()->bodyType = engine::RigidbodyType2D::Kinematic;
    GameObject* drag = Obj("DragCollider", go);
    drag->tag = "DraggableItemCollider";
    auto* c = drag->AddComponent<engine::BoxCollider2D>();
    c->size = {0.5f, 0.5f};
    c->isTrigger = true;
    T* item = go->AddComponent<T>();
    item->m_DragCollider = drag->AddComponent<game::Collider2DController>();
    item->m_ListSpriteRender = {r};
    item->forceInScreen = false;
    if (configure) configure(item);
    go->SetActive(true);
    return item;
  }
  // A `size` x `size` trigger at `pos` carrying a component T.
  template <typename T>
  static T* MakeSlot(const std::string& name, Vector3 pos, std::function<void(T*)> configure = {}, float size = 1.5f) {
    GameObject* go = Obj(name);
    go->SetActive(false);
    go->transform()->SetPosition(pos);
    auto* c = go->AddComponent<engine::BoxCollider2D>();
    c->size = {size, size};
    c->isTrigger = true;
    T* slot = go->AddComponent<T>();
    if (configure) configure(slot);
    go->SetActive(true);
    return slot;
  }
  // A holder object with one probe action.
  static GameObject* Holder(const std::string& name, seqtest::ProbeAction** probe) {
    GameObject* h = Obj(name);
    *probe = Add<seqtest::ProbeAction>(h, name + "Probe");
    return h;
  }
  // Press at `from`, glide to each point (8 frames each) keeping the press.
  void PressAndGlide(Vector3 from, const std::vector<Vector3>& points) {
    Press(from);
    Frame();
    Vector3 at = from;
    for (auto& p : points) {
      for (int f = 1; f <= 8; ++f) {
        Move(at + (p - at) * (static_cast<float>(f) / 8.f));
        Frame();
      }
      at = p;
    }
    Frames(3);
  }
  // Moves the held pointer from `from` to `to` in 8 frames.
  void Glide(Vector3 from, Vector3 to) {
    for (int f = 1; f <= 8; ++f) {
      Move(from + (to - from) * (static_cast<float>(f) / 8.f));
      Frame();
    }
    Frames(3);
  }
  void LetGo(Vector3 at) {
    Release(at);
    Frame();
  }

  game::TweenStep* list = nullptr;
  seqtest::ProbeStep* before = nullptr;
  seqtest::ProbeAction* next = nullptr;
  int reports = 0;
};

}  // namespace dragtest
