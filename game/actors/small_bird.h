// SmallBird: a bird that sits on the maps of the later worlds (the loader
// makes one only after level 15). It pecks about until the hero comes within
// 100 pixels on any side, then flies off the screen in 2 seconds, up to a
// random height, and is gone. Only the hero startles it, and only once.
// RoleType 0; its animations use the prefix "bird".
#pragma once

#include "game/actors/origin.h"

class SmallBird : public Origin {
public:
    // "fly1.png" on the level layer (z 19), in objects and collisions,
    // pecking ("birdlow" with a random pause), mirrored at random.
    explicit SmallBird(GameScene* scene);
    const char* kind() const override { return "SmallBird"; }

    // The sprite grown by 100 pixels on every side.
    engine::Rect GetBound() override;
    // The hero startles it: it flies off (code 1 at the end) and no longer
    // takes part in overlap tests.
    void collisioncheck(Origin* other) override;
    // Code 1: the flight is over; the default logic removes it next.
    void actionOver(engine::Node* node, int data) override;

    static constexpr float kFlightSeconds = 2;
};
