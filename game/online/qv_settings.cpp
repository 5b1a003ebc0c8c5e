/*
 * Reads the base URL, salt and alphabet from engine::settings() on every call, with the header's
 * defaults as fallback; the getters return them unchecked, so whoever signs must run the two
 * validity checks first.
 */
#include "game/online/qv_settings.h"

#include "engine/services/settings.h"

#include <set>

std::string QVSettings::baseUrl() {
    return engine::settings().getString(kBaseUrlKey, kDefaultBaseUrl);
}

std::string QVSettings::salt() {
    return engine::settings().getString(kSaltKey, kDefaultSalt);
}

std::string QVSettings::alphabet() {
    return engine::settings().getString(kAlphabetKey, kDefaultAlphabet);
}

bool QVSettings::isValidSalt(const std::string& salt) {
    if (salt.size() != kSaltLength) return false;
    for (unsigned char ch : salt) {
        if (ch < 0x21 || ch > 0x7e) return false;
    }
    return true;
}

bool QVSettings::isValidAlphabet(const std::string& alphabet) {
    if (alphabet.size() != kAlphabetLength) return false;
    std::set<char> seen;
    for (char ch : alphabet) {
        auto uch = static_cast<unsigned char>(ch);
        // 0x21 to 0x7e leaves out the space; insert().second is false for a repeated character.
        if (uch < 0x21 || uch > 0x7e || !seen.insert(ch).second) return false;
    }
    return true;
}
