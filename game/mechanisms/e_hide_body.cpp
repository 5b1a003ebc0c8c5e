/*
 * An eTool whose end of flight adds the cloak and, once, shows a tutorial step.
 */
#include "game/mechanisms/e_hide_body.h"

#include "engine/services/settings.h"
#include "game/level/tool_table.h"
#include "game/shell/global.h"
#include "game/store/settings_keys.h"

eHideBody::eHideBody(GameScene* owner) : eTool(owner) {
    setUpItem(kHideBodyItem, "toolhide.png");
}

void eHideBody::actionOver(engine::Node*, int) {
    dead = 1;
    addToStrip(kToolHideBody, true, true);
    if (!sGlobal::isTipHidy) {
        // Set in memory as well as in the settings, so a second cloak skips this block at once.
        sGlobal::isTipHidy = true;
        engine::settings().setBool(settingkeys::kIsTipHidy, true);
        showStripStep(6);
    }
}
