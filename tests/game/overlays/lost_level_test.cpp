// The lost-level dialog: opened once, two seconds after the loss (also when
// the challenge time ran out), taking every touch; its button leaves for the
// level grid once, without spending stamina.
#include "engine/scene/menu_item.h"
#include "game/overlays/overlay_report.h"
#include "game/shell/time.h"
#include "tests/game/overlays/overlay_fixture.h"

namespace {

// Plays a level into a loss, by running out the challenge time or by setting the over flag, and
// checks the dialog that follows. dialogs() counts it among the scene's direct children and
// leaveButton() finds its button at any depth. The tests advance frames past the two-second delay
// before looking for it.
class LostLevelTest : public OverlayTest {
protected:
    int dialogs(GameScene* scene) const {
        int n = 0;
        for (const auto& child : scene->children()) n += child->name() == "revivetip" ? 1 : 0;
        return n;
    }
    engine::MenuItem* leaveButton(GameScene* scene) const {
        // The lambda calls itself through the std::function it is stored in, which is why it
        // captures by reference. The search is depth first and needs both the type and the name to
        // match.
        std::function<engine::MenuItem*(engine::Node*)> find = [&](engine::Node* n) -> engine::MenuItem* {
            if (auto* item = dynamic_cast<engine::MenuItem*>(n); item && n->name() == "no") return item;
            for (const auto& c : n->children())
                if (auto* item = find(c.get())) return item;
            return nullptr;
        };
        return find(scene);
    }
};

TEST_F(LostLevelTest, ChallengeTimeOutDecidesTheLevelOnce) {
    sGlobal::gamemode = 1;
    GameScene* scene = play(1); // 12 s
    ASSERT_NE(scene, nullptr);
    // One frame of 1/60 s takes 11.99 past the 12 s limit.
    scene->elapsed = 11.99f;
    int lostAt = 0;
    for (int i = 0; i < 60 * 12; ++i) {
        frames(1);
        if (!lostAt && scene->decided() == 1) lostAt = clocktimeGetTime();
        if (dialogs(scene) > 0 && showingOverlay().which != "lost") ADD_FAILURE() << "the dialog is in front";
    }
    ASSERT_NE(lostAt, 0);
    EXPECT_EQ(dialogs(scene), 1) << "one dialog in ten seconds after the time ran out";
    EXPECT_EQ(sGlobal::isover, 0) << "the loss is not raised again";
}

TEST_F(LostLevelTest, TheDialogTakesEveryTouchAndLeavesOnce) {
    GameScene* scene = play(1);
    ASSERT_NE(scene, nullptr);
    sGlobal::tili = 2;
    auto e = entity(scene, kCook, 100, 33);
    sGlobal::isover = 1;
    // Two seconds of frames plus two spare ones, so the delayed dialog is up.
    frames(60 * 2 + 2);
    ASSERT_EQ(dialogs(scene), 1);
    EXPECT_FALSE(levelSawTap(300, 300));
    EXPECT_EQ(showingOverlay().which, "lost");
    engine::MenuItem* leave = leaveButton(scene);
    ASSERT_NE(leave, nullptr);
    EXPECT_EQ(leave->tag(), 2);
    scene->keyMenuClicked(leave);
    // Kept so the second click can be shown to leave this same scene pending.
    engine::Scene* grid = engine::director().nextScene();
    scene->keyMenuClicked(leave);
    EXPECT_EQ(nextScreen(), "SecondScene");
    EXPECT_EQ(engine::director().nextScene(), grid) << "left once";
    EXPECT_FALSE(objects.contains(e.get()));
    EXPECT_EQ(sGlobal::tili, 2) << "no stamina spent";
}

} // namespace
