/*
 * Puts a number and a picture side by side and gives both the same timed exit, at whose end each
 * node removes itself.
 */
#include "game/frontend/gain_display.h"

#include <string>

#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/scene/char_atlas_label.h"
#include "engine/scene/sprite.h"

namespace {

const char* const kDigits = "tovelscore_1/GUI/labelatlasimg.png";

engine::RefPtr<engine::Action> riseAndGo(std::function<void()> done) {
    return engine::Sequence::create({
        engine::Delay::create(1),
        engine::Spawn::create({engine::MoveBy::create(2, {0, 100}), engine::FadeOut::create(2)}),
        engine::CallWithCode::create(
            [done](engine::Node* n, int) {
                n->removeFromParent(true);
                if (done) done();
            },
            0),
    });
}

} // namespace

void showGain(engine::Node* parent, int amount, const char* picture, int z, std::function<void()> done) {
    if (!parent) return;
    auto label = engine::CharAtlasLabel::create(";" + std::to_string(amount), kDigits, 24, 32, '0');
    label->setScale(2);
    label->setAnchorPoint({0, 0});
    label->setPosition(390, 300);
    auto icon = engine::Sprite::createFromFrameName(picture);
    icon->setScale(2);
    icon->setAnchorPoint({0, 0});
    // The content size leaves out the scale, so the width is doubled: a width of 72 puts the
    // picture at x 534.
    icon->setPosition(390 + 2 * label->contentSize().width, 300);
    parent->addChild(label, z);
    parent->addChild(icon, z);
    // The picture gets an empty callback, so that done runs once, from the label.
    icon->runAction(riseAndGo({}));
    label->runAction(riseAndGo(std::move(done)));
}
