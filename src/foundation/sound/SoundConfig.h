/*
 * Declares one shared script object that pairs clip fields with methods to play them. The music
 * methods coordinate through currentMusic, while the cue methods keep no state and can be called
 * in any order.
 */
#pragma once
// The game's named sound cues and music choices; the clips are set in the
// packaged template "Prefabs/Manager/SoundConfig".
#include <memory>
#include <vector>

#include "engine/core/Script.h"
#include "engine/audio/AudioClip.h"

namespace game {

class SoundConfig : public engine::Script {
  ENGINE_OBJECT(SoundConfig, engine::Script)
 public:
  using Clip = std::shared_ptr<engine::AudioClip>;
  // Filled by getInstance when it finds an object, or by Awake; use getInstance for access, as
  // this may still be null.
  static inline engine::Ref<SoundConfig> instance;
  static SoundConfig* getInstance();

  Clip sfx_bgm_home;
  // May be empty, in which case both in-game music methods return and leave the current music
  // playing.
  std::vector<Clip> sfx_bgm_playlst_ingame;
  Clip sfx_click, sfx_close, sfx_popup, sfx_popup_victory, sfx_mission_fail, sfx_coin_collect, sfx_pick_item,
      sfx_drop_item, sfx_complete_task, sfx_claim_reward, sfx_power_up, sfx_btn_buy, sfx_unlock_new_hero, sfx_home_tab,
      sfx_level_up_equipment, sfx_shop_open_chest, sfx_equip, sfx_enhance, sfx_enhance_all;
  Clip sfx_hero_levelup, sfx_stat_levelup, sfx_popup_setting, sfx_popup_setting_open, sfx_popup_setting_close;

  // The clip that the last music choice made current.
  Clip currentMusic;

  void PlayMusicHome();
  void PlayMusicStoryIntro();
  void PlayMusicInGameList();
  void PlayMusicInLevel();
  // Also clears currentMusic, so the same music can be requested again afterwards.
  void StopAllMusic();
  void CheckReloadSounds();

  void PlaySoundClick();
  void PlaySoundClose();
  void PlaySoundPopup();
  void PlaySoundVictory();
  void PlaySoundPopupDefeat();
  void PlaySoundMissionFail();
  void PlaySoundCompleteTask();
  void PlaySoundCoinCollect();
  void PlaySoundPickItem();
  void PlaySoundDropItem();
  void PlaySoundClaimReward();
  void PlaySoundPowerUp();
  void PlaySoundBuy();
  void PlaySoundUnlockNewHero();
  void PlaySoundHomeTab();
  void PlaySoundUpgradeEquipment();
  void PlaySoundOpenShopChest();
  void PlaySoundEquip();
  void PlaySoundEnhance();
  void PlaySoundEnhanceAll();

  void Awake() override;

  static void Reflect(engine::TypeBuilder<SoundConfig>& t);

 private:
  // These two take the volume so that each pair of public music methods can share one body.
  void PlayHomeClip(float volume);
  void PlayLevelList(float volume);
  static void OneShot(const Clip& clip);
};

}  // namespace game
