/*
 * Checks how loadSettings() carries stored settings into the sGlobal members, for a first start
 * and for later ones. Each test begins with reset globals and a settings store without a file
 * path, so no value comes from an earlier test.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/services/settings.h"
#include "game/shell/global.h"
#include "game/store/settings_keys.h"

namespace {

class SettingsKeysTest : public ::testing::Test {
protected:
    void SetUp() override {
        sGlobal::restoreInitialValues();
        engine::setSettings(std::make_shared<engine::SettingsStore>());
    }
    void TearDown() override { engine::setSettings(nullptr); }
};

} // namespace

TEST_F(SettingsKeysTest, FirstStartInitialisesStamina) {
    // With no "tiliInit" stored, the loader sets tili to 5 and stores both the value and the mark
    // that this was done.
    loadSettings();
    EXPECT_EQ(sGlobal::tili, 5);
    EXPECT_EQ(engine::settings().getInt("tili"), 5);
    EXPECT_EQ(engine::settings().getInt("tiliInit"), 1);
    EXPECT_TRUE(sGlobal::isfirstlead);

    // Later starts keep what was stored.
    engine::settings().setInt("tili", 2);
    // The stored sense is inverted: 1 in the store makes the member false.
    engine::settings().setInt("isfirstlead", 1);
    sGlobal::restoreInitialValues();
    loadSettings();
    EXPECT_EQ(sGlobal::tili, 2);
    EXPECT_FALSE(sGlobal::isfirstlead);
}

TEST_F(SettingsKeysTest, StoredValuesReachTheirMembers) {
    engine::SettingsStore& s = engine::settings();
    // Marks stamina as initialised but stores no "tili", so the last check can expect 0 instead of
    // 5.
    s.setInt("tiliInit", 1);
    s.setInt("newget1", 1);
    s.setInt("newget3", 1);
    s.setInt("tiliTip", 1);
    s.setInt("timerIndex", -123456);
    for (const char* key : {"isTip3", "isTip7", "isSpellBook", "isTipHidy", "isOneLeavelTwoBed"}) s.setBool(key, true);
    loadSettings();
    EXPECT_EQ(sGlobal::newget1, 1);
    EXPECT_EQ(sGlobal::newget2, 0);
    EXPECT_EQ(sGlobal::newget3, 1);
    EXPECT_EQ(sGlobal::tiliTip, 1);
    EXPECT_EQ(sGlobal::timerIndex, -123456);
    EXPECT_TRUE(sGlobal::isTip3);
    EXPECT_FALSE(sGlobal::isTip4);
    EXPECT_TRUE(sGlobal::isTip7);
    // Key and member names differ here: the value was stored as "isSpellBook".
    EXPECT_TRUE(sGlobal::isTipSpellBook);
    EXPECT_FALSE(sGlobal::isFoceLeavl4);
    EXPECT_TRUE(sGlobal::isTipHidy);
    EXPECT_TRUE(sGlobal::isOneLeavelTwoBed);
    EXPECT_EQ(sGlobal::tili, 0); // initialised before, so not refilled
}
