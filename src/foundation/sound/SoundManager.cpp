/*
 * Plays clips on audio sources borrowed from a pool. A play call checks the sound flag, takes a
 * source, sets it up and starts it; a loop is then kept in loopAudioSources, while a one-shot is
 * scheduled to return after its time. Music runs apart from this, on a single source held in
 * audiosource. The static flags isSoundOn and isMusicOn mirror the saved settings, and
 * UpdateSoundMusicSetup applies them to what is already playing. Muting and pausing stop sources
 * but leave them listed, which is what lets the reverse calls start them again.
 */
#include "foundation/sound/SoundManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Serialize.h"
#include "engine/core/World.h"
#include "foundation/application/ApplicationConfig.h"
#include "foundation/application/GameSetting.h"
#include "foundation/application/SingletonObject.h"
#include "foundation/utils/Pooling.h"
#include "foundation/utils/SimpleLog.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSettings.h"
#include "engine/audio/AudioSource.h"

namespace game {

namespace {
constexpr const char* kTemplate = "Prefabs/Manager/SoundManager";

// Removes one source from a list and, in the same pass, the references whose source no longer
// exists.
void Drop(std::vector<engine::Ref<engine::AudioSource>>& list, const engine::AudioSource* s) {
  std::erase_if(list, [s](const engine::Ref<engine::AudioSource>& r) { return !r || r.get() == s; });
}
}  // namespace

// Tries the cached reference, then the world, then the template, with a plain object as the last
// resort. The created object is expected to register itself in Awake, as nothing here stores it.
SoundManager* SoundManager::getInstance() {
  if (instance) return instance.get();
  if (auto* found = engine::World::Current().FindObjectOfType<SoundManager>()) {
    instance = found;
    return found;
  }
  auto prefab = engine::Resources::Load<engine::Prefab>(kTemplate);
  engine::GameObject* go = prefab ? prefab->Instantiate() : nullptr;
  if (!go || !go->GetComponent<SoundManager>()) {
    engine::Debug::LogError(std::string("SoundManager: the template \"") + kTemplate +
                            "\" has no SoundManager; using a plain manager object");
    if (go) engine::Object::Destroy(go);
    engine::GameObject::Create("SoundManager")->AddComponent<SoundManager>();
  }
  return instance.get();
}

void SoundManager::Awake() {
  // Registration has to come first: UpdateSoundMusicSetup calls getInstance, which would otherwise
  // go looking for a manager while this one is still waking. A duplicate stops here and leaves the
  // settings alone.
  if (!KeepFirstInstance(instance, this)) return;
  UpdateSoundMusicSetup();
}

bool SoundManager::GetSoundOn() { return GameSetting::getInstance()->SOUND; }
bool SoundManager::GetMusicOn() { return GameSetting::getInstance()->MUSIC; }

// Sets the flag that later play calls read, and saves it. Stopping or restarting loops that
// already exist is left to UpdateSoundMusicSetup.
void SoundManager::SetSoundOn(bool isOn) {
  isSoundOn = isOn;
  GameSetting::getInstance()->SaveSetting_Sound(isOn);
}

void SoundManager::SetMusicOn(bool isOn) {
  isMusicOn = isOn;
  GameSetting::getInstance()->SaveSetting_Music(isOn);
}

// Rereads both settings and brings loops and music in line with them. Being static, it can be
// called without a manager at hand; getInstance then supplies one.
void SoundManager::UpdateSoundMusicSetup() {
  isSoundOn = GetSoundOn();
  isMusicOn = GetMusicOn();
  SoundManager* m = getInstance();
  if (!m) return;
  if (isSoundOn)
    m->UnMuteLoopSound();
  else
    m->MuteLoopSound();
  if (isMusicOn)
    m->UnMuteMusic();
  else
    m->MuteMusic();
}

engine::AudioSource* SoundManager::PlaySound(const std::string& soundName, bool isLoop, float volume) {
  if (ApplicationConfig::SHOW_LOG) SimpleLog::Log("Play sound: " + soundName);
  if (!isSoundOn) return nullptr;
  try {
    // operator[] inserts an empty entry for a new name, and the reference lets the loaded clip be
    // cached in place.
    auto& clip = listSounds[soundName];
    if (!clip) clip = engine::Resources::TryLoad<engine::AudioClip>(soundName);
    if (!clip) {
      // Removing the empty entry keeps failed names out of the cache; the next call tries the load
      // again.
      listSounds.erase(soundName);
      return nullptr;
    }
    return PlaySound(clip, isLoop, volume, false, 3);
  } catch (...) {
    // An exception while loading or playing ends as null, like the other failures, so callers have
    // one result to test for.
    return nullptr;
  }
}

engine::AudioSource* SoundManager::TakeSource() {
  // The source starts at the manager's position. Null means no object was spawned or it carries no
  // AudioSource.
  engine::GameObject* go = Pooling::Instance()->SpawnObject(objectName, true, transform()->position());
  return go ? go->GetComponent<engine::AudioSource>() : nullptr;
}

engine::AudioSource* SoundManager::TakeSource(const std::shared_ptr<engine::AudioClip>& clip, bool isLoop,
                                              float volume) {
  engine::AudioSource* src = TakeSource();
  if (!src) return nullptr;
  // A pooled source may still hold its last user's settings, such as the loop flag set for a
  // controlled end, so all three are written each time.
  src->clip = clip;
  src->volume = volume;
  src->loop = isLoop;
  return src;
}

// One loop per clip: a clip already looping on a kept source is not started again.
bool SoundManager::LoopPlaying(const std::shared_ptr<engine::AudioClip>& clip) const {
  // Compares clips only and does not ask whether the source is audible: a muted loop still counts,
  // and un-muting brings it back.
  for (auto& s : loopAudioSources)
    if (s && s->clip == clip) return true;
  return false;
}

// A looping source stays with the manager (listed and parented) until it is stopped.
void SoundManager::KeepLoop(engine::AudioSource* src) {
  loopAudioSources.emplace_back(src);
  src->transform()->SetParent(transform(), true);
}

void SoundManager::HandBack(engine::AudioSource* source, float delay) {
  // The callback runs after a delay, when the source or the manager may be gone; these references
  // are tested there instead of using bare pointers.
  engine::Ref<engine::AudioSource> src(source);
  engine::Ref<SoundManager> self(this);
  Pooling::Instance()->ReturnObject(objectName, source->gameObject(), delay, [src, self] {
    if (src) src->Stop();
    // Once back in the pool the source must leave the list, or UnPauseSetting would play it again
    // for nobody.
    if (self) Drop(self->UnloopAudioSources, src.raw());
  });
}

engine::AudioSource* SoundManager::PlaySound(const std::shared_ptr<engine::AudioClip>& sound, bool isLoop, float volume,
                                             bool controlledEnd, float controlledEndTime) {
  if (!isSoundOn || !sound) return nullptr;
  // Null here means the loop is already kept, not that playing failed.
  if (isLoop && LoopPlaying(sound)) return nullptr;
  engine::AudioSource* src = TakeSource(sound, isLoop, volume);
  if (!src) return nullptr;
  src->Play();
  if (isLoop) {
    KeepLoop(src);
    return src;
  }
  UnloopAudioSources.emplace_back(src);
  float endTime = sound->length();
  if (controlledEnd) {
    // With a 2 s clip and an end time of 3, the clip repeats and is stopped halfway through its
    // second run. With an end time of 1 it is cut off after 1 s.
    if (controlledEndTime > endTime) src->loop = true;  // repeats until the end time
    endTime = controlledEndTime;
  }
  HandBack(src, endTime);
  return src;
}

void SoundManager::StopSoundLoop(const std::shared_ptr<engine::AudioClip>& sound) {
  // Stops at the first match, which is enough because LoopPlaying prevents a second loop of a
  // clip; returning at once also means the erase cannot upset the index. Null matches nothing, as
  // loops start only with a clip.
  for (size_t i = 0; i < loopAudioSources.size(); ++i) {
    engine::AudioSource* s = loopAudioSources[i].get();
    if (!s || s->clip != sound) continue;
    s->Stop();
    Pooling::Instance()->ReturnObject(objectName, s->gameObject(), 0);
    loopAudioSources.erase(loopAudioSources.begin() + static_cast<std::ptrdiff_t>(i));
    return;
  }
}

void SoundManager::StopSound(engine::AudioSource* sound) {
  // Accepts null or a source already destroyed and does nothing.
  if (!engine::IsAlive(sound)) return;
  sound->Stop();
  Pooling::Instance()->ReturnObject(objectName, sound->gameObject(), 0);
  // Back in the pool, the source is no longer this manager's: a loop of its
  // clip may start again, and un-pausing must not restart it.
  Drop(loopAudioSources, sound);
  Drop(UnloopAudioSources, sound);
}

void SoundManager::MuteLoopSound() {
  for (auto& s : loopAudioSources)
    if (s && s->isPlaying()) s->Stop();
}

// Does not look at isSoundOn; its callers in this class test the flag first.
void SoundManager::UnMuteLoopSound() {
  for (auto& s : loopAudioSources)
    if (s && !s->isPlaying()) s->Play();
}

engine::AudioSource* SoundManager::MusicSource(bool parentNew) {
  // Takes a source on first use and keeps it for later calls. If that source is destroyed, the
  // reference tests false and a new one is taken.
  if (!audiosource) {
    engine::AudioSource* src = TakeSource();
    if (!src) return nullptr;
    audiosource = src;
    if (parentNew) src->transform()->SetParent(transform(), true);
  }
  return audiosource.get();
}

void SoundManager::MuteMusic() {
  // Even muting takes a source when there is none yet, without attaching it to the manager;
  // PlayMusicList does that when music starts.
  engine::AudioSource* src = MusicSource(false);
  if (src && src->isPlaying()) src->Stop();
}

void SoundManager::UnMuteMusic() {
  engine::AudioSource* src = MusicSource(false);
  // Stopping leaves the clip on the source, so the same music can resume. A source that never
  // received a clip stays silent.
  if (src && !src->isPlaying() && src->clip) src->Play();
}

void SoundManager::PlayBGmusic(const std::vector<std::shared_ptr<engine::AudioClip>>& sound, float volume) {
  clips = sound;
  // Picks a random starting clip. An empty list gives index 0, and the call then just stops the
  // music.
  currentClipIndex = clips.empty() ? 0 : engine::Random::Range(0, static_cast<int>(clips.size()));
  engine::AudioSource* src = MusicSource(true);
  if (!src) return;
  src->volume = volume;
  // PlayMusicList returns early while the source is playing, so the old clip must be stopped
  // first.
  src->Stop();
  PlayMusicList();
}

void SoundManager::PlayMusicList() {
  engine::AudioSource* src = MusicSource(true);
  // With music off nothing starts, though PlayBGmusic has already stored the new list and index.
  if (!src || src->isPlaying() || !isMusicOn) return;
  int n = static_cast<int>(clips.size());
  if (currentClipIndex >= 0 && currentClipIndex < n) {
    src->clip = clips[static_cast<size_t>(currentClipIndex)];
    src->loop = true;
    src->Play();
    src->gameObject()->SetActive(true);
    src->transform()->SetParent(transform(), true);
    // Moves on with wrap-around so the index stays valid: with 3 clips, index 2 becomes 0.
    currentClipIndex = (currentClipIndex + 1) % n;
  } else {
    currentClipIndex = n > 0 ? engine::Random::Range(0, n) : 0;
  }
}

// Covers loops and the listed one-shots; the music source is not touched.
void SoundManager::PauseSetting() {
  MuteLoopSound();
  for (auto& s : UnloopAudioSources)
    if (s) s->Stop();
}

void SoundManager::UnPauseSetting() {
  if (!isSoundOn) return;
  UnMuteLoopSound();
  // Sources still listed here have not gone back to the pool yet, so they are still this manager's
  // to play.
  for (auto& s : UnloopAudioSources)
    if (s) s->Play();
}

engine::AudioSource* SoundManager::PlaySoundWithIntro(const std::shared_ptr<engine::AudioClip>& sound,
                                                      const std::shared_ptr<engine::AudioClip>& soundIntro, bool isLoop,
                                                      float volume) {
  // A loop is let through with sound off because the music flag decides below whether it is heard;
  // a one-shot needs sound on.
  if ((!isSoundOn && !isLoop) || !sound || !soundIntro) return nullptr;
  if (LoopPlaying(sound)) return nullptr;
  engine::AudioSource* src = TakeSource(sound, isLoop, volume);
  if (!src) return nullptr;
  src->PlayOneShot(soundIntro);
  // The audio clock and exact intro length join the two clips without waiting for a frame: an
  // intro of 2 s begun at clock time 10 puts the main clip at 12.
  src->PlayScheduled(engine::AudioSettings::dspTime() + soundIntro->lengthExact());
  if (isLoop) {
    KeepLoop(src);
    // Stopped but still listed, so UnMuteLoopSound can start it later.
    if (!isMusicOn) src->Stop();
  } else {
    // Back once the intro and the clip after it have both played.
    Pooling::Instance()->ReturnObject(objectName, src->gameObject(), soundIntro->length() + sound->length());
  }
  return src;
}

void SoundManager::PlaySoundCoroutine(const std::shared_ptr<engine::AudioClip>& sound, bool isLoop, float volume) {
  StartCoroutine(IPlaySoundNextFrame(sound, isLoop, volume));
}

// The clip is taken by value because the coroutine outlives the caller's argument; a reference
// could dangle after the wait.
engine::Routine SoundManager::IPlaySoundNextFrame(std::shared_ptr<engine::AudioClip> sound, bool isLoop, float volume) {
  co_await engine::NextFrame{};
  // Tested after the wait, so a setting changed in between is respected.
  if ((!isSoundOn && !isLoop) || !sound) co_return;
  if (isLoop && LoopPlaying(sound)) co_return;
  engine::AudioSource* src = TakeSource(sound, isLoop, volume);
  if (!src) co_return;
  src->Play();
  if (isLoop) {
    KeepLoop(src);
    if (!isMusicOn) src->Stop();
  } else {
    // Returned without HandBack, as this source was never put in UnloopAudioSources; pausing does
    // not reach it.
    Pooling::Instance()->ReturnObject(objectName, src->gameObject(), sound->length());
  }
}

void SoundManager::Reflect(engine::TypeBuilder<SoundManager>& t) {
  // The pool name is the one field exposed; the source lists and the clip cache are run-time
  // state.
  t.Field("objectName", &SoundManager::objectName)
      .Method("MuteLoopSound", &SoundManager::MuteLoopSound)
      .Method("UnMuteLoopSound", &SoundManager::UnMuteLoopSound)
      .Method("MuteMusic", &SoundManager::MuteMusic)
      .Method("UnMuteMusic", &SoundManager::UnMuteMusic)
      .Method("PauseSetting", &SoundManager::PauseSetting)
      .Method("UnPauseSetting", &SoundManager::UnPauseSetting);
}

ENGINE_REGISTER(SoundManager)

}  // namespace game
