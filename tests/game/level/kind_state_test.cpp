// The play-time state of every entity kind the loader can build goes into a
// record and comes back from it: a record taken of a fresh entity (and all it
// reaches: its sprite, its level) puts back what changed after it, and its
// dump prints the entity's fields with the recorded values. Which members each
// kind lists is checked against the headers by the state_lists test.
#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/state_archive.h"
#include "game/level/kind_registry.h"
#include "tests/game/level/level_fixture.h"

namespace {

using engine::StateArchive;

TEST_F(LevelTest, EveryKindRecordsAndRestoresItsState) {
    GameScene* scene = load("plain", 12);
    ASSERT_NE(scene, nullptr);
    std::vector<const KindEntry*> kinds = listedKinds();
    ASSERT_FALSE(kinds.empty());
    for (const KindEntry* entry : kinds) {
        SCOPED_TRACE(entry->type);
        engine::RefPtr<Origin> made = createKind(entry, scene);
        ASSERT_TRUE(made) << entry->className << " is listed but cannot be built";
        Origin* e = made.get();
        auto roots = [e](StateArchive& a) mutable { a.field("entity", e); };
        engine::StateRecord before = StateArchive::save(roots);

        // The base's fields, the kind's state and the sprite's place change...
        float x = e->x;
        int state = e->state;
        engine::Vec2 at = e->position();
        e->x += 17;
        e->state = 99;
        e->dead = 2;
        e->setPosition(at.x + 5, at.y - 5);
        EXPECT_NE(StateArchive::firstDifference(before, StateArchive::save(roots)), "");

        // ... and come back, the whole record with them.
        ASSERT_TRUE(StateArchive::load(before));
        EXPECT_EQ(e->x, x);
        EXPECT_EQ(e->state, state);
        EXPECT_EQ(e->dead, 0);
        EXPECT_EQ(e->position().x, at.x);
        EXPECT_EQ(e->position().y, at.y);
        EXPECT_EQ(StateArchive::firstDifference(before, StateArchive::save(roots)), "");

        // The entity is the record's first object; its own x prints under its
        // class name with the recorded value.
        char value[32];
        std::snprintf(value, sizeof value, "%.9g", static_cast<double>(x));
        const std::regex ownX(R"(objects\[0\] [^ .]+\.x = (.*))");
        int found = 0;
        for (const std::string& line : StateArchive::dump(before)) {
            std::smatch m;
            if (std::regex_match(line, m, ownX)) {
                ++found;
                EXPECT_EQ(m[1].str(), value) << line;
            }
        }
        EXPECT_EQ(found, 1) << "one objects[0] <class>.x line";
    }
}

} // namespace
