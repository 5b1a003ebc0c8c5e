/*
 * Formats the texts that the online client logs and sends. These functions keep nothing between
 * calls: the stamp comes from the engine clock, and the digest asks for its alphabet each time.
 * When the digest has to give up, it says so through QVLog.
 */
#include "game/online/qv_helper.h"

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "game/online/qv_settings.h"

#include <openssl/evp.h>

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace {

// Cuts a byte count back so a UTF-8 sequence is not split.
size_t utf8Boundary(const std::string& text, size_t length) {
    // Steps back over continuation bytes (10xxxxxx): a three-byte character at 16382 to 16384, cut
    // at 16383, leaves 16382 bytes.
    while (length > 0 && length < text.size() &&
           (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) {
        --length;
    }
    return length;
}

} // namespace

void QVHelper::QVLog(const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    // The first vsnprintf only measures the text and uses up its list, so the second needs the
    // untouched ap.
    va_list copy;
    va_copy(copy, ap);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    if (n > 0) {
        std::vector<char> buf(static_cast<size_t>(n) + 1);
        std::vsnprintf(buf.data(), buf.size(), format, ap);
        text.assign(buf.data(), static_cast<size_t>(n));
    }
    va_end(ap);
    if (text.size() > kMaxLogText) text.resize(utf8Boundary(text, kMaxLogText));
    engine::log::info("%s%s", kLogPrefix, text.c_str());
}

std::string QVHelper::getPlatform() { return "3"; }

std::string QVHelper::getResposeWithPlatform() { return "imei"; }

std::string QVHelper::getKeyWithUUID(const std::string& uuid) {
    return "kQVGAME_TIMESTAMP" + uuid;
}

std::string QVHelper::getTimeStamp() {
    char buf[64];
    // 1700000000 seconds give "1700000000000", which has the form of milliseconds.
    double seconds = static_cast<double>(engine::clock().timeOfDay().seconds);
    std::snprintf(buf, sizeof buf, "%1.0f000", seconds);
    return buf;
}

std::string QVHelper::getMd5(const std::string& text) {
    std::string digits = QVSettings::alphabet();
    // Checked before use, because digits is indexed with 0 to 15: byte 0xA3 takes the digits at 10
    // and 3.
    if (!QVSettings::isValidAlphabet(digits)) {
        QVLog("setting %s is not 16 distinct characters; no signature", QVSettings::kAlphabetKey);
        return "";
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr) != 1 || length != 16) {
        QVLog("MD5 is not available; no signature");
        return "";
    }
    std::string out;
    out.reserve(32);
    for (unsigned int i = 0; i < length; ++i) {
        out += digits[digest[i] >> 4];
        out += digits[digest[i] & 0x0F];
    }
    return out;
}
