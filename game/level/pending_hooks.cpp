// Stand-ins for the calls into features that are not built yet (see
// pending_hooks.h). Each logs what it skipped (once per process at info
// level, then at debug level, so a running level does not flood the log)
// and does nothing else. A feature that is built defines its calls in its
// own file, and their stand-ins are deleted here.
#include "game/level/pending_hooks.h"

#include <set>

#include "engine/core/log.h"
#include "game/level/game_scene.h"
#include "game/shell/global.h"

namespace {

// `what` is always a literal, so its address names it.
void skipped(const char* what) {
    // The most recent calls only: a long play must not grow the record.
    std::vector<std::string>& calls = pendingHookCalls();
    if (calls.size() >= 256) calls.erase(calls.begin());
    calls.emplace_back(what);
    static std::set<const char*> told;
    if (told.insert(what).second)
        engine::log::info("level: not built yet, skipped: %s", what);
    else
        engine::log::debug("level: not built yet, skipped: %s", what);
}

} // namespace

std::vector<std::string>& pendingHookCalls() {
    static std::vector<std::string> calls;
    return calls;
}

// ---- tool strip and HUD widgets ------------------------------------------------
void createToolStrip(GameScene*) {
    skipped("the tool strip");
}

void createHudButtons(GameScene*) {
    skipped("the pause and shop buttons");
}

engine::Node* makeSuitButton(GameScene*, const char*, engine::Vec2, int) {
    skipped("the hidden-thing button");
    return nullptr;
}

ToolNode* GameScene::AddTool(int) {
    skipped("GameScene::AddTool (tool list)");
    return nullptr;
}

void GameScene::RemoveTool() {
    skipped("GameScene::RemoveTool (tool list)");
    selectedtool = nullptr;
}

void GameScene::TopTableItem(engine::Node*) {
    skipped("GameScene::TopTableItem (tool strip)");
}

void GameScene::touchEvent(engine::Node*, int) {
    skipped("GameScene::touchEvent (HUD widgets)");
}

bool toolStripTouchBegan(GameScene*, engine::Touch&) {
    skipped("the tool strip's touches");
    return false;
}

engine::Vec2 toolStripPosition(GameScene*) {
    skipped("the tool strip's position");
    return {sGlobal::mapw / 2 - 170, 550};
}

// ---- overlays ------------------------------------------------------------------
void openShop(GameScene*) {
    skipped("the shop overlay");
}

void enableTipButton(GameScene*) {
    skipped("the tip overlay's button");
}

void showGameTip(GameScene*, int) {
    skipped("the level tips (GameTip)");
}

void openShopAtRevive(GameScene*) {
    skipped("openShopAtRevive: the shop at the revive tool");
}

// ---- screens the level leads to ---------------------------------------------------
void openLevelGrid() {
    skipped("openLevelGrid: the level grid (SecondScene)");
}

void openWorldSelection() {
    skipped("openWorldSelection: the world selection");
}

void showLoginReward(engine::Node*) {
    skipped("showLoginReward: the daily login reward (LoginReward::ShowReward)");
}

void showAchievements(engine::Node*) {
    skipped("showAchievements: the achievements overlay (GameAchievement::ShowAchievement)");
}

void showShopOver(engine::Node*) {
    skipped("showShopOver: the shop (ShopLayer::ShowShop)");
}

void GameScene::ShowNewTip(int) {
    skipped("the new-item overlay (ShowNewTip)");
}

void GameScene::ShowForceNotTip(engine::Vec2, int) {
    skipped("the forced tips (ShowForceNotTip)");
}

void GameScene::ShowForceTip(engine::Vec2, int) {
    skipped("the forced tips (ShowForceTip)");
}

