// eScarecrow (RoleType 13): a guard that does not kill. When it catches the
// hero in a chase it carries him off to the level's scarecrow shadow
// ("transmit"), shows him there and goes back home ("back"). For 5 seconds
// after a teleport it neither sees him nor can carry him off again.
// Main thread only; made by the level loader.
#pragma once

#include "engine/core/geometry.h"
#include "game/actors/e_enemy.h"

class eScarecrow : public eEnemy {
public:
    enum ScarecrowState {
        kTeleporting = 12,
    };
    // Sight and teleports pause this long after a teleport, ms.
    static constexpr int kTeleportPause = 5000;

    // "scarecrowwalk1.png" in the role batch (z 9), in objects and
    // collisions.
    explicit eScarecrow(GameScene* scene);
    const char* kind() const override { return "eScarecrow"; }
    void visitState(engine::StateArchive& a) override;

    // Blind for 5 seconds after a teleport, else as every guard.
    bool findhero() override;
    void collisioncheck(Origin* other) override;
    // 7: at the shadow. 6: the hero shown again, going home. 8: home, turned
    // back. 4: end of a turn. 1, 3: may move again. 2: finished.
    void actionOver(engine::Node* node, int data) override;

    // ---- fields, in declaration order ---------------------------------------
    int lastteleport = 0;   // ms (clocktimeGetTime) of the last teleport
    engine::Vec2 home;      // where it stood when the teleport began

private:
    int msSinceTeleport() const;
    void carryOff(Origin* hero);
    // Scarecrow and hero to the first scarecrow shadow of `objects`; both
    // stay where they are when the level has none.
    void moveToShadow();
};
