/*
 * Checks the reporting of play sessions through QVGame. Entering the foreground stores a begin
 * stamp; entering the background joins it with the end stamp, appends the pair to the user's
 * pending text and reports that text; onLine() reports what is pending without adding to it.
 * Sessions leave the pending text only when an answer with the number zero in "c" has been
 * handled, so the tests call settle() before they read it. Without a user id a registration goes
 * out instead, and with the switch off nothing is sent or stored.
 */
#include "online_fixture.h"

#include "game/online/qv_game.h"
#include "game/online/qv_game_manager.h"

#include <gmock/gmock.h>

namespace onlinetest {
namespace {

using ::testing::ElementsAre;

class OnlineReportTest : public OnlineTest {
protected:
    // Reads the store anew on each call, so it shows the state left by the callbacks handled so
    // far.
    std::string pending(const std::string& uuid = "u-1") { return QVDictionary::create()->getTimeStamp(uuid); }
};

TEST_F(OnlineReportTest, SendsThePendingSessionsSignedWithTheUserId) {
    answerOnline(R"({"c":0})");
    storeRegistered("u-1", "1699999000000|1699999060000,1699999100000|1699999200000");
    QVGame::onLine();
    settle();

    auto sent = serviceRequests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "POST");
    EXPECT_EQ(sent[0].target, "/status.action?");
    // The signature covers the user id, the salt and the same stamp that is sent as "m". A
    // registration is signed with the app id in the place of the user id.
    std::string e = expectedDigest(std::string("u-1") + kSalt + "1700000000000", kAlphabet);
    // Compares the whole body, which fixes the order of the fields and the escapes: "|" is sent as
    // "%7C" and "," as "%2C".
    EXPECT_EQ(sent[0].body, "u=u-1&e=" + e +
                                "&m=1700000000000&statues_time=1699999000000%7C1699999060000%2C"
                                "1699999100000%7C1699999200000");
    EXPECT_THAT(keysOf(parseForm(sent[0].body)), ElementsAre("u", "e", "m", "statues_time"));
    EXPECT_EQ(field(parseForm(sent[0].body), "statues_time"),
              "1699999000000|1699999060000,1699999100000|1699999200000");
    EXPECT_EQ(pending(), ""); // reported
    // The salt goes into the digest only; no log line may show it.
    for (const auto& line : log_.lines()) EXPECT_EQ(line.find(kSalt), std::string::npos) << line;
}

TEST_F(OnlineReportTest, SessionsStayPendingUnlessTheAnswerIsZero) {
    struct Case {
        const char* name;
        std::string body;
        int status;
        const char* line;
    };
    // A zero written as text does not count as zero. The last two bodies do carry a zero: one
    // fails for its status alone, the other for its length, which the padding takes seven bytes
    // over the limit.
    const Case cases[] = {
        {"c is 1", R"({"c":1})", 200, "注册失败!"},
        {"c is a text", R"({"c":"0"})", 200, "注册失败!"},
        {"no c", R"({"uuid":"x"})", 200, "without \"c\""},
        {"empty body", "", 200, "answer is not JSON"},
        {"not JSON", "oops", 200, "answer is not JSON"},
        {"empty object", "{}", 200, "answer is empty"},
        {"error status", R"({"c":0})", 500, "检测不到网络!"},
        {"longer than the limit",
         R"({"c":0)" + std::string(QVHttpExcute::kMaxAnswerBytes, ' ') + "}", 200, "refused unread"},
    };
    // Stored once for all cases, so a case that removed the sessions would also make the later
    // ones fail.
    storeRegistered("u-1", "1|2");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        answerOnline(c.body, c.status);
        log_.clear();
        QVGame::onLine();
        settle();
        EXPECT_EQ(pending(), "1|2");
        EXPECT_EQ(log_.count(c.line), 1);
    }
    // Shows that each case really sent its report and did not pass for lack of a request.
    EXPECT_EQ(serviceRequests().size(), std::size(cases));
    EXPECT_TRUE(failures_.empty()); // a failed report posts nothing
}

TEST_F(OnlineReportTest, RefusedConnectionOnlyLogs) {
    storeRegistered("u-1", "1|2");
    engine::settings().setString(QVSettings::kBaseUrlKey,
                                 "http://127.0.0.1:" + std::to_string(testsupport::HttpTestServer::refusedPort()) + "/");
    QVGame::onLine();
    // The sentinel goes to the test server's own address, so settle() works although the base URL
    // now points elsewhere.
    settle();
    // One line, where a refused registration logs two and posts a notification as well.
    EXPECT_THAT(log_.lines(), ElementsAre("Quorvel游戏SDK: 检测不到网络!"));
    EXPECT_TRUE(failures_.empty());
    EXPECT_EQ(pending(), "1|2");
}

TEST_F(OnlineReportTest, NothingToReportSendsNothing) {
    storeRegistered("u-1", "");
    QVGame::onLine();
    settle();
    EXPECT_TRUE(serviceRequests().empty());
}

TEST_F(OnlineReportTest, TwoBackgroundTransitionsWithoutASuccessfulReportKeepBothSessions) {
    // An answer of 1 leaves the sessions pending, so the second report has to carry both.
    answerOnline(R"({"c":1})");
    storeRegistered("u-1", "");
    QVGame::gameWillEnterForeground();
    // Taken before the clock moves, so it equals the begin stamp just stored. The sessions run
    // from 1700000000000 to 1700000060000 and from 1700000360000 to 1700000405000.
    std::string begin1 = stamp();
    clock_->advance(60);
    QVGame::gameDidEnterBackground();
    std::string end1 = stamp();
    // Lets the first answer be handled before the second session begins, so the two reports do not
    // overlap.
    settle();
    clock_->advance(300);
    QVGame::gameWillEnterForeground();
    std::string begin2 = stamp();
    clock_->advance(45);
    QVGame::gameDidEnterBackground();
    std::string end2 = stamp();
    settle();

    std::string both = begin1 + "|" + end1 + "," + begin2 + "|" + end2;
    EXPECT_EQ(pending(), both);
    EXPECT_EQ(QVDictionary::create()->getEndTimeStamp(), end2);
    auto sent = serviceRequests();
    ASSERT_EQ(sent.size(), 2u); // each background transition reports
    EXPECT_EQ(field(parseForm(sent[0].body), "statues_time"), begin1 + "|" + end1);
    EXPECT_EQ(field(parseForm(sent[1].body), "statues_time"), both);
}

TEST_F(OnlineReportTest, SessionsAddedWhileAReportIsOnItsWayAreKept) {
    answerOnline(R"({"c":0})");
    storeRegistered("u-1", "1|2");
    QVGame::onLine(); // reports "1|2"
    // Written before settle() handles the answer, as if a session had ended meanwhile. The answer
    // may take away only what its request carried: "1|2" goes and "3|4" stays. Clearing the whole
    // text would lose a session that was never reported.
    QVDictionary::create()->setTimeStamp("u-1", "1|2,3|4");
    settle();
    EXPECT_EQ(pending(), "3|4");

    // Two reports on their way, the second covering the first: both answers
    // together leave nothing pending.
    QVGame::onLine(); // reports "3|4"
    QVDictionary::create()->setBeginTimeStamp("5");
    QVGame::gameDidEnterBackground(); // adds "5|<now>", reports "3|4,5|<now>"
    settle();
    // One report from the first part and two from the second. The later answer finds "3|4" already
    // gone and must still remove the rest.
    EXPECT_EQ(serviceRequests().size(), 3u);
    EXPECT_EQ(pending(), "");
}

TEST_F(OnlineReportTest, WithoutAUserIdItRegistersFirst) {
    answerRegistration(R"({"c":0,"uuid":"u-7"})");
    // Switch on, but neither a user id nor pending sessions.
    storeRegistered("", "");
    QVGame::onLine();
    settle();
    auto sent = serviceRequests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].target, "/reg.action");
    EXPECT_EQ(QVDictionary::create()->getUUID(), "u-7");
}

TEST_F(OnlineReportTest, SwitchOffSendsAndRecordsNothing) {
    answerOnline(R"({"c":0})");
    // Pending sessions and a begin stamp are in place, so the switch alone decides that nothing is
    // sent.
    storeRegistered("u-1", "1|2");
    QVDictionary::create()->setIsOpenStatistics(false);
    QVDictionary::create()->setBeginTimeStamp("5");
    QVGame::onLine();
    QVGame::gameWillEnterForeground();
    QVGame::gameDidEnterBackground();
    settle();
    EXPECT_TRUE(serviceRequests().empty());
    EXPECT_EQ(pending(), "1|2");
    // The foreground call would have replaced this with the present time, and the background call
    // would have added a pair ending now.
    EXPECT_EQ(QVDictionary::create()->getBeginTimeStamp(), "5");
    EXPECT_EQ(QVDictionary::create()->getEndTimeStamp(), "");
}

TEST_F(OnlineReportTest, FreshStoreIsOff) {
    engine::setSettings(std::make_shared<engine::SettingsStore>(storePath_));
    // Set again on the reopened store, so that a request sent by mistake would reach the test
    // server and be counted.
    engine::settings().setString(QVSettings::kBaseUrlKey, server_.url("/"));
    QVGame::onLine();
    settle();
    EXPECT_TRUE(serviceRequests().empty());
    // Being switched off is a normal state and not worth a line.
    EXPECT_TRUE(log_.lines().empty());
}

} // namespace
} // namespace onlinetest
