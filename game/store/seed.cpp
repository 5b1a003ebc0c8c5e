// Create-and-seed is all or nothing: the new database is built under a
// temporary name in one transaction, closed (the commit has synced it), and
// only then renamed to its real name, and the directory synced. A later start
// takes the presence of "tovel.db" as "complete", so the name must never
// point at a half-seeded file. Sidecar files (journal, WAL) left beside a
// missing database by some earlier crash are removed before the rename:
// SQLite would otherwise take an orphaned journal as hot and "roll back"
// foreign pages into the new file.
#include "game/store/seed.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "game/store/achievements.h"
#include "game/store/database.h"
#include "game/store/loaddata.h"
#include "game/store/schema.h"

namespace store {
namespace {

void removeFile(const std::string& path) {
    ::unlink(path.c_str());
}

// A sidecar that does not exist is the normal case, so unlink results are ignored.
void removeSidecars(const std::string& path) {
    for (const char* suffix : {"-journal", "-wal", "-shm"}) removeFile(path + suffix);
}

// "/data/tovel.db" gives "/data", "/tovel.db" gives "/" and a bare "tovel.db" gives ".".
std::string folderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// A rename is an entry in the folder, so the folder itself must be synced for the new name to
// survive a power cut.
bool syncFolderOf(const std::string& path) {
    int fd = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool renameInto(const std::string& from, const std::string& to, std::string* error) {
    removeSidecars(to);
    if (std::rename(from.c_str(), to.c_str()) != 0) {
        // The reason is taken before removeFile, whose unlink may change errno.
        if (error) *error = std::string("rename: ") + std::strerror(errno);
        removeFile(from);
        return false;
    }
    // The whole file already stands at its name here, so the outcome of this sync does not change
    // the answer.
    syncFolderOf(to);
    return true;
}

// Runs statements until one fails, then ignores the rest and keeps the first reason. The final
// "commit" is skipped as well, so a failed seeding is never committed, and callers need to test ok
// only once at the end.
struct Seeder {
    sqlite3* db;
    std::string* error;
    bool ok = true;

    void exec(const std::string& sql) {
        if (!ok) return;
        std::string why;
        // SQLite accepts an empty statement as a success that does nothing. Treating it as an
        // error catches refused tier names and text that did not fit in execf.
        if (sql.empty()) {
            why = "empty seed statement";
        } else if (execDirect(db, sql.c_str(), &why) == SQLITE_OK) {
            return;
        }
        ok = false;
        if (error) *error = why;
    }

    void execf(const char* fmt, ...) __attribute__((format(printf, 2, 3))) {
        char sql[256];
        va_list args;
        va_start(args, fmt);
        int n = std::vsnprintf(sql, sizeof sql, fmt, args);
        va_end(args);
        // A cut or failed format becomes an empty string, which exec turns into a failure instead
        // of running half a statement.
        exec(n > 0 && n < static_cast<int>(sizeof sql) ? std::string(sql) : std::string());
    }
};

void addPercent(LoadProgress* progress, float p) {
    if (progress) progress->add(p);
}

} // namespace

// The name is pasted between quotes, so only letters and digits are let through: no character can
// end the literal early.
std::string achievementSeedSql(const char* name) {
    if (!name || !*name) return {};
    for (const char* p = name; *p; ++p)
        if (!std::isalnum(static_cast<unsigned char>(*p))) return {};
    return std::string("insert into tovelachievement values('") + name + "','0','0')";
}

bool createAndSeed(const std::string& path, int levelnum, LoadProgress* progress,
                   std::string* error, bool encrypted) {
    const std::string temp = path + ".new";
    // A file left by an interrupted run would already hold tables, and "create table" would fail
    // on it; its old journal could also be played back into the new file.
    removeFile(temp);
    removeSidecars(temp);
    sqlite3* db = openDatabase(temp, OpenMode::Create, error, encrypted);
    if (!db) {
        removeFile(temp);
        return false;
    }

    Seeder s{db, error};
    // One transaction holds everything up to "commit", which also spares a sync for each of the
    // many inserts.
    s.exec("begin");
    s.exec(kCreateTables[0]);
    addPercent(progress, 5);
    for (int i = 1; i < 6; ++i) s.exec(kCreateTables[i]);
    addPercent(progress, 11);

    s.exec("insert into tovelextend values('100','0')");
    for (int id = 1; id <= 6; ++id) s.execf("insert into tovelextend values('%d','0')", id);
    // Ids 17 to 19 are tools 8 to 10 (tool + 9). Tool 11 follows as id 20 and is the only one that
    // starts with 1.
    for (int id = 17; id <= 19; ++id) s.execf("insert into tovelextend values('%d','0')", id);
    s.exec("insert into tovelextend values('20','1')");
    s.exec("insert into tovelextend values('9','0')");
    addPercent(progress, 11);

    // Day 0 equals no real day, so the first load finds reward 1 due.
    s.exec("insert into tovelloginreward values('888','0','0-0-0 0-0-0')");
    addPercent(progress, 11);

    for (const TipRow& tip : kTipSeedOrder) s.execf("insert into toveltip values('%s',0)", tip.name);
    addPercent(progress, 18);

    // Level 1 starts with islock and ismodelock at 0; every later level gets 1 in both.
    s.execf("insert into tovellevel values(1,'%d','%d',0,0,0,0,0,0,0,0)", 0, 0);
    for (int level = 2; level <= levelnum; ++level)
        s.execf("insert into tovellevel values(%d,'%d','%d',0,0,1,0,0,0,0,0)", level, 1, 0);
    // Whole division: 45 levels give 3 suit rows, 50 levels still give 3.
    for (int world = 1; world <= levelnum / 15; ++world)
        s.execf("insert into tovelsuit values(%d,'0')", world);

    for (int i = 0; i < kAchievementTierCount; ++i) {
        s.exec(achievementSeedSql(kAchievementTiers[i].name().c_str()));
        if (i + 1 == 40) addPercent(progress, 5); // after "successwithall1"
    }
    addPercent(progress, 4);
    s.exec("commit");

    // Closed before the rename, so SQLite holds no open file under the temporary name; without a
    // commit, closing drops the transaction.
    closeDatabase(db);
    if (!s.ok) {
        removeFile(temp);
        removeSidecars(temp);
        return false;
    }
    return renameInto(temp, path, error);
}

bool writeWholeFile(const std::string& path, const void* data, size_t size, std::string* error) {
    const std::string temp = path + ".new";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) {
        if (error) *error = std::string("create: ") + std::strerror(errno);
        return false;
    }
    const char* p = static_cast<const char*>(data);
    size_t left = size;
    bool ok = true;
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        // An interrupted write took no bytes, so it is simply tried again. A result of 0 counts as
        // failure, or the loop might never end.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        // A write may take only part: 4096 of 10000 bytes leaves 5904 for the next round.
        p += n;
        left -= static_cast<size_t>(n);
    }
    // The data must be on disk before the rename, or a power cut could leave the real name on a
    // file with missing content.
    if (ok && ::fsync(fd) != 0) ok = false;
    // errno is read before close, which could replace it.
    if (!ok && error) *error = std::string("write: ") + std::strerror(errno);
    ::close(fd);
    if (!ok) {
        removeFile(temp);
        return false;
    }
    return renameInto(temp, path, error);
}

} // namespace store
