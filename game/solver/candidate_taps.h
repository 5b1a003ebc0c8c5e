// CandidateTaps: the moves the solver tries from the running level's state.
//
//  - While an overlay a new player sees shows (the stamina introduction, a
//    tip, a forced step, the gift), the only move is the tap that closes or
//    follows it, written as a shipped solution writes it (a tap at the
//    window's centre for the stamina introduction, "tip close", "tip step",
//    "tip free"); while its button is not there yet, a wait.
//  - Otherwise, in the order the search is to try them: a wait while the
//    hero walks (he goes on as the last tap sent him); a tap on every place
//    the hero's path can reach where something is, one tap per distinct
//    destination (the pieces not taken or the open door first, then items,
//    plates, beds, trampolines, boxes, ladders...); a tap on each strip cell
//    of a tool the hero has; with a tool held, a tap on each guard; a wait
//    while he stands still (a guard may pass); then the other reachable
//    spots of the map: the ends of every floor (and a step past them, a
//    drop), the floor at every ladder and a spot every few tiles between.
//
// The destinations are found with GameScene::findRoad; the hero's path is
// put back as it was after each probe. They depend only on the hero's place,
// the barriers showing and the map's tiles, so they are cached by those.
// Main thread only.
#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/geometry.h"
#include "game/solver/solver_world.h"

class LevelWatch;

class CandidateTaps {
public:
    std::vector<SolverMove> moves(const LevelWatch& watch);
    // Frames the hero's walk to the nearest piece not taken (the door once
    // all are) takes, from the probes of the last moves(); kFarAway when
    // none can be walked to now, -1 when the hero cannot be sent anywhere
    // now (falling, flying).
    double toGo() const { return toGo_; }
    // Less than one unit of progress is worth (SolverSearch): a step that
    // opens something is not lost on a way that is shut for a moment (a
    // ladder still growing).
    static constexpr double kFarAway = 450;

    // The tap that closes or follows the overlay showing, when its button is
    // there to be tapped; none when no such overlay shows.
    // `overlay` is LevelWatch::overlay() now.
    static std::optional<SolverMove> forcedMove(const std::string& overlay);
    // Whether an overlay shows that only its own button can close.
    static bool overlayShowing(const std::string& overlay);

    // Map probes made (findRoad calls), for the statistics.
    size_t probes() const { return probes_; }

private:
    struct Place {
        engine::Vec2 at; // map point
        bool goal;       // a piece not taken, or the door once all are
        int rank;        // 0 a goal, 1 something else that is there, 2 a spot of the map
    };
    std::vector<Place> placesToTry();
    std::vector<engine::Vec2> mapPlaces();
    struct Reach {
        std::vector<engine::Vec2> taps; // window points, one per destination, goals first
        std::vector<int> ranks;         // each tap's place's rank
        double toGo = kFarAway;
    };
    const Reach& reachable();

    std::string tilesKey_;
    std::vector<engine::Vec2> mapPlaces_; // map points, for tilesKey_
    std::unordered_map<std::string, Reach> reach_; // by hero place, barriers, tiles and places
    double toGo_ = kFarAway;
    size_t probes_ = 0;
};
