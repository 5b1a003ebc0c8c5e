#include "game/store/database.h"

#include <sqlite3.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "engine/core/process_seal.h"
#include "game/shell/global.h"

#ifndef TOVEL_DB_PASSPHRASE
#error "TOVEL_DB_PASSPHRASE is a build setting (CMake cache variable of the same name)"
#endif

namespace store {
namespace {

const char kPassphrase[] = TOVEL_DB_PASSPHRASE;

// Every connection names its cipher: the library's default is another one.
bool selectCipher(sqlite3* db, std::string& error) {
    int index = sqlite3mc_cipher_index(kCipherName);
    if (index <= 0 || sqlite3mc_config(db, "cipher", index) != index) {
        error = "cipher aes128cbc not available";
        return false;
    }
    if (sqlite3mc_config_cipher(db, kCipherName, "legacy", 0) != 0) {
        error = "cipher aes128cbc: legacy parameter refused";
        return false;
    }
    return true;
}

void setError(std::string* out, const std::string& text) {
    if (out) *out = text;
}

} // namespace

sqlite3* openDatabase(const std::string& path, OpenMode mode, std::string* error, bool encrypted) {
    if (engine::isProcessSealed()) {
        setError(error, "this process is sealed: it opens no file");
        return nullptr;
    }
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX;
    if (mode == OpenMode::Create) flags |= SQLITE_OPEN_CREATE;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        setError(error, std::string("open: ") + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
        sqlite3_close(db);
        return nullptr;
    }
    std::string why;
    if (encrypted) {
        int len = static_cast<int>(std::strlen(kPassphrase));
        // The key call also serves a new, empty file: keyed before anything
        // is written, every page is encrypted from the first. (The re-key call
        // would first write and sync an empty database: twice the time of
        // the whole seeding, for the same file.)
        rc = selectCipher(db, why) ? sqlite3_key(db, kPassphrase, len) : SQLITE_ERROR;
        if (rc != SQLITE_OK && why.empty()) why = std::string("key: ") + sqlite3_errmsg(db);
    }
    // Reading the schema proves that the pass phrase fits; it writes nothing.
    if (rc == SQLITE_OK) {
        rc = sqlite3_exec(db, "select count(*) from sqlite_master", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) why = std::string("read: ") + sqlite3_errmsg(db);
    }
    if (rc != SQLITE_OK) {
        setError(error, why);
        sqlite3_close(db);
        return nullptr;
    }
    // A commit that has returned must survive a power cut too: besides the
    // file, the folder is synced once the journal is deleted (the deletion
    // is what commits a transaction; lost, the journal would come back hot
    // and undo it).
    sqlite3_exec(db, "PRAGMA synchronous=EXTRA", nullptr, nullptr, nullptr);
    return db;
}

void closeDatabase(sqlite3* db) {
    if (db) sqlite3_close(db);
}

int execDirect(sqlite3* db, const char* sql, std::string* error) {
    if (!db || !sql || engine::isProcessSealed()) return SQLITE_MISUSE;
    char* message = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) setError(error, message ? message : sqlite3_errstr(rc));
    sqlite3_free(message);
    return rc;
}

} // namespace store

const std::string& SqlRows::cell(size_t row, size_t column) const {
    static const std::string empty;
    if (row >= rows.size() || column >= rows[row].size()) return empty;
    return rows[row][column];
}

bool SqlRows::intAt(size_t row, size_t column, int& out) const {
    return parseStoredInt(cell(row, column).c_str(), out);
}

bool parseStoredInt(const char* text, int& out) {
    if (!text) return false;
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(text, &end, 10);
    if (end == text) return false;
    if (v > INT_MAX) v = INT_MAX;
    if (v < INT_MIN) v = INT_MIN;
    out = static_cast<int>(v);
    return true;
}

SqlRows sql_select(sqlite3* db, const char* sql) {
    SqlRows result;
    // A sealed copy of the process reads nothing either: a connection
    // carried across the copy is not safe to use (its locks and its mutex
    // belong to the original).
    if (!db || !sql || engine::isProcessSealed()) return result;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK || !stmt) {
        sqlite3_finalize(stmt);
        return result;
    }
    int columns = sqlite3_column_count(stmt);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        std::vector<std::string> row;
        row.reserve(static_cast<size_t>(columns));
        for (int c = 0; c < columns; ++c) {
            const unsigned char* text = sqlite3_column_text(stmt, c);
            row.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
        }
        result.rows.push_back(std::move(row));
    }
    result.ok = rc == SQLITE_DONE;
    if (!result.ok) result.rows.clear();
    sqlite3_finalize(stmt);
    return result;
}

SqlRows sql_select(const char* sql) {
    return sql_select(sGlobal::pdb.load(), sql);
}
