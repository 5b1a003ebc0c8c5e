// What the hero does with what he overlaps, one case per kind, and the ends
// of his action sequences (actionOver). Kinds whose reaction comes with
// their own class say so in their case; adding one is filling its case.
#include <cmath>

#include "engine/actions/animate.h"
#include "engine/actions/composite_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/scene/sprite.h"
#include "game/actors/animations.h"
#include "game/actors/hero.h"
#include "game/level/game_scene.h"
#include "game/level/pending_hooks.h"
#include "game/level/tool_table.h"
#include "game/mechanisms/e_bed.h"
#include "game/mechanisms/triangle_fragment.h"
#include "game/shell/audio.h"
#include "game/shell/global.h"
#include "game/store/settings_keys.h"
#include "game/store/writers.h"

namespace {

// An achievement counter (bits 0-15) one higher, at most 65535, flags kept.
void raiseCounter(int& value) {
    if ((value & 0xFFFF) < 0xFFFF) value += 1;
}

} // namespace

void Hero::collisioncheck(Origin* other) {
    if (!other) return;
    // Only things about level with him: a centred thing (but the butcher)
    // counts from its bottom edge.
    float oy = other->y;
    if (other->anchorPoint().x == 0.5f && other->type != kButcher) oy = other->y - other->height / 2;
    float dy = y - oy;
    if (!(std::fabs(dy) < 2147483520.0f) || std::abs(static_cast<int>(dy)) > 40) return;

    switch (other->type) {
    case kWoodBox:
        meetWoodBox(other);
        break;
    case kOneGate:
    case kTwoGate:
    case kThreeGate:
    case kWallGate:
        stopAtGate(other);
        break;
    case kKey:
        collectKey(other);
        break;
    case kCook:
    case kClown:
    case kMaidservant:
    case kScarecrow:
    case kButcher:
        meetEnemy(other);
        break;
    case kDizzinessItem:
    case kHammerItem:
    case kSpellBookItem:
    case kFrozenItem:
    case kRuinItem:
    case kEyeItem:
    case kShoeItem:
    case kHideBodyItem:
        collectItem(other);
        break;
    case kShadow:
        detectable = 0;
        break;
    case kBed:
        hideInBed(other);
        break;
    case kCakebomb:
        if (yoffset == 0) speed = 1; // slowed for this frame
        break;
    case kTrampoline:
        standOnTrampoline(other);
        break;
    case kOneTread:
    case kTwoTread:
    case kThreeTread:
        // He stands on the plate (the plate counts his weight itself).
        if (state != kHidden) yoffset = static_cast<int>(other->height - 10);
        break;
    case kInnerDoor:
        atdoor = 1;
        break;
    case kTriangleThree:
    case kTriangleTwo:
    case kTriangleOne:
        collectTrianglePiece(other);
        break;
    default:
        break;
    }
}

// A box stops the plain hero where he is. Steering a cook he lands on it
// when he comes down onto it fast, and otherwise pushes it ahead of him,
// slowed by 2 a frame.
void Hero::meetWoodBox(Origin* box) {
    if (!steering()) {
        if (yoffset == 0) {
            x -= vx;
            state = kIdle;
        }
        stopAllActions();
        if (scene) scene->road.clear();
        return;
    }
    if (std::fabs(positionY() - box->y) > 2 && state != kAirborne && std::fabs(vy) > 3) {
        yoffset = static_cast<int>(box->height - 1);
        x = std::trunc(x);
        return;
    }
    speed -= 2;
    if (vx < 0)
        box->x = x + width / 5 - box->width;
    else if (vx > 0)
        box->x = x + 4 * width / 5;
}

// A closed gate stops him. In a trampoline flight he goes back to where the
// flight had him a frame before. Otherwise (a passive gate woke over him:
// paths never lead through gates) he stands just outside it on the side of
// his centre, rather than at a flight's stale start, so he can walk away.
void Hero::stopAtGate(Origin* gate) {
    if (state == kAirborne) {
        x = std::trunc(jumpx);
    } else {
        engine::Rect g = gate->GetBound();
        if (x + width / 2 < g.midX())
            x = std::floor(g.minX() - 4 * width / 5) - 1;
        else
            x = std::ceil(g.maxX() - width / 5) + 1;
    }
    y = std::trunc(y);
    stopAllActions();
    state = kIdle;
    if (scene) scene->road.clear();
}

// Standing on a trampoline he is kept on its top as it squashes. The sprite
// goes with him: in the flight that follows, his frame reads it.
void Hero::standOnTrampoline(Origin* trampoline) {
    if (!scene || !scene->road.empty() || steering()) return;
    x = vx > 0 ? trampoline->x : trampoline->x + trampoline->width - width;
    y = std::trunc(trampoline->y + trampoline->height * trampoline->scaleY());
    setPosition(x, y);
}

// Hiding needs him standing still on ground; a new path takes him out.
void Hero::hideInBed(Origin* other) {
    auto* bed = dynamic_cast<eBed*>(other);
    if (!bed || !scene || state == kAirborne) return;
    if (bed->occupant == this && !scene->road.empty()) {
        bed->occupant = nullptr; // he walks out
        return;
    }
    if (!scene->road.empty() || !detectable || vy != -1) return;
    if (bed->occupant) {
        // Taken: he is pushed out to the nearer side.
        if (x > bed->x - width && x < bed->x + bed->width / 2 - width)
            x = bed->x - width - 1;
        else
            x = bed->x + bed->width + 1;
        return;
    }
    if (x + width / 2 <= bed->x + bed->width / 2) {
        setFlipX(true);
        x = std::trunc(bed->x - 3 * width / 7) - 8;
    } else {
        setFlipX(false);
        x = std::trunc(bed->x + bed->width - width) + 25;
    }
    raiseCounter(sGlobal::hidebeds);
    updateachievement("hidebeds", sGlobal::hidebeds);
    bed->occupant = this;
    bed->TryTrigger();
    if (parent()) parent()->reorderChild(this, 4);
    detectable = 0;
    if (state != kHidden) {
        stopAllActions(); // the idle loop would fight the hiding animation
        if (auto hide = getAnimateFromType(kHero, "hide")) runAction(engine::RepeatForever::create(hide));
        state = kHidden;
    }
}

void Hero::collectKey(Origin* key) {
    playEffect("music/zhujue_daoju.mp3");
    if (levelkeys < 3) levelkeys += 1;
    sGlobal::toolscores += 100;
    key->active = 0;
    key->state = 1;
    engine::Vec2 slot(161 + 25.0f * static_cast<float>(levelkeys - 1), sGlobal::maph - 75);
    key->runAction(engine::Sequence::create(
        {engine::Spawn::create({engine::MoveTo::create(0.5f, slot), engine::FadeOut::create(0.5f)}),
         key->overCall(levelkeys)}));
    raiseCounter(sGlobal::keys);
    updateachievement("keys", sGlobal::keys);
}

// A tool item flies to its cell in the strip (by the slot of its tool); its
// own callback adds the tool at the end of the flight.
void Hero::collectItem(Origin* item) {
    playEffect("music/zhujue_daoju.mp3");
    int slot = getToolTemIndex(toolForItem(item->type));
    engine::Vec2 strip = toolStripPosition(scene);
    engine::Vec2 cell(strip.x + 630 - 70.0f * static_cast<float>(slot), strip.y);
    item->runAction(engine::Sequence::create({engine::MoveTo::create(0.5f, cell), item->overCall(0)}));
    item->active = 0;
    item->state = 1;
    item->cause = cause;
}

void Hero::collectTrianglePiece(Origin* piece) {
    playEffect("music/zhujue_daoju.mp3");
    if (auto* fragment = dynamic_cast<TriangleFragment*>(piece)) fragment->collected = 1;
}

void Hero::actionOver(engine::Node* node, int data) {
    switch (data) {
    case 1:
        state = kIdle;
        break;
    case 3:
        endSwingOrTakeOver();
        break;
    case 4:
        dead = 2;
        break;
    case 5: {
        // End of a trampoline flight.
        std::vector<engine::RefPtr<engine::Action>> steps;
        if (auto anim = getAnimateFromType(kHero, "trampolinee")) steps.push_back(anim);
        steps.push_back(overCall(1));
        runAction(engine::Sequence::create(steps));
        break;
    }
    case 6:
        break; // a tick of the idle loop
    case 7:
        playEffect("music/kongzhi.mp3");
        break;
    default:
        Origin::actionOver(node, data);
        break;
    }
}

// Code 3: the end of a hammer swing or of a take-over. After a take-over he
// walks on as the cook: its picture, size and place.
void Hero::endSwingOrTakeOver() {
    if (state == kSwinging) playEffect("music/fachui.mp3");
    if (steering()) {
        setSpriteFrame("cookpeep1.png");
        width = 150;
        setAnchorPoint({0, 0});
        yoffset = 0;
        if (controlledenemy) {
            x = controlledenemy->x;
            y = controlledenemy->y;
        }
        setPosition(x, y);
        height = contentSize().height;
        setScale(1);
        if (controlledenemy) {
            controlledenemy->dead = 2;
            controlledenemy->setVisible(false);
        }
        state = kIdle;
        if (!indicator && scene) {
            auto marker = engine::Sprite::createFromFrameName("indicate0.png");
            marker->setAnchorPoint({0, 0});
            marker->setPosition(x + width / 2 - 25, y + height);
            if (auto anim = getAnimateFromType(kNoKind, "indicate"))
                marker->runAction(engine::RepeatForever::create(anim));
            scene->addChild(marker, 14);
            indicator = marker;
        }
        if (x + width > sGlobal::mapw) x = sGlobal::mapw - width;
        if (scene) {
            if (sGlobal::level == 2) {
                scene->ShowForceTip(toolStripPosition(scene), 16);
            } else if (sGlobal::level == 5) {
                scene->ShowForceTip({420, 120}, 18);
                scene->tippoint = {400, 150};
            } else if (sGlobal::level == 6) {
                scene->ShowForceTip({205, 325}, 17);
            }
        }
    } else if (state != kWaiting && !(scene && scene->selectedtool)) {
        state = kIdle;
    }
    active = 1;
}
