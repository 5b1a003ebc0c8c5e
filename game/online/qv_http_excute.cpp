/*
 * Builds, sends and settles the online client's two requests: registration, which obtains a user
 * id, and the report of pending sessions. Each request gathers its values, address and signature
 * first and is dropped if one is missing. The answer comes to a callback, which checks transport
 * and size, then the JSON, then the "c" member before it changes a setting. A stored user id makes
 * reports possible; an accepted report takes the sessions it sent off the pending list.
 */
#include "game/online/qv_http_excute.h"

#include "engine/services/notifications.h"
#include "game/online/qv_data.h"
#include "game/online/qv_dictionary.h"
#include "game/online/qv_form.h"
#include "game/online/qv_helper.h"
#include "game/online/qv_http_client.h"
#include "game/online/qv_settings.h"

#include <json/json.h>

#include <algorithm>
#include <exception>
#include <memory>

namespace {

constexpr size_t kMaxUserIdLength = 128;

// The string "0" is not numeric and so counts as a failure; testing isNumeric first also keeps
// asDouble from throwing on such a value.
bool isZero(const Json::Value& c) { return c.isNumeric() && c.asDouble() == 0.0; }

// The user id becomes part of a settings key and of later requests: a short
// run of visible ASCII characters.
bool isUsableUserId(const Json::Value& id) {
    if (!id.isString()) return false;
    std::string text = id.asString();
    if (text.empty() || text.size() > kMaxUserIdLength) return false;
    for (unsigned char ch : text) {
        if (ch < 0x21 || ch > 0x7e) return false;
    }
    return true;
}

// Empty text gives no entries rather than one empty entry; "1|2,3|4" gives "1|2" and "3|4".
std::vector<std::string> splitSessions(const std::string& text) {
    std::vector<std::string> out;
    if (text.empty()) return out;
    size_t start = 0;
    for (;;) {
        size_t comma = text.find(',', start);
        out.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) return out;
        start = comma + 1;
    }
}

// The pending text without each reported session (each removed once).
std::string withoutSessions(const std::string& pending, const std::string& reported) {
    // Pending "1|2,3|4,5|6" less reported "1|2,3|4" leaves "5|6". If a pair is pending twice and
    // was reported once, one copy stays.
    std::vector<std::string> left = splitSessions(pending);
    for (const std::string& done : splitSessions(reported)) {
        auto it = std::find(left.begin(), left.end(), done);
        if (it != left.end()) left.erase(it);
    }
    std::string out;
    for (const std::string& session : left) {
        if (!out.empty()) out += ',';
        out += session;
    }
    return out;
}

std::string pretty(const Json::Value& value) {
    std::string text = Json::StyledWriter().write(value);
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

} // namespace

QVHttpExcute* QVHttpExcute::shareQVHttpExcute() {
    static QVHttpExcute* instance = [] {
        auto* excute = new QVHttpExcute();
        excute->retain();
        return excute;
    }();
    return instance;
}

std::string QVHttpExcute::serviceUrl(const char* path) {
    std::string base = QVSettings::baseUrl();
    if (base.empty()) {
        QVHelper::QVLog("no service base URL (setting %s); request not sent", QVSettings::kBaseUrlKey);
        return "";
    }
    // A base set with or without a closing slash gives the same result.
    if (base.back() != '/') base += '/';
    return base + path;
}

std::string QVHttpExcute::signature(const std::string& id, const std::string& timeStamp) {
    std::string salt = QVSettings::salt();
    if (!QVSettings::isValidSalt(salt)) {
        QVHelper::QVLog("setting %s is not %zu visible ASCII characters; no signature", QVSettings::kSaltKey,
                        QVSettings::kSaltLength);
        return "";
    }
    // The parts are joined in this order with no separator; an empty result, from here or from
    // getMd5, tells the caller not to send.
    return QVHelper::getMd5(id + salt + timeStamp);
}

void QVHttpExcute::excuteRegWithUUID() {
    std::string url = serviceUrl(kRegisterPath);
    if (url.empty()) return;
    auto dict = QVDictionary::create();
    std::string appId = dict->getAppID();
    std::string deviceId = dict->getDeviceID();
    std::string channel = dict->getChannel();
    if (appId.empty() || deviceId.empty() || channel.empty()) {
        QVHelper::QVLog("not configured (initQVGame); registration not sent");
        return;
    }
    // One stamp serves both the signature and field "m"; reading the clock twice could make them
    // differ.
    std::string stamp = QVHelper::getTimeStamp();
    std::string sign = signature(appId, stamp);
    if (sign.empty()) return;

    QVForm form;
    form.add("p", appId)
        .add(QVHelper::getResposeWithPlatform(), deviceId)
        .add("m", stamp)
        .add("e", sign)
        .add("push", "1")
        .add("v", "0.1")
        .add("channel", channel)
        .add("plf", QVHelper::getPlatform())
        .add("type", "1");
    // The lambda holds a bare this; sendRequest retains the target until the handler has run.
    QVHttpClient::shareQVHttpClient()->sendRequest(
        url, form.text(), this, [this](const engine::HttpResponse& r) { httpCallBackRegister(r); });
}

void QVHttpExcute::excuteOnline() {
    auto dict = QVDictionary::create();
    std::string uuid = dict->getUUID();
    if (uuid.empty()) return;
    std::string sessions = dict->getTimeStamp(uuid);
    // Tested before serviceUrl, so having nothing to report ends quietly, without a log line about
    // a setting.
    if (sessions.empty()) return;
    std::string url = serviceUrl(kOnlinePath);
    if (url.empty()) return;
    std::string stamp = QVHelper::getTimeStamp();
    std::string sign = signature(uuid, stamp);
    if (sign.empty()) return;

    QVForm form;
    form.add("u", uuid).add("e", sign).add("m", stamp).add("statues_time", sessions);
    // uuid and sessions are copied in, so the answer is matched to what was sent even if the
    // stored id or list has changed since.
    QVHttpClient::shareQVHttpClient()->sendRequest(
        url, form.text(), this,
        [this, uuid, sessions](const engine::HttpResponse& r) { httpCallBackOnLine(r, uuid, sessions); });
}

bool QVHttpExcute::refusedAsTooLong(const engine::HttpResponse& response) {
    // A body of exactly kMaxAnswerBytes is still accepted.
    if (!response.bodyTooLarge && response.body.size() <= kMaxAnswerBytes) return false;
    QVHelper::QVLog("answer longer than %zu bytes; refused unread", kMaxAnswerBytes);
    return true;
}

bool QVHttpExcute::parseAnswer(const std::vector<char>& body, Json::Value& out) {
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    // Text after the JSON value makes the parse fail instead of being passed over.
    builder["failIfExtra"] = true;
    builder["stackLimit"] = kMaxAnswerDepth;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    const char* begin = body.data();
    bool parsed = false;
    try {
        parsed = reader->parse(begin, begin + body.size(), &out, nullptr);
    } catch (const std::exception&) {
        // The reader throws past its nesting limit (stackLimit).
        parsed = false;
    }
    if (!parsed) {
        QVHelper::QVLog("answer is not JSON; ignored");
        out = Json::Value();
        return false;
    }
    // True for null, {} and [], but not for a bare number or string, which the callbacks turn away
    // with isObject.
    if (out.empty()) {
        QVHelper::QVLog("answer is empty; ignored");
        return false;
    }
    return true;
}

void QVHttpExcute::httpCallBackRegister(const engine::HttpResponse& response) {
    // Called before the test below, so an overlong answer is logged even when the transport failed
    // too.
    const bool tooLong = refusedAsTooLong(response);
    if (!response.succeeded || tooLong) {
        QVHelper::QVLog("检测不到网络!");
        // Only this branch posts the notification; an unreadable or refusing answer ends with a
        // log line.
        int code = QVData::kServerError;
        if (response.error.find("No route to host") != std::string::npos) {
            QVHelper::QVLog("检测不到网络!");
            code = QVData::kNoNetwork;
        } else {
            QVHelper::QVLog("服务器报错!");
        }
        engine::notifications().post(kFailedNotification, QVData::create(code));
        return;
    }
    Json::Value answer;
    if (!parseAnswer(response.body, answer)) return;
    // isObject has to come first, because isMember must not be called on an array or a number.
    if (!answer.isObject() || !answer.isMember("c") || !answer.isMember("uuid")) {
        QVHelper::QVLog("registration answer without \"c\" and \"uuid\"; ignored");
        return;
    }
    QVHelper::QVLog("ResponeData:%s", pretty(answer).c_str());
    if (!isZero(answer["c"])) {
        QVHelper::QVLog("注册失败!");
        return;
    }
    if (!isUsableUserId(answer["uuid"])) {
        QVHelper::QVLog("registration answer holds no usable user id; ignored");
        return;
    }
    auto dict = QVDictionary::create();
    dict->setUUID(answer["uuid"].asString());
    // Puts the new id on disk at once; if it were lost with the process, the next onLine would
    // register again.
    dict->flush();
}

void QVHttpExcute::httpCallBackOnLine(const engine::HttpResponse& response, const std::string& uuid,
                                      const std::string& reported) {
    const bool tooLong = refusedAsTooLong(response);
    // On this and the later early returns the pending list is untouched, so the sessions go out
    // again with the next report.
    if (!response.succeeded || tooLong) {
        QVHelper::QVLog("检测不到网络!");
        return;
    }
    Json::Value answer;
    if (!parseAnswer(response.body, answer)) return;
    if (!answer.isObject() || !answer.isMember("c")) {
        QVHelper::QVLog("online answer without \"c\"; ignored");
        return;
    }
    if (!isZero(answer["c"])) {
        QVHelper::QVLog("注册失败!");
        return;
    }
    // Drop the reported sessions; those added while the report was on its
    // way (or already dropped by an earlier answer) are left as they are.
    auto dict = QVDictionary::create();
    dict->setTimeStamp(uuid, withoutSessions(dict->getTimeStamp(uuid), reported));
}
