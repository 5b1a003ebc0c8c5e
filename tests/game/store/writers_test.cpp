/*
 * Checks what the individual writers store: tool counts and strip slots, level keys and locks,
 * suits, and achievement progress. A test sets the sGlobal values a writer reads, calls the
 * writer, drains the queue and compares the rows. Slots live in the settings instead of the
 * database, so they can be checked without a drain. The writers must take their values when they
 * are called, and several tests change the globals right afterwards to prove it.
 */
#include "engine/services/settings.h"
#include "game/shell/entities.h"
#include "game/store/loaddata.h"
#include "game/store/settings_keys.h"
#include "game/store/writers.h"
#include "store_env.h"

namespace {

// Tests here point the globals person and LevelScene_worldsuit at their own local variables.
// TearDown clears both before the base fixture cleans up, so that nothing later follows a pointer
// into a finished test.
class WritersTest : public storetest::StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        loaddata(nullptr);
        ASSERT_NE(sGlobal::pdb.load(), nullptr);
    }
    void TearDown() override {
        person = nullptr;
        LevelScene_worldsuit = nullptr;
        StoreTest::TearDown();
    }
    // Element 0 is slot 1, and a 0 in the list stands for an empty slot.
    std::vector<int> slots() const {
        std::vector<int> s;
        for (int slot = 1; slot <= 9; ++slot) s.push_back(getToolIndex(slot));
        return s;
    }
    // The columns come back as text in the order of the select: lock and keys of mode 0, then lock
    // and keys of mode 1. The expected vectors below use the same order.
    SqlRows level(int n) const {
        return query("select islock, keynum, ismodelock, modekeynum from tovellevel where level=" +
                     std::to_string(n));
    }
};

} // namespace

TEST_F(WritersTest, FirstStoredToolsGetTheLowestFreeSlots) {
    sGlobal::buytoolnumber[3] = 2;
    sGlobal::buytoolnumber[1] = 5;
    // Slots go by the order of first storing and not by tool number: tool 3 takes slot 1 and tool
    // 1 takes slot 2. getToolIndex maps a slot to its tool, and getToolTemIndex a tool to its
    // slot.
    updatetool(3);
    updatetool(1);
    updatetool(3); // already has a slot
    EXPECT_EQ(slots(), (std::vector<int>{3, 1, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(getToolTemIndex(3), 1);
    EXPECT_EQ(getToolTemIndex(1), 2);
    ASSERT_TRUE(drain_sql(5000));
    EXPECT_EQ(extend(3), "2");
    EXPECT_EQ(extend(1), "5");
}

TEST_F(WritersTest, ToolSevenGetsASlotButNoRow) {
    // The whole table is compared, because a wrongly computed id for tool 7 could change some
    // other row.
    SqlRows before = query("select * from tovelextend order by extendid");
    sGlobal::buytoolnumber[7] = 4;
    updatetool(7);
    ASSERT_TRUE(drain_sql(5000));
    EXPECT_EQ(query("select * from tovelextend order by extendid").rows, before.rows);
    EXPECT_EQ(getToolIndex(1), 7);
    EXPECT_EQ(getToolTemIndex(7), 1);
}

TEST_F(WritersTest, StoredToolIdsSkipTheGap) {
    struct Case {
        int tool;
        int id;
    } cases[] = {{1, 1}, {6, 6}, {8, 17}, {10, 19}, {11, 20}};
    // Tools 1 to 6 keep their number as row id, and from 8 on the id is the tool plus 9, so tool 8
    // goes to row 17. The stored values differ (48 for tool 8), so a value in the wrong row is
    // noticed.
    for (const Case& c : cases) {
        sGlobal::buytoolnumber[c.tool] = 40 + c.tool;
        updatetool(c.tool);
    }
    ASSERT_TRUE(drain_sql(5000));
    for (const Case& c : cases) EXPECT_EQ(extend(c.id), std::to_string(40 + c.tool)) << c.tool;
}

TEST_F(WritersTest, NoSlotChangesWhenAllNineAreTaken) {
    for (int tool = 1; tool <= 9; ++tool) setToolIndex(tool);
    std::vector<int> full = slots();
    EXPECT_EQ(full, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    setToolIndex(10);
    setToolIndex(11);
    EXPECT_EQ(slots(), full);
    EXPECT_EQ(getToolTemIndex(10), 0);
    // A tool that finds no slot must also leave no setting behind, not even one holding 0.
    EXPECT_FALSE(engine::settings().has("toolTem10"));
}

TEST_F(WritersTest, AllToolsAreStoredWithTheirRequestTimeValues) {
    for (int t = 1; t <= 11; ++t) sGlobal::buytoolnumber[t] = t * 10;
    updatealltool();
    // A writer that read the counts when the statement ran, and not at the request, would store
    // -1.
    for (int t = 1; t <= 11; ++t) sGlobal::buytoolnumber[t] = -1; // after the request: not stored
    ASSERT_TRUE(drain_sql(5000));
    // Tool 7 is left out as it has no row. Tool 9, for example, is read from row 18 and must be
    // "90".
    for (int t : {1, 2, 3, 4, 5, 6, 8, 9, 10, 11}) EXPECT_EQ(extend(t < 8 ? t : t + 9), std::to_string(t * 10)) << t;
}

TEST_F(WritersTest, KeyWriterStoresTheBestAndOpensTheNextLevel) {
    int hero = 0; // any non-null hero
    // With storeKeys 0 the level's own row stays as it was, but the next level still opens. In the
    // third case level 5 therefore keeps "1", "0" while the lock of level 6 goes to "0".
    struct Case {
        int mode;
        int storeKeys;
        std::vector<std::string> level5, level6;
    } cases[] = {
        {0, 1, {"0", "3", "1", "0"}, {"0", "0", "1", "0"}},
        {1, 1, {"1", "0", "0", "3"}, {"1", "0", "0", "0"}},
        {0, 0, {"1", "0", "1", "0"}, {"0", "0", "1", "0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode * 10 + c.storeKeys);
        // Both rows are locked and emptied again for each case. These pushes need no drain of
        // their own, since they run before the updatekey request that follows them.
        push_sql("update tovellevel set islock='1',keynum='0',ismodelock=1,modekeynum=0 where level in (5,6)");
        if (c.mode == 0 && c.storeKeys == 1) push_sql("update tovellevel set islock='0' where level=5");
        if (c.mode == 1) push_sql("update tovellevel set ismodelock=0 where level=5");
        person = nullptr;
        updatekey(1, 3); // no hero: nothing
        person = reinterpret_cast<Hero*>(&hero);
        sGlobal::gamemode = c.mode;
        sGlobal::level = 5;
        updatekey(c.storeKeys, 3);
        sGlobal::level = 9; // read at request time, not later
        ASSERT_TRUE(drain_sql(5000));
        EXPECT_EQ(level(5).rows.at(0), c.level5);
        EXPECT_EQ(level(6).rows.at(0), c.level6);
    }
}

TEST_F(WritersTest, SuitWriterKeepsTheSetInMemoryAndStoresIt) {
    // The world index is bigworldnum plus one, both in the array and as worldid: 2 leads to
    // worldsuit[3] and to the row with worldid 3.
    int worldsuit[7] = {31, 0, 0, 0, 0, 0, 0};
    LevelScene_worldsuit = worldsuit;
    sGlobal::bigworldnum = 2;
    updatesuit(0b10110);
    EXPECT_EQ(worldsuit[3], 0b10110);
    ASSERT_TRUE(drain_sql(5000));
    // The set is stored as a decimal number: 0b10110 is 16 + 4 + 2 = 22. The five rows still at
    // '0' show that the update did not spread over the table.
    EXPECT_EQ(query("select suits from tovelsuit where worldid=3").cell(0, 0), "22");
    EXPECT_EQ(query("select count(*) from tovelsuit where suits='0'").cell(0, 0), "5");
}

TEST_F(WritersTest, AchievementWriterRefusesNamesThatAreNotAFamily) {
    // The name is the start of a like pattern, so "keys" reaches four rows at once. The refused
    // names use 99, a different number, so that a single row they changed could be counted.
    updateachievement("keys", 12);
    updateachievement("%", 99);          // would match every row
    updateachievement("keys' or '1", 99); // would change the statement
    ASSERT_TRUE(drain_sql(5000));
    EXPECT_EQ(query("select count(*) from tovelachievement where processnum='12'").cell(0, 0), "4");
    EXPECT_EQ(query("select count(*) from tovelachievement where processnum='99'").cell(0, 0), "0");
}
