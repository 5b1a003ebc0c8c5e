// The desktop's own exit dialog on the back key: shown over the start
// screen or a level, the level going on behind it, never the pause overlay.
#include "app/desktop/quit_dialog.h"

#include <gtest/gtest.h>

#include "app/host/host_options.h"
#include "app/host/host_setup.h"
#include "engine/director/director.h"
#include "engine/scene/scene.h"
#include "engine/services/settings.h"
#include "game/level/game_scene.h"
#include "game/overlays/overlay_report.h"
#include "game/shell/app_entry.h"
#include "game/shell/java.h"

namespace {

engine::Node* dialogOnScreen() {
    engine::Scene* scene = engine::director().runningScene();
    return scene ? scene->getChildByName(desktop::QuitDialog::kNodeName) : nullptr;
}

TEST(QuitDialog, TheBackKeyDuringALevelAsksToQuitWhileTheLevelGoesOn) {
    host::TempDir data("tovel-quit");
    host::HostOptions opts;
    opts.dataDir = data.path();
    opts.level = 7;
    host::configureServices(opts, host::ClockMode::Virtual);
    engine::settings().setInt("tiliTip", 1); // the stamina introduction was seen
    desktop::QuitDialog dialog;
    dialog.install();
    ASSERT_EQ(host::launchGame(opts), host::GameStart::Level);
    for (int i = 0; i < 60; ++i) engine::director().tick();
    ASSERT_NE(GameScene::pGame, nullptr);
    // Close the level's picture tips first, as a player would.
    for (int i = 0; i < 5 && showingOverlay().which == "tip"; ++i) {
        std::optional<engine::Vec2> close = overlayButtonPoint("close");
        ASSERT_TRUE(close.has_value());
        engine::director().input().touchBegan(1, close->x, close->y);
        engine::director().tick();
        engine::director().input().touchEnded(1, close->x, close->y);
        engine::director().tick();
    }
    ASSERT_EQ(showingOverlay().which, "");

    engine::director().input().backKey();
    engine::director().tick();
    EXPECT_NE(dialogOnScreen(), nullptr);
    EXPECT_EQ(showingOverlay().which, ""); // no pause overlay
    const float before = GameScene::pGame->elapsed;
    for (int i = 0; i < 60; ++i) engine::director().tick();
    EXPECT_GT(GameScene::pGame->elapsed, before); // the level's clock runs on

    // Escape again closes it; Stay closes it; Quit asks the host to end.
    engine::director().input().backKey();
    engine::director().tick();
    EXPECT_EQ(dialogOnScreen(), nullptr);
    EXPECT_TRUE(showDlg());
    dialog.press("stay");
    EXPECT_EQ(dialogOnScreen(), nullptr);
    EXPECT_FALSE(dialog.quitAsked());
    EXPECT_TRUE(showDlg());
    dialog.press("quit");
    EXPECT_TRUE(dialog.quitAsked());

    setHostExitDialog({});
    endApplication();
    engine::director().reset();
}

} // namespace
