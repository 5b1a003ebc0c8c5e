// The tools that change the hero or the player: swift shoes and the
// invisibility cloak (10 s each, timed by the hero), the magnet (the rest of
// the level) and revive (stamina back to 5). Each is counted toward its
// achievement; the shoe and the cloak explain themselves once ever.
#include "engine/services/settings.h"
#include "game/actors/hero.h"
#include "game/level/game_scene.h"
#include "game/level/pending_hooks.h"
#include "game/overlays/stamina.h"
#include "game/overlays/tool_effects.h"
#include "game/shell/entities.h"
#include "game/shell/global.h"
#include "game/store/settings_keys.h"
#include "game/store/write_path.h"
#include "game/store/writers.h"

namespace {

constexpr int kFullStamina = 5;

struct StatusTool {
    unsigned bit;                 // Hero::Status
    int* counter;                 // its achievement counter
    const char* family;           // the counter's achievement rows
    int banners[3];               // at the 1st, 50th and 100th use (0: none)
    int tipslot;                  // sGlobal::bTip index of its first-use tip, -1: none
    const char* tipname;          // its toveltip row
    int text;                     // string "tip<text>", an entry of sGlobal::tiparr
};

// The tiparr entry of the string "tip<n>" (entries 0..7 hold tip16..tip23).
const std::string& tipText(int n) {
    static const std::string none;
    int i = n - 16;
    return i >= 0 && i < 8 ? sGlobal::tiparr[i] : none;
}

void useStatusTool(GameScene& scene, ToolNode* node, const StatusTool& tool) {
    if (person) person->status |= tool.bit;
    int count = raiseToolCounter(*tool.counter);
    updateachievement(tool.family, *tool.counter);
    if (int banner = bannerForCount(count, {{1, tool.banners[0]}, {50, tool.banners[1]}, {100, tool.banners[2]}}))
        scene.achievementqueue.push_back(banner);
    scene.SuccessAll();
    spendTool(scene, node, false);
    if (tool.tipslot < 0 || sGlobal::bTip[tool.tipslot]) return;
    sGlobal::bTip[tool.tipslot] = true;
    if (formatsql(sGlobal::sqlstr1, "update toveltip set isshow=1 where tipname='%s'", tool.tipname)) runsql1();
    showFloatingMessage(scene, tipText(tool.text), 40);
}

} // namespace

void GameScene::ShoeEffect(ToolNode* node) {
    useStatusTool(*this, node, {Hero::kShoes, &sGlobal::accshoenum, "accshoe", {44, 45, 46}, 12, "shoetip", 21});
}

void GameScene::HideEffect(ToolNode* node) {
    useStatusTool(*this, node,
                  {Hero::kCloak, &sGlobal::hidebodynum, "hidebody", {47, 48, 49}, 11, "hidebodytip", 22});
}

void GameScene::AdsorbEffect(ToolNode* node) {
    useStatusTool(*this, node, {Hero::kMagnet, &sGlobal::adsorbnum, "adsorb", {53, 54, 0}, -1, "", 0});
}

void GameScene::ReviveEffect(ToolNode* node) {
    raiseToolCounter(sGlobal::revivenum);
    SuccessAll();
    road.clear();
    setStamina(kFullStamina);
    refreshTiliValue();
    spendTool(*this, node, false);
}
