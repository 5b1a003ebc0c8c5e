/*
 * Checks the starting values of the game's globals at two moments, and samples the constant
 * tables. Other tests in the same program change these globals, so a copy is taken during static
 * initialisation and StaticInitialValues reads that copy. expectInitialValues reads the live
 * members instead and is called after restoreInitialValues, which has to bring them back to the
 * same values. The two lists of expected values therefore have to change together.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <string>

#include "game/shell/class_statics.h"
#include "game/shell/entities.h"
#include "game/shell/global.h"

namespace {

// The values every member has at library load.
void expectInitialValues() {
    // Each row copies the member's value when the table is built, and the name is there to tell a
    // failing row from the others.
    struct FloatCase {
        const char* name;
        float value, expected;
    } floats[] = {
        {"xscale", sGlobal::xscale, 1.0f}, {"yscale", sGlobal::yscale, 1.0f},
        {"screenx", sGlobal::screenx, 0}, {"mapw", sGlobal::mapw, 0}, {"tilex", sGlobal::tilex, 0},
    };
    for (const auto& c : floats) EXPECT_EQ(c.value, c.expected) << c.name;
    struct IntCase {
        const char* name;
        int value, expected;
    } ints[] = {
        {"level", sGlobal::level, 3},       {"smallnum", sGlobal::smallnum, 1},
        {"bigworldnum", sGlobal::bigworldnum, 0}, {"levelnum", sGlobal::levelnum, 0},
        {"havesound", sGlobal::havesound, 1}, {"havemusic", sGlobal::havemusic, 1},
        {"selshoptype", sGlobal::selshoptype, 1}, {"getpretime", sGlobal::getpretime, 1},
        {"rewards", sGlobal::rewards, -1},  {"cursceneid", sGlobal::cursceneid, 0},
        {"money", sGlobal::money, 0},       {"gamemode", sGlobal::gamemode, 0},
        {"keys", sGlobal::keys, 0},         {"tili", sGlobal::tili, 0},
        {"isgetreward", sGlobal::isgetreward, 0}, {"successwithall", sGlobal::successwithall, 0},
    };
    for (const auto& c : ints) EXPECT_EQ(c.value, c.expected) << c.name;
    // Walks the whole array, so entries added later are checked too.
    for (int v : sGlobal::buytoolnumber) EXPECT_EQ(v, 0);
    for (bool v : sGlobal::bTip) EXPECT_FALSE(v);
    EXPECT_FALSE(sGlobal::isfirstlead);
    EXPECT_TRUE(sGlobal::tip1.empty() && sGlobal::tip101.empty() && sGlobal::loadtip.empty());
    for (const auto& s : sGlobal::tiparr) EXPECT_TRUE(s.empty());
    for (const auto& s : sGlobal::achievementarr) EXPECT_TRUE(s.empty());
    // Compares the text, since == on a character array would compare addresses.
    EXPECT_STREQ(sGlobal::packagename, "com/quorvel/game/Tovel");
    EXPECT_STREQ(sGlobal::sqlstr, "");
}

// Values as the program found them before main (constant initialisation),
// whatever the tests do to them later.
struct AtLoad {
    // The initialisers run when atLoad is constructed, before main. The order between source files
    // is not fixed at that stage, so the expected 1, 3 and -1 are sure to be there only if the
    // globals are initialised by constants and not by code that runs at start.
    float xscale = sGlobal::xscale, yscale = sGlobal::yscale;
    int level = sGlobal::level, smallnum = sGlobal::smallnum, rewards = sGlobal::rewards;
    int havesound = sGlobal::havesound, havemusic = sGlobal::havemusic;
    int selshoptype = sGlobal::selshoptype, getpretime = sGlobal::getpretime;
    int loadprocess = StartScene_loadprocess.load();
    // Only the outcome of each comparison is kept, because the pointers themselves may be set by
    // later tests.
    bool noHero = person == nullptr, noTarget = ttarget == nullptr;
    bool noWorldsuit = LevelScene_worldsuit == nullptr, noScene = GameScene_pGame == nullptr;
} const atLoad;

} // namespace

TEST(Global, StaticInitialValues) {
    EXPECT_EQ(atLoad.xscale, 1.0f);
    EXPECT_EQ(atLoad.yscale, 1.0f);
    EXPECT_EQ(atLoad.level, 3);
    EXPECT_EQ(atLoad.smallnum, 1);
    EXPECT_EQ(atLoad.rewards, -1);
    EXPECT_EQ(atLoad.havesound, 1);
    EXPECT_EQ(atLoad.havemusic, 1);
    EXPECT_EQ(atLoad.selshoptype, 1);
    EXPECT_EQ(atLoad.getpretime, 1);
    EXPECT_EQ(atLoad.loadprocess, 1);
    EXPECT_TRUE(atLoad.noHero && atLoad.noTarget && atLoad.noWorldsuit && atLoad.noScene);
    // Unlike the checks above, this reads the live lists, so tests that run earlier have to leave
    // them empty, as AppDelegateTest does by clearing objects.
    EXPECT_TRUE(objects.empty() && preobjects.empty() && collisions.empty());
}

TEST(Global, RestoreInitialValuesUndoesAPlay) {
    // Every value set here differs from its starting value, otherwise the restore would have
    // nothing to prove. Single entries stand for the arrays.
    sGlobal::level = 17;
    sGlobal::xscale = 2.5f;
    sGlobal::rewards = 4;
    sGlobal::havesound = 0;
    sGlobal::buytoolnumber[11] = 3;
    sGlobal::bTip[5] = true;
    sGlobal::tiparr[2] = "x";
    sGlobal::achievementarr[54] = "y";
    sGlobal::loadtip = "z";
    std::snprintf(sGlobal::sqlstr, sizeof sGlobal::sqlstr, "update x");
    std::snprintf(sGlobal::packagename, sizeof sGlobal::packagename, "other/Pkg");
    sGlobal::restoreInitialValues();
    // Checks the full list and not just the members changed above, so a restore that spoils
    // another one fails as well.
    expectInitialValues();
}

TEST(Global, ConstantTables) {
    EXPECT_EQ(sGlobal::challengetime[0], 12);
    EXPECT_EQ(sGlobal::challengetime[14], 150);
    EXPECT_EQ(sGlobal::challengetime[15], 8);          // world 2, level 1
    // The table is flat, 15 entries to a world, with world and level counted from zero: 2 * 15 +
    // 14 = 44, and the last entry is 5 * 15 + 14 = 89.
    EXPECT_EQ(sGlobal::challengetime[2 * 15 + 14], 40); // world 3, level 15
    EXPECT_EQ(sGlobal::challengetime[89], 120);
    // Row sums of the table, world by world.
    const int sums[6] = {1123, 1433, 1249, 1190, 1215, 2020};
    // The sums cover entries not checked singly. For w = 1 the range is 15 up to but not including
    // 30. Changing one time means changing its world's sum too.
    for (int w = 0; w < 6; ++w)
        EXPECT_EQ(std::accumulate(sGlobal::challengetime + 15 * w, sGlobal::challengetime + 15 * w + 15, 0), sums[w])
            << "world " << w + 1;
    const int keys[6] = {45, 90, 135, 180, 225, 270};
    // The need grows by 45 with each world, from 45 to 270.
    for (int w = 0; w < 6; ++w) EXPECT_EQ(sGlobal::needkeynum[w], keys[w]);
    EXPECT_STREQ(sGlobal::tipmap[0], "loadtip1");
    EXPECT_STREQ(sGlobal::tipmap[15], "loadtip10");
    EXPECT_STREQ(sGlobal::tipmap[30], "loadtip16");
    // Tip numbers do not follow the index: 30 gives loadtip16 but 32 gives loadtip5.
    EXPECT_STREQ(sGlobal::tipmap[32], "loadtip5");
    // Unused places hold an empty string and not null, which EXPECT_STREQ would tell apart.
    EXPECT_STREQ(sGlobal::tipmap[33], "");
    EXPECT_STREQ(sGlobal::tipmap[34], "");
}
