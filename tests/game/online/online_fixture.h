// Shared set-up of the online client's tests: a settings store in a fresh
// temporary folder, a virtual clock, a loopback HTTP server standing in for
// the service, a log capture and a record of failure notifications.
#pragma once

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/services/http.h"
#include "engine/services/notifications.h"
#include "engine/services/settings.h"
#include "game/online/qv_data.h"
#include "game/online/qv_dictionary.h"
#include "game/online/qv_http_excute.h"
#include "game/online/qv_settings.h"
#include "tests/support/http_test_server.h"
#include "tests/support/main_queue_wait.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <any>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace onlinetest {

using Fields = std::vector<std::pair<std::string, std::string>>;

// Nine characters. The registration tests treat a five- and a ten-character salt as unusable, so a
// replacement has to keep this length. Some tests also search the log for it, so it must not look
// like ordinary log text.
inline constexpr const char* kSalt = "Zq3!xT7#p";
// Sixteen different characters, one for each nibble value: 0 is written Q, 9 is P and 15 is H. It
// differs from plain hex, so a digest that ignored the setting would not match.
inline constexpr const char* kAlphabet = "QWERTYUIOPASDFGH";
// Must differ from the paths of the service, since serviceRequests() drops whatever arrives here.
inline constexpr const char* kSentinelPath = "/sentinel";

// MD5 of text, high nibble first, each nibble written with the alphabet.
inline std::string expectedDigest(const std::string& text, const std::string& alphabet) {
    // Large enough for any digest of the library; MD5 sets len to 16, so the result has 32
    // characters.
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_Digest(text.data(), text.size(), md, &len, EVP_md5(), nullptr);
    std::string out;
    for (unsigned int i = 0; i < len; ++i) {
        // Byte 0x90 gives index 9 and then 0, which is "PQ" with kAlphabet.
        out += alphabet[md[i] >> 4];
        out += alphabet[md[i] & 15];
    }
    return out;
}

// Undoes percent escapes only; a "+" stays a "+", so a space sent as "+" would show up as a
// difference.
inline std::string percentDecode(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Both digits must exist: "%41" becomes "A", while a cut-off "%4" at the end is copied as
        // it stands. Two characters that are not hex make std::stoi throw, which fails the test.
        if (text[i] == '%' && i + 2 < text.size()) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// "k=v&k=v" split at every "&" and the first "=", values decoded.
inline Fields parseForm(const std::string& body) {
    Fields out;
    size_t start = 0;
    // The bound includes the end, so a trailing "&" gives one more pair with an empty key, and so
    // does an empty body. A stray separator therefore shows in keysOf().
    while (start <= body.size()) {
        size_t amp = body.find('&', start);
        std::string pair = body.substr(start, amp == std::string::npos ? std::string::npos : amp - start);
        size_t eq = pair.find('=');
        // A pair without "=" keeps its whole text as the key and gets an empty value. Keys are
        // left undecoded, so an escaped key would not match its plain name.
        out.emplace_back(pair.substr(0, eq), eq == std::string::npos ? "" : percentDecode(pair.substr(eq + 1)));
        if (amp == std::string::npos) break;
        start = amp + 1;
    }
    return out;
}

inline std::vector<std::string> keysOf(const Fields& fields) {
    std::vector<std::string> keys;
    for (const auto& [k, v] : fields) keys.push_back(k);
    return keys;
}

// Returns the first match. A missing key gives a marker text, which keeps it apart from a field
// sent with an empty value.
inline std::string field(const Fields& fields, const std::string& key) {
    for (const auto& [k, v] : fields)
        if (k == key) return v;
    return "<absent>";
}

// Settings, clock and notifications are reached through process-wide accessors, so SetUp installs
// them and TearDown takes them out again. The members below are new for each test, because the
// framework builds a fresh fixture object every time.
class OnlineTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (std::filesystem::temp_directory_path() / "tovel-online-XXXXXX").string();
        // mkdtemp writes the final name over the X characters, hence the writable string and the
        // copy to dir_ only afterwards.
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        storePath_ = dir_ + "/settings.ini";
        engine::setSettings(std::make_shared<engine::SettingsStore>(storePath_));
        // The quarter of a second must vanish from time stamps: the tests expect "1700000000000".
        clock_ = std::make_shared<engine::VirtualClock>(engine::TimeOfDay{1700000000, 250000});
        engine::setClock(clock_);
        ASSERT_TRUE(server_.ok());
        server_.setResponse(kSentinelPath, {200, "sentinel"});
        // Goes into the store installed above, so it has to follow setSettings. Tests that need
        // another address, salt or alphabet overwrite these values.
        engine::settings().setString(QVSettings::kBaseUrlKey, server_.url("/"));
        engine::settings().setString(QVSettings::kSaltKey, kSalt);
        engine::settings().setString(QVSettings::kAlphabetKey, kAlphabet);
        token_ = engine::notifications().addObserver(QVHttpExcute::kFailedNotification, [this](const std::any& o) {
            // The pointer form of any_cast gives null for another payload type instead of
            // throwing. 999 then records a notification without usable data, so it still breaks an
            // expectation on failures_.
            const auto* data = std::any_cast<engine::RefPtr<QVData>>(&o);
            failures_.push_back(data && *data ? (*data)->getCode() : 999);
        });
    }

    void TearDown() override {
        // Answers still on their way are handled first, while the observer, the store and the
        // clock they may use are in place.
        settle();
        engine::notifications().removeObserver(token_);
        engine::setSettings(nullptr);
        engine::setClock(nullptr);
        std::error_code ec;
        // The error_code overload does not throw, so a failed removal cannot end the test run.
        std::filesystem::remove_all(dir_, ec);
    }

    // Waits until every answer to what was sent so far has been handled: the
    // HTTP client runs requests and callbacks in order, so a last request of
    // our own marks the end.
    void settle() {
        bool done = false;
        engine::HttpRequest request;
        request.url = server_.url(kSentinelPath);
        engine::http().send(request, [&done](const engine::HttpResponse&) { done = true; });
        ASSERT_TRUE(testsupport::drainMainQueueUntil([&done] { return done; }));
    }

    // What reached the service, without the sentinels.
    std::vector<testsupport::HttpTestRequest> serviceRequests() const {
        std::vector<testsupport::HttpTestRequest> out;
        for (auto& r : server_.requests())
            if (r.path() != kSentinelPath) out.push_back(r);
        return out;
    }

    void answerRegistration(const std::string& body, int status = 200) {
        server_.setResponse("/reg.action", {status, body});
    }
    // Reports arrive as "/status.action?", with an empty query; the answer is registered for the
    // path alone.
    void answerOnline(const std::string& body, int status = 200) {
        server_.setResponse("/status.action", {status, body});
    }

    // A registered installation with the statistics switch on.
    void storeRegistered(const std::string& uuid, const std::string& pending) {
        auto dict = QVDictionary::create();
        dict->setAppID("app01");
        dict->setChannel("ch7");
        dict->setDeviceID("dev42");
        dict->setIsOpenStatistics(true);
        dict->setUUID(uuid);
        dict->setTimeStamp(uuid, pending);
    }

    // The stamp expected at the present virtual time, built apart from QVHelper: 60 seconds after
    // the start it is "1700000060000".
    std::string stamp() const { return std::to_string(clock_->timeOfDay().seconds) + "000"; }

    std::string dir_;
    std::string storePath_;
    std::shared_ptr<engine::VirtualClock> clock_;
    testsupport::HttpTestServer server_;
    engine::log::Capture log_;
    // Codes of the failure notifications in the order they were posted.
    std::vector<int> failures_;
    int token_ = 0;
};

} // namespace onlinetest
