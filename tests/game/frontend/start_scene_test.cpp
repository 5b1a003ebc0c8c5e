// The start screen: loading once per process, the title's buttons and
// switches, the achievements badge. It runs on the game's asset pack, in a
// fresh data directory, with the writer thread running.
#include "game/frontend/start_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/assets/animation_cache.h"
#include "engine/assets/armature_cache.h"
#include "engine/assets/file_utils.h"
#include "engine/core/clock.h"
#include "engine/core/task_queue.h"
#include "engine/director/director.h"
#include "engine/director/transition.h"
#include "engine/gui/button.h"
#include "engine/gui/gui_layer.h"
#include "engine/gui/scroll_view.h"
#include "engine/gui/text_label.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/services/audio.h"
#include "engine/services/settings.h"
#include "game/frontend/level_scene.h"
#include "game/frontend/login_reward.h"
#include "game/shell/class_statics.h"
#include "game/shell/global.h"
#include "game/shell/sql_queue.h"
#include "game/shell/strings.h"
#include "game/store/achievements.h"
#include "game/store/database.h"
#include "game/store/write_path.h"

namespace {

namespace fs = std::filesystem;

// Builds start screens, steps them frame by frame and checks what they load, show, store and play.
// The step in StartScene_loadprocess outlives a single screen and decides what a new one does:
// from step 1 it goes through the loading, at kTitleStep it builds the title. The loading test
// starts at 1, while the others call title(), which sets the final step first. Time comes from a
// virtual clock and sound goes to a recorder, so the tests can count frames and ask which music is
// playing.
class StartSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::director().reset();
        // mkdtemp writes the generated name over the X's in place, so it needs a writable buffer,
        // and dir_ can be taken from it only afterwards.
        std::string tmpl = (fs::temp_directory_path() / "tovel-start-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl + "/";
        engine::files().setAssetRoot(TOVEL_ASSET_PACK);
        engine::files().setWritablePath(dir_);
        engine::setSettings(std::make_shared<engine::SettingsStore>(dir_ + "settings.ini"));
        engine::setClock(std::make_shared<engine::VirtualClock>());
        audio_ = std::make_shared<engine::RecordingAudio>();
        engine::setAudio(audio_);
        // Comes before the screen size and the write path are set, so that resetting the statics
        // cannot undo them.
        sGlobal::restoreInitialValues();
        sGlobal::screenx = 960;
        sGlobal::screeny = 640;
        std::snprintf(sGlobal::writepath, sizeof sGlobal::writepath, "%s", dir_.c_str());
    }

    // Takes things down from the users to what they use: the screen goes first, then the queued
    // statements are drained, the writer thread is stopped and the database is closed. The
    // directory is removed last, when the database in it is no longer open, and the error code
    // keeps a failed removal from throwing.
    void TearDown() override {
        engine::director().reset();
        drain_sql(10000);
        stopsqlthread();
        closedb();
        engine::setAudio(nullptr);
        engine::setSettings(nullptr);
        engine::setClock(nullptr);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // Shows a new start screen now and returns its layer.
    StartScene* show() {
        // The reset drops the previous screen before the new one is built. The returned pointer
        // owns nothing, so it must not be used after the next show() or reset.
        engine::director().reset();
        auto scene = StartScene::scene();
        engine::director().runWithScene(scene);
        return dynamic_cast<StartScene*>(scene->children().front().get());
    }

    // One frame, after the background loads have answered (as the headless
    // host runs its frames).
    void frame() {
        // Waiting first makes the number of frames a test needs independent of how fast the
        // background threads are.
        engine::mainQueue().waitForBackgroundWork();
        engine::director().tick();
    }

    // Daily rewards showing over the start screen `s`.
    static int rewardsOver(StartScene* s) {
        int n = 0;
        for (const auto& c : s->children()) n += dynamic_cast<LoginReward*>(c.get()) != nullptr;
        return n;
    }

    // Whether the world selection shows or is being faded to, a frame after
    // it was asked for.
    bool goingToTheWorlds() {
        // The frame lets the director take up the requested scene. If none is pending, the running
        // scene is examined, and a transition is replaced by the scene it brings in. The search
        // then goes down the whole tree, as the LevelScene need not be the scene's direct child.
        frame();
        engine::Scene* next = engine::director().nextScene();
        if (!next) next = engine::director().runningScene();
        if (auto* fade = dynamic_cast<engine::Transition*>(next)) next = fade->inScene();
        if (!next) return false;
        // A std::function, because the lambda calls itself and so needs a name with a known type.
        std::function<bool(engine::Node*)> has = [&](engine::Node* n) {
            if (dynamic_cast<LevelScene*>(n)) return true;
            for (const auto& c : n->children())
                if (has(c.get())) return true;
            return false;
        };
        return has(next);
    }

    // The title screen of a process whose loading is done.
    StartScene* title() {
        // At this step a new screen skips the loading; the frame after show() is the one in which
        // it builds the title.
        StartScene_loadprocess.store(StartScene::kTitleStep);
        StartScene* s = show();
        frame();
        return s;
    }

    // Ends in a slash, as file names are appended to it directly.
    std::string dir_;
    // Shared with the engine, so the tests can ask the recorder what was played.
    std::shared_ptr<engine::RecordingAudio> audio_;
};

// Compares the end of the texture's path, so the folder in front of the picture does not matter.
// Sprites without a texture are passed over, and grandchildren are not searched.
bool hasChildShowing(engine::Node* parent, const std::string& picture) {
    for (const auto& c : parent->children())
        if (auto* s = dynamic_cast<engine::Sprite*>(c.get()); s && s->texture() && s->texture()->path().ends_with(picture))
            return true;
    return false;
}

TEST_F(StartSceneTest, TheFirstVisitLoadsEverythingOnceAReturnShowsTheTitleAtOnce) {
    ASSERT_TRUE(startsqlthread());
    engine::settings().setString("tiporder", "32");
    StartScene_loadprocess.store(1);
    StartScene* first = show();
    frame();
    EXPECT_TRUE(hasChildShowing(first, "companylogo.png"));
    EXPECT_FALSE(first->titleBuilt());
    // Starts at 1 for the frame already run above. The limit turns a loading that gets stuck into
    // a failure that names its step, where the loop would otherwise never end.
    int frames = 1;
    while (StartScene_loadprocess.load() < StartScene::kTitleStep && frames < 2000) {
        frame();
        ++frames;
    }
    ASSERT_GE(StartScene_loadprocess.load(), StartScene::kTitleStep) << "stuck at step " << StartScene_loadprocess.load();
    // Reaching the last step does not build the title yet; that takes one more frame.
    frame();
    EXPECT_TRUE(first->titleBuilt());
    EXPECT_FALSE(hasChildShowing(first, "companylogo.png"));
    EXPECT_FALSE(hasChildShowing(first, "loadfnt.png"));
    // What the loading was for.
    EXPECT_TRUE(sGlobal::pdb.load() != nullptr);
    EXPECT_EQ(StartScene::loadPercent(), 100.0f);
    EXPECT_TRUE(engine::animations().has("smoke"));
    EXPECT_TRUE(engine::animations().has("dooreffect"));
    EXPECT_NE(engine::armatures().find(StartScene::kArmatureFile), nullptr);
    EXPECT_EQ(sGlobal::levelnum > 0, true);
    // A fresh install has day 1 due: offered once, during loading.
    EXPECT_EQ(rewardsOver(first), 1);
    EXPECT_EQ(audio_->currentMusic().empty(), false);
    // The loading tip: entry 32 of the tip map, and the next start shows 33.
    EXPECT_EQ(sGlobal::loadtip, gameString("loadtip5"));
    EXPECT_FALSE(sGlobal::loadtip.empty());
    EXPECT_EQ(engine::settings().getString("tiporder"), "33");

    // Back from another screen: no logo, no loading, no second reward.
    StartScene* back = show();
    // The step is still at kTitleStep from the first screen, so a single frame is enough to build
    // this title.
    frame();
    EXPECT_TRUE(back->titleBuilt());
    EXPECT_FALSE(hasChildShowing(back, "companylogo.png"));
    EXPECT_FALSE(hasChildShowing(back, "loadfnt.png"));
    EXPECT_EQ(rewardsOver(back), 0);
    EXPECT_EQ(engine::settings().getString("tiporder"), "33"); // no second tip chosen
}

TEST_F(StartSceneTest, TheBadgeCountsTheRewardsReadyToBeTaken) {
    const struct {
        const char* what;
        int* counter;
        int value;
        int takenThreshold; // a reward of the family already taken (0: none)
        int expected;
    } cases[] = {
        {"nothing done", &sGlobal::keys, 0, 0, 0},
        {"60 keys: thresholds 1 and 50", &sGlobal::keys, 60, 0, 2},
        {"60 keys, the 50 taken", &sGlobal::keys, 60, 50, 1},
        {"180 keys: all four", &sGlobal::keys, 180, 0, 4},
        {"100 clowns: tiers 1, 50 and 100", &sGlobal::hitclowns, 100, 0, 3},
        {"25 things found", &sGlobal::findthingnum, 25, 0, 3},
        {"hidden bed 199: only the first", &sGlobal::hidebeds, 199, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The count runs over all families, so a value left by an earlier row would be added in:
        // the 180 keys would bring 4 more to the 3 of the clowns.
        sGlobal::restoreInitialValues();
        int value = c.value;
        if (c.takenThreshold) {
            const char* family = c.counter == &sGlobal::keys ? "keys" : "";
            // The mark for a taken reward is kept in the counter's own value, so the returned
            // number is what goes into the counter. With 60 keys the thresholds 1 and 50 are
            // reached; once the 50 is marked, one remains.
            value = markRewardTaken(value, family, c.takenThreshold);
        }
        *c.counter = value;
        // Needs no screen, so the count is checked by itself before the badge that shows it.
        EXPECT_EQ(StartScene::countClaimable(), c.expected);

        StartScene* s = title();
        EXPECT_EQ(s->redTipCount(), c.expected);
        engine::Widget* achieve = s->gui()->widget("achieve");
        ASSERT_NE(achieve, nullptr);
        engine::Node* badge = achieve->getChildByTag(StartScene::kBadge);
        if (c.expected == 0) {
            // With nothing to claim there is no badge at all, rather than one showing 0.
            EXPECT_EQ(badge, nullptr);
            continue;
        }
        ASSERT_NE(badge, nullptr);
        ASSERT_FALSE(badge->children().empty());
        auto* text = dynamic_cast<engine::TextLabel*>(badge->children().front().get());
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text(), std::to_string(c.expected));
        // Recounting replaces the badge rather than adding a second one.
        s->addRedTip();
        int badges = 0;
        for (const auto& child : achieve->children()) badges += child->tag() == StartScene::kBadge;
        EXPECT_EQ(badges, 1);
    }
}

TEST_F(StartSceneTest, ChallengeOpensOnceThenLeadsStraightToTheWorlds) {
    StartScene* s = title();
    // With the writer stopped, statements stay in presqlarray where they can be read. Clearing it
    // drops what was queued earlier, so the size below counts this press alone.
    stopsqlthread();
    presqlarray.clear();
    s->pressButton(StartScene::kChallenge);
    EXPECT_EQ(sGlobal::gamemode, 1);
    EXPECT_EQ(sGlobal::enablechallenge, 1);
    ASSERT_EQ(presqlarray.size(), 1u);
    EXPECT_EQ(presqlarray[0], "update tovelextend set describe='1' where extendid='9'");
    EXPECT_TRUE(goingToTheWorlds());

    // enablechallenge is still 1 from the first press, so this one must neither raise the
    // introduction flag again nor queue a second statement.
    sGlobal::gamemode = 0;
    sGlobal::isfirstenable = 0;
    s = title();
    s->pressButton(StartScene::kChallenge);
    EXPECT_EQ(sGlobal::gamemode, 1);
    EXPECT_EQ(sGlobal::isfirstenable, 0);
    EXPECT_EQ(presqlarray.size(), 1u);
    EXPECT_TRUE(goingToTheWorlds());
    // The writer is stopped, so the statement is removed here and not left for the drain in
    // TearDown.
    presqlarray.clear();
}

TEST_F(StartSceneTest, MusicOffAndOnAgainRestartsTheTitleMusic) {
    StartScene* s = title();
    const std::string music = audio_->currentMusic();
    ASSERT_FALSE(music.empty());
    auto* button = s->gui()->widget<engine::Button>("music");
    ASSERT_NE(button, nullptr);

    s->pressButton(StartScene::kMusic);
    EXPECT_EQ(sGlobal::havemusic, 0);
    EXPECT_FALSE(audio_->musicPlaying());
    EXPECT_EQ(button->normalPicture(), "tovelstart_1/music2.png");

    // The second press is made with the settings popup open, and the title's own button has to
    // change its picture all the same.
    s->showSet();
    ASSERT_NE(s->settingsPopup(), nullptr);
    // Starts the recording afresh, so the music found below must come from this press.
    audio_->clear();
    s->pressButton(StartScene::kMusic);
    EXPECT_EQ(sGlobal::havemusic, 1);
    EXPECT_EQ(button->normalPicture(), "tovelstart_1/music1.png");
    EXPECT_EQ(audio_->currentMusic(), music);
    EXPECT_TRUE(audio_->musicPlaying());
}

TEST_F(StartSceneTest, TheSettingsPanelSlidesBetweenShutAndOpen) {
    StartScene* s = title();
    auto* panel = s->gui()->widget<engine::ScrollView>("setscroll");
    ASSERT_NE(panel, nullptr);
    // The upper edge, as y is the panel's lower one. It must stay put while the panel opens and
    // shuts, so the position has to move against the height.
    const float top = panel->position().y + panel->contentSize().height;
    for (int i = 0; i < 20; ++i) frame();
    EXPECT_LE(panel->innerContainerSize().height, 1.0f);
    EXPECT_FLOAT_EQ(panel->position().y + panel->contentSize().height, top);

    s->pressButton(StartScene::kSet);
    EXPECT_EQ(s->settingsDirection(), 1);
    // 40 frames are about 0.67 s, which leaves the 0.5 s turn time to end at exactly 90 degrees.
    for (int i = 0; i < 40; ++i) frame(); // the button turns in 0.5 s
    EXPECT_FLOAT_EQ(panel->innerContainerSize().height, 150.0f);
    EXPECT_FLOAT_EQ(panel->position().y + panel->contentSize().height, top);
    EXPECT_FLOAT_EQ(s->gui()->widget("set")->rotation(), 90.0f);
}

} // namespace
