/*
 * Checks that SQL statements handed to the writer queue reach the database in request order,
 * whole, and even when a neighbour fails. A test pushes statements through one or more channels,
 * waits with drain_sql until the queue has run dry, and then reads the rows back with query or
 * extend. The channels meet in the shared sGlobal buffers and counters, and sqlWriterStats tells
 * how many requests were taken and finished. Reading before the drain would race with the writer,
 * so the drain comes first and is asserted.
 */
#include <thread>

#include "engine/core/log.h"
#include "game/store/loaddata.h"
#include "game/store/writers.h"
#include "failing_vfs.h"
#include "store_env.h"

namespace {

// The base fixture must set up its environment before loaddata opens the database in it. A failed
// ASSERT in SetUp keeps the test body from running, so the tests may use sGlobal::pdb without
// checking it again.
class WritePathTest : public storetest::StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        loaddata(nullptr);
        ASSERT_NE(sGlobal::pdb.load(), nullptr);
    }
};

} // namespace

TEST_F(WritePathTest, BurstRunsInPushOrder) {
    // The autoincrement key numbers the rows in the order the inserts ran, so sorting by seq
    // replays the execution order and v must then count 0 to 9.
    push_sql("create table burst(seq integer primary key autoincrement, v integer)");
    for (int i = 0; i < 10; ++i) push_sql(("insert into burst(v) values(" + std::to_string(i) + ")").c_str());
    ASSERT_TRUE(drain_sql(5000));
    SqlRows rows = query("select v from burst order by seq");
    ASSERT_EQ(rows.rows.size(), 10u);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(rows.cell(static_cast<size_t>(i), 0), std::to_string(i));
}

// The old one-shot threads could land "money 100, then money 200" as 100.
// Every channel now shares one order: whatever mix of channels writes one row,
// the last request is what stays.
TEST_F(WritePathTest, BackToBackWritesLandInRequestOrderAcrossChannels) {
    sGlobal::money = 100;
    updatemoney();
    sGlobal::money = 200;
    updatemoney();
    ASSERT_TRUE(drain_sql(5000));
    EXPECT_EQ(extend(100), "200");

    // The four channels take turns on one row. The last round decides the result: 300 % 4 is 0, so
    // updatemoney with money 300 comes after the runsql1 of 299, and any other final value means a
    // channel was overtaken. If the number of rounds changes, the expected "300" changes with it.
    for (int i = 1; i <= 300; ++i) {
        switch (i % 4) {
        case 0:
            sGlobal::money = i;
            updatemoney();
            break;
        case 1:
            // sqlstr is filled again four rounds later, perhaps before this request has run, so
            // the result also depends on runsql having taken the text by the time it returns.
            formatsql(sGlobal::sqlstr, "update tovelextend set describe='%d' where extendid='100'", i);
            runsql();
            break;
        case 2:
            push_sql(("update tovelextend set describe='" + std::to_string(i) + "' where extendid='100'").c_str());
            break;
        case 3:
            formatsql(sGlobal::sqlstr1, "update tovelextend set describe='%d' where extendid='100'", i);
            runsql1();
            break;
        }
    }
    ASSERT_TRUE(drain_sql(10000));
    EXPECT_EQ(extend(100), "300");
}

TEST_F(WritePathTest, TwoWritesThroughTheSameBufferBothLand) {
    // The doubled percent sign is for the formatter, which turns it into the single wildcard of
    // the like pattern. The select below is not formatted and so has one.
    formatsql(sGlobal::sqlstr, "update tovelachievement set processnum='%d' where achievementname like 'keys%%'", 7);
    runsql();
    formatsql(sGlobal::sqlstr, "update tovelachievement set processnum='%d' where achievementname like 'hidebeds%%'", 9);
    runsql();
    ASSERT_TRUE(drain_sql(5000));
    // With distinct, one row "7" comes back only if all the matching rows hold that value, so a
    // partly applied update fails here too.
    EXPECT_EQ(query("select distinct processnum from tovelachievement where achievementname like 'keys%'").rows,
              (std::vector<std::vector<std::string>>{{"7"}}));
    EXPECT_EQ(query("select distinct processnum from tovelachievement where achievementname like 'hidebeds%'").rows,
              (std::vector<std::vector<std::string>>{{"9"}}));
}

TEST_F(WritePathTest, StatementTooLongIsRefusedNotCut) {
    // Each statement ends in "where level=12", padded before the where clause
    // to its length. Cut to fit the buffer it would still be valid SQL aimed
    // at another row ("where level=1") or at every row (no where clause).
    struct Case {
        size_t length;
        bool fits;
    };
    // The limit lies between 255 and 256 characters. Cut to 255, the 256 case would lose its last
    // digit and read "level=1"; the 295 case would lose its last 40 characters, which include the
    // whole 15-character where clause.
    const Case cases[] = {{254, true}, {255, true}, {256, false}, {257, false}, {295, false}};
    int keys = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("length " + std::to_string(c.length));
        // A new keynum per case tells this case's write from the one before. After the two that
        // fit, level 12 holds "2", and the three refused ones must leave it so.
        ++keys;
        std::string sql = "update tovellevel set keynum='" + std::to_string(keys) + "' where level=12";
        // The unpadded statement is 47 characters long, so length 254 gets 207 spaces. The
        // difference is unsigned: a case shorter than the statement itself would wrap around to a
        // huge count.
        sql.insert(sql.find(" where"), c.length - sql.size(), ' ');
        ASSERT_EQ(sql.size(), c.length);
        // Both rows are read before the request, because level 1 is the row a statement cut by one
        // character would hit.
        std::string level1 = query("select keynum from tovellevel where level=1").cell(0, 0);
        std::string level12 = query("select keynum from tovellevel where level=12").cell(0, 0);

        engine::log::Capture log;
        unsigned long long before = sqlWriterStats().requested;
        EXPECT_EQ(formatsql(sGlobal::sqlstr, "%s", sql.c_str()), c.fits);
        // A refusal leaves the buffer empty rather than holding the previous statement. That is
        // why the runsql below adds no request; with old text left in place it would run that
        // statement a second time.
        EXPECT_EQ(std::string(sGlobal::sqlstr), c.fits ? sql : "");
        EXPECT_EQ(log.count("refused"), c.fits ? 0 : 1);
        runsql();
        EXPECT_EQ(sqlWriterStats().requested, before + (c.fits ? 1 : 0));
        ASSERT_TRUE(drain_sql(5000));
        EXPECT_EQ(query("select keynum from tovellevel where level=1").cell(0, 0), level1);
        EXPECT_EQ(query("select keynum from tovellevel where level=12").cell(0, 0),
                  c.fits ? std::to_string(keys) : level12);
    }
}

TEST_F(WritePathTest, DrainPutsEveryRequestOnDisk) {
    for (int i = 0; i < 50; ++i) {
        // The index walks through tools 1 to 6, whose row id equals the tool number. Over 50
        // rounds tool 2 ends with 49 and tool 3 with 44, so an update lost near the end shows as
        // an older number.
        sGlobal::buytoolnumber[1 + i % 6] = i;
        updatealltool();
    }
    ASSERT_TRUE(drain_sql(10000));
    SqlWriterStats stats = sqlWriterStats();
    // Nothing else pushes requests at this point, so after a full drain the two counters must be
    // equal.
    EXPECT_EQ(stats.finished, stats.requested);
    // Read back through a fresh connection: committed, not just cached.
    for (int t = 1; t <= 6; ++t) EXPECT_EQ(extend(t), std::to_string(sGlobal::buytoolnumber[t])) << t;
    // And synced, the folder included, before the commit returned (EXTRA = 3).
    EXPECT_EQ(sql_select("PRAGMA synchronous").cell(0, 0), "3");
}

TEST_F(WritePathTest, StatementsWithoutADatabaseAreDropped) {
    // extend reads through a connection of its own, so the row can still be checked at the end
    // although the game's database is closed.
    closedb();
    unsigned long long before = sqlWriterStats().finished;
    push_sql("update tovelextend set describe='9' where extendid='100'");
    ASSERT_TRUE(drain_sql(5000));
    // A dropped statement still counts as finished. If it did not, finished would stay behind
    // requested, and a drain comparing the two would wait until its timeout.
    EXPECT_EQ(sqlWriterStats().finished, before + 1);
    EXPECT_EQ(extend(100), "0");
}

TEST_F(WritePathTest, RequestsFromSeveralThreadsKeepEachThreadsOrder) {
    push_sql("create table multi(seq integer primary key autoincrement, who integer, n integer)");
    std::vector<std::thread> threads;
    // who is captured by value because the loop changes it, and then ends its life, while the
    // threads are still running.
    for (int who = 0; who < 4; ++who)
        threads.emplace_back([who] {
            for (int n = 0; n < 100; ++n)
                push_sql(("insert into multi(who, n) values(" + std::to_string(who) + "," + std::to_string(n) + ")").c_str());
        });
    // The joins come before the drain, so all 400 requests are in the queue when the wait starts.
    for (auto& t : threads) t.join();
    ASSERT_TRUE(drain_sql(10000));
    SqlRows rows = query("select who, n from multi order by seq");
    ASSERT_EQ(rows.rows.size(), 400u);
    // next holds the number expected from each thread. Rows such as (2,0), (0,0), (2,1) pass,
    // since threads may interleave freely, but (2,1) before (2,0) fails.
    int next[4] = {};
    for (const auto& r : rows.rows) {
        int who = std::stoi(r[0]);
        EXPECT_EQ(std::stoi(r[1]), next[who]++);
    }
}

TEST_F(WritePathTest, AFailingStatementDoesNotTakeItsBatchWithIt) {
    // The middle statement names a table that does not exist. The first one must survive it and
    // the third must still run, so both neighbours are checked below.
    push_sql_group({"update tovelextend set describe='1' where extendid='100'",
                    "insert into no_such_table values(1)",
                    "update tovelextend set describe='2' where extendid='1'"});
    ASSERT_TRUE(drain_sql(5000));
    EXPECT_EQ(extend(100), "1");
    EXPECT_EQ(extend(1), "2");
}

// The disk fails in the middle of a batch and SQLite rolls the batch's
// transaction back: the statement that failed is lost (and reported), but
// neither the ones before it nor the ones after.
TEST_F(WritePathTest, AFailureThatUndoesTheBatchKeepsTheOtherRequests) {
    // The database opened by SetUp is closed first, so that the one loaddata opens next is opened
    // with FailingJournal already in place.
    closedb();
    storetest::FailingJournal failing;
    loaddata(nullptr);
    sqlite3* db = sGlobal::pdb.load();
    ASSERT_NE(db, nullptr);
    // "select fail_next_journal_write()" arms the failure, the first time only.
    std::atomic<bool> armed{false};
    // SQLite takes a plain function pointer, so the lambda captures nothing and gets the flag
    // through the user data. exchange returns the old value: the first call sees false and arms
    // the failure, while a call made when the batch is run again sees true and leaves the journal
    // alone.
    auto arm = [](sqlite3_context* ctx, int, sqlite3_value**) {
        if (!static_cast<std::atomic<bool>*>(sqlite3_user_data(ctx))->exchange(true))
            storetest::FailingJournal::failNextWrite();
        // The select itself succeeds, so the failure falls on a later statement and not on this
        // one.
        sqlite3_result_int(ctx, 1);
    };
    ASSERT_EQ(sqlite3_create_function(db, "fail_next_journal_write", 0, SQLITE_UTF8, &armed, arm, nullptr, nullptr),
              SQLITE_OK);
    // The keynum update is the first write after the arming and meets the failure. By then the
    // update of row 100 has run in the same transaction and is undone with it, so it lands only if
    // it is run again; the update of row 1 has not run yet.
    push_sql_group({"update tovelextend set describe='1' where extendid='100'",
                    "select fail_next_journal_write()",
                    "update tovellevel set keynum='3' where level=1",
                    "update tovelextend set describe='2' where extendid='1'"});
    ASSERT_TRUE(drain_sql(5000));
    EXPECT_EQ(extend(100), "1");
    // The lost statement leaves the old value "0", and firstSaveProblem below must report the
    // loss.
    EXPECT_EQ(query("select keynum from tovellevel where level=1").cell(0, 0), "0");
    EXPECT_EQ(extend(1), "2");
    ASSERT_TRUE(store::firstSaveProblem());
    // The connection holds a pointer to the local armed and was opened under failing, so it is
    // closed while both still exist.
    closedb();
}
