// The grandfather: made by the win of the last level of world 5 or 6 in
// place of the level result, typing his line about one character every five
// frames, whole UTF-8 characters only, and leaving the label alone once the
// whole line shows; an empty line types nothing.
#include "game/actors/grandpa.h"
#include "tests/game/scenery/scenery_fixture.h"

namespace {

class GrandpaTest : public SceneryTest {
protected:
    // The lines he speaks are globals that outlive a test. Without the clearing, a text set in one
    // test could reach AnEmptyLineTypesNothing, which sets none and counts on finding it empty.
    void TearDown() override {
        sGlobal::tip1.clear();
        sGlobal::tip8.clear();
        SceneryTest::TearDown();
    }

    // Makes him directly, without winning the level. His line must be set and the level loaded
    // before the call, since the tests read its length straight afterwards. The pointer returned
    // does not own him.
    Grandpa* grandpa(GameScene* scene) {
        auto g = engine::make<Grandpa>(scene);
        g->x = 800;
        g->y = 200;
        g->place();
        return g.get();
    }

    static int characters(const std::string& s) {
        int n = 0;
        // Continuation bytes have the form 10xxxxxx and are skipped, so "ü" (C3 BC) counts once,
        // for its C3.
        for (unsigned char ch : s) n += (ch & 0xC0) != 0x80;
        return n;
    }
};

} // namespace

TEST_F(GrandpaTest, TheLastLevelOfWorlds5And6BringsHimInsteadOfTheResult) {
    sGlobal::tip1 = "world five";
    sGlobal::tip8 = "world six";
    struct Case {
        int level;
        const char* line; // null: no grandfather
    };
    // 75 is 5 * 15 and 90 is 6 * 15. 74 shows that world 5 alone is not enough, and 60, the end of
    // world 4, that a last level alone is not.
    for (Case c : {Case{75, "world five"}, Case{90, "world six"}, Case{74, nullptr}, Case{60, nullptr}}) {
        SCOPED_TRACE(c.level);
        GameScene* scene = loadLevel(c.level, {MapObject("hero", 100, 33, 40, 60)}, {});
        ASSERT_NE(scene, nullptr);
        ASSERT_NE(person, nullptr);
        sGlobal::ispass = 1;
        frames(1);
        ASSERT_EQ(scene->decided(), 2);
        Grandpa* g = nullptr;
        for (const auto& e : objects)
            if (auto* found = dynamic_cast<Grandpa*>(e.get())) g = found;
        EXPECT_EQ(g != nullptr, c.line != nullptr);
        if (g) {
            EXPECT_EQ(*g->line, c.line);
            EXPECT_EQ(g->position(), engine::Vec2(800, 200));
            EXPECT_EQ(g->parent(), scene);
            EXPECT_FALSE(collisions.contains(g));
            EXPECT_EQ(person->detectable, 0) << "nobody can catch the hero any more";
            frames(1);
            EXPECT_EQ(g->speech->position(), engine::Vec2(300, 400));
        }
        endLevel();
    }
}

TEST_F(GrandpaTest, TypesAboutOneCharacterEveryFiveFramesThenStops) {
    sGlobal::tip1 = "Grüße, héros! 你好";
    GameScene* scene = loadLevel(75, {}, {});
    ASSERT_NE(scene, nullptr);
    Grandpa* g = grandpa(scene);
    const std::string line = sGlobal::tip1;
    // 16 characters in 23 bytes: three letters take two bytes each and the last two characters
    // three each, so a count of bytes would fail here.
    ASSERT_EQ(g->linelength, 16);
    EXPECT_EQ(g->speech->string(), "G") << "the first character shows at once";
    EXPECT_EQ(g->speech->anchorPoint(), engine::Vec2(0, 1));
    int shown = 1;
    for (int frame = 1; frame <= 100; ++frame) {
        frames(1);
        const std::string& text = g->speech->string();
        ASSERT_EQ(line.compare(0, text.size(), text), 0) << "a start of the line";
        // The first byte not yet shown must begin a character. A cut after three bytes would leave
        // BC, the second half of "ü", next in line and fail.
        ASSERT_TRUE(text.size() == line.size() || (static_cast<unsigned char>(line[text.size()]) & 0xC0) != 0x80)
            << "whole characters only";
        int now = characters(text);
        EXPECT_GE(now, shown);
        shown = now;
        // One more every five frames; float steps may need a frame more.
        int due = std::min(16, 1 + frame / 5);
        // Frame 4 is due 1 character, frame 5 is due 2 and frame 75 all 16. At frame 5 a count of
        // 1 still passes, at frame 6 it does not.
        EXPECT_TRUE(now == due || (now == due - 1 && frame % 5 == 0)) << "frame " << frame << ": " << now;
    }
    EXPECT_EQ(g->speech->string(), line);
    g->speech->setString("left alone");
    frames(10);
    EXPECT_EQ(g->speech->string(), "left alone") << "a finished line no longer touches the label";
}

TEST_F(GrandpaTest, AnEmptyLineTypesNothing) {
    GameScene* scene = loadLevel(75, {}, {});
    ASSERT_NE(scene, nullptr);
    Grandpa* g = grandpa(scene);
    EXPECT_EQ(g->linelength, 0);
    EXPECT_EQ(g->speech->string(), "");
    // A text of the test's own shows up any write, even one of an empty string, which the check
    // above could not tell from no write.
    g->speech->setString("x");
    frames(3);
    EXPECT_EQ(g->speech->string(), "x") << "nothing to type: the label is never set";
}
