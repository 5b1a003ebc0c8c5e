/*
 * Checks registration from the signed request to the stored user id. Some tests start it through
 * QVGameConfig::initQVGame, others call registWithUUID() on an installation prepared by
 * storeRegistered(), and two hand a response straight to httpCallBackRegister. A usable answer
 * stores its id; one that is read but unusable is only logged. A failed transport or an answer
 * over the length limit also posts a notification with a code, which the fixture collects in
 * failures_.
 */
#include "online_fixture.h"

#include "engine/services/settings.h"
#include "game/online/qv_game_config.h"
#include "game/online/qv_game_manager.h"
#include "game/online/qv_http_excute.h"

#include <gmock/gmock.h>

namespace onlinetest {
namespace {

using ::testing::ElementsAre;

class RegistrationTest : public OnlineTest {};

TEST_F(RegistrationTest, SendsNineSignedFieldsInOrderAndStoresTheUserId) {
    answerRegistration(R"({"c":0,"uuid":"u-1"})");
    ASSERT_TRUE(QVGameConfig::initQVGame("app01", "ch7", "dev42", true));
    settle();

    auto sent = serviceRequests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "POST");
    EXPECT_EQ(sent[0].target, "/reg.action");
    // Signed over the app id, the salt and the stamp sent as "m", in this order and without
    // separators.
    std::string e = expectedDigest(std::string("app01") + kSalt + "1700000000000", kAlphabet);
    // None of these values needs escaping, so the body can be compared as plain text. It fixes the
    // order of the nine fields as well as the constant ones.
    EXPECT_EQ(sent[0].body, "p=app01&imei=dev42&m=1700000000000&e=" + e +
                                "&push=1&v=0.1&channel=ch7&plf=3&type=1");

    EXPECT_EQ(QVDictionary::create()->getUUID(), "u-1");
    // The accepted answer is logged with its content, which is why the new id must show up in the
    // log.
    EXPECT_TRUE(log_.contains("Quorvel游戏SDK: ResponeData:"));
    EXPECT_TRUE(log_.contains("\"u-1\""));
    // Flushed: a store opened afresh from the file sees the id.
    EXPECT_EQ(engine::SettingsStore(storePath_).getString("kQVGAME_UUID"), "u-1");
    EXPECT_TRUE(failures_.empty());
    for (const auto& line : log_.lines()) EXPECT_EQ(line.find(kSalt), std::string::npos) << line;
}

TEST_F(RegistrationTest, ValuesCannotAddOrChangeFields) {
    answerRegistration(R"({"c":1,"uuid":""})");
    // Joined in without escapes, the first value would add a second "type" and the second another
    // "plf". The third holds a space, a slash, a character outside ASCII and a bare "%".
    const std::string appId = "app&type=9", channel = "ch=1&plf", deviceId = "dev ice/é%";
    ASSERT_TRUE(QVGameConfig::initQVGame(appId, channel, deviceId, true));
    settle();

    auto sent = serviceRequests();
    ASSERT_EQ(sent.size(), 1u);
    Fields fields = parseForm(sent[0].body);
    // An injected field would appear here as an extra key, even where field() still found the
    // right first value.
    EXPECT_THAT(keysOf(fields), ElementsAre("p", "imei", "m", "e", "push", "v", "channel", "plf", "type"));
    EXPECT_EQ(field(fields, "p"), appId);
    EXPECT_EQ(field(fields, "imei"), deviceId);
    EXPECT_EQ(field(fields, "channel"), channel);
    EXPECT_EQ(field(fields, "type"), "1");
    EXPECT_EQ(field(fields, "plf"), "3");
    // Signed over the value itself, not its encoded form.
    EXPECT_EQ(field(fields, "e"), expectedDigest(appId + kSalt + field(fields, "m"), kAlphabet));
}

// Answers that must leave the installation unregistered, with the line they
// log and whether the answer was read far enough to be logged itself.
struct AnswerCase {
    const char* name;
    std::string body;
    // Text that has to appear in exactly one log line.
    const char* line;
    bool logsData;
};

TEST_F(RegistrationTest, AnswersThatDoNotRegister) {
    // The answer itself is logged only once both "c" and "uuid" are present, so the later cases
    // expect it. "0" as text and false are not taken for the number zero. The unclosed brackets
    // are exactly as long as the limit allows, so that case gets past the length check and fails
    // in the reader.
    const AnswerCase cases[] = {
        {"empty body", "", "answer is not JSON", false},
        {"not JSON", "<html>busy</html>", "answer is not JSON", false},
        {"trailing garbage", R"({"c":0,"uuid":"u-9"} and more)", "answer is not JSON", false},
        {"nested past the reader's limit", std::string(QVHttpExcute::kMaxAnswerBytes, '['), "answer is not JSON", false},
        {"empty object", "{}", "answer is empty", false},
        {"empty array", "[]", "answer is empty", false},
        {"null", "null", "answer is empty", false},
        {"number", "0", "without \"c\" and \"uuid\"", false},
        {"no uuid", R"({"c":0})", "without \"c\" and \"uuid\"", false},
        {"no c", R"({"uuid":"u-9"})", "without \"c\" and \"uuid\"", false},
        {"c is 1", R"({"c":1,"uuid":"u-9"})", "注册失败!", true},
        {"c is a text", R"({"c":"0","uuid":"u-9"})", "注册失败!", true},
        {"c is false", R"({"c":false,"uuid":"u-9"})", "注册失败!", true},
        {"uuid empty", R"({"c":0,"uuid":""})", "no usable user id", true},
        {"uuid a number", R"({"c":0,"uuid":7})", "no usable user id", true},
        {"uuid with a line feed", R"({"c":0,"uuid":"u\n9"})", "no usable user id", true},
        {"uuid an object", R"({"c":0,"uuid":{"a":1}})", "no usable user id", true},
    };
    // Leaves the user id empty and the switch on, the state in which a registration is due.
    storeRegistered("", "");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        answerRegistration(c.body);
        log_.clear();
        // Called directly, so no texts or begin stamp are stored between the cases.
        QVGameManager::shareQVGameManager()->registWithUUID();
        settle();
        EXPECT_EQ(QVDictionary::create()->getUUID(), "");
        EXPECT_EQ(log_.count(c.line), 1);
        EXPECT_EQ(log_.contains("ResponeData:"), c.logsData);
    }
    // A case that sent nothing would leave the user id empty too; the count rules that out.
    EXPECT_EQ(serviceRequests().size(), std::size(cases));
    // The transport worked each time, so a bad answer ends in the log and posts no failure.
    EXPECT_TRUE(failures_.empty());
}

// A registration answer that stores "u-5", padded with spaces to `bytes`.
std::string registrationOfLength(size_t bytes) {
    std::string text = R"({"c":0,"uuid":"u-5"})";
    // The spaces go in front of the closing brace: a length of 25 puts five of them inside the
    // object. It stays valid JSON that would register, so only its length can make it fail.
    text.insert(text.size() - 1, bytes - text.size(), ' ');
    return text;
}

// An answer longer than the limit is neither parsed nor logged: it fails
// like a server error, whether the transport stopped reading it (its length
// is announced, so it is not even buffered) or a response holds it whole.
TEST_F(RegistrationTest, AnswersOverTheLengthLimitFailUnread) {
    struct Case {
        const char* name;
        size_t bytes;
        bool throughTheTransport;
        bool registers;
    };
    const size_t limit = QVHttpExcute::kMaxAnswerBytes;
    // The limit itself is still accepted and one byte more is not. The third body has 20971520
    // bytes. The last case skips the server, to show that the callback checks the length by
    // itself.
    const Case cases[] = {
        {"at the limit", limit, true, true},
        {"one byte over", limit + 1, true, false},
        {"tens of megabytes", 20u << 20, true, false},
        {"one byte over, handed over whole", limit + 1, false, false},
    };
    storeRegistered("", "");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string body = registrationOfLength(c.bytes);
        ASSERT_EQ(body.size(), c.bytes);
        // The first case stores "u-5"; without this reset the later ones would find that id.
        QVDictionary::create()->setUUID("");
        log_.clear();
        failures_.clear();
        if (c.throughTheTransport) {
            answerRegistration(body);
            QVGameManager::shareQVGameManager()->registWithUUID();
            settle();
        } else {
            engine::HttpResponse response;
            // Success and status 200 leave the length as the only reason to refuse this response.
            response.succeeded = true;
            response.status = 200;
            response.body.assign(body.begin(), body.end());
            QVHttpExcute::shareQVHttpExcute()->httpCallBackRegister(response);
        }
        if (c.registers) {
            EXPECT_EQ(QVDictionary::create()->getUUID(), "u-5");
            EXPECT_TRUE(failures_.empty());
            continue;
        }
        EXPECT_EQ(QVDictionary::create()->getUUID(), "");
        // The same code as for a refused connection, posted once.
        EXPECT_THAT(failures_, ElementsAre(QVData::kServerError));
        EXPECT_EQ(log_.count("refused unread"), 1);
        // Two lines for one failure: the refusal of the answer and the server error that follows
        // from it.
        EXPECT_EQ(log_.count("服务器报错!"), 1);
        EXPECT_FALSE(log_.contains("ResponeData:"));
    }
}

// Answers nest no deeper than the reader follows; one level more is not
// read (and does not crash), however long the answer.
TEST_F(RegistrationTest, NestingBeyondTheDepthLimitIsNotRead) {
    // A depth of 3 gives "x" the value "[[]]", two arrays inside the object. The depth must be at
    // least 2, because with 1 nothing would follow the colon and the text would not be JSON.
    auto nested = [](int depth) {
        // The answer object is the first level.
        return R"({"c":0,"uuid":"u-6","x":)" + std::string(static_cast<size_t>(depth - 1), '[') +
               std::string(static_cast<size_t>(depth - 1), ']') + "}";
    };
    struct Case {
        int depth;
        bool registers;
    };
    storeRegistered("", "");
    // The deepest answer that is still read, and one level more. Both would register if depth did
    // not matter.
    for (const Case& c : {Case{QVHttpExcute::kMaxAnswerDepth, true}, Case{QVHttpExcute::kMaxAnswerDepth + 1, false}}) {
        SCOPED_TRACE(c.depth);
        // Takes away the "u-6" of the first case before the second is judged.
        QVDictionary::create()->setUUID("");
        answerRegistration(nested(c.depth));
        log_.clear();
        QVGameManager::shareQVGameManager()->registWithUUID();
        settle();
        EXPECT_EQ(QVDictionary::create()->getUUID(), c.registers ? "u-6" : "");
        // Too deep an answer is reported with the same line as one that is not JSON.
        EXPECT_EQ(log_.count("answer is not JSON"), c.registers ? 0 : 1);
    }
}

TEST_F(RegistrationTest, RefusedConnectionAndErrorStatusPostServerError) {
    storeRegistered("", "");
    // Nothing listens on this loopback port.
    engine::settings().setString(QVSettings::kBaseUrlKey,
                                 "http://127.0.0.1:" + std::to_string(testsupport::HttpTestServer::refusedPort()) + "/");
    QVGameManager::shareQVGameManager()->registWithUUID();
    settle();
    EXPECT_THAT(failures_, ElementsAre(QVData::kServerError));
    // The first line comes from the failed transport, the second goes with the code that is
    // posted.
    EXPECT_THAT(log_.lines(), ElementsAre("Quorvel游戏SDK: 检测不到网络!", "Quorvel游戏SDK: 服务器报错!"));

    // An answer that is not 2xx is a failed transport as well.
    engine::settings().setString(QVSettings::kBaseUrlKey, server_.url("/"));
    // The body would register if the status were ignored, so the empty user id below shows that
    // the status counts.
    answerRegistration(R"({"c":0,"uuid":"u-1"})", 500);
    // The check below expects a single code, and the one from the refused connection is still in
    // the list.
    failures_.clear();
    QVGameManager::shareQVGameManager()->registWithUUID();
    settle();
    EXPECT_THAT(failures_, ElementsAre(QVData::kServerError));
    EXPECT_EQ(QVDictionary::create()->getUUID(), "");
}

TEST_F(RegistrationTest, NoRouteToHostPostsNoNetwork) {
    // Driven directly: no traffic leaves loopback.
    engine::HttpResponse response;
    // Only the failure flag and the error text are set; this text leads to another code than a
    // refused connection does.
    response.succeeded = false;
    response.error = "Failed to connect to 10.1.2.3 port 80 after 3 ms: No route to host";
    QVHttpExcute::shareQVHttpExcute()->httpCallBackRegister(response);
    EXPECT_THAT(failures_, ElementsAre(QVData::kNoNetwork));
    // The same text twice: where a server error logs its own second line, this code repeats the
    // one about the network.
    EXPECT_THAT(log_.lines(), ElementsAre("Quorvel游戏SDK: 检测不到网络!", "Quorvel游戏SDK: 检测不到网络!"));
}

TEST_F(RegistrationTest, NothingIsSentWithoutUsableSettings) {
    struct Case {
        const char* key;
        const char* value;
    };
    // The salts have five and ten characters, the alphabet only four.
    for (const Case& c : {Case{QVSettings::kBaseUrlKey, ""}, Case{QVSettings::kSaltKey, "short"},
                          Case{QVSettings::kSaltKey, "ten chars!"}, Case{QVSettings::kAlphabetKey, "0123"}}) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        // All three settings are put right before one is spoiled, so that no case inherits the bad
        // value of the one before.
        engine::settings().setString(QVSettings::kBaseUrlKey, server_.url("/"));
        engine::settings().setString(QVSettings::kSaltKey, kSalt);
        engine::settings().setString(QVSettings::kAlphabetKey, kAlphabet);
        engine::settings().setString(c.key, c.value);
        log_.clear();
        // Still true: the result speaks for the three texts, not for the sending. No user id is
        // ever stored here, so the same texts try to register again in each case.
        ASSERT_TRUE(QVGameConfig::initQVGame("app01", "ch7", "dev42", true));
        settle();
        EXPECT_EQ(log_.count(c.key), 1);
        // One line in all, so a setting that stops the request is named once and nothing else is
        // logged.
        EXPECT_EQ(log_.lines().size(), 1u);
    }
    EXPECT_TRUE(serviceRequests().empty());
}

TEST_F(RegistrationTest, BaseUrlWithoutTrailingSlashStillReachesThePath) {
    answerRegistration(R"({"c":0,"uuid":"u-1"})");
    // The fixture's address ends in a slash and this one does not; the client has to join both to
    // the same path.
    engine::settings().setString(QVSettings::kBaseUrlKey, server_.url(""));
    ASSERT_TRUE(QVGameConfig::initQVGame("app01", "ch7", "dev42", true));
    settle();
    auto sent = serviceRequests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].target, "/reg.action");
}

} // namespace
} // namespace onlinetest
