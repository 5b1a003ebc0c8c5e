// Files made outside the game (any SQLite3 Multiple Ciphers build configured
// with cipher aes128cbc and the pass phrase, here through SQL pragmas) open
// in the game, and the game's files open there.
#include <cstring>

#include "game/store/loaddata.h"
#include "game/store/schema.h"
#include "store_env.h"

using storetest::StoreTest;

namespace {

// A minimal progress database (the six tables, a few rows) made with
// standard settings only.
void makeStandardFile(const std::string& path, int legacy) {
    sqlite3* db = storetest::openStandard(path, storetest::passphrase(), legacy);
    ASSERT_NE(db, nullptr);
    for (const char* create : kCreateTables) ASSERT_EQ(storetest::exec(db, create), SQLITE_OK);
    ASSERT_EQ(storetest::exec(db,
                              "insert into tovelextend values('100','321');"
                              "insert into tovelextend values('3','4');"
                              "insert into tovelachievement values('hidebody50','17','0');"),
              SQLITE_OK);
    sqlite3_close(db);
}

bool headerInClear(const std::vector<uint8_t>& bytes) {
    return bytes.size() >= 16 && std::memcmp(bytes.data(), "SQLite format 3", 16) == 0;
}

} // namespace

TEST_F(StoreTest, FilesFromAStandardBuildOpenInBothLayouts) {
    for (int legacy : {0, 1}) {
        SCOPED_TRACE(legacy);
        closedb();
        std::filesystem::remove(dbPath());
        makeStandardFile(dbPath(), legacy);
        std::vector<uint8_t> bytes = storetest::fileBytes(dbPath());
        ASSERT_FALSE(headerInClear(bytes));
        bool currentLayout = bytes[21] == 0x40 && bytes[22] == 0x20 && bytes[23] == 0x20;
        EXPECT_EQ(currentLayout, legacy == 0); // legacy 1 encrypts page 1 whole
        sGlobal::restoreInitialValues();
        std::snprintf(sGlobal::writepath, sizeof sGlobal::writepath, "%s", data.c_str());

        loaddata(nullptr);
        ASSERT_NE(sGlobal::pdb.load(), nullptr);
        EXPECT_EQ(sGlobal::money, 321);
        EXPECT_EQ(sGlobal::buytoolnumber[3], 4);
        EXPECT_EQ(sGlobal::hidebodynum, 17);

        // And the game can go on writing to it.
        push_sql("update tovelextend set describe='322' where extendid='100'");
        closedb();
        EXPECT_EQ(extend(100), "322");
    }
}

TEST_F(StoreTest, GameFileOpensInAStandardBuildAndWritesTheCurrentLayout) {
    loaddata(nullptr);
    closedb();
    std::vector<uint8_t> bytes = storetest::fileBytes(dbPath());
    ASSERT_GE(bytes.size(), 4096u);
    // Encrypted: no plain header, no plain text of the rows.
    EXPECT_FALSE(headerInClear(bytes));
    std::string text(bytes.begin(), bytes.end());
    EXPECT_EQ(text.find("tovelextend"), std::string::npos);
    EXPECT_EQ(text.find("hitcooks"), std::string::npos);
    // legacy=0 layout: header bytes 16..23 stay readable (page size 4096,
    // then 0x40 0x20 0x20 at 21..23).
    EXPECT_EQ((bytes[16] << 8) | bytes[17], 4096);
    EXPECT_EQ(bytes[21], 0x40);
    EXPECT_EQ(bytes[22], 0x20);
    EXPECT_EQ(bytes[23], 0x20);

    EXPECT_EQ(extend(20), "1");
    EXPECT_EQ(query("select count(*) from tovellevel").cell(0, 0), "90");
}

TEST_F(StoreTest, GameFileNeedsTheCipherAndThePassPhrase) {
    loaddata(nullptr);
    closedb();
    struct Case {
        const char* what;
        const char* pragmas;
    } cases[] = {
        {"no key", ""},
        {"library default cipher", "PRAGMA key='" TOVEL_TEST_DB_PASSPHRASE "';"},
        {"wrong pass phrase", "PRAGMA cipher='aes128cbc';PRAGMA key='wrong';"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(dbPath().c_str(), &db), SQLITE_OK);
        storetest::exec(db, c.pragmas);
        EXPECT_NE(storetest::exec(db, "select count(*) from sqlite_master"), SQLITE_OK);
        sqlite3_close(db);
    }
}
