/*
 * Turns named cues and music choices into SoundManager calls, with the clips held by one shared
 * SoundConfig object. The cue methods go through OneShot, which plays a clip once at volume 1. The
 * music methods clear what is running with StopAllMusic, note a clip in currentMusic and hand a
 * clip list to PlayBGmusic. currentMusic is the shared state that lets a repeated request for the
 * same music return early instead of restarting it. getInstance finds or builds the object on
 * demand, so callers need no setup step.
 */
#include "foundation/sound/SoundConfig.h"
#include "foundation/utils/GameUtils.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Serialize.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "foundation/application/MyDeviceVibrationManager.h"
#include "foundation/application/SingletonObject.h"
#include "foundation/sound/SoundManager.h"

namespace game {

namespace {
constexpr const char* kTemplate = "Prefabs/Manager/SoundConfig";
// Level for the home screen and the in-game list; PlayMusicStoryIntro and PlayMusicInLevel use the
// louder one below.
constexpr float kMusicVolume = 0.59f;
constexpr float kLevelMusicVolume = 0.7f;
}  // namespace

// Looks in three places, cheapest first: the cached reference, an object already in the world,
// then a new one from the template. Only the second path assigns instance here.
SoundConfig* SoundConfig::getInstance() {
  if (instance) return instance.get();
  if (auto* found = engine::World::Current().FindObjectOfType<SoundConfig>()) {
    instance = found;
    return found;
  }
  auto prefab = engine::Resources::Load<engine::Prefab>(kTemplate);
  engine::GameObject* go = prefab ? prefab->Instantiate() : nullptr;
  if (!go || !go->GetComponent<SoundConfig>()) {
    engine::Debug::LogError(std::string("SoundConfig: the template \"") + kTemplate +
                            "\" has no SoundConfig; the cues play nothing");
    // An instantiated object without the component is destroyed, so it does not linger beside its
    // plain replacement.
    if (go) engine::Object::Destroy(go);
    // The replacement has no clips set, but callers still get an object to call: PlaySound returns
    // null for an empty clip.
    engine::GameObject::Create("SoundConfig")->AddComponent<SoundConfig>();
  }
  // Neither creation path above stores the new object. This return relies on Awake having
  // registered it in instance by now.
  return instance.get();
}

void SoundConfig::Awake() { KeepFirstInstance(instance, this); }

// ---- music ------------------------------------------------------------------

void SoundConfig::PlayHomeClip(float volume) {
  // Home music that is already current keeps playing at the volume it started with:
  // PlayMusicStoryIntro right after PlayMusicHome stays at 0.59 and does not rise to 0.7.
  if (currentMusic == sfx_bgm_home) return;
  StopAllMusic();
  // Has to follow StopAllMusic, which resets currentMusic to null; set earlier, the mark would be
  // lost and the next call would restart the clip.
  currentMusic = sfx_bgm_home;
  SoundManager::getInstance()->PlayBGmusic({sfx_bgm_home}, volume);
}

void SoundConfig::PlayMusicHome() { PlayHomeClip(kMusicVolume); }
void SoundConfig::PlayMusicStoryIntro() { PlayHomeClip(kLevelMusicVolume); }

// Needs a non-empty list, because front() on an empty vector is undefined; both callers test for
// that first.
void SoundConfig::PlayLevelList(float volume) {
  StopAllMusic();
  // The first clip stands for the whole list. PlayBGmusic picks the clip to play at random, so
  // this need not be the one heard.
  currentMusic = sfx_bgm_playlst_ingame.front();
  SoundManager::getInstance()->PlayBGmusic(sfx_bgm_playlst_ingame, volume);
}

void SoundConfig::PlayMusicInGameList() {
  // Any clip of the list counts as "already playing the list", so a repeated call leaves the
  // running music alone.
  if (std::find(sfx_bgm_playlst_ingame.begin(), sfx_bgm_playlst_ingame.end(), currentMusic) !=
      sfx_bgm_playlst_ingame.end())
    return;
  if (sfx_bgm_playlst_ingame.empty()) return;
  PlayLevelList(kMusicVolume);
}

// Unlike PlayMusicInGameList this has no check for running list music: each call stops it and
// starts again with a new random pick at 0.7.
void SoundConfig::PlayMusicInLevel() {
  if (sfx_bgm_playlst_ingame.empty()) return;
  PlayLevelList(kLevelMusicVolume);
}

// Silences the music source and every loop the manager keeps, not just music. Loops of other clips
// stay in the manager's list, stopped, and UnMuteLoopSound can start them again.
void SoundConfig::StopAllMusic() {
  SoundManager* sm = SoundManager::getInstance();
  sm->MuteLoopSound();
  // Forgetting the current clip lets the next music request pass its early-return check and really
  // start.
  currentMusic = nullptr;
  // Home and list clips may also have been started as ordinary loops; this hands such sources back
  // to the pool, so un-muting cannot revive them.
  sm->StopSoundLoop(sfx_bgm_home);
  sm->MuteMusic();
  for (auto& clip : sfx_bgm_playlst_ingame) sm->StopSoundLoop(clip);
}

void SoundConfig::CheckReloadSounds() {
  // Only an empty home clip is filled in; one that is already set is never replaced.
  if (sfx_bgm_home) return;
  // A bundle's "home" clip first (while bundles are on), else the packaged one.
  sfx_bgm_home = GameUtils::LoadAudio("home", "Audio/music/home");
}

// ---- cues
// ---------------------------------------------------------------------

void SoundConfig::OneShot(const Clip& clip) { SoundManager::getInstance()->PlaySound(clip, false, 1, false, 3); }

// The vibration call does not depend on the cue: it is made even when sound is off or the clip is
// not set.
void SoundConfig::PlaySoundClick() {
  OneShot(sfx_click);
  MyDeviceVibrationManager::getInstance()->DoVibration(false);
}
// This cue and those below need no checks of their own. With sound off or the clip unset,
// PlaySound returns null and the cue is silent; otherwise the source goes back to the pool after
// the clip's length.
void SoundConfig::PlaySoundClose() { OneShot(sfx_close); }
void SoundConfig::PlaySoundPopup() { OneShot(sfx_popup); }
void SoundConfig::PlaySoundVictory() { OneShot(sfx_popup_victory); }
// Shares its clip with PlaySoundMissionFail, so changing sfx_mission_fail changes both cues.
void SoundConfig::PlaySoundPopupDefeat() { OneShot(sfx_mission_fail); }
void SoundConfig::PlaySoundMissionFail() { OneShot(sfx_mission_fail); }
void SoundConfig::PlaySoundCompleteTask() { OneShot(sfx_complete_task); }
void SoundConfig::PlaySoundCoinCollect() { OneShot(sfx_coin_collect); }
void SoundConfig::PlaySoundPickItem() { OneShot(sfx_pick_item); }
void SoundConfig::PlaySoundDropItem() { OneShot(sfx_drop_item); }
void SoundConfig::PlaySoundClaimReward() { OneShot(sfx_claim_reward); }
void SoundConfig::PlaySoundPowerUp() { OneShot(sfx_power_up); }
void SoundConfig::PlaySoundBuy() { OneShot(sfx_btn_buy); }
void SoundConfig::PlaySoundUnlockNewHero() { OneShot(sfx_unlock_new_hero); }
void SoundConfig::PlaySoundHomeTab() { OneShot(sfx_home_tab); }
void SoundConfig::PlaySoundUpgradeEquipment() { OneShot(sfx_level_up_equipment); }
void SoundConfig::PlaySoundOpenShopChest() { OneShot(sfx_shop_open_chest); }
void SoundConfig::PlaySoundEquip() { OneShot(sfx_equip); }
void SoundConfig::PlaySoundEnhance() { OneShot(sfx_enhance); }
void SoundConfig::PlaySoundEnhanceAll() { OneShot(sfx_enhance_all); }

// A clip added to the class needs an entry here too, as the others have. currentMusic is left out
// because it is run-time state, not a setting.
void SoundConfig::Reflect(engine::TypeBuilder<SoundConfig>& t) {
  t.Field("sfx_bgm_home", &SoundConfig::sfx_bgm_home)
      .Field("sfx_bgm_playlst_ingame", &SoundConfig::sfx_bgm_playlst_ingame)
      .Field("sfx_click", &SoundConfig::sfx_click)
      .Field("sfx_close", &SoundConfig::sfx_close)
      .Field("sfx_popup", &SoundConfig::sfx_popup)
      .Field("sfx_popup_victory", &SoundConfig::sfx_popup_victory)
      .Field("sfx_mission_fail", &SoundConfig::sfx_mission_fail)
      .Field("sfx_coin_collect", &SoundConfig::sfx_coin_collect)
      .Field("sfx_pick_item", &SoundConfig::sfx_pick_item)
      .Field("sfx_drop_item", &SoundConfig::sfx_drop_item)
      .Field("sfx_complete_task", &SoundConfig::sfx_complete_task)
      .Field("sfx_claim_reward", &SoundConfig::sfx_claim_reward)
      .Field("sfx_power_up", &SoundConfig::sfx_power_up)
      .Field("sfx_btn_buy", &SoundConfig::sfx_btn_buy)
      .Field("sfx_unlock_new_hero", &SoundConfig::sfx_unlock_new_hero)
      .Field("sfx_home_tab", &SoundConfig::sfx_home_tab)
      .Field("sfx_level_up_equipment", &SoundConfig::sfx_level_up_equipment)
      .Field("sfx_shop_open_chest", &SoundConfig::sfx_shop_open_chest)
      .Field("sfx_equip", &SoundConfig::sfx_equip)
      .Field("sfx_enhance", &SoundConfig::sfx_enhance)
      .Field("sfx_enhance_all", &SoundConfig::sfx_enhance_all)
      .Field("sfx_hero_levelup", &SoundConfig::sfx_hero_levelup)
      .Field("sfx_stat_levelup", &SoundConfig::sfx_stat_levelup)
      .Field("sfx_popup_setting", &SoundConfig::sfx_popup_setting)
      .Field("sfx_popup_setting_open", &SoundConfig::sfx_popup_setting_open)
      .Field("sfx_popup_setting_close", &SoundConfig::sfx_popup_setting_close);
  // The registered methods take no arguments; the helpers with a volume or clip parameter stay
  // internal.
  t.Method("PlayMusicHome", &SoundConfig::PlayMusicHome)
      .Method("PlayMusicStoryIntro", &SoundConfig::PlayMusicStoryIntro)
      .Method("PlayMusicInGameList", &SoundConfig::PlayMusicInGameList)
      .Method("PlayMusicInLevel", &SoundConfig::PlayMusicInLevel)
      .Method("StopAllMusic", &SoundConfig::StopAllMusic)
      .Method("CheckReloadSounds", &SoundConfig::CheckReloadSounds)
      .Method("PlaySoundClick", &SoundConfig::PlaySoundClick)
      .Method("PlaySoundClose", &SoundConfig::PlaySoundClose)
      .Method("PlaySoundPopup", &SoundConfig::PlaySoundPopup)
      .Method("PlaySoundVictory", &SoundConfig::PlaySoundVictory)
      .Method("PlaySoundPopupDefeat", &SoundConfig::PlaySoundPopupDefeat)
      .Method("PlaySoundMissionFail", &SoundConfig::PlaySoundMissionFail)
      .Method("PlaySoundCompleteTask", &SoundConfig::PlaySoundCompleteTask)
      .Method("PlaySoundCoinCollect", &SoundConfig::PlaySoundCoinCollect)
      .Method("PlaySoundPickItem", &SoundConfig::PlaySoundPickItem)
      .Method("PlaySoundDropItem", &SoundConfig::PlaySoundDropItem)
      .Method("PlaySoundClaimReward", &SoundConfig::PlaySoundClaimReward)
      .Method("PlaySoundPowerUp", &SoundConfig::PlaySoundPowerUp)
      .Method("PlaySoundBuy", &SoundConfig::PlaySoundBuy)
      .Method("PlaySoundUnlockNewHero", &SoundConfig::PlaySoundUnlockNewHero)
      .Method("PlaySoundHomeTab", &SoundConfig::PlaySoundHomeTab)
      .Method("PlaySoundUpgradeEquipment", &SoundConfig::PlaySoundUpgradeEquipment)
      .Method("PlaySoundOpenShopChest", &SoundConfig::PlaySoundOpenShopChest)
      .Method("PlaySoundEquip", &SoundConfig::PlaySoundEquip)
      .Method("PlaySoundEnhance", &SoundConfig::PlaySoundEnhance)
      .Method("PlaySoundEnhanceAll", &SoundConfig::PlaySoundEnhanceAll);
}

ENGINE_REGISTER(SoundConfig)

}  // namespace game
