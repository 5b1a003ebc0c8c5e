// SolverSearch: a best-first search for a win over the moves of a
// SolverWorld.
//
// Every state the world reports is a node: the moves that led to it (taps
// and waits), the frames they took and the taps among them. A node's moves
// are played one at a time (in the world's order), nodes taken best first by
// a score that rewards the world's progress and
// charges taps, frames and the frames the world guesses are still to go to
// its next step (kProgressWorth, kTapCost below), so a search heads for the
// pieces and the door but still tries a wait or a detour when the direct way
// is shut. States of one key count as one: a node is dropped
// when an earlier node of its key took no more taps and no more frames, and
// it drops the earlier ones it beats that way (a faster run to the same
// place is the one kept).
//
// "Shortest" is fewest taps, then fewest frames. The first win found is kept;
// with `improve` the search then goes on, four times as long as the first win
// took but at least kLeastImproveSeconds (within the budget), playing on only
// from nodes that could still end in a shorter win, and keeps the shortest. The budget is a deadline checked
// before every move played, not only between expansions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/solver/solver_world.h"

struct SearchLimits {
    double budgetSeconds = 60;
    // After the first win, look on for a shorter one.
    bool improve = true;
    // Open states kept at most; past it the lowest-scored ones are dropped
    // (a world keeps a copy of the level for every open state).
    size_t maxOpen = 2000;
    // Seconds from any fixed instant; the steady clock when empty.
    std::function<double()> clock;
};

struct SearchStats {
    size_t plays = 0;      // moves played
    size_t states = 0;     // nodes kept
    size_t duplicates = 0; // nodes dropped for a key seen with a run as short
    size_t expanded = 0;
    double seconds = 0;          // the whole search
    double firstWinSeconds = -1; // when the first win was found, -1 for none
    bool exhausted = false;      // every state was expanded before the deadline
};

struct SearchTap {
    uint64_t frame = 0; // frames from the search's start; the tap goes down in this frame
    SolverMove move;
};

struct SearchResult {
    bool won = false;
    std::vector<SearchTap> taps;
    uint64_t frames = 0; // frames from the start to the win
    SearchStats stats;
};

class SolverSearch {
public:
    // What a unit of the world's progress is worth against taps and frames,
    // in frames of play: one more piece or mechanism outweighs thirty seconds
    // of walking, and a tap costs as much as two seconds.
    static constexpr double kProgressWorth = 6000;
    static constexpr double kTapCost = 120;
    // The world's guess of the frames still to go counts more than frames
    // played: the search leans toward the next piece rather than widening.
    static constexpr double kToGoWeight = 2;
    // A state's moves are played one at a time, best first as the world
    // lists them; each one played puts the state's next one this far back,
    // so the search follows a promising child before it widens.
    static constexpr double kSiblingCost = 20;
    static constexpr double kLeastImproveSeconds = 2;

    SolverSearch(SolverWorld& world, SearchLimits limits);
    SearchResult run();

private:
    struct Node {
        int parent = -1;
        SolverMove move;
        uint64_t frames = 0;
        int taps = 0;
        int progress = 0;
        double toGo = 0;
        std::string key;
        std::vector<SolverMove> moves;
        size_t next = 0;   // the next move to play from it
        bool open = false; // it has moves still to play
    };

    double now() const;
    double score(const Node& n) const;
    // Takes a Going outcome as a new node; false when its key holds a run as short.
    bool admit(Node node);
    void close(int id);
    bool couldBeatBest(const Node& n) const;
    // Plays the next move of open node `id`.
    void playNext(int id);
    void recordWin(const Node& parent, const SolverMove& move, uint64_t frames);

    SolverWorld& world_;
    SearchLimits limits_;
    double started_ = 0;
    std::vector<Node> nodes_;
    std::set<std::pair<double, int>> open_; // (-score, id): best first
    std::unordered_map<std::string, std::vector<int>> byKey_;
    SearchResult best_;
};
