#include "app/host/host_options.h"

#include <charconv>

namespace host {

std::string defaultAssetsDir() {
    return TOVEL_DEFAULT_ASSETS;
}

bool parseInt(const std::string& text, long long min, long long max, long long& out) {
    long long v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || v < min || v > max)
        return false;
    out = v;
    return true;
}

bool parseWindowSize(const std::string& text, engine::Size& out) {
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
    return true;
}

} // namespace host
