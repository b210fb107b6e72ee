/*
 * Sends one milestone of the player's first journey when a step action ends. The enum table turns
 * the text of a level template into a milestone value, Reflect lets the loader store that value in
 * m_TrackStep, and OnEndTween reads it when the step reports its end. Control then passes to
 * TweenEventModel, so the sequence goes on whether or not a milestone was sent. A milestone that
 * templates should be able to name needs an entry in the table.
 */
#include "sequence/TrackFirstJourneyObject.h"

#include "engine/core/Serialize.h"
#include "foundation/application/GameDataManager.h"

namespace tracking {
// Milestone names as level templates write them ("m_TrackStep": "StartLevel1").
ENGINE_ENUM(TrackingFirstJourney_Step, {TrackingFirstJourney_Step::ClickStartGame, "ClickStartGame"},
            {TrackingFirstJourney_Step::StartLevel1, "StartLevel1"},
            {TrackingFirstJourney_Step::Spaghetti_PourWaterAndSalt, "Spaghetti_PourWaterAndSalt"},
            {TrackingFirstJourney_Step::Spaghetti_PutNoodleIn, "Spaghetti_PutNoodleIn"},
            {TrackingFirstJourney_Step::Spaghetti_TakeNoodleOut, "Spaghetti_TakeNoodleOut"},
            {TrackingFirstJourney_Step::Spaghetti_BringLeafToBoard, "Spaghetti_BringLeafToBoard"},
            {TrackingFirstJourney_Step::Spaghetti_RemoveOldLeaf, "Spaghetti_RemoveOldLeaf"},
            {TrackingFirstJourney_Step::Spaghetti_TakeLeafBackToBowl, "Spaghetti_TakeLeafBackToBowl"},
            {TrackingFirstJourney_Step::Spaghetti_BringOnionToBoard, "Spaghetti_BringOnionToBoard"},
            {TrackingFirstJourney_Step::Spaghetti_TakeOnionBackToBowl, "Spaghetti_TakeOnionBackToBowl"},
            {TrackingFirstJourney_Step::Spaghetti_BringTomatoToBoard, "Spaghetti_BringTomatoToBoard"},
            {TrackingFirstJourney_Step::Spaghetti_TakeTomatoBackToBowl, "Spaghetti_TakeTomatoBackToBowl"},
            {TrackingFirstJourney_Step::Spaghetti_PourOilIntoStove, "Spaghetti_PourOilIntoStove"},
            {TrackingFirstJourney_Step::Spaghetti_DragPepperAndOnionAndTomatoToStove,
             "Spaghetti_DragPepperAndOnionAndTomatoToStove"},
            {TrackingFirstJourney_Step::Spaghetti_StirFood_1, "Spaghetti_StirFood_1"},
            {TrackingFirstJourney_Step::Spaghetti_DragMeatToStove, "Spaghetti_DragMeatToStove"},
            {TrackingFirstJourney_Step::Spaghetti_StirFood_2, "Spaghetti_StirFood_2"},
            {TrackingFirstJourney_Step::Spaghetti_PourRawSauce_Spaghetti, "Spaghetti_PourRawSauce_Spaghetti"},
            {TrackingFirstJourney_Step::Spaghetti_StirFood_3, "Spaghetti_StirFood_3"},
            {TrackingFirstJourney_Step::Spaghetti_PourCookedSauce, "Spaghetti_PourCookedSauce"},
            {TrackingFirstJourney_Step::Spaghetti_PourMayoSauce, "Spaghetti_PourMayoSauce"},
            {TrackingFirstJourney_Step::Spaghetti_DragToppingDecorToDisk, "Spaghetti_DragToppingDecorToDisk"},
            {TrackingFirstJourney_Step::CompleteLevel1, "CompleteLevel1"},
            {TrackingFirstJourney_Step::StartLevel_Popcorn, "StartLevel_Popcorn"},
            {TrackingFirstJourney_Step::Popcorn_Scarecrow, "Popcorn_Scarecrow"},
            {TrackingFirstJourney_Step::Popcorn_CollectCorn, "Popcorn_CollectCorn"},
            {TrackingFirstJourney_Step::Popcorn_PeelAndPluckCorn, "Popcorn_PeelAndPluckCorn"},
            {TrackingFirstJourney_Step::Popcorn_PryCorn, "Popcorn_PryCorn"},
            {TrackingFirstJourney_Step::Popcorn_CutChoco, "Popcorn_CutChoco"},
            {TrackingFirstJourney_Step::Popcorn_PutInPot, "Popcorn_PutInPot"},
            {TrackingFirstJourney_Step::Popcorn_CookCorn, "Popcorn_CookCorn"},
            {TrackingFirstJourney_Step::Popcorn_WaitPopcorn, "Popcorn_WaitPopcorn"},
            {TrackingFirstJourney_Step::Popcorn_Explode, "Popcorn_Explode"},
            {TrackingFirstJourney_Step::Popcorn_HappyCorn, "Popcorn_HappyCorn"},
            {TrackingFirstJourney_Step::CompleteLevel_Popcorn, "CompleteLevel_Popcorn"})
}  // namespace tracking

namespace game {

// Nothing here remembers that a milestone was sent: if the same action ends twice during the first
// journey, the call is made twice with the same step.
void TrackFirstJourneyObject::OnEndTween() {
  // The flag is read at each end and not stored, so an action that began during the first journey
  // sends nothing if the flag was cleared before it ended.
  if (GameDataManager::IS_FIRST_JOURNEY) tracking::GameTracking::TrackFirstJourneyStep(m_TrackStep);
  // The base call stays outside the condition, because the step has to report its end on later
  // journeys too.
  TweenEventModel::OnEndTween();
}

// A template that leaves m_TrackStep out keeps the default from the header, ClickStartGame, and
// reports that milestone.
void TrackFirstJourneyObject::Reflect(engine::TypeBuilder<TrackFirstJourneyObject>& t) {
  t.Field("m_TrackStep", &TrackFirstJourneyObject::m_TrackStep);
}

// Registration makes the class known to the engine's type system under this name.
ENGINE_REGISTER(TrackFirstJourneyObject)

}  // namespace game
