// The progress database file "tovel.db": opening it with the game's cipher
// and reading rows. SQLite3 Multiple Ciphers, cipher "aes128cbc" (the
// wxSQLite3 AES-128 scheme) selected on every connection, page-1 layout
// legacy=0 (bytes 16-23 of the header stay readable); files in the legacy=1
// layout (page 1 encrypted whole) open as well. The pass phrase is a build
// setting (TOVEL_DB_PASSPHRASE) and is never logged.
//
// All connections are in serialized mode: one handle may be used from any
// thread. Writes to the shared connection go through the write path
// (game/store/write_path.h) only; reads may be made on any thread.
#pragma once

#include <string>
#include <vector>

struct sqlite3;

namespace store {

inline constexpr const char* kDatabaseName = "tovel.db";
inline constexpr const char* kCipherName = "aes128cbc";

enum class OpenMode {
    Existing, // open an existing file
    Create,   // create a new file (keyed before its first page is written)
};

// Opens a connection. Existing also proves that the pass phrase decrypts the
// file (it reads the schema); a file that cannot be opened or decrypted gives
// null with the reason in *error and is left exactly as it was. `encrypted`
// false opens a plain SQLite file (benchmarks compare the two). Commits on
// the connection are durable when they return (synchronous=EXTRA).
sqlite3* openDatabase(const std::string& path, OpenMode mode, std::string* error = nullptr,
                      bool encrypted = true);
void closeDatabase(sqlite3* db);

// Executes one or more statements directly; returns the SQLite result code.
// Not for the shared connection (use the write path).
int execDirect(sqlite3* db, const char* sql, std::string* error = nullptr);

} // namespace store

// Rows of a query, every cell as text (NULL as ""), without the header row.
struct SqlRows {
    bool ok = false;                             // the query ran
    std::vector<std::vector<std::string>> rows;

    bool empty() const { return rows.empty(); }
    // Cell of a row by column position, "" when out of range.
    const std::string& cell(size_t row, size_t column) const;
    // "%d" of the cell, as the game reads numbers; false (and `out` unchanged)
    // when the cell does not start with a number.
    bool intAt(size_t row, size_t column, int& out) const;
};

// A query on the shared connection sGlobal::pdb; empty when it is not open
// or the query fails (no log: a missing table or row is a normal answer).
SqlRows sql_select(const char* sql);
SqlRows sql_select(sqlite3* db, const char* sql);

// "%d" of a text as the game reads stored numbers: optional spaces, a sign,
// digits; values beyond 32 bits are clamped. False when there is no number.
bool parseStoredInt(const char* text, int& out);
