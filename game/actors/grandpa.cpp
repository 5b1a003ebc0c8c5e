/*
 * Shows a figure with a label that types out one line of text. The constructor picks and measures
 * the line and shows its first character; logic() then keeps the label placed relative to him and
 * lengthens the text.
 */
#include "game/actors/grandpa.h"

#include "engine/core/state_archive.h"

#include "game/level/game_scene.h"
#include "game/shell/entities.h"
#include "game/shell/global.h"
#include "game/shell/utf8.h"

namespace {

// The first `count` characters of the line ("" when there are none).
std::string firstCharacters(const std::string& line, int count) {
    const char* cut = subUtfString(line.c_str(), 0, count);
    return cut ? std::string(cut) : std::string();
}

} // namespace

Grandpa::Grandpa(GameScene* owner) : Origin(owner) {
    type = kNoKind;
    // Points at the string in sGlobal without copying it, so that string must stay unchanged while
    // he exists, or `linelength` no longer fits.
    line = sGlobal::bigworldnum == 5 ? &sGlobal::tip8 : &sGlobal::tip1;
    linelength = getUtf8Length(line->c_str());
    initFromFrameName("grandpa.png");
    setAnchorPoint({0, 0});
    width = contentSize().width;
    height = contentSize().height;
    speech = engine::BitmapFontLabel::create(firstCharacters(*line, 1), "tovel1.fnt");
    speech->setAnchorPoint({0, 1});
    if (scene) {
        scene->addChild(this, 200);
        scene->addChild(speech, 200); // after him: drawn over him
    }
    objects.push(this);
}

int Grandpa::logic(float) {
    speech->setPosition(x - 500, y + 200);
    // The cast below drops the fraction: 1.8 still shows one character, 2.0 two.
    typed += 0.2f;
    // Once the whole line shows, the label is left alone.
    if (typed > static_cast<float>(linelength) + 0.2f) return 1;
    speech->setString(firstCharacters(*line, static_cast<int>(typed)));
    return 1;
}

void Grandpa::visitState(engine::StateArchive& a) {
    Origin::visitState(a);
    a.field("speech", speech);
    a.field("line", line);
    a.field("linelength", linelength);
    a.field("typed", typed);
}
