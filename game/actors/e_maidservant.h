// eMaidservant (RoleType 12): the guard that does not catch. When she sees
// the hero she raises the alarm ("find"), throws a cake bomb in front of her
// that slows him, and runs to the nearest bed behind her to hide in it; she
// comes out when the hero can no longer be seen. Her frame is her own
// (e_maidservant.cpp), simpler than eEnemy's: no chase, no peeping.
// Main thread only; made by the level loader.
#pragma once

#include "engine/core/ref.h"
#include "game/actors/e_enemy.h"

class eMaidservant : public eEnemy {
public:
    // State codes of her own.
    enum MaidState {
        kWaiting = 7,  // "wait" plays
        kHidden = 8,   // in a bed
        kSpitting = 11, // throwing the cake
    };

    // "maidservantwalk6.png" in the role batch (z 9), in objects and
    // collisions.
    explicit eMaidservant(GameScene* scene);
    const char* kind() const override { return "eMaidservant"; }
    void visitState(engine::StateArchive& a) override;

    // Her middle third.
    engine::Rect GetBound() override;
    int logic(float dt) override;
    void collisioncheck(Origin* other) override;
    // 1, 3: may move again. 2: finished. 4: end of a turn. 5: end of the
    // throw. 6: end of the appearance (state 0). 8: end of the alarm.
    void actionOver(engine::Node* node, int data) override;

    // ---- fields, in declaration order ---------------------------------------
    float throwdistance = 20;       // how far the cake flies; its sign is her facing
    int alerted = 0;                // the alarm was raised
    engine::RefPtr<Origin> cake;    // the cake she is about to throw
    engine::RefPtr<Origin> bed;     // the bed she hides in

private:
    void calmDown();
    // Step 6: the patrol; false when the frame ends there.
    bool patrol();
    void raiseAlarm();
    void endOfAlarm();
    void throwCake();
    void hideIn(Origin* hidingplace);
};
