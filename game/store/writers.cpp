/*
 * Turns progress values held in memory into update statements and queues them on the write path.
 * Each writer formats its text on the calling thread, so a later change to a value does not alter
 * a statement already queued. Single updates pass through a shared buffer or push_sql, while
 * updates that belong together are collected and pushed as one group, which keeps them adjacent in
 * the queue.
 */
#include "game/store/writers.h"

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "game/shell/class_statics.h"
#include "game/shell/entities.h"
#include "game/shell/global.h"
#include "game/store/schema.h"
#include "game/store/settings_keys.h"
#include "game/store/write_path.h"

namespace {

std::string toolStatement(int tool) {
    char sql[128];
    std::snprintf(sql, sizeof sql, "update tovelextend set describe='%d' where extendid='%d'",
                  sGlobal::buytoolnumber[tool], toolExtendId(tool));
    return sql;
}

} // namespace

void updatemoney() {
    if (formatsql(sGlobal::sqlstr1, "update tovelextend set describe='%d' where extendid='100'",
                  sGlobal::money))
        runsql1();
}

void updatetool(int k) {
    if (k < 1 || k > 11) {
        engine::log::warn("updatetool: no tool %d", k);
        return;
    }
    setToolIndex(k);
    if (formatsql(sGlobal::sqlstr, "%s", toolStatement(k).c_str())) runsql();
}

void updatealltool() {
    std::vector<std::string> statements;
    for (int tool = 1; tool <= 6; ++tool) statements.push_back(toolStatement(tool));
    for (int tool = 8; tool <= 11; ++tool) statements.push_back(toolStatement(tool));
    push_sql_group(std::move(statements));
}

// Overwrites the stored count without comparing, so the caller decides through storeKeys whether
// keysThisPlay is a best.
void updatekey(int storeKeys, int keysThisPlay) {
    if (!person) return;
    bool challenge = sGlobal::gamemode != 0;
    int level = sGlobal::level;
    char sql[128];
    std::vector<std::string> statements;
    if (storeKeys == 1) {
        std::snprintf(sql, sizeof sql,
                      challenge ? "update tovellevel set modekeynum='%d' where level=%d"
                                : "update tovellevel set keynum='%d' where level=%d",
                      keysThisPlay, level);
        statements.emplace_back(sql);
    }
    // Ending level 3 unlocks level 4. If no row has that number, the update matches nothing and is
    // no error.
    std::snprintf(sql, sizeof sql,
                  challenge ? "update tovellevel set ismodelock='0' where level=%d"
                            : "update tovellevel set islock='0' where level=%d",
                  level + 1);
    statements.emplace_back(sql);
    push_sql_group(std::move(statements));
}

void updatesuit(int suits) {
    int world = sGlobal::bigworldnum;
    if (world < 0 || world > 5) {
        engine::log::warn("updatesuit: no world %d", world);
        return;
    }
    // Worlds count from 0, entries and rows from 1: bigworldnum 2 uses entry 3 and worldid 3.
    if (LevelScene_worldsuit) LevelScene_worldsuit[world + 1] = suits;
    char sql[96];
    std::snprintf(sql, sizeof sql, "update tovelsuit set suits='%d' where worldid=%d", suits, world + 1);
    push_sql(sql);
}

void updateachievement(const char* family, int value) {
    bool plain = family && *family;
    // Letters only, which keeps quotes and LIKE wildcards out of the pattern. Null and empty are
    // refused too, as an empty prefix would match every named row.
    for (const char* p = family; plain && *p; ++p) plain = *p >= 'a' && *p <= 'z';
    if (!plain) {
        engine::log::warn("updateachievement: refused family name \"%s\"", family ? family : "");
        return;
    }
    if (formatsql(sGlobal::sqlstr,
                  "update tovelachievement set processnum='%d' where achievementname like '%s%%'",
                  value, family))
        runsql();
}
