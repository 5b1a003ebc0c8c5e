/*
 * Tests delivery by name, removal by token or by owner, and changes made to the observer list from
 * inside a callback. Observers append to a list or add to a counter, so a single comparison shows
 * which of them ran.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/services/notifications.h"

using namespace engine;

TEST(Notifications, PostReachesObserversOfThatNameInOrderWithTheObject) {
    NotificationCenter nc;
    std::vector<std::string> seen;
    // any_cast throws on another type, so the posted object must be an int; -2 arrives as "a-2".
    nc.addObserver("kQVGAME_NOTI_FAILED", [&](const std::any& o) {
        seen.push_back("a" + std::to_string(std::any_cast<int>(o)));
    });
    nc.addObserver("other", [&](const std::any&) { seen.push_back("other"); });
    nc.addObserver("kQVGAME_NOTI_FAILED", [&](const std::any& o) {
        seen.push_back(o.has_value() ? "b" : "b-empty");
    });
    nc.post("kQVGAME_NOTI_FAILED", -2);
    nc.post("nobody listens");
    EXPECT_EQ(seen, (std::vector<std::string>{"a-2", "b"}));
}

TEST(Notifications, ChangesDuringAPostAreSafe) {
    NotificationCenter nc;
    std::vector<std::string> seen;
    int owner = 0;
    // Captured by reference, since a token is known only after addObserver has returned, when the
    // callback already exists.
    int later = 0, self = 0, added = 0;
    // Removes itself while running; its captured state must still be alive.
    auto state = std::make_shared<std::string>("self");
    self = nc.addObserver("n", [&, state](const std::any&) {
        nc.removeObserver(self);
        seen.push_back(*state);
    });
    nc.addObserver("n", [&](const std::any&) {
        seen.push_back("remover");
        nc.removeObserver(later);
        nc.removeAllObservers(&owner);
        added = nc.addObserver("n", [&](const std::any&) { seen.push_back("added"); });
    });
    later = nc.addObserver("n", [&](const std::any&) { seen.push_back("later"); });
    nc.addObserver("n", [&](const std::any&) { seen.push_back("owned"); }, &owner);
    // Leaves the callback's own copy as the only owner of the string.
    state.reset();

    nc.post("n");
    // later and owned are removed before their turn, and added waits for the next post.
    EXPECT_EQ(seen, (std::vector<std::string>{"self", "remover"}));
    seen.clear();
    nc.removeObserver(added - 1000); // an unknown token is ignored
    nc.post("n");
    // The remover runs again and adds one more; the first added one runs now.
    EXPECT_EQ(seen, (std::vector<std::string>{"remover", "added"}));
}

TEST(Notifications, GroupsAndBadInput) {
    NotificationCenter nc;
    int calls = 0, a = 0, b = 0;
    nc.addObserver("n", [&](const std::any&) { ++calls; }, &a);
    nc.addObserver("n", [&](const std::any&) { calls += 10; }, &b);
    nc.addObserver("n", [&](const std::any&) { calls += 100; });
    nc.removeAllObservers(nullptr); // null is no group: removes nothing
    nc.removeAllObservers(&a);
    nc.post("n");
    // The weights tell who ran: 10 from group b plus 100 from the ungrouped observer, without the
    // 1 from group a.
    EXPECT_EQ(calls, 110);

    log::Capture cap;
    // Token 0 means that nothing was registered.
    EXPECT_EQ(nc.addObserver("n", nullptr), 0);
    EXPECT_EQ(cap.count("notifications:"), 1);
}
