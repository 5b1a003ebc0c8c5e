/*
 * Checks that the recording audio object logs each call in order while keeping track of the music,
 * and that the process-wide audio object can be replaced. The expectations read the call list by
 * index, so they depend on the exact sequence of calls made above them.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/services/audio.h"

using namespace engine;

TEST(RecordingAudio, RecordsEveryCallAndTracksTheMusic) {
    RecordingAudio a;
    a.playMusic("music/world3.mp3", true);
    unsigned step = a.playEffect("music/step.mp3", true);
    unsigned hit = a.playEffect("music/hit.mp3", false);
    a.pauseMusic();
    EXPECT_FALSE(a.musicPlaying());
    a.resumeMusic();
    EXPECT_TRUE(a.musicPlaying());
    a.pauseEffect(step);
    a.stopMusic(false);
    a.resumeMusic(); // stopped music does not come back on resume
    EXPECT_FALSE(a.musicPlaying());
    EXPECT_EQ(a.currentMusic(), "music/world3.mp3");

    EXPECT_NE(step, 0u);
    EXPECT_NE(hit, 0u);
    EXPECT_NE(step, hit);
    // Queries such as musicPlaying leave no entry. Index 3 is the pause, 4 the first resume and 7
    // the second, recorded although it starts nothing.
    ASSERT_EQ(a.calls().size(), 8u);
    const auto& c = a.calls();
    EXPECT_EQ(c[0].op, "playMusic");
    EXPECT_EQ(c[0].path, "music/world3.mp3");
    EXPECT_TRUE(c[0].flag);
    EXPECT_EQ(c[1].id, step);
    EXPECT_TRUE(c[1].flag);
    EXPECT_FALSE(c[2].flag);
    EXPECT_EQ(c[5].op, "pauseEffect");
    EXPECT_EQ(c[5].id, step);
    EXPECT_EQ(c[6].op, "stopMusic");
    EXPECT_FALSE(c[6].flag);
    EXPECT_EQ(a.count("resumeMusic"), 2);
}

TEST(RecordingAudio, EffectIdsAreNeverZeroOrReused) {
    RecordingAudio a;
    std::set<unsigned> ids;
    for (int i = 0; i < 1000; ++i) ids.insert(a.playEffect("e.mp3", false));
    EXPECT_EQ(ids.size(), 1000u);
    EXPECT_EQ(ids.count(0u), 0u);
}

TEST(Audio, ProcessAudioIsSwappableAndNullRestoresARecorder) {
    auto mine = std::make_shared<RecordingAudio>();
    setAudio(mine);
    audio().playEffect("x.mp3", false);
    EXPECT_EQ(mine->count("playEffect"), 1);
    setAudio(nullptr);
    auto* fresh = dynamic_cast<RecordingAudio*>(&audio());
    ASSERT_NE(fresh, nullptr);
    // mine still owns the old recorder, so its address cannot have been reused.
    EXPECT_NE(fresh, mine.get());
    EXPECT_TRUE(fresh->calls().empty());
}
