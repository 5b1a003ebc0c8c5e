/*
 * Chooses how the progress database starts and fills the sGlobal values the game plays with.
 * loaddata builds the path, then branches: a file with content is opened and read, else an asset
 * copy is written out, else a new database is seeded. The three starts open the finished file
 * through openForGame, which sets sGlobal::pdb only after the table check. When a step fails, pdb
 * stays null and play goes on with in-memory values. Success or failure, the run ends by advancing
 * StartScene_loadprocess.
 */
#include "game/store/loaddata.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/assets/file_utils.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "game/shell/class_statics.h"
#include "game/shell/global.h"
#include "game/store/achievements.h"
#include "game/store/database.h"
#include "game/store/save_status.h"
#include "game/store/schema.h"
#include "game/store/seed.h"
#include "game/store/write_path.h"

namespace {

// Overwrites the percentage instead of adding to it, so the asset start ends at 95 whatever was
// there.
void setPercent(LoadProgress* progress, float p) {
    if (progress) progress->percent.store(p);
}

void addPercent(LoadProgress* progress, float p) {
    if (progress) progress->add(p);
}

// The values a freshly seeded database holds, kept in memory.
void seedValuesInMemory() {
    // These must match the rows written by createAndSeed: money '0', tool 11 (id 20) '1',
    // challenge '0'. A reward row of times 0 and day 0 makes loginRewardDue return 1.
    sGlobal::money = 0;
    sGlobal::buytoolnumber[11] = 1;
    sGlobal::enablechallenge = 0;
    sGlobal::rewards = 1;
}

// The game's tables that `db` lacks, comma-separated; "" when it has all six.
std::string missingTables(sqlite3* db) {
    // A failed query gives no rows, so all six names count as missing and the caller refuses the
    // file.
    SqlRows tables = sql_select(db, "select name from sqlite_master where type='table'");
    std::string missing;
    for (const char* create : kCreateTables) {
        // "create table NAME(...)"
        std::string name(create + std::strlen("create table "));
        // Cuts the name out of the create statement: "create table tovellevel(level ..." gives
        // "tovellevel". The statements must keep that exact prefix and have no space before the
        // bracket.
        name = name.substr(0, name.find('('));
        bool found = false;
        for (const auto& row : tables.rows) found = found || row[0] == name;
        if (!found) missing += (missing.empty() ? "" : ",") + name;
    }
    return missing;
}

// Opens the file for the game; on failure logs once and leaves pdb null, so
// nothing is ever written to a file that could not be read. A file that
// decrypts but lacks the game's tables is not a save of this game: it is
// refused the same way, never seeded over.
bool openForGame(const std::string& path) {
    std::string error;
    sqlite3* db = store::openDatabase(path, store::OpenMode::Existing, &error);
    if (!db) {
        engine::log::error("tovel.db cannot be opened or decrypted (%s): running on in-memory "
                           "values, the file is left as it is",
                           error.c_str());
        store::reportSaveProblem("the save file cannot be read (" + error + ")", path);
        return false;
    }
    // Checked before pdb is set, so no other code can reach a connection to a foreign file;
    // closing it here leaves nothing to undo.
    std::string missing = missingTables(db);
    if (!missing.empty()) {
        store::closeDatabase(db);
        engine::log::error("tovel.db lacks the game's tables (%s): running on in-memory values, the "
                           "file is left as it is",
                           missing.c_str());
        store::reportSaveProblem("the save file holds no progress tables", path);
        return false;
    }
    // SQLite opens a file it may not write read-only, silently: every write
    // would then fail. Say so now, before anything is played.
    if (sqlite3_db_readonly(db, "main") == 1) store::reportSaveProblem("the save file is read-only", path);
    // A read-only file is still published: its progress can be loaded even though writes will
    // fail.
    sGlobal::pdb.store(db);
    return true;
}

// A file of 0 bytes holds no progress (SQLite would take it for an empty
// database, and every write would fail on missing tables).
bool isEmptyFile(const std::string& path) {
    struct stat st {};
    // A failed stat or a folder at this path gives false, so only a regular file of 0 bytes is
    // treated as a first start.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0;
}

void firstStart(const std::string& path, LoadProgress* progress) {
    engine::log::info("sqlite3_open first...");
    std::string error;
    if (store::createAndSeed(path, sGlobal::levelnum, progress, &error)) {
        // createAndSeed closes its own connection, so the finished file is opened again here under
        // its real name.
        openForGame(path);
    } else {
        engine::log::error("tovel.db cannot be created (%s): running on in-memory values",
                           error.c_str());
        store::reportSaveProblem("the save file cannot be created (" + error + ")", path);
    }
    // Runs after a failure too, so the game has its starting values with or without a file.
    seedValuesInMemory();
    engine::log::info("sqlite3_open first end...");
}

void assetStart(const std::string& path, LoadProgress* progress) {
    engine::log::info("tovel.db-path:assets/tovel.db");
    auto bytes = engine::files().readBytes(store::kDatabaseName);
    if (!bytes) {
        // An asset that exists but cannot be read falls back to seeding a new database.
        firstStart(path, progress);
        return;
    }
    std::string error;
    if (store::writeWholeFile(path, bytes->data(), bytes->size(), &error)) {
        openForGame(path);
    } else {
        engine::log::error("tovel.db cannot be copied from the assets (%s): running on "
                           "in-memory values",
                           error.c_str());
        store::reportSaveProblem("the save file cannot be created (" + error + ")", path);
    }
    bytes.reset();
    // Sets fixed starting values without reading the copied rows; those are loaded by laterStart
    // on the next start.
    sGlobal::money = 0;
    sGlobal::buytoolnumber[11] = 1;
    sGlobal::rewards = 1;
    setPercent(progress, 95);
}

// "%d" of the describe cell of the last row; a missing row changes nothing.
void loadExtend(sqlite3* db, int id, int& target) {
    char sql[96];
    std::snprintf(sql, sizeof sql, "select * from tovelextend where extendid='%d'", id);
    SqlRows r = sql_select(db, sql);
    // The row is (extendid, describe), so column 1 is the value. A cell without a number leaves
    // target as it was.
    if (!r.empty()) r.intAt(r.rows.size() - 1, 1, target);
}

// Returns before touching any value when the file is refused. With the 54 seeded tiers the steps
// add 2 + 6 + 54 + 3 = 65 percent, the same total as createAndSeed.
void laterStart(const std::string& path, int today, LoadProgress* progress) {
    engine::log::info("sqlite3_open second...");
    if (!openForGame(path)) return;
    sqlite3* db = sGlobal::pdb.load();

    loadExtend(db, kExtendChallenge, sGlobal::enablechallenge);
    loadExtend(db, kExtendMoney, sGlobal::money);
    // Tool 7 is skipped because it has no row. Tools 1 to 6 use their own number as id, tools 8 to
    // 11 use ids 17 to 20.
    for (int tool = 1; tool <= 6; ++tool) loadExtend(db, toolExtendId(tool), sGlobal::buytoolnumber[tool]);
    for (int tool = 8; tool <= 11; ++tool) loadExtend(db, toolExtendId(tool), sGlobal::buytoolnumber[tool]);
    addPercent(progress, 2);

    for (const TipRow& tip : kTipLoadOrder) {
        char sql[96];
        std::snprintf(sql, sizeof sql, "select * from toveltip where tipname='%s'", tip.name);
        SqlRows r = sql_select(db, sql);
        if (r.empty()) continue;
        const std::string& shown = r.cell(r.rows.size() - 1, 1);
        // A flag is only ever raised here: a missing row, an empty cell or a leading '0' leaves
        // the slot unchanged.
        if (!shown.empty() && shown[0] != '0') sGlobal::bTip[tip.slot] = true;
    }
    addPercent(progress, 6);

    SqlRows reward = sql_select(db, "select * from tovelloginreward");
    if (reward.empty()) {
        sGlobal::rewards = 1;
    } else {
        size_t last = reward.rows.size() - 1;
        // Columns 1 and 2 are times and date. A result of -1 means nothing is due and leaves
        // sGlobal::rewards as it was.
        int due = loginRewardDue(reward.cell(last, 1).c_str(), reward.cell(last, 2).c_str(), today);
        if (due > 0) sGlobal::rewards = due;
    }

    SqlRows tiers = sql_select(db, "select * from tovelachievement");
    for (size_t i = 0; i < tiers.rows.size(); ++i) {
        addPercent(progress, 1);
        // Rows are matched by tier name, not by position; a name without a counter is skipped but
        // still moves the percentage.
        if (int* counter = achievementCounterFor(tiers.cell(i, 0).c_str()))
            tiers.intAt(i, 1, *counter);
    }
    addPercent(progress, 3);
    engine::log::info("sqlite3_open second end...");
}

} // namespace

// Compares only the day of the month. With times "3" and date "2020-5-14", today 15 gives 4 and
// today 14 gives -1.
int loginRewardDue(const char* times, const char* date, int today) {
    // A null or unreadable date leaves day at 0, which matches no calendar day, so a reward is
    // due.
    int year = 0, month = 0, day = 0;
    if (date) std::sscanf(date, "%d-%d-%d", &year, &month, &day);
    if (day == today) return -1;
    // Only the first character is read, and anything but a digit counts as 0. From "8" the next
    // would be 9, which is capped at 8.
    int taken = (times && times[0] >= '0' && times[0] <= '9') ? times[0] - '0' : 0;
    int next = taken + 1;
    return next > 8 ? 8 : next;
}

void loaddata(LoadProgress* progress) {
    engine::log::info("loaddata start...");
    engine::log::info("valueForKey end...");
    std::string path = sGlobal::writepath;
    // An empty writepath gets no slash, so path would be a bare file name in the working
    // directory. The branch below stops that case before any file is looked at.
    if (!path.empty() && path.back() != '/') path += '/';
    path += store::kDatabaseName;
    engine::LocalDateTime now = engine::clock().localNow();
    engine::log::info("date:%d-%d-%d %d-%d-%d", now.year, now.month, now.day, now.hour, now.minute,
                      now.second);
    engine::log::info("dbpath:%s", path.c_str());

    // Tested first: opening again would replace the pointer in pdb while the earlier connection is
    // still open.
    if (sGlobal::pdb.load()) {
        engine::log::warn("loaddata: the database is already open, nothing loaded");
    } else if (sGlobal::writepath[0] == '\0') {
        engine::log::error("loaddata: no writable path, running on in-memory values");
        seedValuesInMemory();
    } else if (engine::fileExists(path) && !isEmptyFile(path)) {
        laterStart(path, now.day, progress);
    } else {
        if (engine::fileExists(path))
            engine::log::warn("tovel.db is empty (0 bytes): no progress to load, starting as on a first start");
        if (engine::files().exists(store::kDatabaseName))
            assetStart(path, progress);
        else
            firstStart(path, progress);
    }

    engine::log::info("loaddata end...");
    // The release order pairs with an acquire load: a thread that sees the new count that way also
    // sees the sGlobal values written before it.
    StartScene_loadprocess.fetch_add(1, std::memory_order_release);
}

void iniachievement(const char* name) {
    // The name is checked while the statement is built, so a refused one never reaches the shared
    // buffer. The statement is queued only if formatsql reports success.
    std::string sql = store::achievementSeedSql(name);
    if (sql.empty()) {
        engine::log::warn("iniachievement: refused tier name \"%s\"", name ? name : "");
        return;
    }
    if (formatsql(sGlobal::sqlstr, "%s", sql.c_str())) push_sql(sGlobal::sqlstr);
}
