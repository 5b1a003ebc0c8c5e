// Calls from the level runtime into the features around it: the tool strip
// and HUD, the shop, the screens a level leads to. Each is declared here and
// defined in its feature's own file (named beside it). A call into a feature
// that is not built yet gets a log-only stand-in in pending_hooks.cpp, which
// is deleted when the feature lands; no stand-in pretends that the skipped
// thing happened.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/geometry.h"

class GameScene;
class ToolNode;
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

// ---- tool strip and HUD widgets (defined: game/level/tool_strip.cpp,
// game/level/level_hud.cpp) -------------------------------------------------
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
// The window point at the centre of a tool's strip cell, when the cell is
// wholly in view; by entry, or by the tool's name ("frozen", "ruin", ...,
// game/level/tool_table.h).
std::optional<engine::Vec2> toolCellPoint(GameScene& scene, const ToolNode& entry);
std::optional<engine::Vec2> toolCellPoint(const std::string& toolName);

// ---- overlays -------------------------------------------------------------
// The shop over the level (game/frontend/shop_layer.cpp); highlightTool > 0
// plays the highlight of that tool's cell in the shop (the adsorb cell
// tapped with none left).
void showShopOverlay(GameScene* scene, int highlightTool);
// The shop's steps of the level-4 tutorial: the shop buys the item its
// highlight is on (as its buy button would), then lets its widgets take
// touches again and closes.
void buyShopHighlight(GameScene* scene);
void closeShopOverlay(GameScene* scene);
// Whether the shop over the level takes touches (the level-4 steps point into
// it while it does not).
void setShopOverlayTouchable(GameScene* scene, bool touchable);
// The shop over the level with its highlight on the revive tool (11) and
// its shortage tip (the pause overlay's restart without stamina).
// game/frontend/shop_layer.cpp.
void openShopAtRevive(GameScene* scene);

// ---- screens the level leads to (front end) --------------------------------
// Each replaces the running scene with a 0.7 s fade (game/frontend/
// second_scene.cpp and level_scene.cpp). The start scene is the shell's
// runStartScene() (game/shell/hooks.h).
void openLevelGrid();      // SecondScene: the level grid of sGlobal::bigworldnum
void openWorldSelection(); // the world selection

