/*
 * Loads a progress database into plain maps and compares two such loads for losses. readSave fills
 * a SaveSnapshot and has closed the database by the time it returns, so later comparisons touch
 * only memory. lostSince looks at present and the maps but not at error. A snapshot that failed to
 * read has empty maps, so check ok() on both before trusting the comparison.
 */
#include "tools/kill_soak/save_snapshot.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include "game/store/database.h"

namespace soak {

int SaveSnapshot::wonLevels() const {
    int won = 0;
    for (const auto& [level, facts] : levels) {
        // The highest level in the map never counts, as no row follows it. With levels 1 to 3 open
        // and 4 locked, the result is 2.
        auto next = levels.find(level + 1);
        if (next != levels.end() && next->second.open) ++won;
    }
    return won;
}

SaveSnapshot readSave(const std::string& path) {
    SaveSnapshot snap;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || st.st_size == 0) return snap;
    snap.present = true;
    std::string why;
    sqlite3* db = store::openDatabase(path, store::OpenMode::Existing, &why);
    if (!db) {
        snap.error = "does not open: " + why;
        return snap;
    }
    SqlRows check = sql_select(db, "PRAGMA integrity_check");
    // SQLite answers a healthy database with the single row "ok"; otherwise the rows describe
    // problems, and the first goes into the error.
    if (!check.ok || check.rows.size() != 1 || check.cell(0, 0) != "ok") {
        snap.error = "integrity check: " + (check.rows.empty() ? std::string("no answer") : check.cell(0, 0));
        store::closeDatabase(db);
        return snap;
    }
    SqlRows levels = sql_select(db, "select level, islock, keynum, timescore, toolscores, killscores from tovellevel");
    SqlRows tiers = sql_select(db, "select achievementname, processnum from tovelachievement");
    if (!levels.ok || !tiers.ok || levels.empty() || tiers.empty()) {
        snap.error = "the level or achievement table is missing or empty";
        store::closeDatabase(db);
        return snap;
    }
    for (size_t i = 0; i < levels.rows.size(); ++i) {
        int level = 0;
        levels.intAt(i, 0, level);
        LevelFacts& f = snap.levels[level];
        f.open = levels.cell(i, 1) == "0";
        levels.intAt(i, 2, f.keynum);
        levels.intAt(i, 3, f.timescore);
        levels.intAt(i, 4, f.toolscores);
        levels.intAt(i, 5, f.killscores);
    }
    for (size_t i = 0; i < tiers.rows.size(); ++i) {
        int value = 0;
        tiers.intAt(i, 1, value);
        // Only the low 16 bits are compared later: 0x20003 is kept as 3, so a change in the upper
        // bits is no loss.
        snap.counters[tiers.cell(i, 0)] = value & 0xFFFF;
    }
    store::closeDatabase(db);
    return snap;
}

std::vector<std::string> lostSince(const SaveSnapshot& before, const SaveSnapshot& after) {
    std::vector<std::string> lost;
    // One line stands for the whole loss here, instead of one for each row.
    if (before.present && !after.present) return {"the database is gone"};
    for (const auto& [level, was] : before.levels) {
        auto it = after.levels.find(level);
        std::string name = "level " + std::to_string(level);
        if (it == after.levels.end()) {
            lost.push_back(name + ": row gone");
            continue;
        }
        const LevelFacts& now = it->second;
        if (was.open && !now.open) lost.push_back(name + ": locked again");
        auto down = [&](const char* what, int a, int b) {
            // Equal or higher values pass; 5 to 3 gives "level 2: keynum 5 -> 3".
            if (b < a) lost.push_back(name + ": " + what + " " + std::to_string(a) + " -> " + std::to_string(b));
        };
        down("keynum", was.keynum, now.keynum);
        down("timescore", was.timescore, now.timescore);
        down("toolscores", was.toolscores, now.toolscores);
        down("killscores", was.killscores, now.killscores);
    }
    // Walking the earlier counters means tiers found only in the later snapshot are ignored.
    for (const auto& [tier, was] : before.counters) {
        auto it = after.counters.find(tier);
        if (it == after.counters.end())
            lost.push_back(tier + ": row gone");
        else if (it->second < was)
            lost.push_back(tier + ": " + std::to_string(was) + " -> " + std::to_string(it->second));
    }
    return lost;
}

} // namespace soak
