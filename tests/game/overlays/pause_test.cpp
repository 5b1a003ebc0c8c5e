// The pause overlay: the frozen level (actions, update, entity sounds), the
// unrolling scroll, and the five buttons with the restart's stamina rules.
#include "engine/actions/interval_actions.h"
#include "engine/gui/button.h"
#include "engine/services/audio.h"
#include "engine/services/settings.h"
#include "game/overlays/overlay_report.h"
#include "game/overlays/pause_layer.h"
#include "tests/game/overlays/overlay_fixture.h"

namespace {

// Opens the pause overlay over a running level 2, works its buttons, and reads the effects back
// from the scene, the globals, the settings and the recorded audio calls. SetUp loads the level
// once the base fixture is ready, and the restart test loads a fresh one for each case. Buttons
// are mostly tapped through the input, which runs two frames per tap, so a test takes its snapshot
// of the level's time and positions before the frames it wants to judge. "Frozen" is shown by
// equal values across many frames, and "running again" by growth past the same snapshot.
class PauseTest : public OverlayTest {
protected:
    void SetUp() override {
        OverlayTest::SetUp();
        scene = play(2);
        ASSERT_NE(scene, nullptr);
    }
    // Both the operation and the sound's id must match, so pausing some other sound does not count
    // for the walker's.
    size_t calls(const std::string& op, unsigned id) const {
        size_t n = 0;
        for (const auto& c : audio_->calls())
            if (c.op == op && c.id == id) ++n;
        return n;
    }
    GameScene* scene = nullptr;
};

TEST_F(PauseTest, FreezesTheLevelUntilContinue) {
    // The walker carries three things that stop separately: its logic, a looping sound and an
    // action. The move lasts 10 s, so it is still under way after the pause; unfrozen, it would
    // cover about 25 units in the 30 frames below.
    auto walker = entity(scene, kCook, 100, 33);
    walker->onLogic = [](TestEntity&) { return 1; };
    walker->loopsound = engine::audio().playEffect("music/zhujue_zoulu.wav", true);
    walker->runAction(engine::MoveBy::create(10, {500, 0}));
    frames(2);
    PauseLayer* pause = PauseLayer::ShowPause(scene);
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(PauseLayer::ShowPause(scene), nullptr) << "paused once";
    // Taken with the overlay already open, so nothing may change from here until "continue".
    float elapsed = scene->elapsed, x = walker->position().x;
    int logic = walker->logicCalls;
    frames(30);
    EXPECT_FLOAT_EQ(scene->elapsed, elapsed);
    EXPECT_FLOAT_EQ(walker->position().x, x) << "its action is paused";
    EXPECT_EQ(walker->logicCalls, logic);
    EXPECT_EQ(calls("pauseEffect", walker->loopsound), 1u);
    EXPECT_FALSE(levelSawTap(300, 300)) << "touches below the overlay do nothing";
    EXPECT_EQ(showingOverlay().which, "pause");

    tapWidget(pause->gui(), "continue");
    EXPECT_EQ(showingOverlay().which, "");
    // The snapshots from the pause still serve here: each value must now have grown past them.
    frames(10);
    EXPECT_GT(scene->elapsed, elapsed);
    EXPECT_GT(walker->position().x, x);
    EXPECT_GT(walker->logicCalls, logic);
    EXPECT_EQ(calls("resumeEffect", walker->loopsound), 1u);
    EXPECT_TRUE(levelSawTap(300, 300));
}

TEST_F(PauseTest, TheScrollUnrollsAndSettles) {
    PauseLayer* pause = PauseLayer::ShowPause(scene);
    ASSERT_NE(pause, nullptr);
    engine::Widget* head = engine::findWidgetIn(pause->gui(), "scrollhead_0");
    ASSERT_NE(head, nullptr);
    EXPECT_FALSE(head->isVisible());
    frames(10);
    EXPECT_TRUE(head->isVisible()) << "shown once the paper is wide";
    EXPECT_FLOAT_EQ(engine::findWidgetIn(pause->gui(), "apause")->contentSize().width, 225);
    EXPECT_FALSE(engine::findWidgetIn(pause->gui(), "scrollhead")->isVisible());
    frames(120);
    EXPECT_EQ(pause->animationState(), 7);
    EXPECT_FALSE(head->isVisible());
    // Two readings ten frames apart show that the paper has stopped moving, which the state number
    // alone would not.
    float paperY = engine::findWidgetIn(pause->gui(), "apause")->position().y;
    frames(10);
    EXPECT_FLOAT_EQ(engine::findWidgetIn(pause->gui(), "apause")->position().y, paperY) << "at rest";
}

TEST_F(PauseTest, RestartPaysWithStaminaOrARevive) {
    struct Case {
        const char* what;
        int tili, revives;
        int tiliAfter, revivesAfter;
        bool restarted;
    };
    // A restart costs one point: 3 becomes 2. With none left, one revive tool is spent and the new
    // level starts with 4. With neither, nothing is spent and the level is not replaced.
    const Case cases[] = {
        {"3 stamina", 3, 0, 2, 0, true},
        {"no stamina, two revive tools", 0, 2, 4, 1, true},
        {"no stamina, no revive tool: the shop", 0, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene = play(2);
        ASSERT_NE(scene, nullptr);
        // The global and the stored value are set together because both are checked; otherwise the
        // third case could still read the 4 stored by the second.
        sGlobal::tili = c.tili;
        engine::settings().setInt("tili", c.tili);
        sGlobal::buytoolnumber[11] = c.revives;
        sGlobal::isRepeat = false;
        // This count carries over from case to case, so it is compared with its value before the
        // tap.
        int revived = sGlobal::revivenum;
        PauseLayer* pause = PauseLayer::ShowPause(scene);
        ASSERT_NE(pause, nullptr);
        tapWidget(pause->gui(), "back");
        EXPECT_EQ(sGlobal::tili, c.tiliAfter);
        EXPECT_EQ(engine::settings().getInt("tili"), c.tiliAfter);
        EXPECT_EQ(sGlobal::buytoolnumber[11], c.revivesAfter);
        EXPECT_EQ(sGlobal::revivenum, revived + (c.revives > c.revivesAfter ? 1 : 0));
        // A restart shows as a different current level scene; without one the pointer stays the
        // same.
        EXPECT_EQ(GameScene::pGame != scene, c.restarted);
        int shops = 0;
        for (const auto& child : scene->children()) shops += child->kind() == std::string("ShopLayer");
        EXPECT_EQ(shops, c.restarted ? 0 : 1) << "the shop at the revive tool";
        if (!c.restarted) {
            EXPECT_TRUE(sGlobal::isRepeat);
            EXPECT_EQ(showingOverlay().which, "pause") << "the level stays paused under the shop";
            float elapsed = scene->elapsed;
            frames(5);
            EXPECT_FLOAT_EQ(scene->elapsed, elapsed);
        }
    }
}

TEST_F(PauseTest, SoundButtonSwitchesTheMusic) {
    PauseLayer* pause = PauseLayer::ShowPause(scene);
    ASSERT_NE(pause, nullptr);
    auto* sound = dynamic_cast<engine::Button*>(engine::findWidgetIn(pause->gui(), "sound"));
    ASSERT_NE(sound, nullptr);
    tapWidget(pause->gui(), "sound");
    EXPECT_EQ(sGlobal::havemusic, 0);
    EXPECT_EQ(sound->normalPicture(), "tovelpause_1/4.png");
    // Forgets the calls made so far, so that only music started by the second tap can satisfy the
    // check below.
    audio_->clear();
    tapWidget(pause->gui(), "sound");
    EXPECT_EQ(sGlobal::havemusic, 1);
    EXPECT_EQ(sound->normalPicture(), "tovelpause_1/9.png");
    bool played = false;
    for (const auto& c : audio_->calls()) played = played || c.op == "playMusic";
    EXPECT_TRUE(played) << "the level's music again";
}

TEST_F(PauseTest, HelpContinuesThenOpensTheTipBook) {
    PauseLayer* pause = PauseLayer::ShowPause(scene);
    ASSERT_NE(pause, nullptr);
    tapWidget(pause->gui(), "help");
    OverlayReport book = showingOverlay();
    // "tip" rather than "pause": the pause overlay has given way to the book, and the level stays
    // frozen under it.
    EXPECT_EQ(book.which, "tip");
    EXPECT_EQ(book.page, 8) << "the book opens on its last page";
    float elapsed = scene->elapsed;
    frames(5);
    EXPECT_EQ(scene->elapsed, elapsed) << "the book freezes the level";
    // One tip was closed. No second "continue" is needed, as the growing time below shows.
    EXPECT_EQ(closeShowingTips(), 1);
    frames(5);
    EXPECT_GT(scene->elapsed, elapsed);
}

TEST_F(PauseTest, InfoLeavesForTheLevelGridWithoutStamina) {
    sGlobal::tili = 3;
    auto e = entity(scene, kCook, 100, 33);
    PauseLayer* pause = PauseLayer::ShowPause(scene);
    ASSERT_NE(pause, nullptr);
    tapWidget(pause->gui(), "info");
    EXPECT_EQ(nextScreen(), "SecondScene");
    EXPECT_FALSE(objects.contains(e.get()));
    EXPECT_EQ(sGlobal::tili, 3);
    // The frame at the end of the tap has already taken up the scene change, so a scene waiting
    // now could only come from this second press.
    pause->pressButton(PauseLayer::kInfo);
    EXPECT_EQ(engine::director().nextScene(), nullptr) << "left once";
}

TEST_F(PauseTest, ADecidedLevelIsNotPaused) {
    sGlobal::isover = 1;
    frames(1);
    EXPECT_EQ(PauseLayer::ShowPause(scene), nullptr);
    // The back key is tried as well as the direct call; neither may bring up an overlay once the
    // level is decided.
    engine::director().input().backKey();
    frames(1);
    EXPECT_EQ(showingOverlay().which, "");
}

} // namespace
