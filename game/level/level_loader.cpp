// Turning the map into a level: the map's own properties, the "role" group
// (entities, the door and its picture, hidden things) and the "decorate"
// group. Each object is built by its kind's constructor (which registers it
// and adds its sprite), then placed, then given its properties in a fixed
// order: the enemy set, the kind's own, the common set. Kinds and their
// property sets are listed in kind_registry.cpp.
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/actions/animate.h"
#include "engine/actions/composite_actions.h"
#include "engine/assets/animation_cache.h"
#include "engine/assets/tmx_map.h"
#include "engine/core/log.h"
#include "engine/scene/sprite.h"
#include "game/level/game_scene.h"
#include "game/level/kind_registry.h"
#include "game/level/level_hero.h"
#include "game/level/map_properties.h"
#include "game/level/pending_hooks.h"
#include "game/shell/class_statics.h"
#include "game/shell/global.h"

namespace {

// Map numbers are unsigned 32-bit; signed fields and positions keep their
// sign ("-1" stays -1).
int asInt(uint32_t v) {
    return static_cast<int32_t>(v);
}

// Runs a named animation (no kind prefix) and then the entity's callback.
// A missing animation is skipped; the callback still runs.
void animateThen(Origin* e, const char* animation, int code) {
    std::vector<engine::RefPtr<engine::Action>> steps;
    if (auto anim = engine::animations().get(animation)) steps.push_back(engine::Animate::create(anim.get()));
    steps.push_back(e->overCall(code));
    e->runAction(engine::Sequence::create(steps));
}

// After each enemy from the map: the butcher calls out once, and the new
// enemy plays its appearance.
void enemyEntrySequence(Origin* enemy) {
    Origin* butcher = butcherEntity();
    if (butcher && butcher->dead == 0 && butcher->state != 19) {
        animateThen(butcher, "butcherzhao", 1);
        butcher->state = 19;
    }
    animateThen(enemy, "died", 6);
    enemy->state = 18;
}

void readEnemySet(Origin* e, const engine::TMXObject& obj, bool hideEnemy) {
    if (hideEnemy) e->setVisible(false);
    uint32_t v;
    if (mapUInt(obj, "direction", v)) e->vx = v != 0 ? e->speed : -e->speed;
    // "reverseborder" and the direction value itself belong to the enemy's
    // own reader.
    if (mapUInt(obj, "ismove", v)) e->canmove = v != 0;
    if (mapUInt(obj, "visible", v)) e->setVisible(v != 0);
}

void readCommonSet(Origin* e, const engine::TMXObject& obj) {
    uint32_t v;
    if (mapUInt(obj, "passivityid", v)) {
        e->passivityid = asInt(v);
        e->setVisible(false);
        e->active = 0;
        e->canmove = false;
    }
    if (mapUInt(obj, "triggerid", v)) e->triggerid = asInt(v);
    if (mapUInt(obj, "degree", v)) e->degree = asInt(v);
    if (mapUInt(obj, "triggertype", v)) e->triggertype = asInt(v);
    if (mapUInt(obj, "visible", v)) {
        e->setVisible(v != 0);
        e->active = 1;
    }
    if (mapUInt(obj, "passivityx", v)) e->passivityx = static_cast<float>(asInt(v));
    if (mapUInt(obj, "passivityy", v)) e->passivityy = static_cast<float>(asInt(v));
}

// The suit parts hidden in a world's levels, bit k of the world's found set.
const char* const kHiddenThings[] = {"shoes", "glove", "helmet", "clothes", "pants"};

int hiddenThingBit(const std::string& type) {
    for (int k = 0; k < 5; ++k)
        if (type == kHiddenThings[k]) return k;
    return -1;
}

} // namespace

void GameScene::readMapProperties() {
    const engine::TMXProperties& p = map->properties();
    movetip = mapFlag(p, "movetip");
    tooltip = mapFlag(p, "tooltip");
    shadowtip = mapFlag(p, "shadowtip");
    hideenemy = mapFlag(p, "hide_enemy");
    removemagictip = mapFlag(p, "removemagictip");
    uint32_t v;
    if (mapUInt(p, "ismove", v)) enemiesmove = v != 0;
}

void GameScene::loadRoleObjects() {
    const engine::TMXObjectGroup* group = map->objectGroup("role");
    if (!group) return;
    for (const engine::TMXObject& obj : group->objects) {
        std::string type = obj.value("type");
        uint32_t ux = 0, uy = 0;
        mapUInt(obj, "x", ux);
        mapUInt(obj, "y", uy);
        float ox = static_cast<float>(asInt(ux)), oy = static_cast<float>(asInt(uy));

        if (type == "clown") continue; // recognised; nothing is made
        if (int bit = hiddenThingBit(type); bit >= 0) {
            int world = sGlobal::bigworldnum;
            if (!LevelScene_worldsuit || world < 0 || world > 5) continue;
            if (LevelScene_worldsuit[world + 1] & (1 << bit)) continue;
            char image[64];
            std::snprintf(image, sizeof image, "tovelworld_1/%s%d.png", type.c_str(), world + 1);
            if (engine::Node* button = makeSuitButton(this, image, {ox, oy}, 10001 + bit)) suitbutton = button;
            continue;
        }
        if (type == "bird" && sGlobal::level <= 15) continue;
        const KindEntry* kind = findRoleKind(type);
        if (!kind) continue; // any other type is ignored
        engine::RefPtr<Origin> e = createKind(kind, this);
        if (!e) continue;

        if (type == "door") {
            e->x = ox + 14 + e->width / 2;
            e->y = oy + e->height / 2;
            e->setPosition(e->x, e->y);
            setInnerDoor(this, e.get());
            auto picture = engine::Sprite::createFromFrameName(sGlobal::level > 15 ? "door.png" : "door_2.png");
            if (sGlobal::level <= 15) picture->setScale(1.2f, 1.1f);
            picture->setAnchorPoint({0, 0});
            picture->setPosition(ox, sGlobal::level == 11 ? oy - 5 : oy);
            addChild(picture, 5);
            continue;
        }

        e->x = ox;
        e->y = oy;
        e->setPosition(ox, oy);
        if (type == "hero") {
            setHeroEntity(e.get());
            setPerson(e.get());
        }
        if (kind->flags & kBarrierFirst) barriers.push(e.get());
        if (kind->flags & kReadsEnemy) readEnemySet(e.get(), obj, hideenemy != 0);
        if (kind->read) kind->read(e.get(), obj, this);
        if (kind->flags & kReadsCommon) readCommonSet(e.get(), obj);
        if (type == "butcher") {
            uint32_t v;
            if (mapUInt(obj, "addview", v)) e->addview = asInt(v);
        }
        if ((kind->flags & kHidesEffect) && !e->isVisible() && e->effect) e->effect->setVisible(false);
        if (kind->flags & kBarrier) barriers.push(e.get());
        if (type == "walltread" && ox < 480) e->setFlipX(true);
        if (kind->flags & kEntrySequence) {
            if (type == "butcher") sGlobal::isLeavleBulletRun = false;
            enemyEntrySequence(e.get());
        }
    }
}

void GameScene::loadDecorations() {
    const engine::TMXObjectGroup* group = map->objectGroup("decorate");
    if (!group) return;
    for (const engine::TMXObject& obj : group->objects) {
        const KindEntry* kind = findDecorKind(obj.value("type"));
        if (!kind) continue;
        int saved = sGlobal::bigworldnum;
        uint32_t w;
        bool otherWorld = (kind->flags & kWorldId) && mapUInt(obj, "worldid", w);
        if (otherWorld) {
            if (w < 1 || w > 6) {
                engine::log::warn("level: decoration with worldid %u (worlds are 1..6), skipped", w);
                continue;
            }
            sGlobal::bigworldnum = asInt(w) - 1;
        }
        engine::RefPtr<Origin> e = createKind(kind, this);
        sGlobal::bigworldnum = saved;
        if (!e) continue;
        uint32_t ux = 0, uy = 0;
        mapUInt(obj, "x", ux);
        mapUInt(obj, "y", uy);
        e->x = static_cast<float>(asInt(ux));
        e->y = static_cast<float>(asInt(uy));
        e->setPosition(e->x, e->y);
        if (kind->read) kind->read(e.get(), obj, this);
    }
}
