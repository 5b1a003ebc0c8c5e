// LevelWatch: what the solver reads of the running level (GameScene::pGame
// and the entity lists), never writing it.
//
//  - events(): the things whose change ends a move: a piece taken, a gate or
//    plate changing, a guard starting or stopping a chase, dying or taken
//    over, an entity going or coming, a tool picked up, held or spent, the
//    hero hiding or steering, the door opening, an overlay opening. Walking
//    guards, the clock, the hero's own steps and keys (they only add to the
//    score) are not in it.
//  - key(): the state as the search tells states apart: the events plus the
//    hero's place and destination and each guard's rough place and facing.
//  - progress(): pieces taken, the door open, and mechanisms used up (gates,
//    plates, rifts gone, guards dealt with, items picked up) since the watch
//    was made.
// Main thread only.
#pragma once

#include <string>
#include <vector>

class LevelWatch {
public:
    // Takes the level as it is now as the start for progress().
    LevelWatch();

    // `overlay` is overlay() now (the caller often has it already).
    std::vector<int> events(const std::string& overlay) const;
    std::string key() const;
    int progress() const;

    bool won() const;  // the win is set or handled
    bool lost() const; // the hero is caught or the loss is handled
    bool decided() const;
    // The hero stands still: no path to walk, not falling, flying or dying.
    bool heroStopped() const;
    // The hero can be sent somewhere (findRoad does not refuse his state).
    bool heroCanWalk() const;

    // What shows over the level: "stamina", "tip", "step", "gift" (the ones a
    // new player sees and must close or follow), or another overlay of the
    // level ("pause", "achievement", "score", "lost", "shop"); empty when
    // none shows. The front-end's own overlays never show over a level.
    std::string overlay() const;
    // Forget what overlay() saw: the level was restored or tapped (a tap can
    // turn a tip's page without adding or removing a node).
    void forgetOverlay() { lookValid_ = false; }

private:
    struct Look {
        std::string which;
        int page = 0, step = 0; // the tip's page, the step's number
    };
    // What shows, looked up again only when the nodes that overlays are
    // added to have changed since the last look (it runs every frame of a
    // move; the full look walks the level's children with type tests).
    const Look& look() const;
    std::vector<const void*> lookSignature() const;
    mutable Look look_;
    mutable std::vector<const void*> lookSig_;
    mutable bool lookValid_ = false;

    int pieces_ = 0;    // pieces not yet taken at the start
    int obstacles_ = 0; // gates, plates, rifts, guards and items at the start
};
