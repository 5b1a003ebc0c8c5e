// What the tool effects share. The effects themselves are GameScene
// operations, one per tool, called with the tool's strip entry when its
// cell is tapped or a guided step uses it:
//   tool_effects_held.cpp     hammer, spell book, remove magic (the end of a take-over)
//   tool_effects_instant.cpp  dizziness, frost, ruin, eye
//   tool_effects_status.cpp   shoe, hide body, magnet, revive
// The hammer and the spell book are held (they only become the selected
// tool; the hero uses them on a guard he meets from behind); the others act
// at once and spend a unit through GameScene::RemoveTool. Main thread only.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>

class GameScene;
class ToolNode;
namespace engine {
class Label;
}

// Spends one unit of `entry` (none: nothing is spent): it becomes the
// selected tool and GameScene::RemoveTool spends it, leaving no tool
// selected. With keepSelection the tool selected before (a held hammer or
// spell book) is selected again afterwards.
void spendTool(GameScene& scene, ToolNode* entry, bool keepSelection);

// Test seam: told of every unit an effect hands to GameScene::RemoveTool.
// An empty function stops the telling.
void setToolSpentObserver(std::function<void(ToolNode*)> observer);

// The floating message: `text` in the system font, centred at (480, 320),
// added to the scene at order 100; after 1 s it rises by 50 while fading
// out over 1 s, and is then removed.
engine::Label* showFloatingMessage(GameScene& scene, const std::string& text, float fontSize);

// Raises an achievement counter (bits 0-15, at most 65535, the reward flags
// above kept) and returns the new count.
int raiseToolCounter(int& value);

// The banner of the first pair whose count equals `count`, or 0.
int bannerForCount(int count, std::initializer_list<std::pair<int, int>> countAndBanner);
