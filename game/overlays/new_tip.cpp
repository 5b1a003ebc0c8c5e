// The free gift of the first visit of levels 1, 2 and 3: two different tools
// picked at random from the hammer, the dizziness charm, the spell book and
// the shoes. Taking it adds one of each to the owned stock and, in a running
// level, to the level's strip, so both cells show their new counts at once.
// The level runs on under the pop-up; its layer claims every touch until a
// button closes it.
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/menu.h"
#include "engine/scene/menu_item.h"
#include "engine/scene/sprite.h"
#include "game/level/game_scene.h"
#include "game/level/tool_table.h"
#include "game/overlays/mask_layer.h"
#include "game/shell/global.h"
#include "game/shell/tool_type.h"
#include "game/store/writers.h"

namespace {

constexpr int kLevelSceneId = 4;

engine::RefPtr<engine::Sprite> placed(const std::string& picture, engine::Vec2 at) {
    auto sprite = engine::Sprite::create(picture);
    sprite->setPosition(at);
    return sprite;
}

} // namespace

void GameScene::ShowNewTip(int base) {
    if (overlay4) {
        engine::log::warn("tips: a gift asked for while one shows; ignored");
        return;
    }
    auto mask = MaskLayer::create({0, 0, 0, 150});
    mask->setName("newtip");
    mask->setContentSize({960, 640});
    mask->setScale(sGlobal::xscale, sGlobal::yscale);
    mask->setAnchorPoint({0, 0});
    mask->setPosition(0, 0);
    mask->setTouchPriority(-1133);
    mask->setSwallowsTouches(true);
    mask->setTouchEnabled(true);
    engine::Node* host = parent() ? parent() : this;
    host->addChild(mask, 102);
    overlay4 = mask.get();

    // Two different tools.
    int first = static_cast<int>(engine::random().next() % 4);
    int second = first;
    while (second == first) second = static_cast<int>(engine::random().next() % 4);
    gifttools[0] = getToolType(first);
    gifttools[1] = getToolType(second);

    mask->addChild(placed("topui/bag4.png", {480, 290}));
    mask->addChild(placed("topui/bag6.png", {420, 530}), 10);
    const float frameX[2] = {400, 560};
    for (int i = 0; i < 2; ++i) {
        auto frame = placed("topui/kuang.png", {frameX[i], 330});
        auto tool = engine::Sprite::createFromFrameName(toolPicture(gifttools[i]));
        tool->setName("gifttool");
        engine::Size s = frame->contentSize();
        tool->setPosition(s.width / 2, s.height / 2);
        frame->addChild(tool);
        mask->addChild(frame, 10);
    }
    auto taken = placed("topui/bag2.png", {470, 510});
    taken->setVisible(false);
    mask->addChild(taken);

    auto take = engine::ImageMenuItem::create("topui/free.png", "topui/free.png",
                                              [this](engine::MenuItem* m) { keyMenuClicked(m); });
    take->setName("free");
    take->setPosition(480, 170);
    auto close = engine::ImageMenuItem::create("topui/close1.png", "topui/close1.png",
                                               [this](engine::MenuItem* m) { keyMenuClicked(m); });
    close->setName("close");
    close->setPosition(810, 510);
    auto menu = engine::Menu::create();
    menu->setTouchPriority(-1134);
    menu->setAnchorPoint({0, 0});
    menu->setPosition(0, 0);
    menu->addItem(take.get(), 0, base + 102);
    menu->addItem(close.get(), 0, base + 110);
    mask->addChild(menu, 20);
}

void GameScene::closeGift(bool take) {
    if (!overlay4) return; // closed already
    if (take) {
        for (int tool : gifttools) {
            sGlobal::buytoolnumber[tool] += 1;
            if (sGlobal::cursceneid == kLevelSceneId) AddTool(tool);
        }
        updatealltool();
    }
    engine::RefPtr<engine::Node> layer(overlay4);
    overlay4 = nullptr;
    gifttools[0] = gifttools[1] = 0;
    layer->removeFromParent(true);
    sGlobal::isShowNewTip = false;
}
