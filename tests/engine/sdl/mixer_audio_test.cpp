// Effect ids and mixer channels; the mixer itself on SDL's dummy audio driver.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/assets/file_utils.h"
#include "engine/backend/sdl/effect_channels.h"
#include "engine/backend/sdl/mixer_audio.h"
#include "engine/core/log.h"
#include "sdl_test_support.h"

using engine::sdl::EffectChannels;

namespace {

// An id stands for one play and not for a channel, so starting channel 0 again makes the earlier
// id stale. Releasing a stale id must leave the newer play alone. Id 0 means no sound: it maps to
// no channel, and it is what start returns for -1, the value SDL_mixer gives when it finds no
// channel.
TEST(EffectChannels, AnIdReachesItsChannelOnlyUntilTheChannelIsReused) {
    EffectChannels c;
    unsigned a = c.start(0), b = c.start(1);
    EXPECT_NE(a, 0u);
    EXPECT_NE(a, b);
    EXPECT_EQ(c.channelOf(a), 0);
    EXPECT_EQ(c.channelOf(b), 1);
    unsigned a2 = c.start(0); // a finished; a later play took channel 0
    EXPECT_EQ(c.channelOf(a), std::nullopt);
    EXPECT_EQ(c.channelOf(a2), 0);
    c.release(a);             // stopping the old id does not free the new play
    EXPECT_EQ(c.channelOf(a2), 0);
    c.release(a2);
    EXPECT_EQ(c.channelOf(a2), std::nullopt);
    EXPECT_EQ(c.channelOf(0), std::nullopt);
    EXPECT_EQ(c.start(-1), 0u);
    EXPECT_EQ(c.channelOf(b), 1);
    c.clear();
    EXPECT_EQ(c.channelOf(b), std::nullopt);
}

// 8-bit mono PCM at 22050 Hz, a soft square wave.
void writeWav(const std::string& path, int samples) {
    std::vector<uint8_t> data(static_cast<size_t>(samples));
    // 8-bit samples are unsigned with silence at 128, so 140 and 116 swing 12 either way. The
    // level flips every 50 samples, a period of 100, which is about 220 Hz.
    for (int i = 0; i < samples; ++i) data[static_cast<size_t>(i)] = (i / 50) % 2 ? 140 : 116;
    // WAV numbers are stored low byte first. Shifting gives that order on any host: 22050 is
    // 0x5622 and is written as 22 56 00 00.
    auto le32 = [](std::vector<uint8_t>& v, uint32_t x) {
        for (int k = 0; k < 4; ++k) v.push_back(static_cast<uint8_t>(x >> (8 * k)));
    };
    auto le16 = [](std::vector<uint8_t>& v, uint16_t x) {
        v.push_back(static_cast<uint8_t>(x)), v.push_back(static_cast<uint8_t>(x >> 8));
    };
    std::vector<uint8_t> f = {'R', 'I', 'F', 'F'};
    // The RIFF size leaves out its own first 8 bytes: the header has 44, so 36 remain plus the
    // samples. For 200 samples the field is 236 and the file 244 bytes.
    le32(f, 36 + static_cast<uint32_t>(samples));
    for (char ch : std::string("WAVEfmt ")) f.push_back(static_cast<uint8_t>(ch));
    le32(f, 16);
    le16(f, 1);     // PCM
    le16(f, 1);     // mono
    le32(f, 22050); // rate
    le32(f, 22050); // bytes per second
    le16(f, 1);     // block align
    le16(f, 8);     // bits
    for (char ch : std::string("data")) f.push_back(static_cast<uint8_t>(ch));
    le32(f, static_cast<uint32_t>(samples));
    f.insert(f.end(), data.begin(), data.end());
    FILE* out = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(out);
    std::fwrite(f.data(), 1, f.size(), out);
    std::fclose(out);
}

// Gives each test a folder with one short and one long sound and makes it the asset root, so the
// tests can name the files without a path.
class MixerAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        sdltest::useVirtualDrivers();
        writeWav(folder_.file("blip.wav"), 200);    // about 9 ms
        writeWav(folder_.file("hum.wav"), 44100);   // 2 s
        // The file system object is shared by the process, so the old root is kept here and put
        // back in TearDown.
        saved_ = engine::files().assetRoot();
        engine::files().setAssetRoot(folder_.path());
    }
    void TearDown() override { engine::files().setAssetRoot(saved_); }

    sdltest::TempFolder folder_{"tovel-mixer"};
    std::string saved_;
};

TEST_F(MixerAudioTest, AFinishedEffectsIdNeverTouchesTheSoundThatReusesItsChannel) {
    engine::sdl::MixerAudio audio;
    if (!audio.open()) GTEST_SKIP() << "SDL's dummy audio driver did not open";
    unsigned blip = audio.playEffect("blip.wav", false);
    ASSERT_NE(blip, 0u);
    auto channel = audio.channelOf(blip);
    ASSERT_TRUE(channel);
    // Wait for the short effect to end (the dummy driver plays in real time).
    for (int waited = 0; Mix_Playing(*channel) && waited < 10000; waited += 5) SDL_Delay(5);
    ASSERT_EQ(Mix_Playing(*channel), 0) << "the effect never finished";

    // Looped, so it cannot end by itself while the checks below expect it to be playing.
    unsigned hum = audio.playEffect("hum.wav", true);
    ASSERT_EQ(audio.channelOf(hum), channel) << "the free channel was not reused; nothing to test";
    EXPECT_EQ(audio.channelOf(blip), std::nullopt);
    // Both calls use the finished id. If ids were mapped straight to channels, they would pause
    // and stop the hum, which now plays on that channel.
    audio.pauseEffect(blip);
    EXPECT_EQ(Mix_Paused(*channel), 0);
    audio.stopEffect(blip);
    EXPECT_EQ(Mix_Playing(*channel), 1);

    audio.pauseEffect(hum);
    EXPECT_EQ(Mix_Paused(*channel), 1);
    audio.resumeEffect(hum);
    EXPECT_EQ(Mix_Paused(*channel), 0);
    audio.stopEffect(hum);
    EXPECT_EQ(Mix_Playing(*channel), 0);
    EXPECT_EQ(audio.channelOf(hum), std::nullopt);

    engine::log::Capture logs;
    EXPECT_EQ(audio.playEffect("music/none.mp3", false), 0u);
    // The second try also returns 0 but adds no line: a missing file is reported once, not at each
    // play.
    EXPECT_EQ(audio.playEffect("music/none.mp3", true), 0u);
    EXPECT_EQ(logs.count("missing sound music/none.mp3"), 1);

    // Music is checked through SDL_mixer's music calls, since it plays apart from the effect
    // channels.
    audio.playMusic("hum.wav", true);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    audio.pauseMusic();
    EXPECT_EQ(Mix_PausedMusic(), 1);
    audio.resumeMusic();
    EXPECT_EQ(Mix_PausedMusic(), 0);
    audio.stopMusic(true);
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    audio.shutdown();
    EXPECT_FALSE(audio.isOpen());
}

TEST_F(MixerAudioTest, NoSoundDeviceMeansSilentPlayAndOneLine) {
    // Set after SetUp has chosen the virtual drivers, so that this name is the one open() meets.
    // The environment belongs to the whole process, which is why the last line of the test puts
    // the dummy driver back.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    engine::log::Capture logs;
    engine::sdl::MixerAudio audio;
    EXPECT_FALSE(audio.open());
    EXPECT_EQ(logs.count("no sound device"), 1);
    // With no device the calls do nothing and playEffect returns 0. None of them logs, so the line
    // from open() stays the only one.
    EXPECT_EQ(audio.playEffect("blip.wav", true), 0u);
    audio.playMusic("hum.wav", true);
    audio.pauseEffect(1);
    audio.stopAllEffects();
    audio.shutdown();
    EXPECT_EQ(logs.lines().size(), 1u);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// The sound system's own complaints (ALSA prints eight lines when a machine
// has no sound card) stay off stderr: the one log line says it all.
TEST_F(MixerAudioTest, NoSoundCardWritesNothingToStderr) {
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    setenv("AUDIODEV", "tovel-no-such-sound-card", 1); // fails on any machine
    const std::string errPath = folder_.file("stderr.txt");
    // Empties the buffer before the switch, so that earlier text does not end up in the capture
    // file.
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    FILE* capture = std::fopen(errPath.c_str(), "w");
    ASSERT_TRUE(capture);
    // Swaps the descriptor itself and not just the C stream, which also catches output that a
    // library writes straight to descriptor 2.
    dup2(fileno(capture), STDERR_FILENO);
    // Results are kept in locals and checked once stderr and the environment are restored. The
    // inner block makes the audio object's destruction fall within the capture as well.
    bool opened = false;
    int noDevice = 0;
    {
        engine::log::Capture logs;
        engine::sdl::MixerAudio audio;
        opened = audio.open();
        noDevice = logs.count("no sound device");
        audio.shutdown();
    }
    // Pushes out what is still buffered while descriptor 2 points at the file; after the switch
    // back it would go to the real stderr and be missed.
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    std::fclose(capture);
    unsetenv("AUDIODEV");
    setenv("SDL_AUDIODRIVER", "dummy", 1);

    EXPECT_FALSE(opened);
    EXPECT_EQ(noDevice, 1);
    std::ifstream in(errPath);
    std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(written, "");
}

} // namespace
