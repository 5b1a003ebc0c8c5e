// Saves that cannot happen: an empty file, a file that is not a save of the
// game, and writes that the disk refuses. Each is said once and loses nothing
// that was stored.
#include <signal.h>
#include <sys/resource.h>

#include <mutex>

#include "engine/core/log.h"
#include "game/store/loaddata.h"
#include "game/store/seed.h"
#include "game/store/writers.h"
#include "store_env.h"

using storetest::StoreTest;

namespace {

// Lowers this process's file-size limit (writes past it fail with EFBIG
// instead of killing the process) until it goes.
class FileSizeLimit {
public:
    // The signal is ignored before the limit drops, so no write in between can kill the process.
    // Only the soft limit changes: the hard one stays, which lets the destructor raise the soft
    // one again without privileges.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = signal(SIGXFSZ, SIG_IGN);
        rlimit lower{bytes, saved_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &lower);
    }
    // The reverse order: the limit is lifted before the signal can kill again.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        signal(SIGXFSZ, previous_);
    }

private:
    rlimit saved_{};
    void (*previous_)(int) = SIG_DFL;
};

// The error lines written while it lives (from any thread).
class ErrorLines {
public:
    // Replaces the current sink, so lines logged meanwhile do not reach the old one. The sink
    // keeps a pointer to this object, which must therefore stay in place until the destructor puts
    // the old sink back.
    ErrorLines() {
        previous_ = engine::log::setSink([this](engine::log::Level level, const std::string& line) {
            std::lock_guard<std::mutex> lock(mutex_);
            if (level == engine::log::Level::Error) lines_.push_back(line);
        });
    }
    ~ErrorLines() { engine::log::setSink(previous_); }
    // Returns a copy made under the lock, since other threads may still be adding lines.
    std::vector<std::string> lines() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return lines_;
    }

private:
    engine::log::Sink previous_;
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

} // namespace

// SQLite itself accepts a file of 0 bytes as a new database without tables. The loader has to
// notice it and seed a database, or copy the asset when there is one.
TEST_F(StoreTest, AnEmptyFileIsAFirstStart) {
    struct Case {
        bool asset;
        const char* line;
    } cases[] = {{false, "sqlite3_open first end..."}, {true, "tovel.db-path:assets/tovel.db"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        closedb();
        std::filesystem::remove(assets + "/tovel.db");
        if (c.asset) {
            ASSERT_TRUE(store::createAndSeed(assets + "/tovel.db", 90, nullptr, nullptr));
        }
        // In the second case this cuts the database left by the first one down to nothing.
        storetest::writeBytes(dbPath(), {});
        ASSERT_EQ(std::filesystem::file_size(dbPath()), 0u);

        engine::log::Capture log;
        loaddata(nullptr);
        EXPECT_TRUE(log.contains("tovel.db is empty (0 bytes)"));
        EXPECT_TRUE(log.contains(c.line));
        ASSERT_NE(sGlobal::pdb.load(), nullptr);
        // An empty file held no progress, so it is logged but not recorded as a save problem.
        EXPECT_FALSE(store::firstSaveProblem());
        // A complete, encrypted save, which the game writes to.
        EXPECT_EQ(query("select * from tovelachievement").rows.size(), 54u);
        sGlobal::money = 41;
        updatemoney();
        // updatemoney only queues the write; the row can be read from another connection once the
        // queue is empty.
        ASSERT_TRUE(drain_sql(5000));
        EXPECT_EQ(extend(100), "41");
    }
}

TEST_F(StoreTest, UnreadableFileIsLeftUntouchedAndGameRunsOnMemory) {
    struct Case {
        const char* what;
        const char* line;
        // Builds the bad file at the given path and closes it again, before its bytes are
        // recorded.
        std::function<void(const std::string&)> make;
    } cases[] = {
        {"wrong pass phrase", "cannot be opened or decrypted",
         [](const std::string& path) {
             // A well-formed database under another key, with 999 as its money. That number must
             // not turn up in the game.
             sqlite3* db = storetest::openStandard(path, "nope");
             ASSERT_EQ(storetest::exec(db, "create table tovelextend(extendid TEXT primary key,describe TEXT);"
                                           "insert into tovelextend values('100','999')"),
                       SQLITE_OK);
             sqlite3_close(db);
         }},
        {"corrupt file", "cannot be opened or decrypted",
         [](const std::string& path) {
             std::vector<uint8_t> junk(3 * 4096);
             // A fixed pattern (7, 138, 13, ...) that fills three blocks of 4096 bytes, the same
             // in each run.
             for (size_t i = 0; i < junk.size(); ++i) junk[i] = static_cast<uint8_t>(i * 131 + 7);
             storetest::writeBytes(path, junk);
         }},
        {"no game tables", "lacks the game's tables (tovellevel,toveltip",
         [](const std::string& path) {
             sqlite3* db = storetest::openStandard(path, storetest::passphrase());
             ASSERT_EQ(storetest::exec(db, "create table notes(t TEXT); insert into notes values('mine')"), SQLITE_OK);
             sqlite3_close(db);
         }},
        {"some game tables", "lacks the game's tables (tovellevel,toveltip,tovelloginreward,tovelsuit,tovelachievement)",
         [](const std::string& path) {
             sqlite3* db = storetest::openStandard(path, storetest::passphrase());
             ASSERT_EQ(storetest::exec(db, "create table tovelextend(extendid TEXT primary key,describe TEXT);"
                                           "insert into tovelextend values('100','999')"),
                       SQLITE_OK);
             sqlite3_close(db);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        closedb();
        // Without this, firstSaveProblem() would still return the problem of the case before.
        store::clearSaveProblems();
        std::filesystem::remove(dbPath());
        c.make(dbPath());
        std::vector<uint8_t> before = storetest::fileBytes(dbPath());

        // Not a default, so the check below shows that a failed load neither resets the money nor
        // reads it from the file.
        sGlobal::money = 12;
        engine::log::Capture log;
        loaddata(nullptr);
        EXPECT_EQ(sGlobal::pdb.load(), nullptr);
        EXPECT_EQ(log.count(c.line), 1);
        EXPECT_EQ(sGlobal::money, 12);
        // The pass phrase must not appear in the log, even when opening fails.
        EXPECT_EQ(log.count(storetest::passphrase()), 0);
        auto problem = store::firstSaveProblem();
        ASSERT_TRUE(problem);
        EXPECT_EQ(problem->path, dbPath());

        // Writes requested afterwards change nothing on disk.
        sGlobal::money = 13;
        updatemoney();
        updatealltool();
        ASSERT_TRUE(drain_sql(5000));
        EXPECT_EQ(storetest::fileBytes(dbPath()), before);
        EXPECT_FALSE(std::filesystem::exists(dbPath() + "-journal"));
    }
}

// A file or folder the game may not write, or a disk that takes nothing
// more: the first failed write is logged once as an error and recorded for
// the host with the file's path; the stored values stay as they were; once
// the disk takes writes again, new ones land.
TEST_F(StoreTest, WritesThatCannotLandAreReportedOnce) {
    enum class Block { File, Folder, Disk };
    struct Case {
        const char* what;
        Block block;
        const char* cause;
    } cases[] = {
        {"read-only file", Block::File, "read-only"},
        {"read-only folder", Block::Folder, "unable to open"},
        {"file-size limit", Block::Disk, "File too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        closedb();
        store::clearSaveProblems();
        // The folder case leaves the data folder unwritable, and the old file cannot be removed
        // until that is undone.
        for (const std::string& path : unwritable) setUnwritable(path, false);
        std::filesystem::remove(dbPath());
        loaddata(nullptr);
        // Stores 5 while writing still works. This is the value that must survive the failed
        // writes.
        sGlobal::money = 5;
        updatemoney();
        ASSERT_TRUE(drain_sql(5000));

        ErrorLines errors;
        if (c.block != Block::Disk) {
            // Permissions are checked when a file is opened, so the connection is closed and made
            // anew after the change. The size limit needs no reopening: it applies to each write,
            // also on files already open.
            closedb();
            std::string target = c.block == Block::File ? dbPath() : data;
            if (!makeUnwritable(target)) GTEST_SKIP() << "this file system cannot make " << target << " read-only";
            loaddata(nullptr);
            ASSERT_NE(sGlobal::pdb.load(), nullptr);
        }
        {
            // Held by pointer so that only the disk case has a limit, and so that it is gone at
            // the end of this block, before the results are read.
            std::unique_ptr<FileSizeLimit> limit;
            if (c.block == Block::Disk) limit = std::make_unique<FileSizeLimit>(1024);
            // Twenty single writes and one batch give at least 21 recorded problems, yet only one
            // error line may appear. Draining after each write makes each one a separate attempt.
            for (int i = 0; i < 20; ++i) {
                sGlobal::money = 100 + i;
                updatemoney();
                ASSERT_TRUE(drain_sql(5000));
            }
            sGlobal::buytoolnumber[1] = 9;
            updatealltool(); // a batch
            ASSERT_TRUE(drain_sql(5000));
        }
        std::vector<std::string> lines = errors.lines();
        ASSERT_EQ(lines.size(), 1u) << testing::PrintToString(lines);
        EXPECT_NE(lines[0].find("progress cannot be saved to " + dbPath()), std::string::npos) << lines[0];
        auto problem = store::firstSaveProblem();
        ASSERT_TRUE(problem);
        EXPECT_EQ(problem->path, dbPath());
        EXPECT_NE(problem->cause.find(c.cause), std::string::npos) << problem->cause;
        EXPECT_GE(store::saveProblemCount(), 21u);
        // Neither the single writes nor the batch may leave a trace: the money is still 5 and tool
        // 1 still has its seed value 0.
        EXPECT_EQ(extend(100), "5");
        EXPECT_EQ(extend(1), "0");

        if (c.block == Block::File) continue; // opened read-only for good
        // The folder and disk cases keep their connection, so the next write must land without a
        // new start.
        for (const std::string& path : unwritable) setUnwritable(path, false);
        sGlobal::money = 77;
        updatemoney();
        ASSERT_TRUE(drain_sql(5000));
        EXPECT_EQ(extend(100), "77");
    }
}
