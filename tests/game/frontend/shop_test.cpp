// The shop: prices against the money, what a purchase stores, the
// not-enough-money message, the revive-only shop without stamina, the
// slider and the shop over a running level.
#include "engine/gui/gui_layer.h"
#include "engine/gui/scroll_view.h"
#include "engine/scene/layer.h"
#include "game/frontend/level_scene.h"
#include "game/frontend/second_scene.h"
#include "game/frontend/shop_layer.h"
#include "game/overlays/mask_layer.h"
#include "game/overlays/pause_layer.h"
#include "tests/game/frontend/frontend_fixture.h"

namespace {

// Opens the shop in the places it can appear, buys through its buttons or buy(), and checks the
// money, the tool counts and the rows stored for them. The simplest cases put it over a bare
// layer; the rest reach it from the level grid, the pause overlay or a running level, since what
// it sells and what follows a purchase depend on that. Money, stamina and tool counts are statics
// of sGlobal, so the tests write the amounts they rely on before they buy.
class ShopTest : public FrontendTest {
protected:
    // The shop over a plain layer of the running scene (as from the start screen).
    ShopLayer* openShopOverLayer() {
        // The lambda refers to this local scene, so show() has to call it before this method
        // returns. The layer is a child of the scene, which keeps it alive once the local pointer
        // is gone.
        auto scene = engine::Scene::create();
        auto layer = engine::make<engine::Layer>();
        scene->addChild(layer);
        show([&] { return scene; });
        ShopLayer* shop = ShopLayer::ShowShop(layer.get());
        frames(1);
        return shop;
    }

    // Counts direct children only; each comparison adds 0 or 1. The hammer test uses it to tell
    // one message from two stacked ones.
    static int masks(ShopLayer* shop) {
        int n = 0;
        for (const auto& c : shop->children()) n += dynamic_cast<MaskLayer*>(c.get()) != nullptr;
        return n;
    }
};

TEST_F(ShopTest, TheHammerCostsExactlyAHundred) {
    openProgress();
    struct Case {
        int money;
        bool bought;
    };
    // The two sides of the price: 99 buys nothing and stays 99, while 100 buys one hammer and
    // leaves 0.
    for (const Case c : {Case{99, false}, Case{100, true}}) {
        SCOPED_TRACE(c.money);
        sGlobal::money = c.money;
        sGlobal::buytoolnumber[1] = 0;
        ShopLayer* shop = openShopOverLayer();
        ASSERT_NE(shop, nullptr);
        ASSERT_TRUE(press("hammerbt"));
        EXPECT_EQ(sGlobal::money, c.bought ? 0 : 99);
        EXPECT_EQ(sGlobal::buytoolnumber[1], c.bought ? 1 : 0);
        EXPECT_EQ(shop->isLackShown(), !c.bought);
        // Row 100 holds the money and row 1 the hammer count, both read back as text. A purchase
        // shows no message, so this case skips the checks below.
        if (c.bought) {
            EXPECT_EQ(cellOf("select describe from tovelextend where extendid='100'"), "0");
            EXPECT_EQ(cellOf("select describe from tovelextend where extendid='1'"), "1");
            continue;
        }
        // Called directly because the message swallows touches, so a press would never reach
        // buy(). The repeated call must not lay a second mask over the first.
        shop->buy(4); // a second tap while the message is up
        EXPECT_EQ(masks(shop), 1);
        EXPECT_FALSE(press("hammerbt")) << "the message takes every touch";
        frames(2 * 60);
        EXPECT_FALSE(shop->isLackShown()) << "gone after two seconds";
        EXPECT_EQ(masks(shop), 0);
    }
}

// Without stamina the shop sells only the revive, which is used at once:
// from the level grid the level starts, from the pause overlay's restart
// it starts again and counts as a revive.
TEST_F(ShopTest, WithoutStaminaOnlyTheReviveIsSoldAndUsed) {
    openProgress();
    for (bool fromPause : {false, true}) {
        SCOPED_TRACE(fromPause ? "pause overlay's restart" : "level grid");
        // Enough for the hammer as well, so its refusal below cannot come from a lack of money.
        // The revive then takes 800 of the 900 and leaves 100.
        sGlobal::money = 900;
        sGlobal::tili = 0;
        sGlobal::buytoolnumber[11] = 0;
        // The counter carries over between the passes, so the check below compares against this
        // value and not against a fixed number.
        int revivenum = sGlobal::revivenum;
        ShopLayer* shop = nullptr;
        GameScene* level = nullptr;
        // Neither route hands back the shop it opens, so both look for it among the children of
        // the layer it was added to.
        if (fromPause) {
            level = runLevel(TOVEL_ASSET_DIR, 1);
            ASSERT_NE(level, nullptr);
            PauseLayer* pause = PauseLayer::ShowPause(level);
            ASSERT_NE(pause, nullptr);
            pause->pressButton(PauseLayer::kBack);
            for (const auto& c : level->children())
                if (auto* s = dynamic_cast<ShopLayer*>(c.get())) shop = s;
        } else {
            sGlobal::bigworldnum = 0;
            show(SecondScene::scene);
            frames(90);
            ASSERT_TRUE(press("1"));
            for (const auto& c : screen<SecondScene>()->children())
                if (auto* s = dynamic_cast<ShopLayer*>(c.get())) shop = s;
        }
        ASSERT_NE(shop, nullptr);
        frames(1);
        shop->buy(4); // the hammer
        EXPECT_EQ(sGlobal::money, 900) << "nothing but the revive";
        EXPECT_EQ(sGlobal::buytoolnumber[1], 0);
        ASSERT_TRUE(press("revivebt"));
        EXPECT_EQ(sGlobal::money, 100);
        EXPECT_EQ(sGlobal::buytoolnumber[11], 0) << "bought and used";
        EXPECT_EQ(cellOf("select describe from tovelextend where extendid='20'"), "0");
        EXPECT_EQ(sGlobal::tili, 4);
        EXPECT_EQ(sGlobal::revivenum, revivenum + (fromPause ? 1 : 0));
        settle();
        EXPECT_EQ(showingScreen(), "level");
        // On the level grid pass `level` is still null, so this asks just for a running level; on
        // the pause pass it asks for a different one from the level that was paused.
        EXPECT_NE(GameScene::pGame, level) << "a new level scene";
        EXPECT_EQ(sGlobal::level, 1);
    }
}

// Closing the revive-only shop ends the rule: the next shop sells
// everything.
TEST_F(ShopTest, ClosingTheReviveShopEndsTheReviveOnlyRule) {
    openProgress();
    sGlobal::tili = 0;
    sGlobal::money = 100;
    sGlobal::buytoolnumber[11] = 0;
    sGlobal::bigworldnum = 0;
    show(SecondScene::scene);
    frames(90);
    ASSERT_TRUE(press("1"));
    ASSERT_TRUE(press("back"));
    EXPECT_FALSE(sGlobal::isSecode);
    // With stamina again, the same grid button leads to the pre-level shop. The money is still the
    // 100 set above, exactly one hammer.
    sGlobal::tili = 2;
    ASSERT_TRUE(press("1"));
    ASSERT_TRUE(press("hammerbt")) << "the pre-level shop";
    EXPECT_EQ(sGlobal::buytoolnumber[1], 1);
    EXPECT_EQ(sGlobal::money, 0);
}

TEST_F(ShopTest, BuyingDuringALevelFillsTheToolBarAndTheLevelResumes) {
    GameScene* level = runLevel(TOVEL_ASSET_DIR, 1);
    ASSERT_NE(level, nullptr);
    sGlobal::money = 300;
    ShopLayer* shop = ShopLayer::ShowShop(level);
    ASSERT_NE(shop, nullptr);
    float elapsed = level->elapsed;
    frames(10);
    EXPECT_EQ(level->elapsed, elapsed) << "the level is frozen under the shop";
    // Adds up the counts of all entries with tool id 3, so the result is the same whether the
    // purchase fills a new entry or raises an existing one.
    auto charms = [&] {
        int n = 0;
        for (const auto& entry : level->toolnodes)
            if (entry->toolid == 3) n += entry->count;
        return n;
    };
    int before = charms();
    ASSERT_TRUE(press("dizzinessbt"));
    EXPECT_EQ(charms(), before + 1) << "the tool goes to the tool bar";
    EXPECT_EQ(sGlobal::buytoolnumber[3], 1);
    ASSERT_TRUE(press("back"));
    EXPECT_EQ(sGlobal::isresumemusic, 1);
    frames(10);
    EXPECT_GT(level->elapsed, elapsed) << "the level runs again";
}

TEST_F(ShopTest, TheSliderMovesTheListByItsShare) {
    ShopLayer* shop = openShopOverLayer();
    ASSERT_NE(shop, nullptr);
    auto* list = dynamic_cast<engine::ScrollView*>(engine::findWidgetIn(shop->gui(), "scrolltool"));
    ASSERT_NE(list, nullptr);
    // The distance the list can travel. The slider's percentage is a share of it: with 300 to
    // spare, 50 moves the list 150 from its top position and 100 moves it the full 300.
    const float spare = list->innerContainerSize().height - list->contentSize().height;
    ASSERT_GT(spare, 0) << "the shop's list is taller than its view";
    float top = list->contentOffset().y;
    shop->SliderChange(50);
    EXPECT_FLOAT_EQ(list->contentOffset().y, top + spare / 2);
    shop->SliderChange(100);
    EXPECT_FLOAT_EQ(list->contentOffset().y, top + spare);
    shop->SliderChange(0);
    EXPECT_FLOAT_EQ(list->contentOffset().y, top);
    // A list no taller than its view does not move.
    list->setInnerContainerSize(list->contentSize());
    // The resting offset is read after this call, so that the slider check measures nothing but
    // the slider's own effect.
    shop->showtoolormoney(1);
    float fixed = list->contentOffset().y;
    shop->SliderChange(60);
    EXPECT_FLOAT_EQ(list->contentOffset().y, fixed);
}

} // namespace
