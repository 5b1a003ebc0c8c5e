// Builds the service's requests and reads its answers.
//
// Registration posts to "reg.action" with the fields p, imei, m, e, push, v,
// channel, plf, type; the online report posts the pending sessions to
// "status.action?" with u, e, m, statues_time. "e" signs each request: the
// digest of an id (application id, or user id), the salt and the time stamp
// sent as "m". Answers are JSON objects whose "c" is 0 on success.
#pragma once

#include "engine/core/ref.h"
#include "engine/services/http.h"

#include <cstddef>
#include <string>
#include <vector>

namespace Json {
class Value;
}

class QVHttpExcute : public engine::Ref {
public:
    static constexpr const char* kRegisterPath = "reg.action";
    static constexpr const char* kOnlinePath = "status.action?";
    static constexpr const char* kFailedNotification = "kQVGAME_NOTI_FAILED";
    // The service's answers are a few short members (under 200 bytes). A
    // longer answer than this is refused unread (the transport stops taking
    // it at this length) and handled as a failed request. Parsing and the
    // pretty-printed log line cost about 0.4 us per JSON value, so 4 KiB of
    // the densest answer ("{},{},...") stays well inside a frame.
    static constexpr size_t kMaxAnswerBytes = 4 * 1024;
    // Nesting the reader follows before it gives up on an answer.
    static constexpr int kMaxAnswerDepth = 16;

    // Made on first use, never freed.
    static QVHttpExcute* shareQVHttpExcute();

    // Main thread only. Nothing is sent (one log line says why) without a
    // base URL, with an unusable signature setting or, for registration,
    // without the configured application id, channel and device id.
    void excuteRegWithUUID();
    // Sends only with a user id and pending sessions.
    void excuteOnline();

    // Response handlers, main thread. The online handler is told which
    // user's sessions it reported, so that sessions added while the report
    // was on its way are kept.
    void httpCallBackRegister(const engine::HttpResponse& response);
    void httpCallBackOnLine(const engine::HttpResponse& response, const std::string& uuid,
                            const std::string& reported);

    // The digest of id + salt + time stamp; empty when the settings are unusable.
    static std::string signature(const std::string& id, const std::string& timeStamp);
    // Parses an answer body; false (and one log line) when it is not JSON,
    // nested deeper than kMaxAnswerDepth, or empty.
    static bool parseAnswer(const std::vector<char>& body, Json::Value& out);

private:
    static std::string serviceUrl(const char* path);
    // True (and one log line) for an answer over kMaxAnswerBytes, whether
    // the transport stopped reading it or handed it over whole.
    static bool refusedAsTooLong(const engine::HttpResponse& response);
};
