/*
 * Runs a bird from an endless pecking loop to a single flight. Overlap with the hero swaps the
 * loop for the flight, whose end sets dead, and the inherited logic then takes the bird out of
 * play.
 */
#include "game/actors/small_bird.h"

#include <vector>

#include "engine/actions/composite_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/core/random.h"
#include "game/actors/animations.h"
#include "game/level/game_scene.h"
#include "game/shell/entities.h"
#include "game/shell/time.h"

SmallBird::SmallBird(GameScene* owner) : Origin(owner) {
    type = kNoKind;
    initFromFrameName("fly1.png");
    setAnchorPoint({0, 0});
    width = contentSize().width;
    height = contentSize().height;
    if (scene) scene->addChild(this, 19);
    objects.push(this);
    collisions.push(this);

    // Pecking: the "low" animation, then a pause of 0.1 to 0.5 s, for ever.
    clockSrand();
    long r = engine::random().next();
    std::vector<engine::RefPtr<engine::Action>> peck;
    if (auto low = getAnimateFromType(kSmallBirdPrefix, "low")) peck.push_back(low);
    // The pause is drawn once, so a bird keeps its rhythm: r = 7 leaves 2 and gives 0.3 s in every
    // round.
    peck.push_back(engine::Delay::create(static_cast<float>(r % 5) * 0.1f + 0.1f));
    runAction(engine::RepeatForever::create(engine::Sequence::create(peck)));
    if (engine::random().next() % 2 == 0) setFlipX(true);
}

engine::Rect SmallBird::GetBound() {
    return engine::Rect(x - 100, y - 100, width + 200, height + 200);
}

void SmallBird::collisioncheck(Origin* other) {
    if (!other || other->type != kHero) return;
    // Pecking must end before the flight starts, or both animations would run on the sprite;
    // called later, this would stop the flight too.
    stopAllActions();
    if (auto fly = getAnimateFromType(kSmallBirdPrefix, "fly")) runAction(engine::RepeatForever::create(fly));
    clockSrand();
    // The target height lies between 220 and 419.
    float height = static_cast<float>(engine::random().next() % 200 + 220);
    clockSrand();
    bool toRight = engine::random().next() % 2 != 0;
    // The picture faces left; flying right it is mirrored.
    setFlipX(toRight);
    engine::Vec2 target(toRight ? 1010.0f : -50.0f, height);
    runAction(engine::Sequence::create({engine::MoveTo::create(kFlightSeconds, target), overCall(1)}));
    // Leaving the overlap tests keeps the hero from restarting the flight.
    active = 0;
}

void SmallBird::actionOver(engine::Node* node, int data) {
    if (data == 1) {
        dead = 1;
        return;
    }
    Origin::actionOver(node, data);
}
