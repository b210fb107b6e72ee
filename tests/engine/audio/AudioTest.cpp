/*
 * Checks WAV decoding and AudioSource playback without any sound output. Clips are built in memory
 * or written as small assets, the world is stepped by known frame times, and the tests read back
 * isPlaying, time and the log. The listener's pause and volume and the time scale are static, so
 * the fixture puts them back after each test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// A PCM WAV file: `frames` frames of a constant sample value.
std::string Wav(int channels, int bits, int rate, int frames, int format = 1) {
  // WAV numbers are little-endian; shifting out the low byte first gives that order on any host.
  auto u32 = [](std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  auto u16 = [](std::string& s, uint16_t v) {
    s.push_back(static_cast<char>(v & 0xff));
    s.push_back(static_cast<char>(v >> 8));
  };
  uint32_t dataSize = static_cast<uint32_t>(frames * channels * bits / 8);
  std::string s = "RIFF";
  // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the fmt chunk and 8 for the
  // data header make 36, plus the samples.
  u32(s, 36 + dataSize);
  s += "WAVEfmt ";
  u32(s, 16);
  u16(s, static_cast<uint16_t>(format));
  u16(s, static_cast<uint16_t>(channels));
  u32(s, static_cast<uint32_t>(rate));
  u32(s, static_cast<uint32_t>(rate * channels * bits / 8));
  u16(s, static_cast<uint16_t>(channels * bits / 8));
  u16(s, static_cast<uint16_t>(bits));
  s += "data";
  u32(s, dataSize);
  // Both widths encode 0.5. 8-bit samples are unsigned around 128, so 192 is 64/128; 16-bit ones
  // are signed with the low byte first, so 0x00 0x40 is 16384/32768.
  for (uint32_t i = 0; i < dataSize; ++i) s.push_back(bits == 8 ? static_cast<char>(192) : (i % 2 ? 0x40 : 0));
  return s;
}

class AudioTest : public testsupport::WorldTest {
 protected:
  void TearDown() override {
    AudioListener::pause = false;
    AudioListener::volume = 1;
    Time::timeScale = 1;
    WorldTest::TearDown();
  }
  // At 1000 Hz mono one sample lasts one millisecond, so 0.5 s makes 500 samples. The source is
  // returned without being started.
  AudioSource* Source(float seconds, bool loop = false) {
    auto* s = world->CreateGameObject("Sound")->AddComponent<AudioSource>();
    s->clip = AudioClip::Create("beep", static_cast<int>(seconds * 1000), 1, 1000);
    s->loop = loop;
    return s;
  }
};

TEST_F(AudioTest, WavDecodesLengthChannelsAndSamples) {
  struct Case {
    int channels, bits, rate, frames;
    float firstSample;
  } cases[] = {{1, 16, 8000, 4000, 0.5f}, {2, 16, 22050, 22050, 0.5f}, {1, 8, 11025, 11025, 0.5f}};
  for (auto& c : cases) {
    auto clip = AudioClip::FromWav(Wav(c.channels, c.bits, c.rate, c.frames), "x.wav");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->channels, c.channels);
    EXPECT_EQ(clip->frequency, c.rate);
    EXPECT_EQ(clip->samples, c.frames);
    EXPECT_FLOAT_EQ(clip->length(), static_cast<float>(c.frames) / c.rate);
    EXPECT_FLOAT_EQ(clip->data[0], c.firstSample);
  }
}

TEST_F(AudioTest, BadOrMissingWavNamesTheAsset) {
  WriteAsset("Audio/bad.wav", "RIFF....WAVEjunk");
  // Only the format number differs from a valid file, so the refusal must come from that field.
  WriteAsset("Audio/float.wav", Wav(1, 16, 8000, 10, 3));
  WriteAsset("Audio/ok.wav", Wav(1, 16, 8000, 8000));
  EXPECT_EQ(Resources::Load<AudioClip>("Audio/bad"), nullptr);
  EXPECT_EQ(log.Count(LogType::Error, "bad.wav"), 1);
  EXPECT_EQ(Resources::Load<AudioClip>("Audio/float"), nullptr);
  EXPECT_TRUE(log.Contains("format 3 is not PCM"));
  EXPECT_EQ(Resources::Load<AudioClip>("Audio/missing"), nullptr);
  EXPECT_TRUE(log.Contains("Audio/missing"));
  auto ok = Resources::Load<AudioClip>("Audio/ok");
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->name, "ok");
  EXPECT_FLOAT_EQ(ok->length(), 1.f);
}

TEST_F(AudioTest, OneSecondClipStopsAfterOneSecondOfFramesWhateverTheTimeScale) {
  auto* s = Source(1.f);
  s->Play();
  Time::timeScale = 0;  // sound runs on real time
  world->StepFrames(59);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 59.f / 60.f, 1e-4);
  // 59/60 s at 1000 Hz is 983.33 samples, cut down to 983.
  EXPECT_EQ(s->timeSamples(), 983);
  world->Step();
  EXPECT_FALSE(s->isPlaying());
  // Reaching the end rewinds the source, so time reads 0 and not 1.
  EXPECT_FLOAT_EQ(s->time(), 0.f);
}

TEST_F(AudioTest, PauseAndListenerPauseKeepTime) {
  auto* s = Source(1.f);
  s->Play();
  world->StepFrames(15, 1.f / 30);  // 0.5 s
  s->Pause();
  EXPECT_FALSE(s->isPlaying());
  world->StepFrames(60, 1.f / 30);
  EXPECT_NEAR(s->time(), 0.5f, 1e-4);
  s->UnPause();
  // The source itself is unpaused here, so only the listener's pause holds its time.
  AudioListener::pause = true;
  world->StepFrames(30, 1.f / 30);
  EXPECT_NEAR(s->time(), 0.5f, 1e-4);
  AudioListener::pause = false;
  // Half a second is left, which is 15 frames: 14 leave the source at 29/30 s, and the next one
  // ends it.
  world->StepFrames(14, 1.f / 30);
  EXPECT_TRUE(s->isPlaying());
  world->Step(1.f / 30);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, LoopWrapsAndScheduledPlayStartsOnTheAudioClock) {
  auto* looped = Source(0.5f, true);
  looped->Play();
  world->StepFrames(4, 0.25f);  // 1.0 s: two full cycles
  EXPECT_TRUE(looped->isPlaying());
  world->Step(0.125f);
  // 1.125 s played, less two cycles of 0.5 s, leaves 0.125.
  EXPECT_NEAR(looped->time(), 0.125f, 1e-5);

  auto* later = Source(0.5f);
  later->PlayDelayed(0.5f);
  EXPECT_TRUE(later->isPlaying());  // scheduled counts as playing
  world->Step(0.25f);
  EXPECT_FLOAT_EQ(later->time(), 0.f);
  world->Step(0.5f);  // started 0.25 s into this frame
  EXPECT_NEAR(later->time(), 0.25f, 1e-5);
  // This step brings the clip from 0.25 to its full 0.5 s, which ends it.
  world->Step(0.25f);
  EXPECT_FALSE(later->isPlaying());
}

TEST_F(AudioTest, OneShotsPlayAlongsideAndStopClearsThem) {
  auto* s = Source(1.f);
  auto shot = AudioClip::Create("click", 250, 1, 1000);
  s->PlayOneShot(shot, 0.5f);
  // Play was never called; a running one-shot alone makes the source count as playing. The shot
  // has 250 samples at 1000 Hz, so the next step finishes it.
  EXPECT_TRUE(s->isPlaying());
  world->Step(0.25f);
  EXPECT_FALSE(s->isPlaying());
  s->PlayOneShot(shot);
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
  s->clip = nullptr;
  s->Play();
  // The second call must not log again: the check below wants one warning for both.
  s->Play();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(log.Count(LogType::Warning, "Play without a clip"), 1);
}

TEST_F(AudioTest, DisablingTheObjectStopsTheSource) {
  auto* s = Source(1.f);
  s->Play();
  world->Step(0.25f);
  s->gameObject()->SetActive(false);
  // No step comes between, so deactivating the object must stop the sound at once.
  EXPECT_FALSE(s->isPlaying());
}

}  // namespace
