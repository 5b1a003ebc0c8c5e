// The steps the tool effects share: spending a unit, the floating message,
// achievement counters and their banners.
#include "game/overlays/tool_effects.h"

#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/scene/label.h"
#include "game/level/game_scene.h"
#include "game/level/tool_node.h"

namespace {

// A function-local static is built on first use, so the observer can be set at any time; while
// empty it tests false and is skipped.
std::function<void(ToolNode*)>& spentObserver() {
    static std::function<void(ToolNode*)> observer;
    return observer;
}

} // namespace

void spendTool(GameScene& scene, ToolNode* entry, bool keepSelection) {
    ToolNode* held = scene.selectedtool;
    // RemoveTool takes no argument and works on selectedtool, so the entry has to be put there
    // first, and a held hammer can only be put back after the call.
    scene.selectedtool = entry;
    if (entry && spentObserver()) spentObserver()(entry);
    scene.RemoveTool();
    if (keepSelection) scene.selectedtool = held;
}

void setToolSpentObserver(std::function<void(ToolNode*)> observer) {
    spentObserver() = std::move(observer);
}

engine::Label* showFloatingMessage(GameScene& scene, const std::string& text, float fontSize) {
    auto label = engine::Label::create(text, "", fontSize);
    label->setPosition(480, 320);
    GameScene* owner = &scene; // the label is the scene's child: its actions end with it
    label->runAction(engine::Sequence::create(
        {engine::Delay::create(1),
         engine::Spawn::create({engine::MoveBy::create(1, {0, 50}), engine::FadeOut::create(1)}),
         engine::CallWithCode::create([owner](engine::Node* node, int code) { owner->actionOver(node, code); })}));
    scene.addChild(label.get(), 100);
    return label.get();
}

int raiseToolCounter(int& value) {
    // Stopping at 0xFFFF keeps a carry out of the flags in bit 16 and up: 0x30005 becomes 0x30006
    // and returns 6, while 0x3FFFF stays as it is.
    if ((value & 0xFFFF) < 0xFFFF) value += 1;
    return value & 0xFFFF;
}

int bannerForCount(int count, std::initializer_list<std::pair<int, int>> countAndBanner) {
    for (const auto& [at, banner] : countAndBanner)
        if (count == at) return banner;
    return 0;
}
