/*
 * Checks which calls reach the audio service when the screen changes, when sound or music is
 * switched off, and on the result screen. Each test sets the screen id, world or switches in
 * sGlobal, calls ChangeScene or a play function, and reads the recorder. ChangeScene stops the
 * music, stores the new id unless it is above 4, and starts the music that belongs to the screen.
 * The stored id matters later, since it can silence everything or bring back the world's music.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/services/audio.h"
#include "game/shell/audio.h"
#include "game/shell/global.h"

namespace {

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        sGlobal::restoreInitialValues();
        rec = std::make_shared<engine::RecordingAudio>();
        engine::setAudio(rec);
    }
    void TearDown() override {
        engine::setAudio(nullptr);
        sGlobal::restoreInitialValues();
    }
    std::shared_ptr<engine::RecordingAudio> rec;
};

} // namespace

TEST_F(AudioTest, ScreenIdsAndTheirMusic) {
    // For screen 4 the file number is the world index plus one, so index 2 plays world3.mp3.
    struct Case {
        int before;
        int world;
        int id;
        const char* music; // "" = none started
        int after;
    } cases[] = {
        {0, 0, 1, "music/startscene.mp3", 1},
        {1, 0, 2, "music/levelscene.mp3", 2},
        {2, 0, 3, "music/levelscene.mp3", 3},
        {3, 2, 4, "music/world3.mp3", 4},
        {3, 5, 4, "music/world6.mp3", 4},
        {4, 0, 5, "music/uiscene.mp3", 4},  // overlays keep the stored id
        {4, 0, 7, "music/uiscene.mp3", 4},
        {2, 0, 8, "music/uiscene.mp3", 2},
        {4, 0, 9, "", 4},                    // nothing for 9
        {4, 0, 0, "", 0},                    // stored (at most 4), no music
        {1, 0, -3, "", -3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        sGlobal::cursceneid = c.before;
        sGlobal::bigworldnum = c.world;
        // Needed for calls()[0] to be the first call of this case and not one left from the case
        // before.
        rec->clear();
        EXPECT_EQ(ChangeScene(c.id), 1);
        EXPECT_EQ(sGlobal::cursceneid, c.after);
        ASSERT_FALSE(rec->calls().empty());
        EXPECT_EQ(rec->calls()[0].op, "stopMusic");
        EXPECT_FALSE(rec->calls()[0].flag); // not released
        if (*c.music) {
            ASSERT_EQ(rec->calls().size(), 2u);
            EXPECT_EQ(rec->calls()[1].op, "playMusic");
            EXPECT_EQ(rec->calls()[1].path, c.music);
            EXPECT_TRUE(rec->calls()[1].flag); // looping
        } else {
            EXPECT_EQ(rec->calls().size(), 1u);
        }
    }
}

TEST_F(AudioTest, OverlayMusicThenBackToTheWorld) {
    sGlobal::bigworldnum = 1;
    ChangeScene(4);
    ChangeScene(5);
    EXPECT_EQ(rec->currentMusic(), "music/uiscene.mp3");
    EXPECT_EQ(sGlobal::cursceneid, 4);
    // The overlay left 4 in cursceneid, so passing that value back restarts the music of world
    // index 1.
    ChangeScene(sGlobal::cursceneid);
    EXPECT_EQ(rec->currentMusic(), "music/world2.mp3");
    EXPECT_TRUE(rec->musicPlaying());
}

TEST_F(AudioTest, SwitchesAndTheResultScreenSilenceEverything) {
    // With both switches on an effect gets a nonzero id, which gives the zeros below their
    // meaning.
    EXPECT_NE(playEffect("music/a.mp3", true), 0u);

    sGlobal::havesound = 0;
    EXPECT_EQ(playEffect("music/a.mp3", true), 0u);
    sGlobal::havesound = 1;
    sGlobal::havemusic = 0;
    rec->clear();
    EXPECT_EQ(playBackgroundMusic("music/b.mp3", true), 0);
    EXPECT_EQ(ChangeScene(1), 1);
    EXPECT_EQ(rec->count("playMusic"), 0);

    sGlobal::havemusic = 1;
    // Set by hand, because ChangeScene does not store ids above 4. The counts below start from the
    // clear() above, so the effect played at the top is not among them.
    sGlobal::cursceneid = 9;
    EXPECT_EQ(playEffect("music/a.mp3", false), 0u);
    playBackgroundMusic("music/b.mp3", true);
    ChangeScene(5); // overlay music is not started over the result screen either
    EXPECT_EQ(rec->count("playEffect"), 0);
    EXPECT_EQ(rec->count("playMusic"), 0);
}
