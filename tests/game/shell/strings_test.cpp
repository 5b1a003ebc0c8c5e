/*
 * Checks three shell routines against fixed data: reading the strings file into sGlobal members,
 * choosing the next loading tip, and mapping gift positions to tool types. The first two work
 * through process-wide state (sGlobal, the asset root, the settings store), which the fixture sets
 * up before each of its tests. The tip test reads the strings file first, since the texts it
 * expects come from there.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/assets/file_utils.h"
#include "engine/services/settings.h"
#include "game/shell/global.h"
#include "game/shell/strings.h"
#include "game/shell/tool_type.h"

namespace {

class StringsTest : public ::testing::Test {
protected:
    void SetUp() override {
        sGlobal::restoreInitialValues();
        engine::files().setAssetRoot(TOVEL_FIXTURES);
        engine::setSettings(std::make_shared<engine::SettingsStore>());
    }
    void TearDown() override {
        engine::setSettings(nullptr);
        sGlobal::restoreInitialValues();
    }
};

} // namespace

TEST_F(StringsTest, FileFillsItsMembers) {
    // Set beforehand to show that a key absent from the file leaves its member alone instead of
    // clearing it.
    sGlobal::tip2 = "kept";
    ASSERT_TRUE(readStringsFile());
    EXPECT_EQ(sGlobal::levelnum, 45);
    EXPECT_EQ(sGlobal::tip1, "first tip");
    EXPECT_EQ(sGlobal::tip2, "kept"); // the file has no "tip2"
    EXPECT_EQ(sGlobal::tip15, "fifteenth");
    EXPECT_EQ(sGlobal::tip60, "sixty");
    EXPECT_EQ(sGlobal::tip101, "one-oh-one");
    EXPECT_EQ(sGlobal::tiparr[0], "tool message 0");
    EXPECT_EQ(sGlobal::tiparr[7], "tool message 7");
    EXPECT_TRUE(sGlobal::tiparr[8].empty());
    EXPECT_EQ(sGlobal::achievementarr[1], "first cook");
    EXPECT_EQ(sGlobal::achievementarr[54], "magnet fifty");
    EXPECT_TRUE(sGlobal::achievementarr[0].empty());
    EXPECT_EQ(gameString("loadtip6"), "loading six");
}

TEST_F(StringsTest, MissingFileChangesNothing) {
    engine::files().setAssetRoot(std::string(TOVEL_FIXTURES) + "/none");
    // Differs from the fixture file's 45, so a load from the old root would show.
    sGlobal::levelnum = 7;
    EXPECT_FALSE(readStringsFile());
    EXPECT_EQ(sGlobal::levelnum, 7);
}

// A stored n shows tip n + 1 and stores that number: "5" gives tip six and leaves "6". After "33"
// the order starts over at 1, as it does for an absent, empty, zero, negative or non-numeric
// value.
TEST_F(StringsTest, LoadingTipFollowsTheStoredOrder) {
    ASSERT_TRUE(readStringsFile());
    struct Case {
        const char* stored; // null = absent
        const char* tip;
        const char* next;
    } cases[] = {
        {nullptr, "loading one", "1"}, {"", "loading one", "1"},  {"5", "loading six", "6"},
        {"32", "loading five", "33"},  {"33", "loading one", "1"}, {"0", "loading one", "1"},
        {"abc", "loading one", "1"},   {"-4", "loading one", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(absent)");
        // chooseLoadTip writes this key, so without the removal a null case would see the previous
        // case's number.
        engine::settings().remove("tiporder");
        if (c.stored) engine::settings().setString("tiporder", c.stored);
        chooseLoadTip();
        EXPECT_EQ(sGlobal::loadtip, c.tip);
        EXPECT_EQ(engine::settings().getString("tiporder"), c.next);
    }
}

TEST(ToolType, GiftPositions) {
    const int expected[] = {1, 3, 2, 8, 0, 0};
    // Positions 0 to 3 have a tool; 4, 5 and -1 fall outside and give 0.
    for (int p = 0; p < 6; ++p) EXPECT_EQ(getToolType(p), expected[p]) << p;
    EXPECT_EQ(getToolType(-1), 0);
}
