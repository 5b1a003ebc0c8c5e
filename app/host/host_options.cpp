/*
 * Turns command-line text into HostOptions. The caller takes an option with next() and offers it
 * to shared(), which fetches the argument with value() and checks it with the parsers. A parser
 * writes its output only on success, so a refused value leaves the option as it was. The reader
 * keeps the first error and does not stop by itself, so the caller has to look at error().
 */
#include "app/host/host_options.h"

#include <charconv>

namespace host {

std::string defaultAssetsDir() {
    return TOVEL_DEFAULT_ASSETS;
}

bool parseInt(const std::string& text, long long min, long long max, long long& out) {
    long long v = 0;
    // from_chars stops at the first character that does not fit, so comparing its end with the
    // text's end refuses "12px". A number too large for long long comes back as an error in ec.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || v < min || v > max)
        return false;
    out = v;
    return true;
}

bool parseWindowSize(const std::string& text, engine::Size& out) {
    // Splits at the first x: "960x640" gives 960 and 640, while "960x640x2" leaves "640x2", which
    // parseInt refuses.
    size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    long long w = 0, h = 0;
    if (!parseInt(text.substr(0, x), 1, 16384, w) || !parseInt(text.substr(x + 1), 1, 16384, h)) return false;
    out = {static_cast<float>(w), static_cast<float>(h)};
    return true;
}

ArgReader::ArgReader(int argc, char** argv, int first) {
    for (int i = first; i < argc; ++i) args_.emplace_back(argv[i]);
}

std::string ArgReader::next() {
    if (pos_ >= args_.size()) return current_ = "";
    return current_ = args_[pos_++];
}

bool ArgReader::value(std::string& out) {
    if (pos_ >= args_.size()) {
        fail(current_ + " needs a value");
        return false;
    }
    // The next argument is taken whatever it looks like: in "--seed --level", "--level" becomes
    // the seed's value and is then refused as a number.
    out = args_[pos_++];
    return true;
}

bool ArgReader::shared(const std::string& option, HostOptions& opts) {
    std::string v;
    long long n = 0;
    if (option == "--data-dir") {
        if (value(v)) opts.dataDir = v;
    } else if (option == "--assets") {
        if (value(v)) opts.assetsDir = v;
    } else if (option == "--seed") {
        if (value(v)) {
            if (parseInt(v, -2147483648LL, 2147483647LL, n))
                opts.seed = static_cast<long>(n);
            else
                fail("--seed needs a whole number, not \"" + v + "\"");
        }
    } else if (option == "--utc-offset") {
        int seconds = 0;
        if (value(v)) {
            if (parseUtcOffset(v, seconds))
                opts.utcOffsetSeconds = seconds;
            else
                fail("--utc-offset needs +HH:MM or -HH:MM (at most 14:00), not \"" + v + "\"");
        }
    } else if (option == "--window") {
        if (value(v) && !parseWindowSize(v, opts.window)) fail("--window needs WxH (for example 960x640), not \"" + v + "\"");
    } else if (option == "--level") {
        if (value(v)) {
            if (parseInt(v, 1, 9999, n))
                opts.level = static_cast<int>(n);
            else
                fail("--level needs a level number from 1, not \"" + v + "\"");
        }
    } else {
        return false;
    }
    // True means the option was recognised, even when its value was missing or bad; only error()
    // tells those apart.
    return true;
}

bool parseUtcOffset(const std::string& text, int& seconds) {
    // The length is checked first, so the fixed positions read below are in range.
    if (text.size() != 6 || (text[0] != '+' && text[0] != '-') || text[3] != ':') return false;
    for (size_t i : {1u, 2u, 4u, 5u})
        if (text[i] < '0' || text[i] > '9') return false;
    const int hours = (text[1] - '0') * 10 + (text[2] - '0');
    const int minutes = (text[4] - '0') * 10 + (text[5] - '0');
    if (minutes > 59 || hours * 60 + minutes > 14 * 60) return false;
    // "-03:30" gives -(3 * 3600 + 30 * 60), or -12600 seconds.
    seconds = (text[0] == '-' ? -1 : 1) * (hours * 3600 + minutes * 60);
    return true;
}

} // namespace host
