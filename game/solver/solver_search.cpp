/*
 * Grows a tree of nodes whose indexes in nodes_ double as the world's state ids. run takes the
 * best entry of open_, playNext plays one of its moves, and admit stores the result while
 * recordWin rebuilds a winning path through the parent links. open_ is ordered by score, so an
 * entry has to be removed before anything its score depends on changes. Nothing is reset between
 * calls, so one object serves one run.
 */
#include "game/solver/solver_search.h"

#include <algorithm>
#include <chrono>

SolverSearch::SolverSearch(SolverWorld& world, SearchLimits limits) : world_(world), limits_(std::move(limits)) {}

double SolverSearch::now() const {
    if (limits_.clock) return limits_.clock();
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Progress 2, 3 taps, 600 frames, 100 to go and one move already played give 12000 - 360 - 600 -
// 200 - 20 = 10820.
double SolverSearch::score(const Node& n) const {
    return n.progress * kProgressWorth - n.taps * kTapCost - static_cast<double>(n.frames) - kToGoWeight * n.toGo -
           kSiblingCost * static_cast<double>(n.next);
}

// Taps and frames never shrink along a path, so a node that merely equals the best win can't lead
// to a shorter one.
bool SolverSearch::couldBeatBest(const Node& n) const {
    if (!best_.won) return true;
    const int bestTaps = static_cast<int>(best_.taps.size());
    return n.taps < bestTaps || (n.taps == bestTaps && n.frames < best_.frames);
}

void SolverSearch::close(int id) {
    Node& n = nodes_[static_cast<size_t>(id)];
    if (!n.open) return;
    open_.erase({-score(n), id});
    n.open = false;
    n.moves.clear();
    world_.forget(id);
}

// The new index must equal the `to` the move was played with. On false the caller still has to
// forget that state.
bool SolverSearch::admit(Node node) {
    const int id = static_cast<int>(nodes_.size());
    std::vector<int>& same = byKey_[node.key];
    for (int other : same) {
        const Node& o = nodes_[static_cast<size_t>(other)];
        if (o.taps <= node.taps && o.frames <= node.frames) {
            ++best_.stats.duplicates;
            return false;
        }
    }
    // The earlier runs this one beats on both counts are not expanded.
    std::erase_if(same, [&](int other) {
        const Node& o = nodes_[static_cast<size_t>(other)];
        if (node.taps <= o.taps && node.frames <= o.frames) {
            // close leaves byKey_ alone, so it can run while this list is being filtered; on a
            // node already finished it does nothing.
            close(other);
            ++best_.stats.duplicates;
            return true;
        }
        return false;
    });
    same.push_back(id);
    node.open = true;
    nodes_.push_back(std::move(node));
    open_.insert({-score(nodes_.back()), id});
    ++best_.stats.states;
    // Too many open states: the worst go.
    while (open_.size() > limits_.maxOpen) close(std::prev(open_.end())->second);
    return true;
}

void SolverSearch::recordWin(const Node& parent, const SolverMove& move, uint64_t frames) {
    const int taps = parent.taps + (move.isTap() ? 1 : 0);
    const uint64_t total = parent.frames + frames;
    if (best_.won && (taps > static_cast<int>(best_.taps.size()) ||
                      (taps == static_cast<int>(best_.taps.size()) && total >= best_.frames)))
        return;
    std::vector<SearchTap> path;
    // A tap goes down in the first frame after its parent's run: a parent at 300 frames gives
    // frame 301. Waits add frames to the total but no entry.
    if (move.isTap()) path.push_back({parent.frames + 1, move});
    for (const Node* n = &parent; n->parent >= 0; n = &nodes_[static_cast<size_t>(n->parent)]) {
        const Node& from = nodes_[static_cast<size_t>(n->parent)];
        if (n->move.isTap()) path.push_back({from.frames + 1, n->move});
    }
    std::reverse(path.begin(), path.end());
    if (!best_.won) best_.stats.firstWinSeconds = now() - started_;
    best_.won = true;
    best_.taps = std::move(path);
    best_.frames = total;
}

void SolverSearch::playNext(int id) {
    Node& from = nodes_[static_cast<size_t>(id)];
    const SolverMove move = from.moves[from.next];
    // The node waits for its next move, behind its children to come.
    open_.erase({-score(from), id});
    // This lowers the score by kSiblingCost, which is why the old entry was erased first.
    ++from.next;
    if (from.next < from.moves.size()) open_.insert({-score(from), id});
    else from.open = false;

    Node child;
    child.parent = id;
    child.move = move;
    child.taps = from.taps + (move.isTap() ? 1 : 0);
    if (!best_.won || child.taps <= static_cast<int>(best_.taps.size())) {
        const int to = static_cast<int>(nodes_.size());
        SolverOutcome out = world_.play(id, move, to);
        ++best_.stats.plays;
        const Node& parent = nodes_[static_cast<size_t>(id)];
        child.frames = parent.frames + out.frames;
        if (out.end == SolverOutcome::End::Won) {
            recordWin(parent, move, out.frames);
            world_.forget(to);
        } else if (out.end == SolverOutcome::End::Lost || out.moves.empty() || !couldBeatBest(child)) {
            world_.forget(to);
        } else {
            child.progress = out.progress;
            child.toGo = out.toGo >= 0 ? out.toGo : parent.toGo;
            child.key = std::move(out.key);
            child.moves = std::move(out.moves);
            if (!admit(std::move(child))) world_.forget(to);
        }
    }
    // admit may have moved nodes_ in memory, so from and parent can't be used here. It may also
    // have closed this node, in which case the world is told to forget it twice.
    Node& after = nodes_[static_cast<size_t>(id)];
    if (!after.open) {
        after.moves.clear();
        world_.forget(id);
    }
}

SearchResult SolverSearch::run() {
    started_ = now();
    double deadline = started_ + limits_.budgetSeconds;
    SolverOutcome first = world_.begin();
    Node root;
    root.key = first.key;
    root.progress = first.progress;
    root.toGo = std::max(first.toGo, 0.0);
    root.moves = std::move(first.moves);
    // A start with no moves leaves open_ empty, so the loop is skipped and the search counts as
    // exhausted.
    if (first.end == SolverOutcome::End::Going && !root.moves.empty()) {
        admit(std::move(root));
    } else {
        nodes_.push_back(std::move(root));
        if (first.end == SolverOutcome::End::Won) best_.won = true;
    }
    bool improving = false;
    while (!open_.empty() && now() < deadline) {
        if (best_.won && !improving) {
            if (!limits_.improve) break;
            // Four times as long as the first win took, at least
            // kLeastImproveSeconds, within the budget.
            improving = true;
            // A first win after 5 seconds allows 20 more, one after 0.3 seconds allows 2.
            deadline = std::min(deadline, now() + std::max(4 * best_.stats.firstWinSeconds, kLeastImproveSeconds));
        }
        const int id = open_.begin()->second;
        Node& n = nodes_[static_cast<size_t>(id)];
        if (!couldBeatBest(n)) {
            close(id);
            continue;
        }
        if (n.next == 0) ++best_.stats.expanded;
        playNext(id);
    }
    best_.stats.exhausted = open_.empty();
    for (const auto& entry : open_) world_.forget(entry.second);
    best_.stats.seconds = now() - started_;
    return best_;
}
