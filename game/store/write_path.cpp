// The write path.
//
// Order. Every request, whatever its channel (push_sql, runsql, runsql1, the
// named writers), appends its statements to presqlarray under `mutex` on the
// requesting thread, at the moment of the request. So the list holds the
// requests in request order: program order for one thread, lock order
// between threads. Exactly one thread executes statements, sql_run: it takes
// the whole pending list at once, appends it to sqlarray and executes it
// front to back. With a single executor nothing can overtake anything, so
// "money 100, then money 200" always ends at 200. (A thread per statement
// would be simpler to start but would give the statements no order at all.)
//
// Copies. runsql/runsql1 copy the statement buffer when they are called, so
// the buffer may be formatted again at once and the writer never reads
// state that the main thread writes.
//
// Batches. A batch of two or more statements runs inside one transaction, so
// a burst costs one sync. A failing statement fails alone (SQLite aborts that
// statement, not the transaction) and the rest still runs. If SQLite rolled
// the transaction back by itself (I/O error, disk full), the statements of
// the batch that had already run were undone with it: they run again, each
// on its own, and so does the rest, so what lands keeps the request order.
//
// Failures. A statement or commit that fails because the file cannot take
// it (read-only, disk full, I/O error, locked) is a save problem: reported
// to game/store/save_status.h, which logs one error per cause and lets the
// host tell the player. Any other failure (a missing row or table, a
// constraint) changes nothing and gives one warning per message. Nothing is
// retried.
//
// Waking. The writer sleeps on `sqlwake` while the list is empty; a request
// notifies it only when it sleeps, so the common request costs one lock and
// one string copy. Draining waits on a sequence number: each statement
// counts into `requested` when queued, the writer adds a finished batch to
// `finished`, and drain_sql waits for finished >= requested-at-the-call.
//
// No database. While sGlobal::pdb is null statements are dropped (counted
// as finished): there is no connection to run them on, and an unreadable
// file therefore is never written to. execMutex is held while a batch runs, so closedb never
// closes the connection under a running statement.
//
// Sealed. A sealed copy of the process (engine/core/process_seal.h) runs
// nothing: requests are dropped before they take `mutex` (the copy's writer
// thread does not exist, and whoever held the lock at the copy may be gone
// too), no writer starts and draining has nothing to wait for.
#include "game/store/write_path.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <system_error>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/process_seal.h"
#include "game/shell/global.h"
#include "game/shell/sql_queue.h"
#include "game/store/save_status.h"

namespace {

struct Writer {
    // Guarded by `mutex`.
    bool running = false;
    bool stopping = false;
    bool idle = false;
    unsigned long long requested = 0;
    unsigned long long finished = 0;
    unsigned long long batches = 0;
    std::condition_variable drained;

    std::mutex lifeMutex; // start and stop
    std::thread thread;   // guarded by lifeMutex
    std::mutex execMutex; // held while a batch runs
};

Writer& writer() {
    static Writer* w = new Writer; // outlives every static destructor
    return *w;
}

// Called with `mutex` held; returns whether the writer must be woken.
bool queueLocked(std::string&& sql) {
    Writer& w = writer();
    presqlarray.push_back(std::move(sql));
    ++w.requested;
    return w.idle;
}

// Whether a failure means the file cannot take writes (as against a fault
// of the statement itself).
bool isSaveFailure(int rc) {
    switch (rc & 0xff) {
        case SQLITE_READONLY:
        case SQLITE_IOERR:
        case SQLITE_FULL:
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_PROTOCOL:
            return true;
        default:
            return false;
    }
}

// Executes `sql`; on failure `cause` says why in words, with the system's
// reason when it gave one ("disk I/O error (File too large)"). The
// connection's own mutex is held across the call and the error reading,
// since the main thread's reads on the same connection would otherwise
// overwrite the error in between.
int execute(sqlite3* db, const char* sql, std::string& cause) {
    sqlite3_mutex* guard = sqlite3_db_mutex(db);
    sqlite3_mutex_enter(guard);
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        cause = sqlite3_errmsg(db);
        int err = sqlite3_system_errno(db);
        if (err != 0 && (rc & 0xff) == SQLITE_IOERR) cause += std::string(" (") + std::strerror(err) + ")";
        // The loader has reported a file opened read-only already, in these words.
        if ((rc & 0xff) == SQLITE_READONLY && sqlite3_db_readonly(db, "main") == 1)
            cause = "the save file is read-only";
    }
    sqlite3_mutex_leave(guard);
    return rc;
}

// Executes `sql` and reports a failure: a save problem once per cause, any
// other failure as one warning per message. Writer thread, execMutex held.
void executeNoting(sqlite3* db, const std::string& sql) {
    static std::set<std::string>* warned = new std::set<std::string>; // guarded by execMutex
    std::string cause;
    int rc = execute(db, sql.c_str(), cause);
    if (rc == SQLITE_OK) return;
    if (isSaveFailure(rc)) {
        const char* path = sqlite3_db_filename(db, "main");
        store::reportSaveProblem(cause, path ? path : "");
    } else if (warned->insert(cause).second) {
        engine::log::warn("sql: %s (%.60s); further statements failing so are not logged", cause.c_str(),
                          sql.c_str());
    }
}

void executeBatch(const std::vector<std::string>& batch) {
    Writer& w = writer();
    std::lock_guard<std::mutex> exec(w.execMutex);
    sqlite3* db = sGlobal::pdb.load();
    if (!db) return;
    bool transaction = false;
    if (batch.size() > 1) {
        executeNoting(db, "begin");
        transaction = !sqlite3_get_autocommit(db);
    }
    for (size_t i = 0; i < batch.size(); ++i) {
        executeNoting(db, batch[i]);
        if (transaction && sqlite3_get_autocommit(db)) {
            // Rolled back by SQLite: what ran before this statement is undone.
            transaction = false;
            for (size_t j = 0; j < i; ++j) executeNoting(db, batch[j]);
        }
    }
    if (transaction) {
        executeNoting(db, "commit");
        if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "rollback", nullptr, nullptr, nullptr);
    }
}

} // namespace

void push_sql(const char* sql) {
    if (!sql || engine::isProcessSealed()) return;
    std::string copy(sql);
    bool wake;
    {
        std::lock_guard<std::mutex> lock(mutex);
        wake = queueLocked(std::move(copy));
    }
    if (wake) sqlwake.notify_one();
}

void push_sql_group(std::vector<std::string> statements) {
    if (statements.empty() || engine::isProcessSealed()) return;
    bool wake = false;
    {
        std::lock_guard<std::mutex> lock(mutex);
        for (std::string& s : statements) wake = queueLocked(std::move(s));
    }
    if (wake) sqlwake.notify_one();
}

int runsql(void*) {
    if (sGlobal::sqlstr[0] != '\0') push_sql(sGlobal::sqlstr);
    return 0;
}

int runsql1(void*) {
    if (sGlobal::sqlstr1[0] != '\0') push_sql(sGlobal::sqlstr1);
    return 0;
}

bool formatsql(char (&buffer)[256], const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    int n = std::vsnprintf(buffer, sizeof buffer, fmt, args);
    va_end(args);
    if (n >= 0 && n < static_cast<int>(sizeof buffer)) return true;
    engine::log::warn("sql: statement of %d characters refused, longer than 255: %.40s...", n,
                      buffer);
    buffer[0] = '\0';
    return false;
}

void* sql_run(void*) {
    Writer& w = writer();
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        if (presqlarray.empty()) {
            if (w.stopping) break;
            w.idle = true;
            sqlwake.wait(lock, [&] { return !presqlarray.empty() || w.stopping; });
            w.idle = false;
            continue;
        }
        for (std::string& s : presqlarray) sqlarray.push_back(std::move(s));
        presqlarray.clear();
        lock.unlock();
        size_t count = sqlarray.size();
        executeBatch(sqlarray);
        sqlarray.clear();
        lock.lock();
        w.finished += count;
        ++w.batches;
        w.drained.notify_all();
    }
    return nullptr;
}

bool startsqlthread() {
    if (engine::isProcessSealed()) return false;
    Writer& w = writer();
    std::lock_guard<std::mutex> life(w.lifeMutex);
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (w.running) return true;
        w.stopping = false;
    }
    try {
        w.thread = std::thread(sql_run, nullptr);
    } catch (const std::system_error& e) {
        engine::log::error("sql: cannot start the writer thread: %s", e.what());
        return false;
    }
    std::lock_guard<std::mutex> lock(mutex);
    w.running = true;
    return true;
}

void stopsqlthread() {
    if (engine::isProcessSealed()) return;
    Writer& w = writer();
    std::lock_guard<std::mutex> life(w.lifeMutex);
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (!w.running) return;
        w.stopping = true;
    }
    sqlwake.notify_one();
    w.thread.join();
    std::lock_guard<std::mutex> lock(mutex);
    w.running = false;
    w.stopping = false;
}

bool drain_sql(int timeoutMs) {
    if (engine::isProcessSealed()) return true;
    Writer& w = writer();
    std::unique_lock<std::mutex> lock(mutex);
    if (!w.running) return presqlarray.empty();
    unsigned long long target = w.requested;
    auto done = [&] { return w.finished >= target; };
    if (timeoutMs < 0) {
        w.drained.wait(lock, done);
        return true;
    }
    return w.drained.wait_for(lock, std::chrono::milliseconds(timeoutMs), done);
}

void closedb() {
    if (engine::isProcessSealed()) return;
    drain_sql(-1);
    Writer& w = writer();
    std::lock_guard<std::mutex> exec(w.execMutex);
    sqlite3* db = sGlobal::pdb.exchange(nullptr);
    if (db) sqlite3_close(db);
}

SqlWriterStats sqlWriterStats() {
    if (engine::isProcessSealed()) return {};
    Writer& w = writer();
    std::lock_guard<std::mutex> lock(mutex);
    return {w.requested, w.finished, w.batches};
}
