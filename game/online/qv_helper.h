// Small helpers of the online client: its log, the fixed form values, the
// pending-session key, time stamps and the request signature digest.
#pragma once

#include <string>

class QVHelper {
public:
    static constexpr const char* kLogPrefix = "Quorvel游戏SDK: ";
    static constexpr size_t kMaxLogText = 16383;

    // One line through the engine log: the prefix, then the formatted text
    // (cut to kMaxLogText bytes at a character boundary).
    static void QVLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

    static std::string getPlatform();              // "3"
    static std::string getResposeWithPlatform();   // "imei", the form key of the device id
    static std::string getKeyWithUUID(const std::string& uuid);

    // Unix time in whole seconds followed by "000", from engine::clock().
    static std::string getTimeStamp();

    // MD5 of text, 32 digits high nibble first, each nibble written with the
    // signature alphabet setting. Empty (and one log line) when the alphabet
    // setting is unusable or the digest cannot be computed.
    static std::string getMd5(const std::string& text);
};
