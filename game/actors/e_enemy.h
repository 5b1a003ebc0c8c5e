// eEnemy: the behaviour every guard shares. A guard patrols its floor,
// turns at edges and walls and now and then at random, stops to look around
// ("peep") or to pace ("patrol"), spots the hero when he stands in front of
// it, in range, on its level and not behind a wall, then speeds up and runs
// at him, and gives up where it last saw him. The kinds (eCook, eButcher,
// eMaidservant, eScarecrow) give it their numbers, bounds and collisions;
// the maidservant has a frame of her own.
//
// Where things live:
//   e_enemy.cpp        construction, sight (findhero), callbacks, map properties
//   e_enemy_logic.cpp  the per-frame behaviour (logic), steps 1-13 in order
// Main thread only; made by the level loader (or trigger 1304), kept alive by
// the entity lists.
#pragma once

#include "engine/assets/tmx.h"
#include "engine/core/geometry.h"
#include "game/actors/origin.h"

class eEnemy : public Origin {
public:
    // State codes (`state`); the kinds add their own (maidservant 7, 8, 11;
    // scarecrow 12).
    enum State {
        kIdle = 0,
        kWalking = 1,
        kRunning = 2,   // chasing the hero
        kSpotting = 3,  // "find" plays
        kPacing = 4,    // "patrol" plays
        kPeeping = 5,   // looks both ways
        kMissed = 6,    // lost the hero ("miss")
        kTurning = 10,  // "flip" plays
        kDying = 15,
        kTakenOver = 16, // steered by the hero
        kAppearing = 18, // the smoke puff at level start
        kCalling = 19,   // the butcher's opening call
    };

    // Speed a chase reaches at most, pixels per frame. Kept well under half a
    // tile so that the wall probes one pixel ahead still catch every wall.
    static constexpr float kMaxChaseSpeed = 12;

    // Origin's defaults plus canmove 1 and sightcooldown 0; the kind's
    // constructor sets the rest.
    explicit eEnemy(GameScene* scene);
    const char* kind() const override { return "eEnemy"; }
    void visitState(engine::StateArchive& a) override;

    int logic(float dt) override;
    // 1, 3: may move again, state 0. 2: finished (dead 2). 4: end of a turn.
    // 5: spins for ever. 6: end of the appearance (state 0). Others: nothing.
    void actionOver(engine::Node* node, int data) override;
    // Can the guard see the hero now (see e_enemy.cpp).
    virtual bool findhero();

    // ---- fields, in declaration order ----------------------------------
    float chaseaccel = 2.0f; // added to speed on each frame of a chase
    int sightrange = 200;    // px ahead
    int peepchance = 5;      // % chance of a pause every 180 frames, plus smallnum
    int direction = 0;       // map "direction" as read
    int reverseborder = 0;   // map "reverseborder": no random turns
    int peeptimer = 180;     // frames to the next pause roll
    engine::Vec2 lastseen;   // where the hero stood when last seen

protected:
    // The line of sight toward the hero at the guard's foot level: no floor
    // tile and no barrier it cannot see through ("addview") in between.
    bool lineOfSightOpen(const Origin& hero);
    // x of the guard's left edge (the running butcher is drawn centred).
    float leftEdge() const;
    // What is in front after this frame's step, for a left edge at fx: a
    // ledge (floor ends under one side) or a wall (a floor tile at foot
    // level beside it, or the map's end).
    enum class Ahead { Clear, Ledge, Wall };
    Ahead lookAhead(float fx);
    bool edgeOrWall(float fx) { return lookAhead(fx) != Ahead::Clear; }
    // The kind's animation (prefix + suffix) `times` times, then callback
    // `code`. False, and nothing runs, when the kind has no such animation.
    bool play(const char* suffix, int times, int code);
    // The same with the callback even when the animation is missing.
    void playThen(const char* suffix, int times, int code);
    // The kind's animation for ever; false when there is none.
    bool playForever(const char* suffix);
    bool hasAnimation(const char* suffix) const;
    void faceByVx() { setFlipX(vx < 0); }
    // Removes the frost and dizzy pictures from the scene.
    void removeEffects();
    // The smoke puff of a guard's end: 0.2 s, "died", callback 2; without the
    // animation it is finished at once.
    void startDying();
    // Pushed out of `other` to the side the guard came from.
    void pushOutOf(const Origin& other);
    // The running butcher's anchor goes back to its corner.
    void anchorAtCorner();

private:
    // Step 7: patrol; false when the frame ends there.
    bool patrol();
    void randomTurn();
    // Step 7.4 on an edge or wall; false when the frame ends there.
    bool turnAtEdge(float fx);
    // Step 7.5; true when a pause started.
    bool rollForPause();
    void resumeWalking();
    // Step 10.
    void chase(bool seen);
    // Step 11.
    void startRunning();
};

// Map properties of the guards, read after the loader's enemy set:
// "direction" and "reverseborder" stored, and "addview" for the cook and the
// maidservant (the loader reads the butcher's).
void readEnemyProps(Origin* entity, const engine::TMXObject& object, GameScene* scene);

// 0..99 from the game's generator.
int guardDraw100();
