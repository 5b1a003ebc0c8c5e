// Origin: the base of every entity on a level map (hero, guards, plates,
// gates, items, scenery). It derives the engine's sprite, holds the state all
// kinds share, and implements three shared mechanisms: falling under gravity
// (Drop), being dizzy (dizziness) and the trigger model (TryTrigger), by which
// the removal or activation of one entity wakes hidden ones.
//
// Ownership: entities are reference counted. A kind's constructor registers
// the entity in the global lists (objects, collisions, preobjects; see
// game/shell/entities.h), which keep it alive, and adds its sprite to the
// level (GameScene::g_add for the shared "role.png" batch, or the layer).
// Create one with engine::make<Kind>(scene); never delete one. The main loop
// (game/level/game_scene_update.cpp) drops it from the lists when its logic
// returns 0. Main thread only. game/LEVEL_API.md tells how to add a kind.
#pragma once

#include "engine/actions/instant_actions.h"
#include "engine/core/geometry.h"
#include "engine/core/ref.h"
#include "engine/scene/sprite.h"

class GameScene;

// The kind of an entity (Origin::type). Selects reactions in collisioncheck,
// is the result of GameScene::CheckBarriers and picks animation prefixes.
enum RoleType {
    kNoKind = 0,          // decorations, effects, the small bird
    kWoodBox = 1,
    kOneGate = 2,
    kWallRift = 3,
    kTwoGate = 4,
    kThreeGate = 5,
    kWallGate = 6,
    kLight = 7,
    kKey = 8,
    kHero = 9,
    kCook = 10,
    kClown = 11,
    kMaidservant = 12,
    kScarecrow = 13,
    kButcher = 14,
    kDizzinessItem = 15,
    kHammerItem = 16,
    kSpellBookItem = 17,
    kFrozenItem = 18,
    kRuinItem = 19,
    kEyeItem = 20,
    kShoeItem = 21,
    kHideBodyItem = 22,
    kUnused23 = 23,
    kUnused24 = 24,
    kBranch = 25,
    kShadow = 26,
    kBed = 27,
    kRift = 28,
    kLandmine = 29,
    kCakebomb = 30,
    kTrampoline = 31,
    kOneTread = 32,
    kTwoTread = 33,
    kThreeTread = 34,
    kScarecrowShadow = 35,
    kWallTread = 36,
    kGrass = 37,
    kInnerDoor = 38,
    kTriangleThree = 39,
    kTriangleTwo = 40,
    kTriangleOne = 41,
    kTriangleFrame = 42,
    kSmallBirdPrefix = 43, // picks the animation prefix "bird" only
    kGrowingLadder = 44,
};

inline bool isEnemyType(int type) { return type >= kCook && type <= kButcher; }
inline bool isItemType(int type) { return type >= kDizzinessItem && type <= 24; }
inline bool isTreadType(int type) { return type >= kOneTread && type <= kThreeTread; }

class Origin : public engine::Sprite {
public:
    // The level constructor: the defaults below, `scene` stored. The kind's
    // constructor then sets type, picture, anchor, size, parent and lists.
    explicit Origin(GameScene* scene);
    // Position, size (0, 0, 1, 1), speeds 1 and the 3000 ms turn interval only.
    Origin();
    ~Origin() override;
    const char* kind() const override { return "Origin"; }
    void visitState(engine::StateArchive& a) override;

    // ---- virtual operations, in slot order ------------------------------
    // The trigger model (see origin_trigger.cpp). Returns 1.
    virtual int TryTrigger();
    // (x, y, width, height).
    virtual engine::Rect GetBound();
    // The dizzy step; true while dizzy (the caller does nothing else then).
    virtual bool dizziness();
    // Every frame while in `objects`. Default: dead != 0 -> TryTrigger(), 0
    // (the main loop removes the entity); else 1.
    virtual int logic(float dt);
    // The gravity step, once per frame by the kinds that fall.
    virtual void Drop();
    // Called for each overlapping pair of `collisions`. Default: nothing.
    virtual void collisioncheck(Origin* other);
    // End of an action sequence with the kind's code. Default: removes `node`
    // from its parent with cleanup.
    virtual void actionOver(engine::Node* node, int data);

    // ---- helpers (not virtual) -------------------------------------------
    // A callback action that calls this entity's actionOver(target, code).
    // Run it on this entity's sprite, or on a node this entity removes (with
    // cleanup) before it goes: the callback holds no reference to the entity.
    engine::RefPtr<engine::CallWithCode> overCall(int code);
    // Places the sprite at (x, y + yoffset).
    void place();
    // The map's bottom edge ends every fall: when y is below 0 it is set to 0
    // and the fall ends (fallspeed 1). Returns whether it did. Drop() calls
    // it; a kind with a fall of its own calls it too. A hero that lands there
    // is caught (dead 1, inactive); anything else has fallen out of play and
    // is removed as a dead entity is (dead 2, inactive).
    bool stopAtMapBottom();
    // Stops the looping effect, if any, and clears loopsound.
    void stopLoopSound();

    // ---- fields, in declaration order ------------------------------------
    float sightcooldown = 0;       // enemies only (the enemy constructor sets it too)
    float x = 0, y = 0;            // bottom-left corner, map pixels
    int yoffset = 0;               // added to y when the sprite is placed
    float vx = 0;                  // px per frame; sign = facing
    float vy = 0;                  // negative = down
    float lastvx = 0;
    float width = 1, height = 1;   // collision size
    int passivityid = -1;          // trigger id that wakes this entity
    int triggerid = -1;            // trigger id this entity fires
    int cause = -1;                // RoleType of what removed / pressed / took it
    int triggertype = -1;          // filter on cause (>= 101: bit set over causes)
    float turninterval = 3000;     // ms between random turns
    int lastturn = 0;              // ms
    float speed = 1;
    float basespeed = 1;
    float fallspeed = 1;
    float gravity = 1;
    int type = kNoKind;            // RoleType
    engine::RefPtr<engine::Node> iceeffect;
    engine::RefPtr<engine::Node> dizzyeffect;
    int flipdelay = 90;            // frames
    int frozenframes = 300;
    int dizzyframes = 0;
    int flipcooldown = 90;
    int frozenleft = 0;
    int weight = 5;
    int dead = 0;                  // 0 alive, 1 dying, 2 to be removed
    int active = 1;                // takes part in overlap tests
    int state = 0;
    bool canmove = false;
    unsigned loopsound = 0;        // looping effect id, 0 = none
    int addview = 0;
    int degree = 1;                // triggers still needed to wake
    float passivityx = -1, passivityy = -1;
    engine::RefPtr<engine::Node> effect;
    GameScene* scene = nullptr;    // not owned: the scene outlives its entities' play
};
