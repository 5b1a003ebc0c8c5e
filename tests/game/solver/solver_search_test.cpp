// The search on a toy world: a small graph of named states whose moves are
// taps (or waits) to other states, each taking some frames. Time is a fake
// clock that moves one second per move played, so budgets are exact.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/solver/solver_search.h"

namespace {

struct Edge {
    std::string move; // tap x = index in the state's edge list; "wait" is a wait
    std::string to;   // "WIN", "LOST" or a state
    uint64_t frames;
};

class ToyWorld : public SolverWorld {
public:
    std::map<std::string, std::vector<Edge>> graph;
    std::map<std::string, int> progress;
    double clock = 0;
    int plays = 0;
    std::map<int, std::string> states; // search state id -> toy state
    // A state not in the graph has these moves, to new states of its own:
    // an endless world.
    bool endless = false;

    SolverOutcome begin() override {
        states[0] = "S";
        return outcome("S", 0);
    }
    SolverOutcome play(int from, const SolverMove& move, int to) override {
        ++plays;
        clock += 1;
        const std::string at = states.at(from);
        if (endless) {
            states[to] = at + "." + std::to_string(static_cast<int>(move.x));
            return outcome(states[to], 10);
        }
        const Edge& e = graph.at(at).at(static_cast<size_t>(move.x));
        SolverOutcome out = outcome(e.to, e.frames);
        if (out.end == SolverOutcome::End::Going) states[to] = e.to;
        return out;
    }
    void forget(int id) override { states.erase(id); }

private:
    SolverOutcome outcome(const std::string& state, uint64_t frames) {
        SolverOutcome out;
        out.frames = frames;
        if (state == "WIN") out.end = SolverOutcome::End::Won;
        if (state == "LOST") out.end = SolverOutcome::End::Lost;
        if (out.end != SolverOutcome::End::Going) return out;
        out.key = state;
        out.progress = progress.count(state) ? progress[state] : 0;
        if (endless) {
            for (int i = 0; i < 100; ++i) out.moves.push_back(SolverMove::tap(static_cast<float>(i), 0));
            return out;
        }
        const auto& edges = graph[state];
        for (size_t i = 0; i < edges.size(); ++i) {
            SolverMove m = edges[i].move == "wait" ? SolverMove::wait() : SolverMove::tap(static_cast<float>(i), 0);
            m.x = static_cast<float>(i);
            out.moves.push_back(m);
        }
        return out;
    }
};

SearchLimits fakeLimits(ToyWorld& w, double budget) {
    SearchLimits limits;
    limits.budgetSeconds = budget;
    limits.clock = [&w] { return w.clock; };
    return limits;
}

// The tap moves of a result, by edge index.
std::vector<int> tapIndices(const SearchResult& r) {
    std::vector<int> out;
    for (const SearchTap& t : r.taps) out.push_back(static_cast<int>(t.move.x));
    return out;
}

} // namespace

TEST(SolverSearch, FindsTheWinWithFewestTapsThenFewestFrames) {
    struct Case {
        const char* what;
        std::map<std::string, std::vector<Edge>> graph;
        std::map<std::string, int> progress;
        std::vector<int> taps; // edge indices of the expected solution's taps
        uint64_t frames;
    };
    const std::vector<Case> cases = {
        {"the greedy way (through progress) takes three taps, the plain one two",
         {{"S", {{"a", "A", 10}, {"b", "B", 10}}}, {"A", {{"a2", "A2", 10}}}, {"A2", {{"w", "WIN", 10}}}, {"B", {{"w", "WIN", 50}}}},
         {{"A", 1}, {"A2", 2}},
         {1, 0},
         60},
        {"two wins of one tap: the one with fewer frames",
         {{"S", {{"slow", "WIN", 900}, {"fast", "WIN", 300}}}},
         {},
         {1},
         300},
        {"a wait costs frames but no tap; a lost end is no way",
         {{"S", {{"trap", "LOST", 5}, {"wait", "W", 200}, {"tap", "T", 10}}},
          {"W", {{"door", "WIN", 10}}},
          {"T", {{"t2", "T2", 10}}},
          {"T2", {{"door", "WIN", 10}}}},
         {{"T", 1}},
         {0},
         210},
    };
    for (const Case& c : cases) {
        ToyWorld world;
        world.graph = c.graph;
        world.progress = c.progress;
        SearchResult r = SolverSearch(world, fakeLimits(world, 100)).run();
        ASSERT_TRUE(r.won) << c.what;
        EXPECT_EQ(tapIndices(r), c.taps) << c.what;
        EXPECT_EQ(r.frames, c.frames) << c.what;
        // Each tap's frame is the frame after the frames played before it.
        uint64_t before = 0;
        for (const SearchTap& t : r.taps) {
            EXPECT_GT(t.frame, before) << c.what;
            before = t.frame;
        }
    }
}

TEST(SolverSearch, TapFramesCountFromTheStart) {
    ToyWorld world;
    world.graph = {{"S", {{"wait", "W", 100}}}, {"W", {{"a", "A", 40}}}, {"A", {{"door", "WIN", 10}}}};
    SearchResult r = SolverSearch(world, fakeLimits(world, 100)).run();
    ASSERT_TRUE(r.won);
    ASSERT_EQ(r.taps.size(), 2u);
    EXPECT_EQ(r.taps[0].frame, 101u); // after the 100 frames of the wait
    EXPECT_EQ(r.taps[1].frame, 141u);
    EXPECT_EQ(r.frames, 150u);
}

TEST(SolverSearch, TheBudgetIsADeadlineBetweenMoves) {
    ToyWorld world;
    world.endless = true; // 100 moves a state, never a win
    SearchResult r = SolverSearch(world, fakeLimits(world, 10)).run();
    EXPECT_FALSE(r.won);
    // One second a move: ten moves, not the hundred of the first expansion.
    EXPECT_EQ(world.plays, 10);
    EXPECT_EQ(r.stats.plays, 10u);
    EXPECT_FALSE(r.stats.exhausted);
    // Every state the world was asked to keep is let go by the end.
    EXPECT_TRUE(world.states.empty());
}

TEST(SolverSearch, OfTwoRunsToOneStateTheFasterIsKept) {
    ToyWorld world;
    // Two taps reach X, the later one faster; from X a tap wins. Through the
    // slow one the win would take 510 frames, through the fast one 110.
    world.graph = {{"S", {{"slow", "X", 500}, {"fast", "X", 100}}}, {"X", {{"door", "WIN", 10}}}};
    SearchLimits limits = fakeLimits(world, 100);
    limits.improve = false; // the first win must already be the faster one
    SearchResult r = SolverSearch(world, limits).run();
    ASSERT_TRUE(r.won);
    EXPECT_EQ(tapIndices(r), (std::vector<int>{1, 0}));
    EXPECT_EQ(r.frames, 110u);
    EXPECT_EQ(r.stats.duplicates, 1u);
    // X was expanded once: the slow run was dropped before its turn.
    EXPECT_EQ(world.plays, 3);
}

TEST(SolverSearch, WithoutImproveTheFirstWinEndsTheSearch) {
    ToyWorld world;
    world.graph = {{"S", {{"a", "A", 10}, {"b", "B", 10}}}, {"A", {{"a2", "A2", 10}}}, {"A2", {{"w", "WIN", 10}}},
                   {"B", {{"w", "WIN", 50}}}};
    world.progress = {{"A", 1}, {"A2", 2}};
    SearchLimits limits = fakeLimits(world, 100);
    limits.improve = false;
    SearchResult r = SolverSearch(world, limits).run();
    ASSERT_TRUE(r.won);
    EXPECT_EQ(r.taps.size(), 3u);
    // The promising child is followed before the start's second move: the
    // way through A is played to its win, and b never is.
    EXPECT_EQ(world.plays, 3);
}
