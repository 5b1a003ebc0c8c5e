// Shared by the store's tests: a fresh data directory per test with real
// encrypted files, the writer thread running, and a connection made the way
// any SQLite3 Multiple Ciphers user opens a file (SQL pragmas only), so the
// tests do not read the files through the code they test.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/file_utils.h"
#include "engine/core/clock.h"
#include "engine/services/settings.h"
#include "game/shell/class_statics.h"
#include "game/shell/global.h"
#include "game/store/database.h"
#include "game/store/save_status.h"
#include "game/store/write_path.h"
#include "tests/support/unwritable.h"

namespace storetest {

inline const char* passphrase() { return TOVEL_TEST_DB_PASSPHRASE; }

inline std::vector<uint8_t> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A connection configured only through SQL: cipher, optional legacy layout, key.
// Null when any step fails.
inline sqlite3* openStandard(const std::string& path, const std::string& key, int legacy = 0) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    std::string pragmas = "PRAGMA cipher='aes128cbc';";
    if (legacy) pragmas += "PRAGMA legacy=1;";
    pragmas += "PRAGMA key='" + key + "';";
    if (sqlite3_exec(db, pragmas.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

inline int exec(sqlite3* db, const std::string& sql) {
    return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
}

// Epoch seconds of a UTC date (the virtual clock runs in UTC).
inline int64_t utcSeconds(int year, int month, int day, int hour = 12) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    return static_cast<int64_t>(timegm(&tm));
}

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        sGlobal::restoreInitialValues();
        store::clearSaveProblems();
        char pattern[] = "/tmp/tovel-store-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        assets = dir + "/assets";
        data = dir + "/data/";
        std::filesystem::create_directories(assets);
        std::filesystem::create_directories(data);
        std::snprintf(sGlobal::writepath, sizeof sGlobal::writepath, "%s", data.c_str());
        engine::files().setAssetRoot(assets);
        engine::setSettings(std::make_shared<engine::SettingsStore>(data + "settings.ini"));
        setDate(2014, 3, 7);
        sGlobal::levelnum = 90;
        StartScene_loadprocess.store(1);
        ASSERT_TRUE(startsqlthread());
    }

    void TearDown() override {
        closedb();
        for (const std::string& path : unwritable) setUnwritable(path, false);
        engine::setClock(nullptr);
        engine::setSettings(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    void setDate(int year, int month, int day) {
        engine::setClock(std::make_shared<engine::VirtualClock>(
            engine::TimeOfDay{utcSeconds(year, month, day), 0}));
    }

    std::string dbPath() const { return data + "tovel.db"; }

    // Makes a file or folder unwritable (made writable again at the end of
    // the test); false when this file system cannot: the test skips.
    bool makeUnwritable(const std::string& path) {
        unwritable.push_back(path);
        testsupport::setUnwritable(path, true);
        return !testsupport::isWritable(path);
    }

    static void setUnwritable(const std::string& path, bool on) { testsupport::setUnwritable(path, on); }

    // Rows of a query through an independent standard connection.
    SqlRows query(const std::string& sql) const {
        sqlite3* db = openStandard(dbPath(), passphrase());
        SqlRows rows = sql_select(db, sql.c_str());
        sqlite3_close(db);
        return rows;
    }

    std::string extend(int id) const {
        SqlRows r = query("select describe from tovelextend where extendid='" + std::to_string(id) + "'");
        return r.cell(0, 0);
    }

    std::string dir, assets, data;
    std::vector<std::string> unwritable;
};

} // namespace storetest
