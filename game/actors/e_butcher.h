// eButcher (RoleType 14): the guard that sees almost the whole screen wide
// and, once running, does not stop on its own: it keeps speeding up until an
// edge, a wall or an obstacle stops it, smashes wall rifts and presses wall
// plates. While it runs it is drawn centred (x names its centre). It calls
// out once when the guards of a level appear. First sight in a chase counts
// toward the "lurebutchers" achievement.
// Main thread only; made by the level loader.
#pragma once

#include "game/actors/e_enemy.h"

class eButcher : public eEnemy {
public:
    // The butcher created last: the running level's butcher. Cleared at
    // level teardown and when that butcher goes away, so it is null whenever
    // the level has no butcher.
    static eButcher*& m_eButcher;

    // "butcherpatrol1.png" in the role batch (z 9), in objects and
    // collisions; becomes m_eButcher.
    explicit eButcher(GameScene* scene);
    ~eButcher() override;
    const char* kind() const override { return "eButcher"; }

    // The sprite's rectangle; while centred it starts half a width left of x.
    engine::Rect GetBound() override;
    void collisioncheck(Origin* other) override;

private:
    bool running() const { return state == kRunning; }
    // A run ends at an obstacle: the butcher paces ("patrol" five times),
    // then turns (callback 4).
    void stopAndPace();
};

// Lists the running level's butcher (eButcher::m_eButcher) for snapshots of a
// level.
void visitEButcherState(engine::StateArchive& a);
