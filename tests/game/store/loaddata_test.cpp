/*
 * Runs loaddata() on real encrypted files and checks what it leaves in sGlobal, in the log and on
 * disk for different starts: no database, an existing one, an asset to copy, a start killed midway
 * and no writable path. Tests of a later start call loaddata(), then closedb(), change the file
 * through a separate connection where needed, and call loaddata() again. Queries also use their
 * own connection, so queued writes must be finished with drain_sql() or closedb() before their
 * rows are read.
 */
#include <signal.h>
#include <sys/resource.h>

#include <climits>
#include <filesystem>
#include <set>

#include "engine/core/log.h"
#include "game/store/achievements.h"
#include "game/store/loaddata.h"
#include "game/store/seed.h"
#include "game/store/writers.h"
#include "store_env.h"

using storetest::StoreTest;

namespace {

// Stops the writer thread when the test program ends.
class WriterEnvironment : public ::testing::Environment {
public:
    void TearDown() override { stopsqlthread(); }
};
// The initialiser registers the environment before main runs, and GoogleTest then owns and deletes
// the object. StoreTest starts the writer thread in SetUp but does not stop it in TearDown, so it
// is stopped here after the last test.
[[maybe_unused]] auto* const kWriterEnvironment =
    ::testing::AddGlobalTestEnvironment(new WriterEnvironment);

// Runs the loader in a process that the kernel kills (SIGXFSZ) as soon as
// it writes a file past `bytes`.
[[noreturn]] void loadUnderFileSizeLimit(rlim_t bytes) {
    // The hard limit drops too, and an ordinary process cannot raise it again, so this belongs in
    // a forked child only.
    rlimit limit{bytes, bytes};
    setrlimit(RLIMIT_FSIZE, &limit);
    // If the signal were inherited as ignored, the write would fail with an error instead of
    // ending the process.
    signal(SIGXFSZ, SIG_DFL);
    loaddata(nullptr);
    // Reached only if the loader stayed under the limit. Exit code 0 then fails the caller's
    // check, which expects death by signal; _Exit also skips the exit handlers copied from the
    // parent.
    std::_Exit(0);
}

// A set drops order and repeats: eleven cells of "0" become {"0"}. Row counts therefore need a
// check of their own.
std::set<std::string> column(const SqlRows& r, size_t c) {
    std::set<std::string> out;
    for (size_t i = 0; i < r.rows.size(); ++i) out.insert(r.cell(i, c));
    return out;
}

} // namespace

TEST_F(StoreTest, FirstStartCreatesExactlyTheSeedRows) {
    engine::log::Capture log;
    LoadProgress progress;
    loaddata(&progress);

    ASSERT_NE(sGlobal::pdb.load(), nullptr);
    EXPECT_EQ(StartScene_loadprocess.load(), 2);
    EXPECT_TRUE(log.contains("sqlite3_open first..."));
    EXPECT_TRUE(log.contains("sqlite3_open first end..."));
    EXPECT_TRUE(log.contains("loaddata end..."));
    EXPECT_TRUE(log.contains("date:2014-3-7 12-0-0"));
    EXPECT_FLOAT_EQ(progress.percent.load(), 65.0f);

    SqlRows tables = query("select name from sqlite_master where type='table'");
    EXPECT_EQ(column(tables, 0), (std::set<std::string>{"tovellevel", "toveltip", "tovelloginreward",
                                                         "tovelsuit", "tovelextend", "tovelachievement"}));

    SqlRows extend = query("select extendid, describe from tovelextend order by rowid");
    // Listed in insertion order, not by number, so 9 comes after 20. Row 20 belongs to tool 11 (11
    // + 9), and its "1" is the value expected in buytoolnumber[11] below.
    std::vector<std::vector<std::string>> expected = {
        {"100", "0"}, {"1", "0"},  {"2", "0"},  {"3", "0"},  {"4", "0"}, {"5", "0"},
        {"6", "0"},   {"17", "0"}, {"18", "0"}, {"19", "0"}, {"20", "1"}, {"9", "0"}};
    EXPECT_EQ(extend.rows, expected);

    SqlRows levels = query("select level, islock, keynum, ismodelock from tovellevel order by level");
    // The 90 comes from sGlobal::levelnum, set in SetUp. ASSERT rather than EXPECT, since the
    // lines below index into the rows.
    ASSERT_EQ(levels.rows.size(), 90u);
    EXPECT_EQ(levels.rows[0], (std::vector<std::string>{"1", "0", "0", "0"}));
    for (size_t i = 1; i < levels.rows.size(); ++i)
        EXPECT_EQ(levels.rows[i], (std::vector<std::string>{std::to_string(i + 1), "1", "0", "1"}));

    EXPECT_EQ(query("select * from tovelsuit").rows.size(), 6u);
    EXPECT_EQ(query("select * from tovelloginreward").rows,
              (std::vector<std::vector<std::string>>{{"888", "0", "0-0-0 0-0-0"}}));
    SqlRows tips = query("select tipname, isshow from toveltip");
    EXPECT_EQ(tips.rows.size(), 11u);
    EXPECT_EQ(column(tips, 1), std::set<std::string>{"0"});

    SqlRows tiers = query("select achievementname, processnum, isreward from tovelachievement order by rowid");
    ASSERT_EQ(tiers.rows.size(), 54u);
    for (int i = 0; i < 54; ++i)
        EXPECT_EQ(tiers.rows[i], (std::vector<std::string>{kAchievementTiers[i].name(), "0", "0"}));

    EXPECT_EQ(sGlobal::money, 0);
    EXPECT_EQ(sGlobal::buytoolnumber[11], 1);
    // The seed row has 0 rewards taken and an all-zero date, so the first reward is due at once.
    EXPECT_EQ(sGlobal::rewards, 1);
    EXPECT_EQ(sGlobal::enablechallenge, 0);
    // The database is built under the ".new" name, which must be gone once the start is complete.
    EXPECT_FALSE(std::filesystem::exists(dbPath() + ".new"));
}

// Gives the stored rows values that differ from the seed, starts again from reset globals and
// checks that each value reaches its own variable.
TEST_F(StoreTest, LaterStartRestoresEveryValue) {
    loaddata(nullptr);
    closedb();
    sqlite3* db = storetest::openStandard(dbPath(), storetest::passphrase());
    ASSERT_NE(db, nullptr);
    // Tool 7 is left out because it has no row; its count must stay 0.
    const int tools[] = {1, 2, 3, 4, 5, 6, 8, 9, 10, 11};
    std::string sql = "update tovelextend set describe='4321' where extendid='100';"
                      "update tovelextend set describe='1' where extendid='9';";
    // Tools below 8 use their own number as the row id and the others add 9. Tool 6 gets 18 in row
    // 6, tool 8 gets 24 in row 17 and tool 11 gets 33 in row 20. The factor 3 keeps the values
    // apart, so swapped rows would show.
    for (int t : tools)
        sql += "update tovelextend set describe='" + std::to_string(t * 3) + "' where extendid='" +
               std::to_string(t < 8 ? t : t + 9) + "';";
    sql += "update toveltip set isshow=1 where tipname in ('movetip','safetip','shoetip','puttooltip');";
    // Every family a distinct value: counter = position + 1, plus a flag bit for some.
    for (int i = 0; i < kAchievementTierCount; ++i) {
        std::string family = kAchievementTiers[i].family;
        // For i = 0 this is 0x40000001 (1073741825), for i = 1 simply 2. The large values show
        // that the flag bit survives the trip through text.
        int value = (i % 3 == 0) ? static_cast<int>(0x40000000u | static_cast<unsigned>(i + 1)) : i + 1;
        sql += "update tovelachievement set processnum='" + std::to_string(value) +
               "' where achievementname like '" + family + "%';";
    }
    ASSERT_EQ(storetest::exec(db, sql), SQLITE_OK);
    // The values are read back rather than computed: a family with several tiers is updated once
    // per tier, and the last update wins.
    SqlRows family = sql_select(db, "select achievementname, processnum from tovelachievement");
    sqlite3_close(db);

    // Clears what the first load and SetUp left in memory, so the values below can come only from
    // the file. The write path is filled in again afterwards, in the same order as in SetUp.
    sGlobal::restoreInitialValues();
    std::snprintf(sGlobal::writepath, sizeof sGlobal::writepath, "%s", data.c_str());
    engine::log::Capture log;
    LoadProgress progress;
    loaddata(&progress);
    EXPECT_TRUE(log.contains("sqlite3_open second end..."));
    EXPECT_FLOAT_EQ(progress.percent.load(), 2 + 6 + 54 + 3);

    EXPECT_EQ(sGlobal::money, 4321);
    EXPECT_EQ(sGlobal::enablechallenge, 1);
    for (int t : tools) {
        EXPECT_EQ(sGlobal::buytoolnumber[t], t * 3) << "tool " << t;
    }
    EXPECT_EQ(sGlobal::buytoolnumber[7], 0);
    bool shown[20] = {};
    // The four tips marked as shown belong to these slots; the loop also checks that the other 16
    // stay false.
    shown[0] = shown[3] = shown[12] = shown[7] = true;
    for (int slot = 0; slot < 20; ++slot) {
        EXPECT_EQ(sGlobal::bTip[slot], shown[slot]) << "slot " << slot;
    }

    // Each row's value went into its family's counter ("eyenum" into none).
    for (const auto& row : family.rows) {
        int* counter = achievementCounterFor(row[0].c_str());
        // rfind with position 0 is a "starts with" test. For these names the lookup must return
        // null, and the continue keeps the null from being dereferenced below.
        if (row[0].rfind("eyenum", 0) == 0) {
            EXPECT_EQ(counter, nullptr);
            continue;
        }
        ASSERT_NE(counter, nullptr) << row[0];
        EXPECT_EQ(std::to_string(*counter), row[1]) << row[0];
    }
    // Two names that begin alike must still end with different values.
    EXPECT_NE(sGlobal::controlcooks, sGlobal::controlclowns);
    EXPECT_EQ(sGlobal::eyenum, 0);
}

// Checks the rule first as a plain function, then through the loader with the virtual clock. A
// result of -1 means that no reward is due.
TEST_F(StoreTest, LoginRewardDayRule) {
    struct Case {
        const char* times;
        const char* date;
        int today;
        int due;
    } cases[] = {
        {"3", "2014-3-5 10-0-0", 6, 4},  // next day: times + 1
        {"3", "2014-3-5 10-0-0", 5, -1}, // same day of month: nothing due
        {"3", "2014-4-5 10-0-0", 5, -1}, // only the day of the month is compared
        {"7", "2014-3-5 10-0-0", 9, 8},
        {"8", "2014-3-5 10-0-0", 9, 8},  // at most 8
        {"0", "0-0-0 0-0-0", 7, 1},      // the seed row
        {"", "garbage", 7, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(loginRewardDue(c.times, c.date, c.today), c.due) << c.times << " " << c.date << " " << c.today;

    // Through the loader: taken on the 5th, started on the 6th, then on the 5th of the next month.
    loaddata(nullptr);
    closedb();
    sqlite3* db = storetest::openStandard(dbPath(), storetest::passphrase());
    storetest::exec(db, "update tovelloginreward set times='2',date='2014-3-5 23-59-59' where rewardid='888'");
    sqlite3_close(db);
    setDate(2014, 3, 6);
    // The first load already set a reward, so -1 is put in to show what this load does. With 2
    // taken on the 5th and a start on the 6th, it must become 3.
    sGlobal::rewards = -1;
    loaddata(nullptr);
    EXPECT_EQ(sGlobal::rewards, 3);
    closedb();
    // A month has passed, but the stored day and today are both 5, so the -1 must still be there
    // after the load.
    setDate(2014, 4, 5);
    sGlobal::rewards = -1;
    loaddata(nullptr);
    EXPECT_EQ(sGlobal::rewards, -1);
}

TEST_F(StoreTest, NegativeFamilyValueRoundTrips) {
    loaddata(nullptr);
    // The bits 0x80000001 read as a signed int are -2147483647, the text expected in the rows
    // below.
    const int value = static_cast<int>(0x80000000u | 1u); // reward bit 31 taken, counter 1
    sGlobal::keys = value;
    updateachievement("keys", value);
    closedb();

    SqlRows rows = query("select processnum from tovelachievement where achievementname like 'keys%'");
    // One update covers the whole family: all four tier rows must carry the same value.
    ASSERT_EQ(rows.rows.size(), 4u);
    for (const auto& r : rows.rows) EXPECT_EQ(r[0], "-2147483647");

    // Zeroed so that the value can come back only from the file.
    sGlobal::keys = 0;
    loaddata(nullptr);
    EXPECT_EQ(sGlobal::keys, value);
    EXPECT_EQ(sGlobal::keys & kAchievementCounterMask, 1);
    EXPECT_FALSE(isCanWin(sGlobal::keys, "keys", 1));
}

TEST_F(StoreTest, AssetCopyStart) {
    // The asset: a seeded database whose money is not the default.
    std::string asset = assets + "/tovel.db";
    ASSERT_TRUE(store::createAndSeed(asset, 90, nullptr, nullptr));
    sqlite3* db = storetest::openStandard(asset, storetest::passphrase());
    storetest::exec(db, "update tovelextend set describe='777' where extendid='100'");
    sqlite3_close(db);
    // Taken after the connection is closed, so the bytes include the changed money.
    std::vector<uint8_t> assetBytes = storetest::fileBytes(asset);

    // Neither the default nor the asset's 777. The three possible outcomes can be told apart: 55
    // is untouched, 777 is read from the copy, 0 is reset to the default.
    sGlobal::money = 55;
    engine::log::Capture log;
    LoadProgress progress;
    loaddata(&progress);
    EXPECT_TRUE(log.contains("tovel.db-path:assets/tovel.db"));
    EXPECT_FALSE(log.contains("sqlite3_open first..."));
    // Byte equality shows that the copy is exact and that this start wrote nothing into it.
    EXPECT_EQ(storetest::fileBytes(dbPath()), assetBytes);
    EXPECT_NE(sGlobal::pdb.load(), nullptr);
    // Nothing is read from the copy in this start; the defaults are kept in memory.
    EXPECT_EQ(sGlobal::money, 0);
    EXPECT_EQ(sGlobal::buytoolnumber[11], 1);
    EXPECT_EQ(sGlobal::rewards, 1);
    EXPECT_FLOAT_EQ(progress.percent.load(), 95.0f);
    EXPECT_EQ(StartScene_loadprocess.load(), 2);

    // The next start reads it.
    closedb();
    loaddata(nullptr);
    EXPECT_EQ(sGlobal::money, 777);
}

TEST_F(StoreTest, ThreeStartSituations) {
    struct Case {
        bool file;
        bool asset;
        const char* line;
    } cases[] = {
        {false, false, "sqlite3_open first..."},
        {false, true, "tovel.db-path:assets/tovel.db"},
        {true, true, "sqlite3_open second..."}, // a file wins over the asset
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The previous case's connection must be closed before its file is removed and replaced.
        closedb();
        std::filesystem::remove(dbPath());
        std::filesystem::remove(assets + "/tovel.db");
        if (c.asset) {
            ASSERT_TRUE(store::createAndSeed(assets + "/tovel.db", 15, nullptr, nullptr));
        }
        if (c.file) {
            ASSERT_TRUE(store::createAndSeed(dbPath(), 15, nullptr, nullptr));
        }
        engine::log::Capture log;
        loaddata(nullptr);
        EXPECT_TRUE(log.contains(c.line));
        // Each start logs exactly one of the three opening lines. The dots matter: "first.." does
        // not match "sqlite3_open first end...", which would otherwise count the same start twice.
        EXPECT_EQ(log.count("sqlite3_open first..") + log.count("tovel.db-path:") +
                      log.count("sqlite3_open second..."),
                  1);
        EXPECT_NE(sGlobal::pdb.load(), nullptr);
    }
}

// A first start killed in the middle of seeding (here: the file-size limit
// kills the process while the database is being written) leaves no database,
// and the next start builds a complete one.
TEST_F(StoreTest, FirstStartKilledMidwayLeavesNoDatabase) {
    // The death test forks, and only the calling thread exists in the child. A lock held by the
    // writer thread at that moment would stay locked there for good.
    stopsqlthread();
    // "fast" forks right here, so the child works in this test's directory. The "threadsafe" style
    // runs the test again from the start, where SetUp makes another directory and the checks below
    // would look in the wrong place.
    GTEST_FLAG_SET(death_test_style, "fast");
    // The limit is 12288 bytes, less than the seeded database needs.
    EXPECT_EXIT(loadUnderFileSizeLimit(12 * 1024), ::testing::KilledBySignal(SIGXFSZ), "");
    EXPECT_FALSE(std::filesystem::exists(dbPath()));
    EXPECT_TRUE(std::filesystem::exists(dbPath() + ".new")); // the half-built file, under its own name

    // The parent's writer thread was stopped above and has to run again for the normal start that
    // follows.
    ASSERT_TRUE(startsqlthread());
    engine::log::Capture log;
    loaddata(nullptr);
    EXPECT_TRUE(log.contains("sqlite3_open first end..."));
    EXPECT_EQ(query("select * from tovellevel").rows.size(), 90u);
    EXPECT_EQ(query("select * from tovelachievement").rows.size(), 54u);
    EXPECT_FALSE(std::filesystem::exists(dbPath() + ".new"));
}

// A journal left beside a missing database must not be "rolled back" into the
// new one.
TEST_F(StoreTest, OrphanedJournalDoesNotSpoilANewDatabase) {
    // 8192 filler bytes under the name SQLite looks for beside tovel.db.
    storetest::writeBytes(dbPath() + "-journal", std::vector<uint8_t>(8192, 0x5a));
    loaddata(nullptr);
    ASSERT_NE(sGlobal::pdb.load(), nullptr);
    EXPECT_EQ(query("select * from tovelachievement").rows.size(), 54u);
    EXPECT_FALSE(std::filesystem::exists(dbPath() + "-journal"));
}

TEST_F(StoreTest, NoWritablePathRunsOnMemory) {
    // An empty path leaves the loader nowhere to put a file. It must still set the defaults and
    // finish with process 2, without a connection.
    sGlobal::writepath[0] = '\0';
    engine::log::Capture log;
    loaddata(nullptr);
    EXPECT_EQ(sGlobal::pdb.load(), nullptr);
    EXPECT_EQ(sGlobal::buytoolnumber[11], 1);
    EXPECT_EQ(StartScene_loadprocess.load(), 2);
    EXPECT_FALSE(std::filesystem::exists(dbPath()));
}

TEST_F(StoreTest, IniachievementQueuesTheSeedRow) {
    loaddata(nullptr);
    iniachievement("extratier7");
    iniachievement("bad'name");
    ASSERT_TRUE(drain_sql(5000));
    EXPECT_EQ(query("select processnum, isreward from tovelachievement where achievementname='extratier7'").rows,
              (std::vector<std::vector<std::string>>{{"0", "0"}}));
    // 54 seed rows plus "extratier7" make 55, so the name with the quote added no row.
    EXPECT_EQ(query("select * from tovelachievement").rows.size(), 55u);
}
