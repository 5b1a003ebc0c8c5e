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
// statement, not the transaction) and the rest still runs; if SQLite rolled
// the transaction back by itself (I/O error, disk full) the remaining
// statements run in autocommit mode. Results are otherwise ignored.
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
#include "game/store/write_path.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <system_error>
#include <thread>

#include "engine/core/log.h"
#include "game/shell/global.h"
#include "game/shell/sql_queue.h"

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

void executeBatch(const std::vector<std::string>& batch) {
    Writer& w = writer();
    std::lock_guard<std::mutex> exec(w.execMutex);
    sqlite3* db = sGlobal::pdb.load();
    if (!db) return;
    bool transaction = batch.size() > 1 &&
                       sqlite3_exec(db, "begin", nullptr, nullptr, nullptr) == SQLITE_OK;
    for (const std::string& sql : batch) {
        int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) engine::log::debug("sql: %s (%.60s)", sqlite3_errmsg(db), sql.c_str());
    }
    if (transaction && !sqlite3_get_autocommit(db)) {
        if (sqlite3_exec(db, "commit", nullptr, nullptr, nullptr) != SQLITE_OK) {
            engine::log::warn("sql: commit of %zu statements failed: %s", batch.size(),
                              sqlite3_errmsg(db));
            sqlite3_exec(db, "rollback", nullptr, nullptr, nullptr);
        }
    }
}

} // namespace

void push_sql(const char* sql) {
    if (!sql) return;
    std::string copy(sql);
    bool wake;
    {
        std::lock_guard<std::mutex> lock(mutex);
        wake = queueLocked(std::move(copy));
    }
    if (wake) sqlwake.notify_one();
}

void push_sql_group(std::vector<std::string> statements) {
    if (statements.empty()) return;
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
    drain_sql(-1);
    Writer& w = writer();
    std::lock_guard<std::mutex> exec(w.execMutex);
    sqlite3* db = sGlobal::pdb.exchange(nullptr);
    if (db) sqlite3_close(db);
}

SqlWriterStats sqlWriterStats() {
    Writer& w = writer();
    std::lock_guard<std::mutex> lock(mutex);
    return {w.requested, w.finished, w.batches};
}
