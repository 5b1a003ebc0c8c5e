// eBed (RoleType 27): a hiding place. The hero hides in it when he stands
// still on it (game/actors/hero_collision.cpp), an alarmed maidservant runs
// into it (game/actors/e_maidservant.cpp), and a cook turns back at a bed
// marked "isback". The bed's own reaction is to the hero's first touch: an
// "emove" bed wakes the level's cooks (and on level 4 starts the butcher
// walking and shows the safety tip), and a bed marked "attacktip" shows the
// attack tip on level 3. It has no logic: it lives until the level ends.
// Main thread only; made by the level loader.
#pragma once

#include <cstdint>

#include "engine/assets/tmx.h"
#include "game/actors/origin.h"

class eBed : public Origin {
public:
    // "cliff<n>.png" in the role batch (z 5), in collisions only: n is the
    // world's number, or 1-5 at random in the sixth world.
    explicit eBed(GameScene* scene);
    const char* kind() const override { return "eBed"; }
    void visitState(engine::StateArchive& a) override;

    // The hero's touch (see above); anyone else is ignored.
    void collisioncheck(Origin* other) override;

    bool isFree() const { return occupant == nullptr; }

    // ---- fields, in declaration order ------------------------------------
    uint8_t isback = 0;     // cooks turn back at this bed
    uint8_t triggered = 0;  // the hero has touched it once
    uint8_t emove = 1;      // the first touch wakes the cooks
    uint8_t attacktip = 0;  // the first touch on level 3 shows the attack tip
    // The hero or maidservant hidden in it. Not owned: whoever hides clears
    // it when leaving or going away.
    Origin* occupant = nullptr;

private:
    void wakeCooks();
};

// The bed's map properties: flags "isback" and "attacktip", "emove" (value
// != 0), and "worldid" (the picture "cliff<worldid>.png" and its size).
void readBedProps(Origin* entity, const engine::TMXObject& object, GameScene* scene);
