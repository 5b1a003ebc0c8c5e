// The shoe, the cloak, the magnet and revive, and which effects keep a
// held tool selected.
#include "engine/scene/label.h"
#include "engine/services/settings.h"
#include "tests/game/overlays/tool_effects_fixture.h"

namespace {

// Runs the effects through pointers to GameScene's methods, so one loop can put several tools
// through the same checks. Results are read from the hero's status bits, the use counters in
// sGlobal, the recorded SQL statements and the labels in the scene. Units spent are matched by the
// address of their entry, which a later level may use again, so the loops clear that list between
// levels.
class StatusToolsTest : public ToolEffectsTest {
protected:
    // Counts labels at any order, so a zero means that no text at all was shown.
    static int labels(GameScene* scene) {
        int n = 0;
        for (const auto& c : scene->children())
            if (dynamic_cast<engine::Label*>(c.get())) ++n;
        return n;
    }
    // Needs the exact text of the statement. Earlier statements must still be in the record, as
    // the tip's is looked for only after four uses.
    static bool wrote(const std::string& sql) {
        auto all = statements();
        return std::find(all.begin(), all.end(), sql) != all.end();
    }
};

using Effect = void (GameScene::*)(ToolNode*);

} // namespace

TEST_F(StatusToolsTest, StatusToolsCountTheirUsesAndExplainThemselvesOnceEver) {
    struct Case {
        int tool;
        Effect effect;
        unsigned bit;
        int* counter;
        const char* family;
        int banners[3]; // at the 1st, 50th and 100th use
        int tipslot;    // -1: no first-use tip
        const char* tipname;
        int text; // entry of sGlobal::tiparr
    };
    // A banner of 0 means none is due: the magnet has one for the 1st and the 50th use but not for
    // the 100th. With the tip slot at -1 the last two columns are not read.
    const Case cases[] = {
        {kShoe, &GameScene::ShoeEffect, Hero::kShoes, &sGlobal::accshoenum, "accshoe", {44, 45, 46}, 12, "shoetip", 5},
        {kHide, &GameScene::HideEffect, Hero::kCloak, &sGlobal::hidebodynum, "hidebody", {47, 48, 49}, 11,
         "hidebodytip", 6},
        {kAdsorb, &GameScene::AdsorbEffect, Hero::kMagnet, &sGlobal::adsorbnum, "adsorb", {53, 54, 0}, -1, "", 0},
    };
    // Each entry has its own text, so a tip taken from the wrong index fails the comparison.
    for (int i = 0; i < 8; ++i) sGlobal::tiparr[i] = "text " + std::to_string(i);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.family);
        GameScene* scene = flat();
        ASSERT_NE(scene, nullptr);
        Hero* h = hero(scene, 50, kGround);
        ToolNode* tool = entry(scene, c.tool, 5);
        spent.clear(); // an earlier case's entry may have had the same address
        auto use = [&] { (scene->*c.effect)(tool); };
        // The use count before each use and the banner it gives.
        struct Use {
            int before, banner;
        };
        // Each use starts one below the count it tests: 0 gives the 1st use, 1 an ordinary 2nd, 49
        // the 50th and 99 the 100th.
        for (Use u : {Use{0, c.banners[0]}, Use{1, 0}, Use{49, c.banners[1]}, Use{99, c.banners[2]}}) {
            *c.counter = u.before;
            // Cleared before each use, so the comparison shows that this use set its own bit and
            // no other.
            h->status = 0;
            scene->achievementqueue.clear();
            use();
            EXPECT_EQ(h->status, c.bit);
            EXPECT_EQ(*c.counter, u.before + 1);
            EXPECT_EQ(scene->achievementqueue, u.banner ? std::vector<int>{u.banner} : std::vector<int>{});
            EXPECT_TRUE(wrote("update tovelachievement set processnum='" + std::to_string(u.before + 1) +
                              "' where achievementname like '" + c.family + "%'"));
        }
        // One unit for each of the four uses, out of the five in the entry.
        EXPECT_EQ(spentOf(tool), 4);
        if (c.tipslot >= 0) {
            EXPECT_TRUE(sGlobal::bTip[c.tipslot]);
            EXPECT_TRUE(wrote(std::string("update toveltip set isshow=1 where tipname='") + c.tipname + "'"));
            int shown = 0;
            // No frames run during the uses, so the label from the first one is still there and a
            // repeated explanation would make two.
            for (const auto& ch : scene->children())
                if (auto* l = dynamic_cast<engine::Label*>(ch.get())) {
                    ++shown;
                    EXPECT_EQ(l->string(), sGlobal::tiparr[c.text]);
                    EXPECT_EQ(l->fontSize(), 40);
                }
            EXPECT_EQ(shown, 1) << "only the first use ever explains it";
        } else {
            EXPECT_EQ(labels(scene), 0);
        }
        endLevel();
    }
    // The flag is what "ever" means: a new level does not explain again.
    GameScene* scene = flat();
    ASSERT_NE(scene, nullptr);
    hero(scene, 50, kGround);
    // Neither the flag nor the database is reset between levels here, so the shoe's tip counts as
    // shown although this scene is new.
    scene->ShoeEffect(entry(scene, kShoe));
    EXPECT_EQ(labels(scene), 0);
}

TEST_F(StatusToolsTest, ReviveSetsStaminaToExactlyFiveAndStopsTheHero) {
    // Values below, at and above five: 9 goes down to 5, which shows that the stamina is set and
    // not topped up.
    for (int before : {0, 3, 5, 9}) {
        SCOPED_TRACE(before);
        GameScene* scene = flat();
        ASSERT_NE(scene, nullptr);
        hero(scene, 50, kGround);
        // Gives the hero a road to follow, so that the empty road below is the effect's doing.
        walkHeroTo(scene, 400);
        sGlobal::tili = before;
        sGlobal::revivenum = 7;
        ToolNode* revive = entry(scene, kRevive);
        spent.clear(); // an earlier round's entry may have had the same address
        scene->ReviveEffect(revive);
        EXPECT_EQ(sGlobal::tili, 5);
        // The new stamina is also written to the settings, not only to the running game's value.
        EXPECT_EQ(engine::settings().getInt("tili"), 5);
        EXPECT_TRUE(scene->road.empty());
        EXPECT_EQ(sGlobal::revivenum, 8);
        EXPECT_EQ(spentOf(revive), 1);
        endLevel();
    }
}

TEST_F(StatusToolsTest, FrostAndRuinKeepAHeldToolTheOthersLeaveNoneSelected) {
    struct Case {
        int tool;
        Effect effect;
        bool keeps;
    };
    const Case cases[] = {
        {kFrozen, &GameScene::FrozenEffect, true},   {kRuin, &GameScene::RuinEffect, true},
        {kShoe, &GameScene::ShoeEffect, false},      {kHide, &GameScene::HideEffect, false},
        {kAdsorb, &GameScene::AdsorbEffect, false},  {kRevive, &GameScene::ReviveEffect, false},
        {kEye, &GameScene::EyeEffect, false},        {kDizziness, &GameScene::DizzinessEnemy, false},
    };
    for (const Case& c : cases) {
        // Each of the eight effects is tried with both held tools, 16 levels in all, since the
        // hammer and the spell book are put away differently.
        for (int held : {kHammer, kSpellBook}) {
            SCOPED_TRACE(testing::Message() << "tool " << c.tool << " with " << held << " held");
            GameScene* scene = flat();
            ASSERT_NE(scene, nullptr);
            hero(scene, 50, kGround);
            ToolNode* holding = entry(scene, held);
            ToolNode* tool = entry(scene, c.tool);
            scene->selectedtool = holding;
            (scene->*c.effect)(tool);
            EXPECT_EQ(scene->selectedtool, c.keeps ? holding : nullptr);
            EXPECT_EQ(spentOf(tool), 1);
            // Losing the selection must not cost a unit of the held tool.
            EXPECT_EQ(spentOf(holding), 0);
            // Entries of the next level may get the same addresses, and old records would then be
            // counted for them.
            spent.clear();
            endLevel();
        }
    }
}
