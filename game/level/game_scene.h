// GameScene: the layer that runs one level. It owns the tile map, the shared
// sprite sheet of the entities, the HUD, the tool strip, the hero's path and
// the level clock, and is the per-frame, touch and back-key receiver during
// play. One instance exists while a level runs (GameScene::pGame).
//
// Where things live:
//   game_scene.cpp          create / scene, initialisation, enter and exit, g_add, actionOver
//   level_loader.cpp        map properties, the "role" and "decorate" groups
//   kind_registry.cpp       the table of entity kinds the loader builds
//   tile_grid.cpp           tile <-> position, MapCollision, CheckBarriers
//   game_scene_update.cpp   the frame: clock, pop-ups, tips, world step
//   level_end.cpp           loss, win and teardown (ReleaseAll)
//   path_finding.cpp        findRoad (RoadNode, road_node.h)
//   tool_strip.cpp          the tool list and the strip's cells and taps
//   level_hud.cpp           the pause, shop and hidden-thing buttons
//   touch_input.cpp         onTouchBegan
//   pending_hooks.cpp       stand-ins for the features that are not built yet
//   game/overlays/          what opens over a level: result, pause, lost-level
//                           dialog, stamina, tips, forced steps, the gift
//                           (README.md there); SuccessAll (success_all.cpp)
//   game/overlays/tool_effects_*.cpp  the tool effects (HammerEffect ... ReviveEffect)
// Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/core/ref.h"
#include "engine/core/ref_array.h"
#include "engine/gui/table_view.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene.h"

#include "game/actors/origin.h"
#include "game/level/road_node.h"
#include "game/level/tool_node.h"
#include "game/overlays/level_freeze.h"

namespace engine {
class CharAtlasLabel;
class GuiLayer;
class ParticleSystem;
class Sprite;
class SpriteBatch;
class TMXMap;
class TMXLayer;
} // namespace engine

class DoorInside;
class ToolTableView;

// Probe flags of GameScene::MapCollision.
enum MapFlag {
    kMapEmpty = 0,
    kMapOutside = 2, // returned alone
    kMapFloor = 4,
    kMapLadder = 8,
    kMapDoor = 16,
};

class GameScene : public engine::Layer,
                  public engine::TableViewDataSource,
                  public engine::TableViewDelegate {
public:
    // Builds a level scene for sGlobal::level: null (and one log line) when
    // the map cannot be loaded.
    static engine::RefPtr<GameScene> create();
    // A new engine scene holding a new GameScene; null when create() fails.
    // Callers must check before they hand it to a transition.
    static engine::RefPtr<engine::Scene> scene();

    // The level scene being built or run (set first thing by init()).
    static GameScene*& pGame;

    GameScene();
    ~GameScene() override;
    const char* kind() const override { return "GameScene"; }
    // Every member, for level snapshots (game/level/level_snapshot.h).
    void visitState(engine::StateArchive& a) override;

    // ---- life cycle (game_scene.cpp) ------------------------------------
    bool init();
    void onEnter() override;
    void onEntryTransitionFinished() override;
    void onExit() override;

    // ---- the frame (game_scene_update.cpp) -------------------------------
    void update(float dt) override;

    // ---- touches and the back key -----------------------------------------
    bool onTouchBegan(engine::Touch& touch) override; // touch_input.cpp
    void onTouchMoved(engine::Touch&) override {}
    void onTouchEnded(engine::Touch&) override {}
    void onTouchCancelled(engine::Touch&) override {}
    void onBackKey() override; // calls the activity's dialog; play goes on

    // ---- entities ---------------------------------------------------------
    // Adds an entity sprite (or any node cut from "role.png") to rolebatch.
    void g_add(engine::Node* node, int z);
    // End of a floating message: removes node; code 100 then opens the shop.
    void actionOver(engine::Node* node, int data);

    // ---- tile grid and barriers (tile_grid.cpp) ---------------------------
    // (column, row), row 0 at the top; (-1, -1) without a map.
    engine::Vec2 tileCoordForposition(engine::Vec2 point);
    // The bottom-left corner of the tile, map pixels.
    engine::Vec2 positionForTilecoord(engine::Vec2 tile);
    // MapFlag bits at the point: 2 alone outside the map, else the OR of 4, 8, 16.
    int MapCollision(engine::Vec2 point);
    // The type of the first visible barrier whose GetBound() meets rect
    // (touching counts), or 0.
    int CheckBarriers(engine::Rect rect);

    // ---- path finding (path_finding.cpp) ----------------------------------
    // Fills `road` with a path toward target (adjusted in place); 1 on
    // success, 0 otherwise (road unchanged).
    int findRoad(engine::Vec2& target);
    // The most nodes one search expands before it gives up on a place (it
    // also ends when nothing reachable is left). Enough for every reachable
    // place of a 30 x 20 level at the usual step, and spent whole in well
    // under 1 ms (bench/game_level_path_finding.cpp).
    static constexpr int kMaxRoadExpansions = 12000;

    // ---- tool strip and HUD -------------------------------------------------
    // Adds one tool of that id to the running level (acts on pGame).
    static ToolNode* AddTool(int id);
    // Spends one unit of the selected tool and clears the selection.
    void RemoveTool();
    // Redraws the strip keeping its scroll position.
    void TopTableItem(engine::Node* node);
    // HUD widget handler: acts on the "ended" event of a touch.
    void touchEvent(engine::Node* widget, int type);
    // Every 0.5 s: restarts the screen's music after the shop closed.
    void updatemongey(float dt);
    // The strip's data source and delegate (tool_strip.cpp): 70 x 70 cells,
    // one per entry of toolnodes; cell i shows the entry whose cellindex is i.
    engine::Size cellSize(engine::TableView* table) override;
    size_t numberOfCells(engine::TableView* table) override;
    engine::RefPtr<engine::TableViewCell> cellAtIndex(engine::TableView* table, size_t index) override;
    // A tap on cell i uses the entry shown there (or holds the hammer / book).
    void cellTouched(engine::TableView* table, engine::TableViewCell* cell) override;

    // ---- tool effects (each receives the strip's entry) -----------------------
    void HammerEffect(ToolNode* node);
    void SpellBookEffect(ToolNode* node);
    void DizzinessEnemy(ToolNode* node);
    void FrozenEffect(ToolNode* node);
    void RuinEffect(ToolNode* node);
    void EyeEffect(ToolNode* node);
    void RemoveMagicEffect(ToolNode* node);
    void ShoeEffect(ToolNode* node);
    void HideEffect(ToolNode* node);
    void AdsorbEffect(ToolNode* node);
    void ReviveEffect(ToolNode* node);

    // ---- tips and overlays --------------------------------------------------
    // The free gift of two different tools (overlay4; game/overlays/new_tip.cpp):
    // its buttons get the tags base + 102 (take) and base + 110 (close).
    void ShowNewTip(int base);
    // A forced step (overlay2; game/overlays/force_tip.cpp): the level freezes,
    // a pulsing hand points at `point` (map pixels) and only a tap on the
    // step's button there goes on, doing the step. ShowForceTip darkens the
    // screen around a spotlight and moves a tool step's point onto that
    // tool's strip cell; ShowForceNotTip keeps the screen clear and the point
    // as it is.
    void ShowForceTip(engine::Vec2 point, int step);
    void ShowForceNotTip(engine::Vec2 point, int step);
    void ShowReviveTip();                               // lost-level dialog (overlay3)
    // Menu items of the level's dialogs (game/overlays/force_tip.cpp): a
    // forced step's button (tag = the step, 3..99), the gift's take (102)
    // and close (110), the lost-level dialog's leave (2).
    void keyMenuClicked(engine::Node* item);
    // The tools the gift showing offers (0 without one).
    int gifttools[2] = {0, 0};
    // Redraws the stamina icons of the HUD (game/overlays/stamina.cpp).
    void refreshTiliValue();
    // The all-achievements check after a counter changed: true (once per
    // installation) when every family has reached it just now; queues its
    // banner (game/overlays/success_all.cpp).
    bool SuccessAll();

    // ---- level end (level_end.cpp) --------------------------------------------
    // Dismantles the level's runtime state before the scene is left or rebuilt.
    void ReleaseAll();
    // How this play was decided so far: 0 not yet, 1 lost (a loss was seen),
    // 2 won (the win was handled). For hosts and tests; the game reads the
    // sGlobal flags.
    int decided() const { return decided_; }

    // ---- members, in declaration order ------------------------------------------
    // Nodes are children of this layer (or of uilayer); the pointers here do
    // not own them unless they are RefPtr.
    engine::ParticleSystem* touchparticle = nullptr;
    std::vector<engine::RefPtr<engine::Node>> pausedtargets;
    engine::SpriteBatch* rolebatch = nullptr;
    engine::RefPtr<engine::TMXMap> map;
    engine::GuiLayer* uilayer = nullptr; // the HUD's widget layer
    engine::Node* overlay1 = nullptr;  // tips overlay (its child 1001 is the tip button)
    engine::Node* overlay2 = nullptr;  // the forced step showing (on the scene's parent)
    engine::Node* overlay3 = nullptr;  // the lost-level dialog, once shown
    engine::Node* overlay4 = nullptr;  // the gift pop-up showing (on the scene's parent)
    LevelFreeze stepfreeze;            // what the forced step paused
    ToolTableView* toolview = nullptr;
    ToolNode* selectedtool = nullptr;  // an entry of toolnodes, or none
    DoorInside* innerdoor = nullptr;   // lives in the entity lists
    engine::Sprite* challengebar = nullptr;
    engine::CharAtlasLabel* challengelabel = nullptr;
    float elapsed = 0;                 // seconds played
    float timelimit = 0;               // seconds
    uint8_t enemiesmove = 1;
    uint8_t hideenemy = 0, movetip = 0, tooltip = 0, shadowtip = 0, removemagictip = 0;
    uint8_t ruinused = 0;
    uint8_t clockstopped = 0;
    engine::RefArray<Origin> barriers;   // the barrier kinds, in load order
    engine::RefArray<RoadNode> road;     // the hero's path, next step first
    engine::RefArray<ToolNode> toolnodes;
    std::vector<int> achievementqueue;
    engine::Node* suitbutton = nullptr;
    engine::Node* pausebutton = nullptr; // tag 101
    int suitfound = -1;
    int shoppulse = 0;
    int entered = 0;
    engine::Vec2 tippoint;
    float tiptimer = 0;
    engine::Vec2 bedpoint;

private:
    // level_loader.cpp
    void readMapProperties();
    void loadRoleObjects();
    void loadDecorations();
    // game_scene_update.cpp
    void showAchievementPopup();
    void runNewItemGifts();
    void runBedTips(float dt);
    void runChallengeCountdown();
    void worldStep(float dt);
    void runGuidedTips();
    // level_end.cpp
    bool handleFailure(); // false: the frame's update ends here
    void handleWin();

    engine::TMXLayer* floor_ = nullptr;
    engine::TMXLayer* ladder_ = nullptr;
    engine::TMXLayer* door_ = nullptr;
    int mapcols_ = 0, maprows_ = 0;
    // path_finding.cpp: the height of the HUD strip picture, looked up on
    // the first tap (-1 until then).
    float hudheight_ = -1;
    bool winrecorded_ = false; // this win's counters are stored
    int decided_ = 0;
    bool leftlevel_ = false; // the lost-level dialog's button was pressed
    // game/overlays/force_tip.cpp, new_tip.cpp
    void showStep(engine::Vec2 point, int step, bool darken);
    void stepTowardsEnemy();
    void closeGift(bool take);
};
