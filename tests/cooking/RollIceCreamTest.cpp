// The roll ice cream game on a small shop built in code: whole orders played
// by injected pointer input (also at 30, 60 and 120 frames per second), the
// phase changes that are asked for twice, the toppings, the customer's
// reactions, the drag items of each phase, the stations, and the pop-in
// emoji step.
#include <gtest/gtest.h>

#include "engine/core/EnumNames.h"
#include "engine/core/Random.h"
#include "mechanics/ShowEmoji.h"
#include "RollIceCreamKit.h"

using namespace icecream;
using game::CupCreamModel;
using game::RollCreamType;
using Phase = game::RollCreamPhase;

namespace engine {
inline void PrintTo(game::RollCreamPhase p, std::ostream* os) { *os << engine::EnumName(p, "?"); }
}  // namespace engine
namespace game {
// googletest finds this by argument-dependent lookup in the enum's own namespace, so a failed
// comparison prints phase names, also inside the `phases` vector.
inline void PrintTo(RollCreamPhase p, std::ostream* os) { *os << engine::EnumName(p, "?"); }
}  // namespace game

namespace {

// Counts from 0 to Done once per order, which relies on the enum values being consecutive and in
// playing order. The result is compared with what Step recorded, so a skipped, repeated or swapped
// phase shows up.
std::vector<Phase> AllPhases(int orders) {
  std::vector<Phase> out;
  for (int o = 0; o < orders; ++o)
    for (int p = 0; p <= static_cast<int>(Phase::Done); ++p) out.push_back(static_cast<Phase>(p));
  return out;
}

// The animation playing on track 0 of a skeleton ("" when none).
std::string Track0(engine::SkeletonAnimation* s) {
  auto* e = s->AnimationState()->GetCurrent(0);
  return e ? e->AnimationName() : "";
}

// Adds two ways into the game: StartStep runs the shop from its beginning, while EnterPhase jumps
// straight into one phase. Tests that use EnterPhase alone never start the step, so no end of step
// is reported to them.
class RollIceCreamTest : public ShopTest {
 protected:
  // Number of times the step reported its end; one complete run must leave it at 1.
  int reports = 0;
  void StartStep() {
    // The callback is set before the start so that no report can be missed.
    ctl->m_OnEndTween = [this](game::TweenEventModel*) { ++reports; };
    ctl->StartTween();
  }
  // The shop at `phase` of a fresh order whose toppings are `wanted`
  // (candy, waffle, waffle roll, strawberry, whipped cream).
  void EnterPhase(Phase phase, std::array<bool, 5> wanted = {}, RollCreamType flavour = RollCreamType::Kiwi) {
    // Makes a fresh model and then overwrites its drawn flavour and toppings in place. This must
    // happen before StartPhase, which chooses the active drag items from the model. The cups point
    // to the same model object and so see the changed values too.
    ctl->StartNewCream();
    auto& m = *ctl->m_CurrentCreamModel;
    m.m_CreamType = flavour;
    m.m_ToppingCandy = wanted[0];
    m.m_ToppingWaffle = wanted[1];
    m.m_ToppingWaffleRoll = wanted[2];
    m.m_ToppingStrawBerry = wanted[3];
    m.m_ToppingWhippedCream = wanted[4];
    // Sets the phase directly, so none of the earlier phases run and nothing they would leave
    // behind, such as a filled cup, is there.
    ctl->m_CurrentPhase = phase;
    ctl->StartPhase(phase);
    Step();
  }
};

TEST_F(RollIceCreamTest, TwoOrdersPlayedByPointerRunEveryPhaseAndEndTheStepOnce) {
  // A fixed seed makes the drawn flavours and toppings the same on each run.
  engine::Random::InitState(24);
  Build(2, 2);
  StartStep();
  PlayOrder();
  // Holds a shared pointer to the first model. It keeps that object alive, so the second order
  // cannot get the same address and the inequality check below stays meaningful.
  auto first = ctl->m_CurrentCreamModel;
  EXPECT_EQ(shelf[0]->m_Model, first) << "shelf cup 0 shows the first order";
  EXPECT_TRUE(shelf[0]->m_ListRollCream[0]->gameObject()->activeSelf());
  ASSERT_TRUE(WaitPhase(Phase::DropIngredient, 6)) << "the hand-over starts the second order";
  EXPECT_NE(ctl->m_CurrentCreamModel, first);
  EXPECT_EQ(shelf[1]->m_Model, ctl->m_CurrentCreamModel);
  EXPECT_FALSE(cup->m_ListRollCream[0]->gameObject()->activeSelf()) << "the working cup came back empty";
  EXPECT_FLOAT_EQ(cup->m_Cup->transform()->localPosition().x, 0);
  // The end of the first order must not end the step while a second one is left.
  EXPECT_EQ(reports, 0);
  PlayOrder();
  ASSERT_TRUE(WaitUntil([&] { return ctl->m_IsDone; }, 6));
  EXPECT_EQ(phases, AllPhases(2));
  EXPECT_EQ(ctl->m_CreamIndex, 2);
  EXPECT_EQ(ctl->m_CurrentPhase, Phase::Done);
  EXPECT_NEAR(bubble->transform()->localScale().x, 0, 1e-4) << "the order bubble closed";
  // An extra second after the end, so that a second report would be counted before the check.
  Wait(1);
  EXPECT_EQ(reports, 1);
  EXPECT_EQ(items->ActiveCount(), 0u);
  EXPECT_EQ(ErrorLines(), 0);
}

TEST_F(RollIceCreamTest, TheBasePourPlaysWithTheOrdersSkinAndEndsInTheFruitPhase) {
  engine::Random::InitState(3);
  Build(1, 1);
  StartStep();
  ASSERT_TRUE(WaitUntil([&] { return ctl->m_CurrentCreamModel != nullptr; }, 1));
  EXPECT_EQ(Track0(plate), "Pour_Cream");
  EXPECT_EQ(plate->Skeleton()->GetSkin()->Name(), game::RollCreamSkinName(ctl->m_CurrentCreamModel->m_CreamType));
  EXPECT_EQ(orderCup->m_Model, ctl->m_CurrentCreamModel);
  // Reads the length from the skeleton data, so the timing follows the animation. The check 0.1 s
  // before its end must still see the pour; the end plus the 0.25 s phase change then comes after
  // about 0.35 s, inside the 0.5 s allowed.
  float pour = plate->skeletonDataAsset->FindAnimation("Pour_Cream")->Duration;
  Wait(pour - 0.1);
  EXPECT_EQ(ctl->m_CurrentPhase, Phase::CreamBase) << "until Pour_Cream ends";
  ASSERT_TRUE(WaitPhase(Phase::DropIngredient, 0.5));
  EXPECT_EQ(Track0(customer), "happy") << "every phase change cheers the customer";
}

// Takes the frame rate as its parameter and otherwise uses the same fixture.
class RollIceCreamFrameRateTest : public RollIceCreamTest, public ::testing::WithParamInterface<int> {};

TEST_P(RollIceCreamFrameRateTest, AnOrderTakesTheSameStirAndRollTimeAtAnyFrameRate) {
  // Must come before Build, which runs its first frame with this value.
  dt = 1.f / static_cast<float>(GetParam());
  engine::Random::InitState(7);
  Build(1, 1);
  StartStep();
  double mix = 0;
  PlayOrder(&mix);
  ASSERT_TRUE(WaitUntil([&] { return ctl->m_IsDone; }, 6));
  EXPECT_EQ(phases, AllPhases(1));
  // Mix_Milk runs while the tool circles at 3 units/s, then 0.5 s and the
  // 0.25 s phase change.
  EXPECT_NEAR(mix, plate->skeletonDataAsset->FindAnimation("Mix_Milk")->Duration + 0.75, 0.1);
  // A 2-unit strip rolled to 90 % at no more than 2 units/s.
  EXPECT_GE(rollEnd - rollStart, 0.9 - 0.05);
  // The shortest roll is 1.8 units at 2 units/s, or 0.9 s. The 0.05 s below it allows for times
  // read at frame ends, one frame being 0.033 s at 30 fps, and the upper limit leaves 0.3 s for
  // getting up to speed and finishing.
  EXPECT_LE(rollEnd - rollStart, 1.2);
  EXPECT_EQ(reports, 1);
}

INSTANTIATE_TEST_SUITE_P(Fps, RollIceCreamFrameRateTest, ::testing::Values(30, 60, 120));

// A phase change asked for twice, or by a late check, happens once.
TEST_F(RollIceCreamTest, APhaseChangeAskedForTwiceHappensOnce) {
  // `act` asks for the change, in most cases more than once, and `next` is the one phase that may
  // follow.
  struct Case {
    const char* name;
    Phase phase;
    std::array<bool, 5> wanted;
    std::function<void(game::RollCreamController*)> act;
    Phase next;
  };
  const Case cases[] = {
      {"third fruit drop", Phase::DropIngredient, {}, [](auto* c) {
         // The second drop completes the fruit phase, so the third arrives while the change is
         // already pending.
         c->DoDropIngredient();
         c->DoDropIngredient();
         c->DoDropIngredient();
       }, Phase::MixCream},
      {"cup full, dropped again", Phase::PickCream, {true}, [](auto* c) {
         // The working cup has a single slot. The first call fills it and the second finds it
         // full.
         c->DoPickCream();
         c->DoPickCream();
       }, Phase::PickTopping},
      {"last topping before the one-second check", Phase::PickTopping, {true}, [](auto* c) { c->PickToppingCandy(); },
       Phase::Done},
      {"milk pour end reported twice", Phase::PourMilk, {true}, [](auto* c) {
         c->OnEnAnimPourMilk();
         c->OnEnAnimPourMilk();
       }, Phase::MixMilk},
      {"next phase asked twice", Phase::CutCream, {true}, [](auto* c) {
         c->NextPhase();
         c->NextPhase();
       }, Phase::RollCream},
  };
  Build(2, 2);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EnterPhase(c.phase, c.wanted);
    int order = ctl->m_CreamIndex;
    c.act(ctl);
    EXPECT_TRUE(ctl->AdvancePending());
    // Just longer than the 0.25 s a phase change takes.
    Wait(0.3);
    EXPECT_EQ(ctl->m_CurrentPhase, c.next);
    // Together with the wait above this is 1.5 s, which takes in the topping phase's one-second
    // check. A check that asked again would move the game one phase too far by now.
    Wait(1.2);
    EXPECT_EQ(ctl->m_CurrentPhase, c.next) << "no second change";
    // Holds for Done as well: its hand-over takes 4 s, so the next order cannot have begun after
    // 1.5 s.
    EXPECT_EQ(ctl->m_CreamIndex, order);
    EXPECT_FALSE(ctl->AdvancePending());
  }
}

TEST_F(RollIceCreamTest, ToppingsAdvanceAfterTheLastWantedOneOrAfterOneSecondWithoutAny) {
  Build(2, 2);
  {
    SCOPED_TRACE("no topping wanted");
    EnterPhase(Phase::PickTopping);
    EXPECT_EQ(items->ActiveCount(), 0u);
    Wait(1.0);
    EXPECT_EQ(ctl->m_CurrentPhase, Phase::PickTopping);
    // The check comes after 1 s and the change takes 0.25 s, so Done is due at about 1.25 s. It is
    // not there at 1.0 s and must be there at 1.4 s.
    Wait(0.4);
    EXPECT_EQ(ctl->m_CurrentPhase, Phase::Done);
  }
  {
    SCOPED_TRACE("three wanted, an unwanted one and a repeat ignored");
    EnterPhase(Phase::PickTopping, {true, false, true, false, true});
    EXPECT_EQ(items->ActiveCount(), 3u);
    ctl->PickToppingCandy();
    ctl->PickToppingWaffle();  // not wanted
    ctl->PickToppingCandy();   // already on
    ctl->PickToppingWaffleRoll();
    // Five calls would be wrong to count blindly: of the four made so far, the unwanted waffle and
    // the repeated candy add nothing, which leaves candy and waffle roll.
    EXPECT_EQ(ctl->m_RollCreamToppingCount, 2);
    EXPECT_FALSE(cup->m_ToppingWaffle->activeSelf());
    // Twice the length of a phase change, so an advance with two of three toppings would be seen
    // here.
    Wait(0.5);
    EXPECT_EQ(ctl->m_CurrentPhase, Phase::PickTopping);
    ctl->PickToppingCream();
    Wait(0.3);
    EXPECT_EQ(ctl->m_CurrentPhase, Phase::Done);
    EXPECT_TRUE(cup->m_ToppingCandy->activeSelf());
    EXPECT_TRUE(cup->m_ToppingWhippedCream->activeSelf());
  }
}

TEST_F(RollIceCreamTest, AToolDroppedOutOfTurnFrownsExceptWhereThePlayerIsBusy) {
  struct Case {
    const char* name;
    Phase phase;
    std::function<void()> setup;
    // Runs after the customer has been reset; an empty function means the phase is tested as
    // EnterPhase leaves it.
    bool sad;
  };
  const Case cases[] = {
      {"fruit phase, before any drop", Phase::DropIngredient, {}, true},
      {"fruit phase, after one drop", Phase::DropIngredient, [this] { ctl->m_IngredientIndex = 1; }, false},
      {"milk mixing", Phase::MixMilk, {}, false},
      {"pieces, cup not full", Phase::PickCream, {}, true},
      {"pieces, cup full", Phase::PickCream, [this] { cup->ShowFullRollCream(); }, false},
      {"while a happy reaction plays", Phase::CutCream, [this] { ctl->ShowEmojiSuccess(); }, false},
  };
  Build(2, 2);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EnterPhase(c.phase);
    Wait(1);  // any happy reaction is over
    // Puts the customer back to idle and clears the flag of a running reaction. A reaction still
    // in progress would suppress the frown and make the next result depend on the previous case.
    customer->AnimationState()->SetAnimation(0, "idle", true);
    ctl->m_OverrideAnim = false;
    if (c.setup) c.setup();
    // The drop point is clear of the plate and the cup, so no target takes part in the result.
    CarryAndDrop(milk, {-2, -2, 0});  // the jug is in use only while pouring
    EXPECT_EQ(Track0(customer) == "sad", c.sad) << Track0(customer);
    // Skips the glide home, so the next case picks the jug up from its usual place.
    milk->ForceSetToSnapPos();
  }
}

TEST_F(RollIceCreamTest, EachPhaseSwitchesOnItsOwnDragItems) {
  Build(2, 2);
  struct Case {
    const char* name;
    Phase phase;
    RollCreamType flavour;
    std::array<bool, 5> wanted;
    std::vector<game::RollCreamDragItem*> active;
  };
  const std::vector<Case> cases = {
      {"fruit of the flavour", Phase::DropIngredient, RollCreamType::Kiwi, {}, {fruitItems[1]}},
      {"flavour beyond the fruit list", Phase::DropIngredient, RollCreamType::Mango, {}, {fruitItems[0]}},
      {"mixing", Phase::MixCream, RollCreamType::Kiwi, {}, {knifeMixItem}},
      {"pieces", Phase::PickCream, RollCreamType::Kiwi, {}, {pieceItem}},
      {"wanted toppings", Phase::PickTopping, RollCreamType::Kiwi, {false, true, false, true, false},
       {toppingItems[1], toppingItems[3]}},
      {"base pour", Phase::CreamBase, RollCreamType::Kiwi, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts from the topping phase with all five wanted, so all topping items are on. Loading the
    // case's phase must then switch off the ones it does not use.
    EnterPhase(Phase::PickTopping, {true, true, true, true, true}, c.flavour);
    auto& m = *ctl->m_CurrentCreamModel;
    // The model is changed before LoadActiveAction, which reads the wanted toppings from it.
    m.m_ToppingCandy = c.wanted[0];
    m.m_ToppingWaffle = c.wanted[1];
    m.m_ToppingWaffleRoll = c.wanted[2];
    m.m_ToppingStrawBerry = c.wanted[3];
    m.m_ToppingWhippedCream = c.wanted[4];
    items->LoadActiveAction(c.phase);
    // Stops the test on a wrong count, because the loop below indexes the active list by the
    // expected one.
    ASSERT_EQ(items->ActiveCount(), c.active.size());
    for (size_t i = 0; i < c.active.size(); ++i) {
      EXPECT_EQ((*items->m_ListActiveDragItem)[i].get(), c.active[i]);
      EXPECT_TRUE(c.active[i]->ACTIVE);
      EXPECT_TRUE(c.active[i]->m_DragItem->ON_USED);
    }
    // Candy is in none of the expected lists, not even in the topping case, so it can be checked
    // after each one.
    EXPECT_FALSE(toppingItems[0]->ACTIVE) << "the previous phase's items are off";
    EXPECT_FALSE(toppings[0]->ON_USED);
  }
}

TEST_F(RollIceCreamTest, FlavoursNameTheirSkins) {
  const std::pair<RollCreamType, const char*> cases[] = {
      {RollCreamType::BlueBerry, "blueberry"}, {RollCreamType::Kiwi, "kiwi"},
      {RollCreamType::DragonFruit, "dragonfruit"}, {RollCreamType::Banana, "banana"},
      {RollCreamType::Watermelon, "melon"}, {RollCreamType::Mango, "mango"}};
  Build(1, 1);
  for (auto [type, skin] : cases) {
    SCOPED_TRACE(skin);
    EXPECT_EQ(game::RollCreamSkinName(type), skin);
    // Changes more than the plate: the rolled piece also gets the sprite whose index is the
    // flavour's number.
    ctl->SetSkin(type);
    ASSERT_TRUE(plate->Skeleton()->GetSkin());
    EXPECT_EQ(plate->Skeleton()->GetSkin()->Name(), skin);
    EXPECT_EQ(piece->GetComponent<engine::SpriteRenderer>()->sprite, ctl->m_ListRollCreamSprite[static_cast<size_t>(type)]);
  }
  EXPECT_EQ(ErrorLines(), 0) << "every skin exists in the shipped plate";
}

TEST_F(RollIceCreamTest, ShelfCupsShowOnlyTheOrdersTheyHave) {
  Build(3, 1);
  ctl->StartNewCream();
  auto first = ctl->m_CurrentCreamModel;
  EXPECT_EQ(shelf[0]->m_Model, first);
  for (int i = 1; i < 3; ++i) {
    // Moves the order index by hand past the single shelf cup. Orders 1 and 2 have no cup at their
    // index, and the one that exists must keep the first order.
    ctl->m_CreamIndex = i;
    ctl->StartNewCream();
    EXPECT_EQ(shelf[0]->m_Model, first) << "order " << i << " has no shelf cup";
  }
  EXPECT_EQ(ErrorLines(), 0);
}

TEST_F(RollIceCreamTest, TheLastOrdersHandOverClosesTheBubbleAndEndsTheStep) {
  Build(1, 0);
  StartStep();
  // The jump to Done waits until the started step has made its own first order, so that start
  // cannot replace the order set up by EnterPhase.
  ASSERT_TRUE(WaitUntil([&] { return ctl->m_CurrentCreamModel != nullptr; }, 1));
  EnterPhase(Phase::Done);
  double handOver = -1;
  ASSERT_TRUE(WaitUntil([&] { return ctl->m_CreamIndex == 1; }, 6));
  // The hand-over's callback came 4 s after Done began (2 s wait, 2 s slide);
  // the bubble then closes in 0.5 s and the step ends with it.
  handOver = engine::Time::time;
  // The index rises at the end of the hand-over, but the step is not over until the bubble has
  // closed.
  EXPECT_FALSE(ctl->m_IsDone);
  ASSERT_TRUE(WaitUntil([&] { return ctl->m_IsDone; }, 2));
  EXPECT_NEAR(engine::Time::time - handOver, 0.5, 0.05);
  EXPECT_EQ(reports, 1);
  EXPECT_EQ(ErrorLines(), 0);
}

TEST_F(RollIceCreamTest, DropsRunTheirActionOnlyOnTheTargetAndOncePerDrag) {
  Build(2, 2);
  EnterPhase(Phase::DropIngredient, {}, RollCreamType::Kiwi);
  ctl->m_AnimCustomer = nullptr;  // no reactions in the way
  int sad = 0;
  // Takes the place of the item's handler and counts only calls with true; a call with false adds
  // 0. It sees what the item reports, whether or not the customer reacts.
  fruit[1]->_showSadEmojiOnEndDrag = [&](bool show) { sad += show; };
  // The plate's target ends at y -0.2 and the cup's at y -2.2. The drag collider reaches 0.2 up
  // from -2.5, to -2.3, so it touches neither.
  CarryAndDrop(fruit[1], {2, -2.5f, 0});
  EXPECT_EQ(ctl->m_IngredientIndex, 0) << "dropped beside the plate";
  EXPECT_EQ(sad, 0) << "an item in use never frowns";
  Wait(0.9);
  Carry(fruit[1], kPlate);
  // Moves on inside the target, whose half width is 1.2, before letting go. Staying over the plate
  // for several frames must still give a single action.
  Move(kPlate + Vector3{0.2f, 0, 0});
  Step();
  Drop(kPlate + Vector3{0.2f, 0, 0});
  EXPECT_EQ(ctl->m_IngredientIndex, 1) << "one drop, one action";
  EXPECT_EQ(Track0(plate), "Topping_1");
  int sadOther = 0;
  // Fruit0 belongs to another flavour, so its item is off in this Kiwi order and dropping it on
  // the plate must not count.
  fruit[0]->_showSadEmojiOnEndDrag = [&](bool show) { sadOther += show; };
  Wait(0.9);
  CarryAndDrop(fruit[0], kPlate);
  EXPECT_EQ(ctl->m_IngredientIndex, 1) << "another flavour's fruit is not in use";
  EXPECT_EQ(sadOther, 1);
}

TEST_F(RollIceCreamTest, AToolReturnsHomeUnlessPickedUpAgain) {
  Build(2, 2);
  Vector3 home = knife->transform()->position();
  CarryAndDrop(knife, {0, -1, 0});
  // Short enough to catch the spatula on its way; elsewhere 0.9 s is allowed for a full return.
  Wait(0.3);
  EXPECT_TRUE(knife->m_IsMovingToSnapPos);
  Vector3 mid = knife->transform()->position();
  Press(At(knife));
  Step();
  EXPECT_FALSE(knife->m_IsMovingToSnapPos) << "a press stops the return where the tool is";
  // The pointer is held still for a second. If the return were still running, the spatula would
  // have left `mid` by the end of it.
  Wait(1);
  EXPECT_NEAR(knife->transform()->position().y, mid.y, 0.05f);
  Release(At(knife));
  Step();
  Wait(1);
  EXPECT_EQ(knife->transform()->position(), home);
  knife->gameObject()->SetActive(false);
  // Moved while inactive, so the return seen below is started by the re-enabling and not by a
  // release.
  knife->transform()->SetPosition({1, 1, -1});
  knife->gameObject()->SetActive(true);
  Wait(1);
  EXPECT_EQ(knife->transform()->position(), home) << "re-enabled, it goes home";
}

TEST_F(RollIceCreamTest, AToolWithoutSnapBackIsRaisedWhileCarriedAndRestoredWhenReEnabled) {
  Build(2, 2);
  auto* r = milk->GetComponent<engine::SpriteRenderer>();
  milk->snapToBasePos = false;
  milk->m_ListSpriteRender = {r};
  // Called by hand because the sprite list is set after Build has already woken the tool. Its
  // picture has sorting order 10, hence 110 while carried.
  milk->RecordFeedback();
  Carry(milk, {0, -2, 0});
  EXPECT_EQ(r->sortingOrder, 110) << "raised by 100 while carried";
  milk->gameObject()->SetActive(false);  // hidden mid-drag, as a pour does
  // The release comes while the object is hidden, so the sorting order has to be restored on
  // re-enabling.
  milk->ReleaseItem();
  Release({0, -2, 0});
  Step();
  milk->gameObject()->SetActive(true);
  EXPECT_EQ(r->sortingOrder, 10) << "re-enabled, its sorting order is back";
  Wait(1);
  EXPECT_EQ(At(milk), (Vector3{0, -2, 0})) << "and it stays where it was left";
}

TEST_F(RollIceCreamTest, TheRollIsCappedAtTwoUnitsASecondAndCompletesPastNinetyPercent) {
  Build(2, 2);
  EnterPhase(Phase::RollCream);
  // The centre of the station's box, which spans y 0.5 to 2.5.
  Carry(knife, {0, 1.5f, 0});
  ASSERT_TRUE(station->m_OnRolling);
  EXPECT_FALSE(knife->gameObject()->activeSelf()) << "the spatula is in the roll";
  Move({0, 6, 0});
  Step();
  // Measured with the pointer already at y 6, so the next 0.2 s show the limited speed: 0.2 x 2 =
  // 0.4 units.
  float before = station->m_CurrentLength;
  Wait(0.2);
  EXPECT_NEAR(before - station->m_CurrentLength, 0.4f, 0.05f) << "2 units/s however far the pointer is";
  ASSERT_TRUE(WaitUntil([&] { return !station->m_OnRolling; }, 2));
  EXPECT_EQ(station->m_Progress, 1.f);
  EXPECT_LE(station->m_CurrentLength, 0.1f * kStripLength);
  // The roll completes at the first physics step with at most 0.2 units left. One step removes at
  // most 2 units/s times the fixed step, and the bound allows for two such steps.
  EXPECT_GT(station->m_CurrentLength, 0.1f * kStripLength - 2 * engine::Time::fixedDeltaTime * 2);
  EXPECT_TRUE(piece->gameObject()->activeSelf());
  EXPECT_TRUE(knife->gameObject()->activeSelf());
  EXPECT_TRUE(knife->IsDragging()) << "held on, the finger still carries the spatula";
  Drop({0, 6, 0});
  Wait(1);
  EXPECT_EQ(knife->transform()->position(), (Vector3{1, -4, -1})) << "and it goes home after the release";
}

TEST_F(RollIceCreamTest, LettingGoMidRollAndTakingTheHandleAgainResumesAndHandsTheSpatulaBack) {
  Build(2, 2);
  EnterPhase(Phase::RollCream);
  Carry(knife, {0, 1.5f, 0});
  ASSERT_TRUE(station->m_OnRolling);
  Drop({0, 1.5f, 0});
  EXPECT_FALSE(station->m_Holding);
  float left = station->m_CurrentLength;
  Wait(0.5);
  // An exact comparison is right here, since a strip that is let go must not change at all.
  EXPECT_EQ(station->m_CurrentLength, left) << "nothing rolls while let go";
  // The handle's place is read after the release, because the press has to land on it wherever the
  // roll stopped.
  Vector3 h = station->m_Handle->transform()->position();
  Press({h.x, h.y, 0});
  Step();
  EXPECT_TRUE(station->m_Holding);
  // The sideways offset of 0.3 tells the finger's place from the roll's, which is at x 0; the
  // spatula must reappear at the finger.
  Move({0.3f, 6, 0});
  ASSERT_TRUE(WaitUntil([&] { return !station->m_OnRolling; }, 3));
  EXPECT_TRUE(knife->gameObject()->activeSelf());
  EXPECT_TRUE(knife->IsDragging()) << "picked up under the finger";
  EXPECT_NEAR(knife->transform()->position().x, 0.3f, 1e-3f);
  Drop({0.3f, 6, 0});
}

TEST_F(RollIceCreamTest, StationsIgnoreASpatulaThatIsNotCarried) {
  Build(2, 2);
  EnterPhase(Phase::CutCream);
  // Puts the spatula on the line without any press, so the colliders overlap while it is not being
  // dragged.
  knife->transform()->SetPosition({lines[0]->transform()->position().x, kPlate.y, -1});
  Wait(0.2);
  EXPECT_TRUE(lines[0]->ACTIVE);
  EXPECT_FALSE(ctl->m_SelectedCutting);
  EnterPhase(Phase::RollCream);
  knife->transform()->SetPosition({0, 1.5f, -1});
  Wait(0.2);
  EXPECT_FALSE(station->m_OnRolling);
}

TEST_F(RollIceCreamTest, StirringAtTheThresholdCountsAndSlowerStopsTheMix) {
  Build(2, 2);
  float fixed = engine::Time::fixedDeltaTime;
  // With steps of 0.25 s the moves 0.25, 0.125 and 0.5 are speeds of exactly 1, 0.5 and 2 units/s
  // in binary floating point. The first is the threshold itself, so rounding must not decide it.
  engine::Time::fixedDeltaTime = 0.25f;  // exact steps for an exact speed
  mixer->StartActive();
  mixer->m_InDragZone = true;
  knife->transform()->SetPosition({0, 0, -1});
  mixer->m_LastPos = {0, 0};
  struct Case {
    float move;  // units between two measures 0.25 s apart
    float timeScale;
  };
  // The slow case stands between two fast ones, so the last also shows that the animation starts
  // again after a stop.
  for (Case c : {Case{0.25f, 1}, Case{0.125f, 0}, Case{0.5f, 1}}) {
    SCOPED_TRACE(c.move);
    // The check is called directly, without Step, so the frame number is advanced by hand to make
    // each measure belong to a new frame.
    engine::Time::frameCount += 1;
    knife->transform()->SetPosition({mixer->m_LastPos.x + c.move, 0, -1});
    mixer->CheckDraggingInZone();
    EXPECT_EQ(plate->timeScale, c.timeScale);
  }
  // The fixed step is global and would otherwise carry over into the tests that run later in the
  // same process.
  engine::Time::fixedDeltaTime = fixed;
}

TEST_F(RollIceCreamTest, ShowEmojiPopsInForItsTimeAfterItsDelay) {
  struct Case {
    float delay, time;
  };
  for (Case c : {Case{0.5f, 2}, Case{0, 1}}) {
    SCOPED_TRACE(c.delay);
    GameObject* step = Obj("Emoji");
    // Kept inactive until the scale and the fields are set, so the component wakes with its final
    // values.
    step->SetActive(false);
    step->transform()->SetLocalScale({2, 2, 2});
    auto* e = step->AddComponent<game::ShowEmoji>();
    GameObject* face = Child(step, "Face");
    e->m_GameObj = face;
    e->m_Delay = c.delay;
    e->m_Time = c.time;
    step->SetActive(true);
    int ends = 0;
    e->m_OnEndTween = [&](game::TweenEventModel*) { ++ends; };
    double t0 = engine::Time::time;
    e->StartTween();
    // Holds for a delay of 0 as well: nothing is shown before the first frame after the start.
    EXPECT_FALSE(face->activeSelf());
    // Late enough for the pop-in to be finished and still before the end: with no delay and a time
    // of 1 s, the look comes at 0.6 s.
    Wait(c.delay + 0.6);
    EXPECT_TRUE(face->activeSelf());
    EXPECT_EQ(face->transform()->localScale(), (Vector3{2, 2, 2})) << "popped to the step's own scale";
    ASSERT_TRUE(WaitUntil([&] { return e->m_IsDone; }, 5));
    // The tolerance is two and a half frames, since the delay and the showing time each end on a
    // frame boundary.
    EXPECT_NEAR(engine::Time::time - t0, c.delay + c.time, 2.5 * kFrame);
    EXPECT_FALSE(face->activeSelf());
    EXPECT_EQ(ends, 1);
  }
}

}  // namespace

namespace {

// Template data that does not fit: each case is logged naming the field and
// the game goes on.
TEST_F(RollIceCreamTest, ShortTemplateListsAndAnEmptyStripAreReportedAndSurvived) {
  Build(2, 2);
  // The log keeps growing through the three cases. Counting by a text that belongs to one case
  // keeps the others' lines out.
  auto errors = [&](const std::string& field) {
    int n = 0;
    for (auto& l : log.lines())
      if (l.type == engine::LogType::Error && l.message.find(field) != std::string::npos) ++n;
    return n;
  };
  {
    SCOPED_TRACE("flavour sprites missing");
    // Two sprites are left in each of the three lists, and Mango's number lies beyond them, so
    // each list is reported once.
    ctl->m_ListRollCreamSprite.resize(2);
    cup->m_ListRollCreamSprite.resize(2);
    station->m_ListRollCreamSprite.resize(2);
    ctl->SetSkin(RollCreamType::Mango);
    cup->ApplyCreamType(RollCreamType::Mango);
    EXPECT_EQ(errors("m_ListRollCreamSprite"), 3);
    EXPECT_EQ(plate->Skeleton()->GetSkin()->Name(), "mango") << "the rest of the skin change happens";
  }
  {
    SCOPED_TRACE("three toppings instead of five");
    GameObject* go = Obj("Items");
    go->SetActive(false);
    auto* c = go->AddComponent<game::RollCreamDragItemController>();
    c->m_RollCreamController = ctl;
    // A second controller gets the first three topping items; the shop's own keeps all five. The
    // length is reported when the object wakes, before any phase is loaded.
    c->m_ListDragPhasePickTopping.assign(toppingItems.begin(), toppingItems.begin() + 3);
    go->SetActive(true);
    EXPECT_EQ(errors("m_ListDragPhasePickTopping"), 1);
    EnterPhase(Phase::PickTopping, {true, true, true, true, true});
    c->LoadActiveAction(Phase::PickTopping);
    EXPECT_EQ(c->ActiveCount(), 3u) << "the toppings that exist";
  }
  {
    SCOPED_TRACE("a strip with no height");
    GameObject* st = Obj("FlatStation");
    st->SetActive(false);
    auto* r = st->AddComponent<game::RollCream>();
    auto* strip = Picture(Child(st, "Strip"));
    strip->drawMode = engine::SpriteDrawMode::Sliced;
    // With a height of 0, a progress worked out as rolled length over full length would divide by
    // zero.
    strip->size = {1, 0};
    r->m_Cream = strip;
    r->m_CreamRoll = Picture(Child(st, "Roll"));
    st->SetActive(true);
    EXPECT_EQ(errors("no drawn height"), 1);
    r->ResetRollCream();
    EXPECT_EQ(r->m_CreamRoll->transform()->localScale().y, 1.f) << "no division by zero: nothing left to roll";
    int ended = 0;
    r->onEndTrigger = [&](game::RollCream*) { ++ended; };
    r->StartRoll();
    Move({0, 5, 0});
    Wait(0.1);
    // Nothing is left to roll, so the first pull ends it, and the frames that follow must not
    // report the end again.
    EXPECT_EQ(ended, 1) << "it completes at the first pull";
  }
}

}  // namespace
