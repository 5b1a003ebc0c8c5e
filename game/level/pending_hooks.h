// Calls from the level runtime into features that are not built yet (the
// tool strip and HUD, stamina, tips, the shop, the level result, some calls
// into guards). Each is one function here whose stand-in definition in
// pending_hooks.cpp logs what was skipped. When a feature is built, its real
// definition goes into the feature's own file and the stand-in is deleted
// from pending_hooks.cpp. No stand-in pretends that the skipped thing
// happened.
//
// GameScene members that belong to those features (AddTool, RemoveTool,
// TopTableItem, touchEvent, the tool effects, ShowNewTip, ShowForceNotTip,
// ShowForceTip) are declared in game_scene.h and, where the
// level calls them, also defined in pending_hooks.cpp for now.
#pragma once

#include <string>
#include <vector>

#include "engine/core/geometry.h"

class GameScene;
class Origin;
namespace engine {
class Node;
struct Touch;
}

// ---- hero (game/actors/hero.*) ----------------------------------------
// The loader's hero: person = the entity (a Hero made by the "hero" kind).
// The entity itself is also kept as heroEntity() (level_hero.h).
void setPerson(Origin* hero);
// Of `person`; 0 / false without a hero.
int heroLevelKeys();
int heroBestKeys();
bool heroDetectable();
void setHeroDetectable(bool detectable);

// ---- mechanisms ----------------------------------------------------------
// The loader's inner door: scene->innerdoor = the entity (a DoorInside).
void setInnerDoor(GameScene* scene, Origin* door);

// ---- guards (game/actors/e_enemy.* and the kinds) ----------------------
// eButcher::m_eButcher as an entity (null when the level has none).
Origin* butcherEntity();
// The cook made by trigger 1304 turns at the border of its area.
void setReverseAtBorder(Origin* enemy);

// ---- tool strip and HUD widgets (tool bar) -----------------------------
// Creates the strip (toolview) with the scene as data source and delegate,
// adds it at z-order 30 and loads its data.
void createToolStrip(GameScene* scene);
// Adds the pause button (tag 101, pausebutton) and the shop button (tag
// 102) to uilayer.
void createHudButtons(GameScene* scene);
// A hidden-thing button: image at `at` (anchor bottom-left), opacity 30,
// tagged, added to uilayer. Returns it (becomes suitbutton), or null.
engine::Node* makeSuitButton(GameScene* scene, const char* image, engine::Vec2 at, int tag);
// Offers a touch to the tool strip first (its touch-began handling); true
// when the strip claims it (the scene then declines the touch).
bool toolStripTouchBegan(GameScene* scene, engine::Touch& touch);
// The strip's position in the level layer (tips point at it).
engine::Vec2 toolStripPosition(GameScene* scene);

// ---- overlays -------------------------------------------------------------
void openShop(GameScene* scene);             // the shop over the level
// The tip overlay's button (tag 1001 of scene->overlay1) takes touches again.
void enableTipButton(GameScene* scene);
void showGameTip(GameScene* scene, int tip); // a numbered tip over the level (0: the tip book)
// The shop over the level with its highlight on the revive tool (11) and
// its shortage tip (the pause overlay's restart without stamina).
void openShopAtRevive(GameScene* scene);

// ---- screens the level leads to (front end) --------------------------------
// Each replaces the running scene with a 0.7 s fade. The start scene is the
// shell's runStartScene() (game/shell/hooks.h).
void openLevelGrid();      // SecondScene: the level grid of sGlobal::bigworldnum
void openWorldSelection(); // the world selection

// ---- overlays over the start screen (front end) ----------------------------
// Each adds its overlay to `parent` (the start screen's layer).
void showLoginReward(engine::Node* parent);  // LoginReward::ShowReward: the daily reward
void showAchievements(engine::Node* parent); // GameAchievement::ShowAchievement
void showShopOver(engine::Node* parent);     // ShopLayer::ShowShop: the shop

// The last 256 stand-in calls (since the process started or the record was
// cleared), oldest first, each as the text it logs ("openLevelGrid: ..."
// for the screens): tests check which one was made.
std::vector<std::string>& pendingHookCalls();
