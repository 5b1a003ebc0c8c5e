/*
 * Builds a form body in one growing string, percent-encoding each value as it is added.
 */
#include "game/online/qv_form.h"

namespace {

bool isUnreserved(unsigned char ch) {
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') ||
           ch == '-' || ch == '_' || ch == '.' || ch == '~';
}

} // namespace

QVForm& QVForm::add(const std::string& key, const std::string& value) {
    if (!text_.empty()) text_ += '&';
    text_ += key;
    text_ += '=';
    text_ += encode(value);
    return *this;
}

std::string QVForm::encode(const std::string& value) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    // Unsigned, so bytes from 0x80 up shift to an index of 0 to 15; "&" (0x26) becomes "%26" and a
    // space "%20".
    for (unsigned char ch : value) {
        if (isUnreserved(ch)) {
            out += static_cast<char>(ch);
        } else {
            out += '%';
            out += hex[ch >> 4];
            out += hex[ch & 0x0F];
        }
    }
    return out;
}
