// Creating and seeding a new progress database, all or nothing.
#pragma once

#include <string>

struct LoadProgress;

namespace store {

// Builds a complete, seeded database at `path`: the tables and every seed
// row (levels 1..levelnum, worlds 1..levelnum/15, the extend ids, the login
// reward row, the tips, the 54 achievement tiers) are written into a new
// file beside it ("<path>.new") in one transaction, which is then renamed
// to `path`. A crash at any moment leaves either no file at `path` or a
// complete one. Adds the loader's share to the load percentage as it goes.
// Returns false with the reason in *error (the partial file removed).
// `encrypted` false builds a plain SQLite file (benchmarks).
bool createAndSeed(const std::string& path, int levelnum, LoadProgress* progress,
                   std::string* error, bool encrypted = true);

// The statement that seeds one achievement tier ("insert into
// tovelachievement values('<name>','0','0')"); empty for a name that is not
// plain letters and digits.
std::string achievementSeedSql(const char* name);

// Writes a file beside `path` and renames it over `path` (synced), so the
// file is either absent or whole. False with the reason in *error.
bool writeWholeFile(const std::string& path, const void* data, size_t size, std::string* error);

} // namespace store
