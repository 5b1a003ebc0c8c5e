// The trigger model. An entity with a triggerid fires it once when it is
// removed (its logic sees dead != 0) and on occasions its kind names. Every
// passive entity of `collisions` whose passivityid matches counts down its
// degree and, at zero, appears. A triggertype below 101 is a filter on the
// cause (-1: any) and lets the special ids act instead of the general case;
// from 101 on it is a bit set over causes that shifts the id fired by the
// cause (bit n set and cause n: id + n), and special ids are not consulted.
#include <cstdint>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "game/actors/origin.h"
#include "game/level/game_scene.h"
#include "game/level/kind_registry.h"
#include "game/level/level_hero.h"
#include "game/level/pending_hooks.h"
#include "game/shell/entities.h"

namespace {

// 0..99 from the engine's generator (the next value modulo 100), so a
// seeded run places woken guards the same way every time.
int draw100() {
    return static_cast<int>(engine::random().next() % 100);
}

bool drawOdd() {
    return (engine::random().next() & 1) != 0;
}

void wake(Origin& e) {
    if (e.passivityx != -1 && e.isVisible()) {
        e.x = e.passivityx;
        e.y = e.passivityy;
        e.setPosition(e.x, e.y);
    }
    e.setVisible(true);
    if (isEnemyType(e.type)) {
        e.x += static_cast<float>(draw100() - 50);
        e.vx = e.basespeed;
        if (drawOdd()) e.vx = -e.vx;
    }
    e.active = 1;
    e.canmove = true;
    e.state = 0;
    e.passivityid += 20000;
    if (e.effect) e.effect->setVisible(true);
}

// Trigger 1000 / 1002: an item beside the hero; the group sharing the id is
// disarmed so that it fires once.
void dropItemAtHero(Origin& self, const char* kind) {
    Origin* hero = heroEntity();
    if (!hero) {
        engine::log::info("level: trigger %d found no hero, no %s item made", self.triggerid, kind);
    } else if (auto item = createKind(kind, self.scene)) {
        int ix = static_cast<int>(hero->x + hero->width);
        item->x = (ix + 48 > 960) ? 592.0f : static_cast<float>(ix);
        item->y = hero->y;
        item->place();
    }
    int id = self.triggerid;
    for (auto& e : collisions.snapshot())
        if (e->triggerid == id) e->triggerid = -1;
    self.triggerid = -1;
}

// Trigger 1304: another cook near the passivity point, which brings the next.
void spawnCook(Origin& self) {
    auto cook = createKind("cook", self.scene);
    if (!cook) return;
    setReverseAtBorder(cook.get());
    cook->speed = self.speed;
    cook->vx = drawOdd() ? -self.speed : self.speed;
    cook->x = self.passivityx + static_cast<float>(draw100() - 50);
    cook->y = self.passivityy;
    cook->passivityx = self.passivityx;
    cook->passivityy = self.passivityy;
    cook->triggerid = 1304;
    cook->place();
}

// The special ids; false when the id has none.
bool special(Origin& self) {
    switch (self.triggerid) {
    case 1000:
        dropItemAtHero(self, "hammer");
        return true;
    case 1002:
        dropItemAtHero(self, "dizziness");
        return true;
    case 1001:
        for (auto& e : collisions.snapshot())
            if (e->type == self.type) e->dead = 1;
        return true;
    case 1201:
    case 1202:
    case 1301:
    case 1302:
    case 1303:
        if (Origin* hero = heroEntity()) hero->triggerid = self.triggerid;
        return true;
    case 1304:
        spawnCook(self);
        return true;
    case 12312:
        if (auto ladder = createKind("ladder", self.scene)) {
            ladder->x = 23; // tile coordinates
            ladder->y = 12;
        }
        return true;
    default:
        return false;
    }
}

} // namespace

int Origin::TryTrigger() {
    if (triggerid == -1) return 1;
    int offset = 0;
    if (triggertype < 101) {
        if (triggertype != -1 && triggertype != cause) return 1;
        if (special(*this)) return 1;
    } else if (cause >= 0 && cause < 31 && ((static_cast<uint32_t>(triggertype) >> cause) & 1u)) {
        offset = cause;
    }
    int id = triggerid + offset;
    for (auto& e : collisions.snapshot()) {
        if (e->passivityid != id) continue;
        e->degree -= 1;
        if (e->degree < 1) wake(*e);
    }
    return 1;
}
