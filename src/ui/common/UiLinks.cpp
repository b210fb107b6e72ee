/*
 * Forwards interface requests to hooks set from outside, and holds the current game and home scene
 * controllers. The UiLinks methods pass through Call, which runs the hook or reports it missing.
 * Each scene link lives in its own slot, filled by Register, emptied by Unregister and read
 * through Current.
 */
#include "ui/common/UiLinks.h"

#include <set>

#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace game {

namespace {
// A function-local static is built on first use, so the set does not depend on the initialisation
// order of other globals.
std::set<std::string>& Reported() {
  static std::set<std::string> names;
  return names;
}
void ReportMissing(const std::string& what) {
  // insert gives true in `second` only for a new name, which limits the error to one line per
  // text.
  if (Reported().insert(what).second)
    engine::Debug::LogError("Interface: " + what + " is not connected in this program; the call does nothing");
}
// The result tells whether a hook was there to run, not whether the request succeeded.
template <typename F, typename... A>
bool Call(const F& hook, const char* what, A&&... args) {
  if (!hook) {
    ReportMissing(what);
    return false;
  }
  hook(std::forward<A>(args)...);
  return true;
}

template <typename L>
struct Slot {
  engine::Ref<engine::Component> owner;
  L* link = nullptr;
  // `link` is a plain pointer and cannot show that its object is gone; the owner's Ref can, so it
  // is tested first.
  L* Current() const { return owner ? link : nullptr; }
};
Slot<GameSceneLink>& GameSlot() {
  static Slot<GameSceneLink> s;
  return s;
}
Slot<HomeSceneLink>& HomeSlot() {
  static Slot<HomeSceneLink> s;
  return s;
}
}  // namespace

void UiLinks::ShowAd_RewardedVideo(const std::string& itemId, const std::string& itemType,
                                   const std::string& placement, RewardAction reward) {
  // `reward` is passed as an lvalue, so Call does not move it away and it can still be answered
  // here. With a hook set, answering is left to the hook.
  if (!Call(rewardedVideo, "the rewarded video of the ads front", itemId, itemType, placement, reward) && reward)
    reward(false);
}
void UiLinks::ShowAd_MRECBanner() { Call(showMRECBanner, "showing the medium-rectangle banner"); }
void UiLinks::HideAd_MRECBanner() { Call(hideMRECBanner, "hiding the medium-rectangle banner"); }
void UiLinks::PlaySound(UiSound cue) { Call(playSound, "the interface sound cues", cue); }
void UiLinks::PauseSounds() { Call(pauseSounds, "pausing the sounds"); }
void UiLinks::UnpauseSounds() { Call(unpauseSounds, "resuming the sounds"); }
void UiLinks::UpdateSoundMusicSetup() { Call(updateSoundMusicSetup, "applying the sound and music settings"); }
void UiLinks::LoadScene(const std::string& scene, bool showLoading, bool showInter, const std::string& interName) {
  Call(loadScene, "the scene loader", scene, showLoading, showInter, interName);
}

void UiLinks::Reset() {
  rewardedVideo = nullptr;
  showMRECBanner = hideMRECBanner = nullptr;
  playSound = nullptr;
  pauseSounds = unpauseSounds = updateSoundMusicSetup = nullptr;
  loadScene = nullptr;
  Reported().clear();
  // The registered scenes are dropped too, so Current gives null until a controller registers
  // again.
  GameSlot() = {};
  HomeSlot() = {};
}

GameSceneLink* GameSceneLink::Current() { return GameSlot().Current(); }
void GameSceneLink::Register(engine::Component* owner, GameSceneLink* link) { GameSlot() = {owner, link}; }
void GameSceneLink::Unregister(const GameSceneLink* link) {
  // Only the registered link may clear the slot. If A registers, then B, and A unregisters last, B
  // stays current.
  if (GameSlot().link == link) GameSlot() = {};
}

HomeSceneLink* HomeSceneLink::Current() { return HomeSlot().Current(); }
void HomeSceneLink::Register(engine::Component* owner, HomeSceneLink* link) { HomeSlot() = {owner, link}; }
void HomeSceneLink::Unregister(const HomeSceneLink* link) {
  // Same rule as for the game scene: a replaced controller cannot remove its successor.
  if (HomeSlot().link == link) HomeSlot() = {};
}

}  // namespace game
