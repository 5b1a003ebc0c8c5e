/*
 * Loads the strings file into one table kept for the process, then copies the texts that have
 * their own variables into sGlobal. Other texts are looked up by key through gameString.
 * chooseLoadTip depends on that table, so the file has to be read first or the tip comes out
 * empty.
 */
#include "game/shell/strings.h"

#include <cstdio>
#include <cstdlib>

#include "engine/assets/plist.h"
#include "engine/core/log.h"
#include "engine/services/settings.h"
#include "game/shell/global.h"
#include "game/store/settings_keys.h"

namespace {

engine::PlistValue& table() {
    static engine::PlistValue* strings = new engine::PlistValue;
    return *strings;
}

void readInto(const char* key, std::string& member) {
    if (const engine::PlistValue* v = table().find(key)) member = v->asString();
}

} // namespace

bool readStringsFile() {
    engine::PlistValue root = engine::loadPlist("strings.xml");
    if (!root.isDict()) {
        if (!root.isNull()) engine::log::warn("strings.xml: not a dictionary");
        return false;
    }
    // Replaced only after the checks, so a failed read leaves the earlier table in use.
    table() = std::move(root);

    if (const engine::PlistValue* v = table().find("levelnum"))
        sGlobal::levelnum = static_cast<int>(v->asInt(sGlobal::levelnum));
    std::string* tips[] = {&sGlobal::tip1,  &sGlobal::tip2,  &sGlobal::tip3,  &sGlobal::tip4,
                           &sGlobal::tip5,  &sGlobal::tip6,  &sGlobal::tip7,  &sGlobal::tip8,
                           &sGlobal::tip9,  &sGlobal::tip10, &sGlobal::tip11, &sGlobal::tip12,
                           &sGlobal::tip13, &sGlobal::tip14, &sGlobal::tip15};
    char key[32];
    for (int i = 0; i < 15; ++i) {
        std::snprintf(key, sizeof key, "tip%d", i + 1);
        readInto(key, *tips[i]);
    }
    readInto("tip60", sGlobal::tip60);
    readInto("tip100", sGlobal::tip100);
    readInto("tip101", sGlobal::tip101);
    for (int i = 0; i < 8; ++i) {
        std::snprintf(key, sizeof key, "tip%d", 16 + i);
        readInto(key, sGlobal::tiparr[i]);
    }
    for (int n = 1; n <= 54; ++n) {
        std::snprintf(key, sizeof key, "achievement%d", n);
        readInto(key, sGlobal::achievementarr[n]);
    }
    return true;
}

std::string gameString(const std::string& key) {
    const engine::PlistValue* v = table().find(key);
    return v ? v->asString() : std::string();
}

void chooseLoadTip() {
    engine::SettingsStore& s = engine::settings();
    std::string order = s.getString(settingkeys::kTipOrder);
    char* end = nullptr;
    long n = order.empty() ? -1 : std::strtol(order.c_str(), &end, 10);
    // strtol stops at the first non-digit, so "12abc" counts as 12, while "abc" leaves end at the
    // start and is rejected.
    bool valid = !order.empty() && end != order.c_str() && n >= 0 && n <= 32;
    int entry = valid ? static_cast<int>(n) : 0;
    // Stores the successor unwrapped: entry 32 saves "33", which the next call finds out of range,
    // so it shows entry 0 and saves "1".
    s.setString(settingkeys::kTipOrder, std::to_string(entry + 1));
    sGlobal::loadtip = gameString(sGlobal::tipmap[entry]);
}
