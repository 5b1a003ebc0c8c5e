// The online client's build settings: where the service lives and how its
// requests are signed. The defaults are here and nowhere else; a host that
// talks to a real service writes the keys below into engine::settings()
// before the client runs:
//
//   "online.baseUrl"            service base URL; the request paths are
//                               appended to it ("" = no service, nothing sent)
//   "online.signatureSalt"      9 ASCII characters shared with the service
//   "online.signatureAlphabet"  16 characters, the digits of the signature
//
// The salt is a shared secret: it is never logged.
#pragma once

#include <string>

class QVSettings {
public:
    static constexpr const char* kBaseUrlKey = "online.baseUrl";
    static constexpr const char* kSaltKey = "online.signatureSalt";
    static constexpr const char* kAlphabetKey = "online.signatureAlphabet";

    static constexpr const char* kDefaultBaseUrl = "";
    static constexpr const char* kDefaultSalt = "tovelsalt";
    static constexpr const char* kDefaultAlphabet = "0123456789abcdef";

    static constexpr size_t kSaltLength = 9;
    static constexpr size_t kAlphabetLength = 16;

    static std::string baseUrl();
    static std::string salt();
    static std::string alphabet();

    // Checks without naming the value (the salt stays out of the log).
    static bool isValidSalt(const std::string& salt);
    static bool isValidAlphabet(const std::string& alphabet);
};
