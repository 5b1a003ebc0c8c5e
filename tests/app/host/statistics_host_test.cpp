// The host's start of the online client: the statistics switch decides
// whether anything reaches the service, and the installation id is made
// once and kept.
#include "app/host/statistics_host.h"

#include "game/online/qv_game.h"
#include "tests/game/online/online_fixture.h"

namespace {

// Starts the online client with different stored settings and looks at what reaches the service
// and what is kept. The first test stores a switch value, starts the client, sends it through
// going online, background and foreground, and counts requests once things have settled. The
// second follows the installation id from its making into the client's device id setting.
class StatisticsHostTest : public onlinetest::OnlineTest {};

TEST_F(StatisticsHostTest, OnlyTheSwitchSetToOneSendsAnything) {
    const struct {
        const char* stored; // nullptr: a fresh install
        bool sends;
    } cases[] = {{nullptr, false}, {"0", false}, {"yes", false}, {"1", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(absent)");
        // Requests pile up over the cases, so each case is judged by growth from here.
        const size_t before = serviceRequests().size();
        // Both keys go, so neither the switch nor the uuid of an earlier case carries over.
        engine::settings().remove(host::kStatisticsKey);
        engine::settings().remove("kQVGAME_UUID");
        if (c.stored) engine::settings().setString(host::kStatisticsKey, c.stored);
        answerRegistration(R"({"c":0,"uuid":"u-1"})");
        // The start succeeds with the switch off too; its result does not tell whether requests
        // are sent.
        EXPECT_TRUE(host::startStatistics());
        QVGame::onLine();
        QVGame::gameDidEnterBackground();
        QVGame::gameWillEnterForeground();
        settle();
        EXPECT_EQ(serviceRequests().size() > before, c.sends);
    }
}

TEST_F(StatisticsHostTest, TheInstallationIdIsMadeOnceAndSentAsTheDeviceId) {
    const std::string id = host::installationId();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(host::installationId(), id);
    // A stored text that is not an id is replaced instead of being returned.
    engine::settings().setString(host::kInstallationIdKey, "not an id");
    EXPECT_NE(host::installationId(), "not an id");
    EXPECT_EQ(engine::settings().getString("kQVGAME_DEVICEID"), "");
    host::startStatistics();
    EXPECT_EQ(engine::settings().getString("kQVGAME_DEVICEID"), host::installationId());
    EXPECT_EQ(engine::settings().getString("kQVGAME_APPID"), host::kDefaultAppId);
    EXPECT_EQ(engine::settings().getString("kQVGAME_CHANNEL"), host::kDefaultChannel);
}

} // namespace
