// The hint over the level: the waiting sign while the search runs, then the
// hand at the next tap's place, or the tip that no win was found.
#include "game/overlays/hint_layer.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "engine/actions/composite_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/core/log.h"
#include "engine/core/state_archive.h"
#include "engine/core/task_queue.h"
#include "engine/director/director.h"
#include "engine/scene/label.h"
#include "engine/scene/sprite.h"
#include "game/level/game_scene.h"
#include "game/level/pending_hooks.h"
#include "game/overlays/game_tip.h"
#include "game/overlays/overlay_report.h"
#include "game/shell/global.h"
#include "game/shell/strings.h"

namespace {

constexpr int kOrder = 102;
constexpr int kSearchingPriority = -1140;

// The window point of a tap script's action, when it can be found now.
std::optional<engine::Vec2> actionPoint(const std::string& action) {
    auto rest = [&](const char* word) -> std::optional<std::string> {
        std::string prefix = std::string(word) + " ";
        if (action.rfind(prefix, 0) != 0) return std::nullopt;
        return action.substr(prefix.size());
    };
    if (auto tool = rest("cell")) return toolCellPoint(*tool);
    if (auto name = rest("tip")) return overlayButtonPoint(*name);
    if (auto name = rest("press")) return overlayButtonPoint(*name);
    float x = 0, y = 0;
    char extra = 0;
    if (std::sscanf(action.c_str(), "%f %f %c", &x, &y, &extra) == 2) return engine::Vec2(x, y);
    return std::nullopt;
}

// "hintwait" with "{seconds}" replaced by the wait in seconds, one decimal.
std::string waitText(uint64_t frames) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.1f", static_cast<double>(frames) * engine::director().frameInterval());
    std::string text = gameString("hintwait");
    const std::string mark = "{seconds}";
    if (size_t at = text.find(mark); at != std::string::npos) text.replace(at, mark.size(), seconds);
    return text;
}

} // namespace

HintLayer* HintLayer::ShowHint(GameScene* scene) {
    if (!scene || scene->decided() != 0 || sGlobal::gamemode != 0 || isHintSearching()) return nullptr;
    if (HintLayer* old = showing()) old->close(); // a hand still showing gives way to the new hint
    auto layer = engine::make<HintLayer>();
    if (!layer->init(scene)) return nullptr;
    engine::RefPtr<HintLayer> keep = layer;
    const bool started = startHintSearch(
        // In the copy: the level as it was before the wait, without this layer.
        [keep] {
            thawLevel(keep->scene_, keep->freeze_);
            keep->removeFromParent(true);
        },
        [keep](const HintAnswer& answer) { keep->answered(answer); });
    if (!started) return nullptr;
    scene->addChild(layer, kOrder);
    layer->freeze_ = freezeLevel(scene, layer.get());
    return layer.get();
}

HintLayer* HintLayer::showing() {
    GameScene* scene = GameScene::pGame;
    if (!scene) return nullptr;
    for (const auto& child : scene->children())
        if (auto* hint = dynamic_cast<HintLayer*>(child.get()); hint && !hint->closed_) return hint;
    return nullptr;
}

HintLayer::HintLayer() = default;

bool HintLayer::init(GameScene* scene) {
    scene_ = scene;
    setContentSize({960, 640});
    setAnchorPoint({0, 0});
    setPosition(0, 0);
    // The waiting sign: a short line that breathes.
    auto sign = engine::Label::create(gameString("hintsearch"), "", 32);
    sign->setName("hintsearch");
    sign->setPosition(480, 320);
    sign->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::FadeTo::create(0.4f, 90), engine::FadeTo::create(0.4f, 255)})));
    addChild(sign, 1);
    sign_ = sign.get();
    return true;
}

void HintLayer::visitState(engine::StateArchive& a) {
    engine::Layer::visitState(a);
    a.field("scene_", scene_);
    a.field("freeze_", freeze_);
    a.field("sign_", sign_);
    a.field("waitText_", waitText_);
    a.field("searching_", searching_);
    a.field("closed_", closed_);
    a.field("spot_", spot_);
    a.field("wait_", wait_);
    a.field("action_", action_);
}

void HintLayer::onEnter() {
    engine::Layer::onEnter();
    setTouchPriority(kSearchingPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    setKeypadEnabled(true);
    scheduleUpdate();
}

void HintLayer::update(float) {
    if (searching_ || freeze_.frozen || wait_ == 0) return;
    if (--wait_ == 0 && waitText_) {
        waitText_->removeFromParent(true);
        waitText_ = nullptr;
    }
}

bool HintLayer::onTouchBegan(engine::Touch&) {
    if (searching_) return true;
    close();
    return false; // the tap is the player's, as without the hint
}

void HintLayer::answered(const HintAnswer& answer) {
    if (closed_ || !parent()) return;
    engine::RefPtr<HintLayer> keep(this);
    searching_ = false;
    if (sign_) {
        sign_->removeFromParent(true);
        sign_ = nullptr;
    }
    if (answer.found && answer.action.empty()) {
        // Won without a tap: the player only has to wait.
        close();
        GameTip::ShowText(scene_, gameString("hintnotap"));
        return;
    }
    std::optional<engine::Vec2> point;
    if (answer.found) {
        point = actionPoint(answer.action);
        if (!point) engine::log::warn("hint: the next tap (%s) is nowhere on the screen", answer.action.c_str());
    }
    if (!point) {
        close();
        GameTip::ShowText(scene_, gameString("hintnone"));
        return;
    }
    action_ = answer.action;
    wait_ = answer.delay;
    showHand(*point);
    // The level goes on from the next frame: its first frame is then the
    // first frame the search played, and a tap given after this frame lands
    // in it, as the first tap of the search's win would.
    engine::mainQueue().post([keep] {
        if (!keep->closed_) thawLevel(keep->scene_, keep->freeze_);
    });
}

void HintLayer::showHand(engine::Vec2 windowPoint) {
    spot_ = windowPoint;
    // Like a forced step's hand, in map pixels on a layer scaled like the map.
    auto plain = engine::Layer::create();
    plain->setAnchorPoint({0, 0});
    plain->setPosition(0, 0);
    plain->setScale(sGlobal::xscale, sGlobal::yscale);
    addChild(plain, 2);
    const float x = windowPoint.x / sGlobal::xscale, y = windowPoint.y / sGlobal::yscale;
    auto hand = engine::Sprite::createFromFrameName("thumb.png");
    hand->setName("hand");
    // A step's hand stands at (-60, -70) from the spot its button covers.
    hand->setPosition(x - 60, y - 70);
    hand->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::ScaleTo::create(0.5f, 1.2f), engine::ScaleTo::create(0.5f, 1.0f)})));
    plain->addChild(hand, 10);
    if (wait_ > 0) {
        auto text = engine::Label::create(waitText(wait_), "", 32);
        text->setName("hintwait");
        text->setPosition(480, 420);
        plain->addChild(text, 100);
        waitText_ = text.get();
    }
    // The level is no longer held up: touches pass to it, the first closes the hint.
    setSwallowsTouches(false);
}

void HintLayer::close() {
    if (closed_) return;
    closed_ = true;
    engine::RefPtr<HintLayer> keep(this);
    unscheduleUpdate();
    setTouchEnabled(false);
    thawLevel(scene_, freeze_);
    removeFromParent(true);
}
