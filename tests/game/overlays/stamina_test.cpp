// Stamina: the refill on the game's clock, the icons, and the introduction
// shown on the first level ever played.
#include "engine/gui/gui_layer.h"
#include "engine/gui/image_view.h"
#include "engine/services/settings.h"
#include "game/overlays/overlay_report.h"
#include "game/overlays/stamina.h"
#include "game/shell/time.h"
#include "tests/game/overlays/overlay_fixture.h"

namespace {

// Checks stamina on three paths: the timed refill called directly, the icons a level draws for it,
// and the introduction that takes the first point. The points live in a global with a stored copy,
// so the cases set or check both. The icons are counted in the level's UI layer and must agree
// with the global after a refresh, a refill or the end of the introduction.
class StaminaTest : public OverlayTest {
protected:
    static int icons(GameScene* scene) {
        int n = 0;
        for (const auto& child : scene->uilayer->children()) n += child->name() == "tiliicon" ? 1 : 0;
        return n;
    }
};

TEST_F(StaminaTest, RefillEveryThirtyMinutesWhileBelowFive) {
    struct Case {
        const char* what;
        int tili;
        int sinceMs; // since sGlobal::timerIndex
        int after;
        bool clockRestarts;
    };
    // 30 minutes are 30 * 60 * 1000 = 1800000 ms: exactly that much refills, one less does not. At
    // 5 points the clock restarts all the same, so time spent at full stamina is not saved up.
    const Case cases[] = {
        {"4 points, 30 minutes and 1 ms", 4, 1800000, 5, true},
        {"4 points, 1 ms short", 4, 1799999, 4, false},
        {"5 points: the clock restarts, nothing more", 5, 1800000, 5, true},
        {"0 points", 0, 1800000, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int now = clocktimeGetTime();
        // Subtracting as unsigned stays defined even when the clock's int has wrapped. A clock at
        // 1000 gives 1000 - 1800000 = -1799000.
        int since = static_cast<int>(static_cast<uint32_t>(now) - static_cast<uint32_t>(c.sinceMs));
        sGlobal::tili = c.tili;
        sGlobal::timerIndex = since;
        engine::settings().setInt("tili", c.tili);
        updateTimer();
        EXPECT_EQ(sGlobal::tili, c.after);
        EXPECT_EQ(engine::settings().getInt("tili"), c.after);
        EXPECT_EQ(sGlobal::timerIndex, c.clockRestarts ? now : since);
    }
}

TEST_F(StaminaTest, IconsMatchTheStamina) {
    GameScene* scene = play(1);
    ASSERT_NE(scene, nullptr);
    auto other = engine::ImageView::create(); // a hidden-thing button shares the tag range
    other->setTag(10001);
    scene->uilayer->addWidget(other);
    // The values fall, rise and fall again, so a refresh that only added or only removed icons
    // would miscount.
    for (int tili : {5, 0, 3, 5, 1}) {
        sGlobal::tili = tili;
        scene->refreshTiliValue();
        EXPECT_EQ(icons(scene), tili);
        EXPECT_EQ(other->parent(), scene->uilayer) << "other widgets stay";
    }
    EXPECT_EQ(scene->uilayer->getChildByTag(10000)->name(), "tiliicon");
    // A refill while the level runs shows at once.
    sGlobal::timerIndex = static_cast<int>(static_cast<uint32_t>(clocktimeGetTime()) - 1800000u);
    // The loop ended on 1 point, so one refill makes 2.
    frames(1);
    EXPECT_EQ(sGlobal::tili, 2);
    EXPECT_EQ(icons(scene), 2);
}

TEST_F(StaminaTest, TheIntroductionOnTheFirstLevelPlayed) {
    struct Case {
        const char* what;
        int tili;
        bool byTap;
        int after;
    };
    const Case cases[] = {
        {"closed by a tap", 5, true, 4},
        {"closed by itself after 7 s", 3, false, 2},
        {"with no stamina left it stays at 0", 0, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Must be cleared before the level loads, because the introduction is already open when
        // play returns.
        sGlobal::tiliTip = 0;
        sGlobal::tili = c.tili;
        GameScene* scene = play(1);
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(showingOverlay().which, "stamina");
        if (c.byTap) {
            EXPECT_FALSE(levelSawTap(300, 300)) << "the tap is the introduction's";
        } else {
            // 7 s are 420 frames: at 410 it must still show, and at 430 it must be gone.
            frames(60 * 7 - 10);
            EXPECT_EQ(showingOverlay().which, "stamina");
            frames(20);
        }
        EXPECT_EQ(showingOverlay().which, "");
        EXPECT_EQ(sGlobal::tili, c.after);
        EXPECT_EQ(icons(scene), c.after);
        EXPECT_EQ(sGlobal::tiliTip, 1);
        EXPECT_EQ(engine::settings().getInt("tiliTip"), 1);
        EXPECT_TRUE(levelSawTap(300, 300));
    }
}

} // namespace
