// The level scene's creation and life cycle. init() builds a level in a
// fixed order (the numbered steps below): the map first, because every later
// step reads its geometry; the HUD before the entities, because some entity
// constructors place themselves relative to it; the tool list last.
#include "game/level/game_scene.h"

#include <algorithm>
#include <cstdio>

#include "engine/assets/tmx_map.h"
#include "engine/core/log.h"
#include "engine/core/state_archive.h"
#include "engine/gui/gui_layer.h"
#include "engine/scene/char_atlas_label.h"
#include "engine/scene/particle_system.h"
#include "engine/scene/sprite.h"
#include "engine/scene/sprite_batch.h"
#include "engine/services/audio.h"
#include "game/actors/e_butcher.h"
#include "game/actors/hero.h"
#include "game/level/kind_registry.h"
#include "game/level/level_end_state.h"
#include "game/level/pending_hooks.h"
#include "game/mechanisms/door_inside.h"
#include "game/overlays/game_tip.h"
#include "game/overlays/pause_layer.h"
#include "game/overlays/tili_tip.h"
#include "game/level/tool_table_view.h"
#include "game/shell/audio.h"
#include "game/shell/class_statics.h"
#include "game/shell/entities.h"
#include "game/shell/global.h"
#include "game/shell/java.h"
#include "game/store/database.h"
#include "game/store/writers.h"

GameScene*& GameScene::pGame = GameScene_pGame;

GameScene::GameScene() = default;

namespace {

// Drops from the list every entity of `level`.
void dropEntitiesOf(engine::RefArray<Origin>& list, const GameScene* level) {
    for (size_t i = list.size(); i-- > 0;)
        if (list.at(i)->scene == level) list.removeAt(i);
}

} // namespace

GameScene::~GameScene() {
    // A scene that is gone is never the level being run, and its entities,
    // which point at it, must never run again. The level's teardown empties
    // the lists when the player leaves; a host that ended in the middle of a
    // level (the application closed) leaves them filled, and the next level
    // started in this process would run them beside its own.
    if (pGame == this) pGame = nullptr;
    dropEntitiesOf(objects, this);
    dropEntitiesOf(preobjects, this);
    dropEntitiesOf(collisions, this);
    if (person && person->scene == this) person = nullptr;
    if (ttarget && ttarget->scene == this) ttarget = nullptr;
    if (eButcher_m_eButcher && static_cast<Origin*>(eButcher_m_eButcher)->scene == this) eButcher_m_eButcher = nullptr;
    if (toolview) {
        toolview->setDataSource(nullptr);
        toolview->setDelegate(nullptr);
    }
}

engine::RefPtr<GameScene> GameScene::create() {
    auto layer = engine::make<GameScene>();
    if (!layer->init()) return nullptr;
    return layer;
}

engine::RefPtr<engine::Scene> GameScene::scene() {
    auto layer = create();
    if (!layer) return nullptr;
    auto s = engine::Scene::create();
    s->addChild(layer);
    return s;
}

namespace {

// Step 5: the first entry into worlds 2..6 sets that world's counter.
void grantWorldEntry(std::vector<int>& queue) {
    if (sGlobal::smallnum != 0 || sGlobal::bigworldnum < 1 || sGlobal::bigworldnum > 5) return;
    struct Entry {
        int* counter;
        const char* family;
    };
    static const Entry entries[] = {
        {&sGlobal::jointwonum, "jointwonum"},   {&sGlobal::jointhreenum, "jointhreenum"},
        {&sGlobal::joinfournum, "joinfournum"}, {&sGlobal::joinfivenum, "joinfivenum"},
        {&sGlobal::joinsixnum, "joinsixnum"},
    };
    int w = sGlobal::bigworldnum - 1;
    if (*entries[w].counter != 0) return;
    *entries[w].counter = 1;
    updateachievement(entries[w].family, 1);
    queue.push_back(25 + w);
}

// Step 6: with no level locked any more, the "all levels open" counter is 1.
void grantAllOpen() {
    SqlRows rows = sql_select("select * from tovellevel where islock='1'");
    // Without a database there is no answer, which is not "no locked level".
    if (!rows.ok || !rows.empty() || sGlobal::passnum != 0) return;
    sGlobal::passnum = 1;
    updateachievement("passnum", 1);
}

} // namespace

bool GameScene::init() {
    // 2-3. The map, first: a level that cannot be loaded leaves everything
    // as it found it (the running level pointer, the sounds, the flags).
    char name[32];
    std::snprintf(name, sizeof name, "%d.tmx", sGlobal::level);
    map = engine::TMXMap::create(name);
    if (!map) {
        engine::log::warn("level: map %s cannot be loaded, no level scene", name);
        return false;
    }
    engine::Size tile = map->tileSize();
    if (map->mapWidth() < 1 || map->mapHeight() < 1 || tile.width < 1 || tile.height < 1) {
        engine::log::warn("level: map %s has no tiles, no level scene", name);
        map = nullptr;
        return false;
    }

    // 1. This is the level scene now.
    pGame = this;
    sGlobal::isRepeat = false;
    sGlobal::isSecode = false;
    entered = 0;
    if (sGlobal::cursceneid == 4) engine::audio().stopAllEffects();
    map->setAnchorPoint({0, 0});
    map->setPosition(0, 0);

    // 4. Geometry.
    mapcols_ = map->mapWidth();
    maprows_ = map->mapHeight();
    floor_ = map->layer("floor");
    ladder_ = map->layer("ladder");
    door_ = map->layer("door");
    sGlobal::tilex = tile.width;
    sGlobal::tiley = tile.height;
    sGlobal::maph = static_cast<float>(maprows_) * sGlobal::tiley;
    sGlobal::mapw = static_cast<float>(mapcols_) * sGlobal::tilex;
    sGlobal::xscale = sGlobal::screenx / sGlobal::mapw;
    sGlobal::yscale = sGlobal::screeny / sGlobal::maph;

    // 5-6. Achievements of entering.
    grantWorldEntry(achievementqueue);
    grantAllOpen();

    // 7. The layer fills the window.
    setScale(sGlobal::xscale, sGlobal::yscale);
    addChild(map, 1);

    // 8-9. Per-level state.
    barriers.clear();
    road.clear();
    toolnodes.clear();
    sGlobal::isover = 0;
    sGlobal::toolscores = 0;
    sGlobal::killscores = 0;
    sGlobal::scores = 0;
    suitfound = LevelScene_worldsuit ? LevelScene_worldsuit[sGlobal::bigworldnum + 1] : -1;
    selectedtool = nullptr;
    pausedtargets.clear();
    innerdoor = nullptr;
    shoppulse = 0;
    clockstopped = 0;
    enemiesmove = 1;
    hideenemy = movetip = tooltip = shadowtip = removemagictip = 0;
    ttarget = nullptr;
    // A loss left undecided by the last level must not shorten this one's delay.
    levelEndState().armed = true;

    // 10. The entities' sprite sheet.
    auto batch = engine::SpriteBatch::create("role.png", 29);
    rolebatch = batch.get();
    addChild(batch, 12);

    // 11. The triangle frame at the door.
    createKind(findCodeKind("triangle"), this);

    // 12. The tool strip.
    createToolStrip(this);

    // 13. The HUD.
    auto hud = engine::GuiLayer::create();
    uilayer = hud.get();
    uilayer->scheduleUpdate();
    uilayer->setTouchPriority(-129);
    addChild(hud, 30);
    auto keybk = engine::Sprite::create("tovellevel_1/keybk.png");
    keybk->setPosition(155, sGlobal::maph - 40);
    uilayer->addChild(keybk);
    createHudButtons(this);
    schedule("updatemongey", [this](float dt) { updatemongey(dt); }, 0.5f);

    // 14. Challenge mode's remaining time.
    if (sGlobal::gamemode == 1) {
        auto bar = engine::Sprite::create("sliderProgress.png");
        bar->setAnchorPoint({0, 0});
        bar->setOpacity(200);
        bar->setPosition(10, 500);
        challengebar = bar.get();
        addChild(bar, 40);
        auto label = engine::CharAtlasLabel::create("00:00", "tovelscore_1/GUI/labelatlasimg.png", 24, 32, '0');
        label->setAnchorPoint({0, 0});
        label->setOpacity(200);
        label->setPosition(10, 520);
        challengelabel = label.get();
        addChild(label, 40);
    }

    // 15. The clock.
    int index = sGlobal::bigworldnum * 15 + sGlobal::smallnum;
    timelimit = (index >= 0 && index < 90) ? static_cast<float>(sGlobal::challengetime[index]) : 0;
    elapsed = 0;

    // 16-18. The map's properties and objects.
    readMapProperties();
    loadRoleObjects();
    loadDecorations();

    // 19. The tap marker.
    auto particle = engine::ParticleSystem::create("Particle.plist");
    particle->setPosition(10, 10);
    particle->stopSystem();
    touchparticle = particle.get();
    addChild(particle, 100);

    // 20. The tool list: every owned unit, and an empty entry for the tools
    // the player has none of (but the eye and remove magic).
    for (int id = 1; id <= 11; ++id) {
        int owned = std::min(sGlobal::buytoolnumber[id], 999);
        for (int n = 0; n < owned; ++n) AddTool(id);
        if (sGlobal::buytoolnumber[id] < 1 && id != 6 && id != 7) AddTool(id);
    }

    // 21. Music, stamina, and the level exists.
    ChangeScene(4);
    refreshTiliValue();
    sGlobal::isPGame = true;
    return true;
}

void GameScene::onEnter() {
    engine::Layer::onEnter();
    scheduleUpdate();
    setTouchPriority(-127);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    setKeypadEnabled(true);
    if (sGlobal::tiliTip != 1) TiliTip::ShowTip(this, false);
    if (shadowtip && !sGlobal::bTip[1]) sGlobal::bTip[1] = true;
}

void GameScene::onEntryTransitionFinished() {
    engine::Layer::onEntryTransitionFinished();
    entered = 1;
    tiptimer = 0;
}

void GameScene::onExit() {
    engine::Layer::onExit();
}

// The activity's dialog; where the device has none (the desktop and
// headless hosts), the pause overlay stands in for it. Not while a tip, a
// forced step or the gift shows: the pause's "continue" would start the
// level again under it.
void GameScene::onBackKey() {
    if (overlay2 || overlay4) return;
    for (const auto& child : children())
        if (dynamic_cast<GameTip*>(child.get())) return;
    if (!showDlg()) PauseLayer::ShowPause(this);
}

void GameScene::actionOver(engine::Node* node, int data) {
    if (node) node->removeFromParent(true);
    if (data == 100) {
        sGlobal::selshoptype = 1;
        showShopOverlay(this, 0);
        // The first overlay's button 1001 takes touches again.
        engine::Node* button = overlay1 ? overlay1->getChildByTag(1001) : nullptr;
        if (auto* widget = dynamic_cast<engine::Widget*>(button)) widget->setTouchEnabled(true);
        if (auto* layer = dynamic_cast<engine::Layer*>(button)) layer->setTouchEnabled(true);
    }
}

void GameScene::updatemongey(float) {
    if (sGlobal::isresumemusic == 1) {
        sGlobal::isresumemusic = 0;
        ChangeScene(sGlobal::cursceneid);
    }
}

void GameScene::visitState(engine::StateArchive& a) {
    engine::Layer::visitState(a);
    a.field("gifttools", gifttools);
    a.field("touchparticle", touchparticle);
    a.field("pausedtargets", pausedtargets);
    a.field("rolebatch", rolebatch);
    a.field("map", map);
    a.field("uilayer", uilayer);
    a.field("overlay1", overlay1);
    a.field("overlay2", overlay2);
    a.field("overlay3", overlay3);
    a.field("overlay4", overlay4);
    a.field("stepfreeze", stepfreeze);
    a.field("toolview", toolview);
    a.field("selectedtool", selectedtool);
    a.field("innerdoor", innerdoor);
    a.field("challengebar", challengebar);
    a.field("challengelabel", challengelabel);
    a.field("elapsed", elapsed);
    a.field("timelimit", timelimit);
    a.field("enemiesmove", enemiesmove);
    a.field("hideenemy", hideenemy);
    a.field("movetip", movetip);
    a.field("tooltip", tooltip);
    a.field("shadowtip", shadowtip);
    a.field("removemagictip", removemagictip);
    a.field("ruinused", ruinused);
    a.field("clockstopped", clockstopped);
    a.field("barriers", barriers);
    a.field("road", road);
    a.field("toolnodes", toolnodes);
    a.field("achievementqueue", achievementqueue);
    a.field("suitbutton", suitbutton);
    a.field("pausebutton", pausebutton);
    a.field("suitfound", suitfound);
    a.field("shoppulse", shoppulse);
    a.field("entered", entered);
    a.field("tippoint", tippoint);
    a.field("tiptimer", tiptimer);
    a.field("bedpoint", bedpoint);
    a.field("floor", floor_);
    a.field("ladder", ladder_);
    a.field("door", door_);
    a.field("mapcols", mapcols_);
    a.field("maprows", maprows_);
    a.field("hudheight", hudheight_);
    a.field("winrecorded", winrecorded_);
    a.field("decided", decided_);
    a.field("leftlevel", leftlevel_);
}
