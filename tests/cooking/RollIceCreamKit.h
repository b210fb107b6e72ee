/*
 * Gives the tests a fixture that wires a playable shop and drives it through simulated pointer
 * input. Build must come first, because it fills the pointers the other helpers dereference. Wait,
 * WaitUntil, Carry, Drop and Stir all advance the world through Step, which also notes phase
 * changes and the times of the first roll. PlayOrder chains them into one complete order, reading
 * the current order model to choose the fruit and toppings. One spatula serves mixing, cutting and
 * rolling, so its position carries over from phase to phase.
 */
#pragma once
// A small roll ice cream shop built in code: the controller and its drag
// items on one object, the make-cream plate and the customer (the shipped
// skeleton data), a working cup with one slot, the order cup, shelf cups,
// three fruit items, the spatula, the milk jug, two cutting lines, one roll
// station with its rolled piece, the milk mixer and five toppings; and
// pointer helpers that play it at a chosen frame time.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "cooking/CupCream.h"
#include "cooking/RollCream.h"
#include "cooking/RollCreamController.h"
#include "cooking/RollCreamCutting.h"
#include "cooking/RollCreamDragItem.h"
#include "cooking/RollCreamDragItemController.h"
#include "cooking/RollCreamDraggableItem.h"
#include "cooking/RollCreamHandle.h"
#include "cooking/RollCreamMixMilk.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "sequence/DraggableItem.h"
#include "support/SequenceTestKit.h"

namespace icecream {

using engine::GameObject;
using engine::Vector3;
using game::RollCreamPhase;

class ShopTest : public seqtest::SequenceTest {
 protected:
  // Places, world units.
  static constexpr Vector3 kPlate{0, 1, 0};
  static constexpr Vector3 kCup{2.5f, -1.5f, 0};
  static constexpr Vector3 kStation{0, 2.5f, 0};  // the strip hangs 2 units below
  static constexpr float kStripLength = 2;

  // Set it before Build, which already runs one frame with it. Carry also derives its step count
  // from it: a 0.3 s carry takes 18 steps at 1/60 and 9 at 1/30.
  float dt = kFrame;  // the frame time the helpers step with
  std::vector<RollCreamPhase> phases;  // every phase seen, in order, per Step

  GameObject* root = nullptr;
  game::RollCreamController* ctl = nullptr;
  game::RollCreamDragItemController* items = nullptr;
  engine::SkeletonAnimation* plate = nullptr;
  engine::SkeletonAnimation* customer = nullptr;
  engine::BoxCollider2D* plateTarget = nullptr;
  engine::BoxCollider2D* cupTarget = nullptr;
  game::CupCream* cup = nullptr;
  game::CupCream* orderCup = nullptr;
  GameObject* bubble = nullptr;
  std::vector<game::CupCream*> shelf;
  std::vector<game::RollCreamDraggableItem*> fruit, toppings;
  game::RollCreamDraggableItem* knife = nullptr;
  game::RollCreamDraggableItem* milk = nullptr;
  game::RollCreamDraggableItem* piece = nullptr;
  std::vector<game::RollCreamCutting*> lines;
  game::RollCream* station = nullptr;
  game::RollCreamMixMilk* mixer = nullptr;
  std::vector<game::RollCreamDragItem*> fruitItems, toppingItems;
  game::RollCreamDragItem* pieceItem = nullptr;
  game::RollCreamDragItem* knifeMixItem = nullptr;

  // The position is set after parenting and is a world position. Children that should sit on their
  // parent are therefore given the parent's place again, not zero.
  static GameObject* Child(GameObject* parent, const std::string& name, Vector3 pos = {}) {
    GameObject* go = Obj(name, parent);
    go->transform()->SetPosition(pos);
    return go;
  }
  static engine::SpriteRenderer* Picture(GameObject* go, int order = 0) {
    auto* r = go->AddComponent<engine::SpriteRenderer>();
    r->sprite = engine::Sprite::Placeholder(go->GetName(), 60, 60);
    r->sortingOrder = order;
    return r;
  }
  static engine::BoxCollider2D* Trigger(GameObject* go, engine::Vector2 size) {
    auto* c = go->AddComponent<engine::BoxCollider2D>();
    c->size = size;
    c->isTrigger = true;
    return c;
  }
  // A tool at `pos` (z -1, nearer than the targets) with a kinematic body
  // and a 0.4 x 0.4 trigger drag collider child.
  static game::RollCreamDraggableItem* Tool(GameObject* parent, const std::string& name, Vector3 pos) {
    GameObject* go = Child(parent, name, {pos.x, pos.y, -1});
    Picture(go, 10);
    go->AddComponent<engine::BoxCollider2D>()->size = {0.9f, 0.9f};
    go->AddComponent<engine::Rigidbody2D>()->bodyType = engine::RigidbodyType2D::Kinematic;
    GameObject* drag = Child(go, "DragCollider", {pos.x, pos.y, -1});
    Trigger(drag, {0.4f, 0.4f});
    // The component is added under the inactive shop root, so the fields set below are in place
    // before it wakes.
    auto* item = go->AddComponent<game::RollCreamDraggableItem>();
    item->m_DragCollider = drag->AddComponent<game::Collider2DController>();
    item->snapToBasePos = true;
    return item;
  }
  // A drag item pairing `tool` with `target`; `op` runs as its event.
  game::RollCreamDragItem* Pair(const std::string& name, game::RollCreamDraggableItem* tool,
                                engine::Collider2D* target, std::function<void()> op = {}) {
    // Without `op` the event gets no listener here. The mix-milk, cut and roll pairs are made that
    // way, and those phases move on through the mixer, the cutting lines and the roll station.
    auto* di = Child(root, name)->AddComponent<game::RollCreamDragItem>();
    di->m_DragItem = tool;
    di->m_Collider = target;
    if (op) di->m_Event.AddListener(std::move(op));
    return di;
  }
  static std::shared_ptr<engine::spine::SkeletonData> Data(const std::string& name) {
    return engine::Resources::Load<engine::spine::SkeletonData>("Spine/Cooking/" + name);
  }
  static engine::SkeletonAnimation* Skeleton(GameObject* go, const std::string& data) {
    auto* s = go->AddComponent<engine::SkeletonAnimation>();
    s->skeletonDataAsset = Data(data);
    return s;
  }
  static game::CupCream* MakeCup(GameObject* parent, const std::string& name, Vector3 pos, int slots) {
    GameObject* go = Child(parent, name, pos);
    auto* c = go->AddComponent<game::CupCream>();
    GameObject* body = Child(go, "Body", pos);
    c->m_Cup = body;
    // Slots start hidden. With one slot, as Build makes every cup, a single rolled piece fills the
    // cup.
    for (int i = 0; i < slots; ++i) {
      GameObject* s = Child(body, "Slot" + std::to_string(i), pos);
      c->m_ListRollCream.emplace_back(Picture(s, 3));
      s->SetActive(false);
    }
    // One sprite per flavour, because the flavour's number is the index into the list; a shorter
    // list is reported as an error.
    for (int i = 0; i < game::kRollCreamTypeCount; ++i)
      c->m_ListRollCreamSprite.push_back(engine::Sprite::Placeholder("roll" + std::to_string(i), 40, 40));
    // Pointers to the five fields let one loop fill them. The order candy, waffle, waffle roll,
    // strawberry, whipped cream is the same in Build's actions and in PlayOrder's wanted list;
    // change all of them together.
    engine::Ref<GameObject>* tops[] = {&c->m_ToppingCandy, &c->m_ToppingWaffle, &c->m_ToppingWaffleRoll,
                                        &c->m_ToppingStrawBerry, &c->m_ToppingWhippedCream};
    for (int i = 0; i < 5; ++i) {
      GameObject* t = Child(body, "Topping" + std::to_string(i), pos);
      t->SetActive(false);
      *tops[i] = t;
    }
    return c;
  }

  // Builds the shop (inactive until everything is wired, then woken) with
  // `shelfCups` shelf cups and `orders` orders.
  void Build(int orders = 2, int shelfCups = 2) {
    root = Obj("Shop");
    root->SetActive(false);
    GameObject* plateGo = Child(root, "Plate", kPlate);
    plate = Skeleton(plateGo, "MakeCream");
    plateTarget = Trigger(Child(root, "PlateTarget", kPlate), {2.4f, 2.4f});
    customer = Skeleton(Child(root, "Customer", {-2.5f, 3, 0}), "IceCreamCustomer");
    customer->AnimationName = "idle";
    customer->loop = true;
    GameObject* cupGo = Child(root, "CupTarget", kCup);
    cupTarget = Trigger(cupGo, {1.4f, 1.4f});
    cup = MakeCup(root, "Cup", kCup, 1);
    bubble = Child(root, "Bubble", {-2.5f, 5, 0});
    // The order cup hangs under the bubble, so it shrinks along with it when the bubble's scale
    // goes to zero.
    orderCup = MakeCup(bubble, "OrderCup", {-2.5f, 5, 0}, 1);
    shelf.clear();
    for (int i = 0; i < shelfCups; ++i) shelf.push_back(MakeCup(root, "Shelf" + std::to_string(i), {1.5f + i, 5.5f, 0}, 1));
    // Three fruits serve more flavours than three. Kiwi is number 1 and uses Fruit1, while Mango
    // lies past the end of the list and falls back to Fruit0.
    fruit = {Tool(root, "Fruit0", {-3, -4, 0}), Tool(root, "Fruit1", {-2, -4, 0}), Tool(root, "Fruit2", {-1, -4, 0})};
    knife = Tool(root, "Knife", {1, -4, 0});
    milk = Tool(root, "Milk", {2.5f, -4, 0});
    toppings.clear();
    // Centres run from x -3 to 3 in steps of 1.5. With colliders 0.9 wide that leaves 0.6 between
    // neighbours, so a press at one topping's centre cannot hit the next.
    for (int i = 0; i < 5; ++i) toppings.push_back(Tool(root, "Top" + std::to_string(i), {-3.f + 1.5f * i, -5.5f, 0}));
    lines.clear();
    // The lines stand 0.9 to each side of the plate's centre and are 0.3 wide, so a spatula held
    // on one line does not touch the other. Both start switched off, and so do their cut
    // animations.
    for (float x : {-0.9f, 0.9f}) {
      GameObject* lineGo = Child(root, "Line", {x, kPlate.y, 0});
      Trigger(lineGo, {0.3f, 2.f});
      auto* line = lineGo->AddComponent<game::RollCreamCutting>();
      line->m_Knife = knife;
      GameObject* cut = Child(lineGo, "Cut", {x, kPlate.y, 0});
      line->m_AnimCut = Skeleton(cut, "CutCream");
      cut->SetActive(false);
      lineGo->SetActive(false);
      lines.push_back(line);
    }
    GameObject* st = Child(root, "Station", kStation);
    auto* box = st->AddComponent<engine::BoxCollider2D>();
    box->isTrigger = true;
    box->size = {1.2f, kStripLength};
    // Moves the box down by half the strip so that it covers the strip and not the space above it:
    // the station is at y 2.5, so the box spans y 0.5 to 2.5 with its centre at 1.5.
    box->offset = {0, -kStripLength / 2};
    station = st->AddComponent<game::RollCream>();
    auto* strip = Picture(Child(st, "Strip", kStation));
    // In sliced mode the drawn height comes from `size`, which gives the station a strip of
    // exactly kStripLength to roll up.
    strip->drawMode = engine::SpriteDrawMode::Sliced;
    strip->size = {1, kStripLength};
    station->m_Cream = strip;
    station->m_CreamRoll = Picture(Child(st, "Roll", kStation));
    GameObject* handle = Child(st, "Handle", kStation);
    handle->AddComponent<engine::BoxCollider2D>()->size = {1.2f, 1.2f};
    station->m_Handle = handle->AddComponent<game::RollCreamHandle>();
    handle->SetActive(false);
    station->m_HandleStartPos = Child(st, "HandleStart", kStation);
    station->m_Knife = knife;
    for (int i = 0; i < game::kRollCreamTypeCount; ++i) {
      station->m_ListRollCreamSprite.push_back(engine::Sprite::Placeholder("r" + std::to_string(i)));
      station->m_ListRollCreamFlatSprite.push_back(engine::Sprite::Placeholder("f" + std::to_string(i)));
    }
    // The piece waits where the strip's lower end hangs, y 2.5 - 2 = 0.5. It stays hidden until
    // the station completes its roll and shows it.
    piece = Tool(root, "Piece", {0, 0.5f, 0});
    piece->gameObject()->SetActive(false);
    station->m_CreamComplete = piece->gameObject();
    st->SetActive(false);
    mixer = Child(root, "Mixer")->AddComponent<game::RollCreamMixMilk>();
    mixer->m_DragCollider = plateTarget;
    mixer->m_Dragitem = knife;
    // The mixer works on the same skeleton as the controller. It stops the mixing animation by
    // setting that skeleton's time scale to 0 when the stirring is too slow.
    mixer->m_AnimMixMilk = plate;

    GameObject* c = Child(root, "Controller");
    ctl = c->AddComponent<game::RollCreamController>();
    items = c->AddComponent<game::RollCreamDragItemController>();
    // The controller and its drag items point at each other, so both links are set before the root
    // is activated.
    items->m_RollCreamController = ctl;
    ctl->m_DragItemController = items;
    ctl->m_CreamCount = orders;
    ctl->m_AnimMakeCream = plate;
    ctl->m_AnimCustomer = customer;
    ctl->m_CupCream = cup;
    ctl->m_CupCreamOrder = orderCup;
    ctl->m_BubbleOrder = bubble;
    for (auto* s : shelf) ctl->m_ListCompleteCream.emplace_back(s);
    ctl->m_ListRollCream = {station};
    for (auto* l : lines) ctl->m_ListCutting.emplace_back(l);
    ctl->m_ListRollCreamComplete = {piece};
    ctl->m_Milk = milk;
    ctl->m_Knife = knife;
    ctl->m_RollCreamMixMilk = mixer;
    ctl->m_PosMilkMove = Child(root, "MilkPour", {1, 2, 0});
    for (int i = 0; i < game::kRollCreamTypeCount; ++i)
      ctl->m_ListRollCreamSprite.push_back(engine::Sprite::Placeholder("p" + std::to_string(i)));

    // The listeners copy this plain pointer instead of capturing the fixture. They stay valid as
    // long as the controller object lives.
    game::RollCreamController* k = ctl;
    fruitItems.clear();
    // Every fruit runs the same action. They need separate drag items so that just the one for the
    // ordered flavour can be switched on.
    for (size_t i = 0; i < fruit.size(); ++i)
      fruitItems.push_back(Pair("DropFruit" + std::to_string(i), fruit[i], plateTarget, [k] { k->DoDropIngredient(); }));
    items->m_ListDragPhaseDropIngredient.assign(fruitItems.begin(), fruitItems.end());
    knifeMixItem = Pair("MixCream", knife, plateTarget, [k] { k->DoMixCream(); });
    items->m_ListDragPhaseMixCream = {knifeMixItem};
    items->m_ListDragPhasePourMilk = {Pair("PourMilk", milk, plateTarget, [k] { k->DoPourMilk(); })};
    items->m_ListDragPhaseMixMilk = {Pair("MixMilk", knife, plateTarget)};
    items->m_ListDragPhaseCutCream = {Pair("Cut", knife, plateTarget)};
    items->m_ListDragPhaseRollCream = {Pair("Roll", knife, plateTarget)};
    pieceItem = Pair("PickCream", piece, cupTarget, [k] { k->DoPickCream(); });
    pieceItem->m_DisableItemOnAction = true;
    items->m_ListDragPhasePickCream = {pieceItem};
    // Entry i belongs to toppings[i]. A different order here would put another topping on the cup
    // than the one that was dropped.
    std::function<void()> ops[] = {[k] { k->PickToppingCandy(); }, [k] { k->PickToppingWaffle(); },
                                   [k] { k->PickToppingWaffleRoll(); }, [k] { k->PickToppingStrawBerry(); },
                                   [k] { k->PickToppingCream(); }};
    toppingItems.clear();
    for (size_t i = 0; i < 5; ++i) {
      toppingItems.push_back(Pair("Topping" + std::to_string(i), toppings[i], cupTarget, ops[i]));
    }
    items->m_ListDragPhasePickTopping.assign(toppingItems.begin(), toppingItems.end());
    root->SetActive(true);
    // Uses Frame and not Step, so `phases` is still empty when Build returns and recording begins
    // with the test's first Step.
    Frame(dt);
  }

  // Error lines of the run; each is printed.
  int ErrorLines() const {
    // ADD_FAILURE already fails the running test for each error line, so the call alone is a
    // check; the count just gives the caller something to compare.
    int n = 0;
    for (auto& l : log.lines())
      if (l.type == engine::LogType::Error) {
        ADD_FAILURE() << l.message;
        ++n;
      }
    return n;
  }
  // One frame of `dt`, the phase noted when it changed.
  void Step() {
    Frame(dt);
    // The phase is read once per frame after the frame has run, and repeats are dropped. A phase
    // that began and ended within one frame would not be recorded.
    if (ctl && (phases.empty() || phases.back() != ctl->m_CurrentPhase)) phases.push_back(ctl->m_CurrentPhase);
    // The negative start values mark "not seen yet", so later rolls do not overwrite the first
    // one. Both times are read at the end of a frame and can be late by up to one frame.
    if (station && station->m_OnRolling && rollStart < 0) rollStart = engine::Time::time;
    if (rollStart >= 0 && rollEnd < 0 && !station->m_OnRolling) rollEnd = engine::Time::time;
  }
  double rollStart = -1, rollEnd = -1;  // scaled times of the first roll
  void Wait(double seconds) {
    // Runs whole frames, so it may overshoot by part of one. The 1e-6 slack keeps rounding from
    // adding a frame: 0.1 s at 1/60 is six steps, not seven.
    double end = engine::Time::time + seconds;
    while (engine::Time::time < end - 1e-6) Step();
  }
  // Steps until `done` holds; false after `timeout` seconds.
  bool WaitUntil(const std::function<bool()>& done, double timeout = 8) {
    double end = engine::Time::time + timeout;
    // The condition is tested before the first step and before the timeout. One that already holds
    // returns without advancing time, and one that becomes true on the last frame still counts.
    while (!done()) {
      if (engine::Time::time > end) return false;
      Step();
    }
    return true;
  }
  bool WaitPhase(RollCreamPhase p, double timeout = 8) {
    return WaitUntil([&] { return ctl->m_CurrentPhase == p; }, timeout);
  }
  // Tools sit at z -1, so z is set to 0 to give a place on the pointer's plane.
  static Vector3 At(const game::RollCreamDraggableItem* item) {
    Vector3 p = item->transform()->position();
    return {p.x, p.y, 0};
  }
  // Presses `item` where it is and moves the pointer to `to` in `seconds`;
  // the pointer stays down.
  void Carry(game::RollCreamDraggableItem* item, Vector3 to, double seconds = 0.3) {
    Vector3 from = At(item);
    Press(from);
    Step();
    // At least two moves are made, however short the carry or long the frame, so the item never
    // jumps to the target in one frame.
    int n = std::max(2, static_cast<int>(std::lround(seconds / dt)));
    for (int i = 1; i <= n; ++i) {
      Move(from + (to - from) * (static_cast<float>(i) / static_cast<float>(n)));
      Step();
    }
    Wait(0.1);  // the physics steps see the item there
  }
  // The step after the release lets the game handle the drop before the caller looks at the
  // result.
  void Drop(Vector3 at) {
    Release(at);
    Step();
  }
  void CarryAndDrop(game::RollCreamDraggableItem* item, Vector3 to) {
    Carry(item, to);
    Drop(to);
  }
  // Circles the held pointer round the plate at `speed` units per second
  // until `done` holds; the seconds it took.
  double Stir(float speed, const std::function<bool()>& done, double timeout = 8) {
    const float r = 0.5f;
    double t0 = engine::Time::time;
    while (!done() && engine::Time::time - t0 < timeout) {
      // Angle is distance over radius, so the speed along the circle is `speed`: 3 units/s at
      // radius 0.5 is 6 radians/s, a turn in about 1.05 s. At time 0 the pointer is 0.5 right of
      // the plate's centre, where PlayOrder has carried the spatula, so there is no jump.
      float a = static_cast<float>(engine::Time::time - t0) * speed / r;
      Move(kPlate + Vector3{r * std::cos(a), r * std::sin(a), 0});
      Step();
    }
    return engine::Time::time - t0;
  }

  // Plays the current order by pointer, from its fruit to its hand-over.
  // `mixSeconds` receives how long stirring took.
  void PlayOrder(double* mixSeconds = nullptr) {
    // A failed ASSERT leaves just this helper. The calling test runs on, so its later checks may
    // fail as a consequence.
    ASSERT_TRUE(WaitPhase(RollCreamPhase::DropIngredient));
    auto f = static_cast<size_t>(ctl->m_CurrentCreamModel->m_CreamType);
    game::RollCreamDraggableItem* fr = fruit[f < fruit.size() ? f : 0];
    CarryAndDrop(fr, kPlate);
    // Two drops complete the fruit phase. Carry presses the fruit where it is at that moment, so
    // the return must be over before the second one starts.
    Wait(0.9);  // back home
    CarryAndDrop(fr, kPlate);
    ASSERT_TRUE(WaitPhase(RollCreamPhase::MixCream));
    CarryAndDrop(knife, kPlate);
    ASSERT_TRUE(WaitPhase(RollCreamPhase::PourMilk));
    ASSERT_TRUE(WaitUntil([&] { return !knife->m_IsMovingToSnapPos; }));
    CarryAndDrop(milk, kPlate);
    ASSERT_TRUE(WaitPhase(RollCreamPhase::MixMilk));
    Carry(knife, kPlate + Vector3{0.5f, 0, 0});
    double mix = Stir(3, [&] { return ctl->m_CurrentPhase != RollCreamPhase::MixMilk; });
    if (mixSeconds) *mixSeconds = mix;
    Drop(At(knife));
    ASSERT_EQ(ctl->m_CurrentPhase, RollCreamPhase::CutCream);
    // WaitUntil checks before it steps, so these frames give the return home time to begin;
    // otherwise the wait could pass before the spatula has started to move.
    Wait(0.1);
    ASSERT_TRUE(WaitUntil([&] { return !knife->m_IsMovingToSnapPos; })) << "the spatula goes home";
    for (auto* line : lines) {
      // Each carry starts at the spatula's current place, even if it is still on its way home from
      // the previous line. A cut is over when the line is off and the spatula is shown again.
      Carry(knife, line->transform()->position());
      ASSERT_TRUE(WaitUntil([&] { return !line->ACTIVE && knife->gameObject()->activeSelf(); }))
          << "line active " << line->ACTIVE << " knife shown " << knife->gameObject()->activeSelf() << " dragging "
          << knife->IsDragging() << " at " << knife->transform()->position().x << "," << knife->transform()->position().y
          << " phase " << static_cast<int>(ctl->m_CurrentPhase) << " selected " << (ctl->m_SelectedCutting ? ctl->m_SelectedCutting->GetName() : "none") << " count " << ctl->m_CuttingCount << " line0 " << lines[0]->ACTIVE;
      Drop(At(knife));
    }
    ASSERT_TRUE(WaitPhase(RollCreamPhase::RollCream));
    // The pointer goes far above the station at y 2.5, so the pull lasts until the roll is
    // complete; the station limits the speed itself.
    Carry(knife, {0, 6, 0});
    ASSERT_TRUE(WaitUntil([&] { return station->m_Progress == 1; }));
    Drop({0, 6, 0});
    ASSERT_TRUE(WaitPhase(RollCreamPhase::PickCream));
    CarryAndDrop(piece, kCup);
    ASSERT_TRUE(WaitPhase(RollCreamPhase::PickTopping));
    const auto& m = *ctl->m_CurrentCreamModel;
    bool wanted[] = {m.m_ToppingCandy, m.m_ToppingWaffle, m.m_ToppingWaffleRoll, m.m_ToppingStrawBerry,
                     m.m_ToppingWhippedCream};
    // When no topping is wanted nothing is carried, and the wait below covers the phase's own
    // change after about one second.
    for (size_t i = 0; i < 5; ++i)
      if (wanted[i]) CarryAndDrop(toppings[i], kCup);
    ASSERT_TRUE(WaitPhase(RollCreamPhase::Done));
  }
};

}  // namespace icecream
