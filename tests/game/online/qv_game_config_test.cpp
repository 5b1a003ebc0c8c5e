/*
 * Checks the entry call QVGameConfig::initQVGame, which takes three texts and the statistics
 * switch, stores them and registers the installation when it has no user id. The tests look at its
 * result, at what lands in the settings store and at what reaches the loopback server.
 * Registration is asynchronous: a new user id can be read only after settle(), while the texts,
 * the switch and the clearing of an old id can be seen at once.
 */
#include "online_fixture.h"

#include "game/online/qv_game.h"
#include "game/online/qv_game_config.h"

#include <gmock/gmock.h>

namespace onlinetest {
namespace {

using ::testing::ElementsAre;

class GameConfigTest : public OnlineTest {
protected:
    // The fixed key names, spelled out so that a renamed key is noticed. The pending sessions are
    // not among them, since their key ends in the user id.
    const char* const kKeys[7] = {"kQVGAME_UUID",       "kQVGAME_APPID",         "kQVGAME_CHANNEL",
                                  "kQVGAME_DEVICEID",   "kQVGAME_IOS",           "kQVGAME_WILLENGERTIME",
                                  "kQVGAME_DIDENGERTIME"};
};

TEST_F(GameConfigTest, AnEmptyTextStoresAndSendsNothing) {
    struct Case {
        const char *appId, *channel, *deviceId;
    };
    // One text is empty in each case, so each of the three is shown to be enough for a refusal.
    for (const Case& c : {Case{"app01", "", "dev42"}, Case{"", "ch7", "dev42"}, Case{"app01", "ch7", ""}}) {
        log_.clear();
        EXPECT_FALSE(QVGameConfig::initQVGame(c.appId, c.channel, c.deviceId, true));
        EXPECT_THAT(log_.lines(), ElementsAre("Quorvel游戏SDK: 配置初始化错误!"));
    }
    // Gives a request sent by mistake the time to arrive before its absence is checked.
    settle();
    for (const char* key : kKeys) EXPECT_FALSE(engine::settings().has(key)) << key;
    EXPECT_TRUE(serviceRequests().empty());
}

TEST_F(GameConfigTest, SameTextsAfterRegistrationSendNothingAChangedChannelRegistersAgain) {
    answerRegistration(R"({"c":0,"uuid":"u-1"})");
    ASSERT_TRUE(QVGameConfig::initQVGame("app01", "ch7", "dev42", true));
    settle();
    ASSERT_EQ(QVDictionary::create()->getUUID(), "u-1");
    EXPECT_EQ(QVDictionary::create()->getBeginTimeStamp(), "1700000000000");

    // Moves the clock so that the second call leaves a different begin stamp: it starts a session
    // anew even though it sends nothing.
    clock_->advance(10);
    EXPECT_TRUE(QVGameConfig::initQVGame("app01", "ch7", "dev42", true));
    settle();
    EXPECT_EQ(serviceRequests().size(), 1u);
    EXPECT_EQ(QVDictionary::create()->getUUID(), "u-1");
    EXPECT_EQ(QVDictionary::create()->getBeginTimeStamp(), "1700000010000");

    // A second id, so that the final check can tell a new registration from the old value.
    answerRegistration(R"({"c":0,"uuid":"u-2"})");
    EXPECT_TRUE(QVGameConfig::initQVGame("app01", "ch8", "dev42", true));
    EXPECT_EQ(QVDictionary::create()->getUUID(), ""); // cleared at once
    EXPECT_EQ(QVDictionary::create()->getChannel(), "ch8");
    settle();
    auto sent = serviceRequests();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(field(parseForm(sent[1].body), "channel"), "ch8");
    EXPECT_EQ(QVDictionary::create()->getUUID(), "u-2");
}

TEST_F(GameConfigTest, SwitchOffStoresTheTextsButSendsNothing) {
    answerRegistration(R"({"c":0,"uuid":"u-1"})");
    // The three texts are valid, so only the switch holds back the registration here and in
    // onLine().
    EXPECT_TRUE(QVGameConfig::initQVGame("app01", "ch7", "dev42", false));
    QVGame::onLine();
    settle();
    EXPECT_TRUE(serviceRequests().empty());
    EXPECT_EQ(QVDictionary::create()->getAppID(), "app01");
    EXPECT_FALSE(QVDictionary::create()->getIsOpenStatistics());

    // Turning it on later registers on the next call.
    EXPECT_TRUE(QVGameConfig::initQVGame("app01", "ch7", "dev42", true));
    settle();
    EXPECT_EQ(serviceRequests().size(), 1u);
    EXPECT_EQ(QVDictionary::create()->getUUID(), "u-1");
}

TEST_F(GameConfigTest, TheSwitchFollowsEveryCallOfARegisteredInstallation) {
    answerRegistration(R"({"c":0,"uuid":"u-1"})");
    answerOnline(R"({"c":1})");
    ASSERT_TRUE(QVGameConfig::initQVGame("app01", "ch7", "dev42", true));
    settle();
    EXPECT_TRUE(QVDictionary::create()->getIsOpenStatistics());
    // Gives onLine() something to report. Without a pending session it would send nothing anyway,
    // and the check with the switch off would prove nothing.
    QVDictionary::create()->setTimeStamp("u-1", "1|2");

    EXPECT_TRUE(QVGameConfig::initQVGame("app01", "ch7", "dev42", false));
    EXPECT_FALSE(QVDictionary::create()->getIsOpenStatistics());
    EXPECT_EQ(QVDictionary::create()->getUUID(), "u-1"); // still registered
    QVGame::onLine();
    settle();
    // The one request is the registration from the start of the test.
    EXPECT_EQ(serviceRequests().size(), 1u);

    // The id is still stored, so this call only turns the switch on and the second request is the
    // report.
    EXPECT_TRUE(QVGameConfig::initQVGame("app01", "ch7", "dev42", true));
    QVGame::onLine();
    settle();
    auto sent = serviceRequests();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].target, "/status.action?");
}

} // namespace
} // namespace onlinetest
