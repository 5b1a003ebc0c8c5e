// Grandpa: the grandfather who appears after the last level of world 5 or 6
// has been won, in place of the level result. He types his line from the
// strings file letter by letter, one more character every five frames, and
// stays until the level scene goes. RoleType 0; in objects only.
#pragma once

#include <string>

#include "engine/core/ref.h"
#include "engine/scene/bitmap_font_label.h"
#include "game/actors/origin.h"

class Grandpa : public Origin {
public:
    // "grandpa.png" on the level layer (z 200); the line is tip1 in world
    // index 4 and tip8 in world index 5.
    explicit Grandpa(GameScene* scene);
    const char* kind() const override { return "Grandpa"; }
    void visitState(engine::StateArchive& a) override;

    // Places the speech and types on; always 1.
    int logic(float dt) override;

    engine::RefPtr<engine::BitmapFontLabel> speech; // top-left corner at (x - 500, y + 200)
    const std::string* line = nullptr;              // the whole line
    int linelength = 0;                             // in UTF-8 characters
    float typed = 1.0f;                             // characters shown so far
};
