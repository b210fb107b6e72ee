#pragma once
// Sound playback on pooled sound objects (pool "SoundObject"): one-shots that
// go back to the pool after their length or a controlled end, at most one
// loop per clip until it is stopped, and one music source that loops one
// clip of a list. Follows the sound and music settings.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Script.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

namespace game {

class SoundManager : public engine::Script {
  ENGINE_OBJECT(SoundManager, engine::Script)
 public:
  static inline engine::Ref<SoundManager> instance;
  static inline bool isSoundOn = true;
  static inline bool isMusicOn = true;

  std::map<std::string, std::shared_ptr<engine::AudioClip>> listSounds;
  std::vector<std::shared_ptr<engine::AudioClip>> clips;
  engine::Ref<engine::AudioSource> audiosource;
  int currentClipIndex = 0;
  std::vector<engine::Ref<engine::AudioSource>> loopAudioSources;
  // One-shots handed out by the clip form of PlaySound and not yet back in
  // the pool.
  std::vector<engine::Ref<engine::AudioSource>> UnloopAudioSources;
  std::string objectName = "SoundObject";

  static SoundManager* getInstance();
  static SoundManager* Instance() { return instance.get(); }

  static void UpdateSoundMusicSetup();
  static bool GetSoundOn();
  static bool GetMusicOn();
  static void SetSoundOn(bool isOn);
  static void SetMusicOn(bool isOn);

  // A clip loaded by packaged resource path (cached in listSounds).
  engine::AudioSource* PlaySound(const std::string& soundName, bool isLoop = false, float volume = 1);
  engine::AudioSource* PlaySound(const std::shared_ptr<engine::AudioClip>& sound, bool isLoop = false, float volume = 1,
                                 bool controlledEnd = false, float controlledEndTime = 3);
  void StopSoundLoop(const std::shared_ptr<engine::AudioClip>& sound);
  // Stops the source and hands its object back to the pool at once.
  void StopSound(engine::AudioSource* sound);
  void MuteLoopSound();
  void UnMuteLoopSound();
  void MuteMusic();
  void UnMuteMusic();
  void PlayBGmusic(const std::vector<std::shared_ptr<engine::AudioClip>>& sound, float volume = 1);
  void PauseSetting();
  void UnPauseSetting();
  // Clips load on first use; there is nothing to load ahead.
  void LoadSoundFromResources(bool /*forceLoad*/) {}
  // Plays `soundIntro` once and then `sound` on the same source.
  engine::AudioSource* PlaySoundWithIntro(const std::shared_ptr<engine::AudioClip>& sound,
                                          const std::shared_ptr<engine::AudioClip>& soundIntro, bool isLoop = false,
                                          float volume = 1);
  // PlaySound one frame later.
  void PlaySoundCoroutine(const std::shared_ptr<engine::AudioClip>& sound, bool isLoop = false, float volume = 1);

  void Awake() override;

  static void Reflect(engine::TypeBuilder<SoundManager>& t);

 private:
  engine::AudioSource* TakeSource();
  // A pooled source set to play `clip` (not started yet), or null when the pool has none.
  engine::AudioSource* TakeSource(const std::shared_ptr<engine::AudioClip>& clip, bool isLoop, float volume);
  bool LoopPlaying(const std::shared_ptr<engine::AudioClip>& clip) const;
  void KeepLoop(engine::AudioSource* src);
  engine::AudioSource* MusicSource(bool parentNew);
  void PlayMusicList();
  void HandBack(engine::AudioSource* source, float delay);
  engine::Routine IPlaySoundNextFrame(std::shared_ptr<engine::AudioClip> sound, bool isLoop, float volume);
};

}  // namespace game
