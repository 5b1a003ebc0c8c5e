// Hero: the player's character, the one entity of RoleType 9, reachable as
// `person`. The player never steers him directly: a tap fills the scene's
// `road` (GameScene::findRoad) and his logic walks it step by step, climbing
// where a step is straight above or below and falling where the ground ends.
// He reacts to what he overlaps (collisioncheck, one case per kind), carries
// the statuses the tools give (swift shoes, cloak, magnet) and may steer a
// cook he took over with the spell book. When he dies the level is lost.
//
// Where things live:
//   hero.cpp              construction, the frame, path following, idle, trigger
//   hero_status.cpp       the status timers and their icons (TryStatus)
//   hero_collision.cpp    the reactions to other kinds, the callbacks (actionOver)
//   hero_meet_enemy.cpp   meeting a guard (the guards work fills it)
//   hero_hooks.cpp        the level runtime's calls into the hero (pending_hooks.h)
// Main thread only; created by the level loader, kept alive by the lists.
#pragma once

#include <cstdint>

#include "engine/core/ref.h"
#include "game/actors/origin.h"

class Hero : public Origin {
public:
    // State codes (`state`).
    enum State {
        kIdle = 0,
        kWalking = 2,
        kWaiting = 7,
        kHidden = 8,   // in a bed
        kSwinging = 13,
        kAirborne = 14, // trampoline flight
        kDying = 15,
        kTakingOver = 16,
        kClimbing = 17,
    };
    // Status bits (`status`).
    enum Status : unsigned {
        kShoes = 1u << 0,
        kCloak = 1u << 1,
        kMagnet = 1u << 2,
    };

    // Registers in objects and collisions, adds the sprite to the role batch
    // (z 10) and reads the level's best key count from the database.
    explicit Hero(GameScene* scene);
    const char* kind() const override { return "Hero"; }
    void visitState(engine::StateArchive& a) override;

    // ---- overrides -----------------------------------------------------------
    int TryTrigger() override;            // fires triggerid, then the next id, degree times
    engine::Rect GetBound() override;     // the middle three fifths of the sprite
    int logic(float dt) override;         // always 1: the hero is never removed
    void collisioncheck(Origin* other) override;
    void actionOver(engine::Node* node, int data) override;

    // ---- own operations ----------------------------------------------------------
    // Starts the idle loop (state 7) unless it runs already.
    void herowait();
    // Runs the shoe and cloak timers and their icons; ends them when dead.
    void TryStatus(float dt);

    bool steering() const { return controlled != 0; }

    // ---- fields, in declaration order ---------------------------------------------
    float drawxoffset = 0;    // added to x when the sprite is placed (-32 beside a ladder)
    uint8_t atdoor = 0;       // overlaps the inner door in this frame
    uint8_t reportdeath = 1;  // the level failure is still to be reported
    uint8_t detectable = 1;   // enemies can see and catch him
    int levelkeys = 0;        // keys of this play, at most 3
    int bestkeys = 0;         // the level's stored best ("keynum" / "modekeynum")
    int controlled = 0;       // RoleType of the enemy he steers, 0 when none
    unsigned status = 0;      // Status bits
    float shoetime = 0, hidetime = 0; // seconds in the shoe and cloak statuses
    float statusslot = 0;     // x offset of the next status icon
    engine::RefPtr<engine::Node> indicator; // marker over his head while steering
    engine::RefPtr<Origin> controlledenemy; // the enemy being taken over
    float jumpx = 0;          // x of the previous frame while airborne

private:
    // hero.cpp
    void followPath();
    void walkStep(float sx, float sy);
    void climbOrFallStep(float sx, float sy);
    bool steeringGroundAllows(float sx, float sy);
    void startWalkingAnimation();
    void fallFreely();
    void flyAirborne();
    void endOfFrame();
    void faceByVx();
    // hero_collision.cpp: one reaction per kind.
    void meetWoodBox(Origin* box);
    void stopAtGate(Origin* gate);
    void collectKey(Origin* key);
    void collectItem(Origin* item);
    void collectTrianglePiece(Origin* piece);
    void standOnTrampoline(Origin* trampoline);
    void hideInBed(Origin* bed);
    void endSwingOrTakeOver();
    // hero_meet_enemy.cpp
    void meetEnemy(Origin* enemy);

    // The icon column of each status while it runs, -1 when it does not.
    int shoecolumn_ = -1, hidecolumn_ = -1;
    // Flips every frame the hero walks after a tool target (ttarget): the path
    // is planned again on every second such frame.
    bool retarget_ = false;
};
