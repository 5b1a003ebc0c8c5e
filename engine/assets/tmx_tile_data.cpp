// Layer data of TMX maps: XML <tile> elements, CSV, or base64 of
// little-endian 32-bit ids, optionally zlib, gzip or zstd compressed. The
// decoded size must be exactly what the layer's size says, so a small
// hostile file cannot make us allocate more than the map declares.
#include "engine/assets/detail/tmx_tile_data.h"

#include <charconv>
#include <climits>

#include <zlib.h>
#include <zstd.h>

#include "engine/assets/plist.h"

namespace engine::detail {

namespace {

// The <tile> children are counted before anything is reserved, so memory is set aside only for ids
// that have an element behind them. Both passes skip other children, and the ids come out in
// document order.
std::optional<std::vector<uint32_t>> fromXmlTiles(const xml::Element& data, int64_t count, std::string& why) {
    int64_t tiles = 0;
    for (auto& c : data.children)
        if (c.name == "tile") ++tiles;
    if (tiles != count) {
        why = "layer has " + std::to_string(tiles) + " <tile> elements, expected " + std::to_string(count);
        return std::nullopt;
    }
    std::vector<uint32_t> out;
    out.reserve(static_cast<size_t>(count));
    for (auto& c : data.children) {
        if (c.name != "tile") continue;
        const std::string* gid = c.attribute("gid");
        // A <tile> without a gid keeps this 0, the TMX id of an empty cell.
        uint32_t v = 0;
        if (gid) {
            auto [end, ec] = std::from_chars(gid->data(), gid->data() + gid->size(), v);
            // from_chars accepts no leading space or sign and reports a value beyond 32 bits as an
            // error. Comparing end with the end of the text also refuses trailing characters, so
            // "12a" fails instead of reading as 12.
            if (ec != std::errc() || end != gid->data() + gid->size()) {
                why = "bad tile id '" + gid->substr(0, 20) + "'";
                return std::nullopt;
            }
        }
        out.push_back(v);
    }
    return out;
}

// One pass with p: an id, optional whitespace, then a comma. A comma after the last id is
// accepted, so "5,6,\n" with count 2 gives 5 and 6, while "5,,6" fails because no digit follows
// the first comma.
std::optional<std::vector<uint32_t>> fromCsv(const std::string& text, int64_t count, std::string& why) {
    std::vector<uint32_t> out;
    const char* p = text.data();
    const char* end = p + text.size();
    auto skipSpace = [&] {
        while (p < end && (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t')) ++p;
    };
    skipSpace();
    while (p < end) {
        // Tested before an id is parsed, so out never grows past count, however long the text is.
        if (static_cast<int64_t>(out.size()) >= count) {
            why = "CSV layer data has more than " + std::to_string(count) + " ids";
            return std::nullopt;
        }
        uint32_t v = 0;
        auto [next, ec] = std::from_chars(p, end, v);
        if (ec != std::errc()) {
            why = "bad CSV tile id";
            return std::nullopt;
        }
        out.push_back(v);
        p = next;
        skipSpace();
        if (p < end) {
            // Whitespace has been skipped by now, so ids separated by spaces alone, as in "5 6",
            // are refused here.
            if (*p != ',') {
                why = "bad CSV separator";
                return std::nullopt;
            }
            ++p;
            skipSpace();
        }
    }
    // The loop has already refused surplus ids, so a mismatch here means too few. Empty text gives
    // 0 ids and passes only when count is 0.
    if (static_cast<int64_t>(out.size()) != count) {
        why = "CSV layer data has " + std::to_string(out.size()) + " ids, expected " + std::to_string(count);
        return std::nullopt;
    }
    return out;
}

// Inflates in one call into a buffer of exactly expected bytes. After a failure out may hold
// partial output, so the caller must drop it.
bool inflateExact(const std::vector<uint8_t>& in, size_t expected, std::vector<uint8_t>& out, std::string& why) {
    // zlib counts avail_in and avail_out in uInt; a larger size would be cut short by the casts
    // below.
    if (in.size() > UINT_MAX || expected > UINT_MAX) {
        why = "compressed layer too large";
        return false;
    }
    z_stream zs{};
    // 15 window bits + 32: accept a zlib or a gzip header alike.
    if (inflateInit2(&zs, 15 + 32) != Z_OK) {
        why = "zlib init failed";
        return false;
    }
    out.resize(expected);
    zs.next_in = const_cast<Bytef*>(in.data());
    zs.avail_in = static_cast<uInt>(in.size());
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(expected);
    // With Z_FINISH, Z_STREAM_END comes back only when the whole stream has fitted. If 400 bytes
    // are expected and the stream holds 800, inflate stops with avail_out at 0 and returns another
    // code.
    int r = inflate(&zs, Z_FINISH);
    size_t produced = zs.total_out;
    // Frees zlib's state before any of the returns below; the counters in zs itself can still be
    // read.
    inflateEnd(&zs);
    if (r == Z_STREAM_END && produced == expected) return true;
    if (r == Z_STREAM_END) why = "decompressed layer is " + std::to_string(produced) + " bytes, expected " +
                                 std::to_string(expected);
    else if (zs.avail_out == 0) why = "decompressed layer is larger than " + std::to_string(expected) + " bytes";
    else why = "corrupt compressed layer data";
    return false;
}

bool zstdExact(const std::vector<uint8_t>& in, size_t expected, std::vector<uint8_t>& out, std::string& why) {
    unsigned long long declared = ZSTD_getFrameContentSize(in.data(), in.size());
    if (declared == ZSTD_CONTENTSIZE_ERROR) {
        why = "corrupt zstd layer data";
        return false;
    }
    // A frame may leave its size out. Then the capacity passed to ZSTD_decompress is the limit,
    // and the comparison after it catches a result that is too short.
    if (declared != ZSTD_CONTENTSIZE_UNKNOWN && declared != expected) {
        why = "zstd layer declares " + std::to_string(declared) + " bytes, expected " + std::to_string(expected);
        return false;
    }
    out.resize(expected);
    size_t r = ZSTD_decompress(out.data(), expected, in.data(), in.size());
    if (ZSTD_isError(r)) {
        why = std::string("zstd: ") + ZSTD_getErrorName(r);
        return false;
    }
    if (r != expected) {
        why = "decompressed layer is " + std::to_string(r) + " bytes, expected " + std::to_string(expected);
        return false;
    }
    return true;
}

// Every branch on compression either returns or leaves raw at exactly expected bytes. The loop at
// the end relies on this when it reads four bytes per id without a bounds check.
std::optional<std::vector<uint32_t>> fromBase64(const xml::Element& data, int64_t count, std::string& why) {
    auto bytes = decodeBase64(data.text);
    if (!bytes) {
        why = "bad base64 layer data";
        return std::nullopt;
    }
    size_t expected = static_cast<size_t>(count) * 4;
    std::string compression = data.attributeOr("compression");
    std::vector<uint8_t> raw;
    if (compression.empty()) {
        raw = std::move(*bytes);
        if (raw.size() != expected) {
            why = "layer data is " + std::to_string(raw.size()) + " bytes, expected " + std::to_string(expected);
            return std::nullopt;
        }
    } else if (compression == "zlib" || compression == "gzip") {
        if (!inflateExact(*bytes, expected, raw, why)) return std::nullopt;
    } else if (compression == "zstd") {
        if (!zstdExact(*bytes, expected, raw, why)) return std::nullopt;
    } else {
        why = "compression '" + compression.substr(0, 20) + "' is not supported";
        return std::nullopt;
    }
    std::vector<uint32_t> out(static_cast<size_t>(count));
    for (size_t i = 0; i < out.size(); ++i) {
        const uint8_t* b = &raw[i * 4];
        // Built byte by byte, so the host's byte order does not matter: 02 00 00 80 becomes
        // 0x80000002. The top bits, where TMX keeps its flip flags, stay in the id. The casts come
        // before the shifts because shifting a plain int by 24 could reach its sign bit.
        out[i] = uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
    }
    return out;
}

} // namespace

// On success the result holds exactly count ids and why is untouched; on failure why holds the
// reason. A missing or empty encoding means <tile> elements, and compression is looked at only for
// base64.
std::optional<std::vector<uint32_t>> decodeTileData(const xml::Element& data, int64_t count, std::string& why) {
    // Tested before the encoding, because chunks keep the ids in child elements and the readers
    // below would only report a misleading count.
    if (data.child("chunk")) {
        why = "chunked layer data belongs to infinite maps, which are not supported";
        return std::nullopt;
    }
    std::string encoding = data.attributeOr("encoding");
    if (encoding.empty()) return fromXmlTiles(data, count, why);
    if (encoding == "csv") return fromCsv(data.text, count, why);
    if (encoding == "base64") return fromBase64(data, count, why);
    why = "encoding '" + encoding.substr(0, 20) + "' is not supported";
    return std::nullopt;
}

} // namespace engine::detail
