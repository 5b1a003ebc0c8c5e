// Internal to engine/services: whole-file reads and all-or-nothing writes.
#pragma once

#include <string>
#include <string_view>

namespace engine::detail {

enum class ReadResult { Ok, Missing, TooLarge, Error };

// Reads a whole file of at most maxBytes; on Error, `error` says why.
ReadResult readWholeFile(const std::string& path, size_t maxBytes, std::string& data,
                         std::string& error);

// Replaces `path` with `data` so that a crash at any moment leaves either the
// old file or the new one, never a mix: the data goes to "<path>.tmp" beside
// it, is synced, renamed over the old file, and the directory is synced.
// Creates missing parent directories. On failure the old file is untouched,
// the temporary file removed, and `error` says why.
bool writeFileAtomically(const std::string& path, std::string_view data, std::string& error);

std::string temporaryPathFor(const std::string& path);

} // namespace engine::detail
