// The timed statuses: swift shoes (bit 0) and the invisibility cloak (bit 1)
// last 10 seconds each and show an icon over the hero's head that a mask
// fills as time runs; the icons of running statuses stand 32 pixels apart.
// The magnet (bit 2) has no timer and no icon here.
#include "engine/scene/sprite.h"
#include "game/actors/hero.h"
#include "game/level/game_scene.h"

namespace {

struct StatusLook {
    unsigned bit;
    const char* icon;
    int icontag, masktag;
};

constexpr StatusLook kShoeLook{Hero::kShoes, "statusshoe.png", 1003, 1004};
constexpr StatusLook kCloakLook{Hero::kCloak, "statushide.png", 1001, 1002};
constexpr float kStatusSeconds = 10;

} // namespace

void Hero::TryStatus(float dt) {
    struct Running {
        const StatusLook& look;
        float& time;
        int& column;
    };
    Running running[] = {{kShoeLook, shoetime, shoecolumn_}, {kCloakLook, hidetime, hidecolumn_}};
    for (Running& r : running) {
        if (!(status & r.look.bit)) continue;
        // The column is fixed on the status's first frame.
        if (r.column < 0) {
            r.column = static_cast<int>(statusslot);
            statusslot += 32;
        }
        engine::Node* layer = scene;
        if (layer) {
            layer->removeChildByTag(r.look.icontag);
            layer->removeChildByTag(r.look.masktag);
        }
        auto icon = engine::Sprite::createFromFrameName(r.look.icon);
        auto mask = engine::Sprite::createFromFrameName("statusmask.png");
        for (engine::Sprite* s : {icon.get(), mask.get()}) {
            s->setAnchorPoint({0, 0});
            s->setPosition(x + static_cast<float>(r.column), y + height);
        }
        if (layer) {
            layer->addChild(icon, 50, r.look.icontag);
            layer->addChild(mask, 51, r.look.masktag);
        }
        r.time += dt;
        engine::Rect rect = mask->textureRect();
        mask->setTextureRect(engine::Rect(rect.origin.x, rect.origin.y, rect.size.width,
                                          r.time * rect.size.height / kStatusSeconds));

        bool cloak = r.look.bit == kCloak;
        if (cloak) {
            detectable = 0;
            setOpacity(120);
        }
        if (r.time >= kStatusSeconds || dead != 0) {
            status &= ~r.look.bit;
            r.time = 0;
            icon->removeFromParent();
            mask->removeFromParent();
            statusslot -= 32;
            r.column = -1;
            if (cloak) {
                setOpacity(255);
                if (state != kHidden) detectable = 1;
            }
        }
    }
}
