/*
 * Takes the application through launch, background, foreground and end, and checks what each step
 * leaves in the globals, the settings file, the database and the list of audio calls. The fixture
 * installs the services and the start scene hook first, because startApplication uses them at
 * once. The tests then drive the delegate through application(), which is null again after
 * endApplication. Database writes are queued by push_sql and finished later, so the tests compare
 * requested with finished writes after a step that has to wait for them.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>

#include "engine/assets/file_utils.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/director/director.h"
#include "engine/services/audio.h"
#include "engine/services/settings.h"
#include "game/actors/origin.h"
#include "game/shell/app_delegate.h"
#include "game/shell/app_entry.h"
#include "game/shell/entities.h"
#include "game/shell/global.h"
#include "game/shell/hooks.h"
#include "game/shell/time.h"
#include "game/store/database.h"
#include "game/store/loaddata.h"
#include "game/store/write_path.h"

namespace {

// Gives each test its own directory, settings store, audio recorder and clock. The engine services
// and sGlobal are shared by the whole program, so whatever SetUp installs has to be taken out
// again in TearDown.
class AppDelegateTest : public ::testing::Test {
protected:
    void SetUp() override {
        sGlobal::restoreInitialValues();
        // mkdtemp writes the final name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/tovel-shell-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        std::filesystem::create_directories(dir + "/assets");
        engine::files().setAssetRoot(dir + "/assets");
        engine::files().setWritablePath(dir + "/data");
        // Starting with no search paths means that the shop folder found after launch was put
        // there by the launch.
        engine::files().setSearchPaths({});
        engine::setSettings(std::make_shared<engine::SettingsStore>(dir + "/data/settings.ini"));
        audio = std::make_shared<engine::RecordingAudio>();
        engine::setAudio(audio);
        engine::setClock(std::make_shared<engine::VirtualClock>(engine::TimeOfDay{1700000000, 250000}));
        engine::director().reset();
        // Deliberately far from 1/60, so that the launch test can tell that startApplication set
        // the interval itself.
        engine::director().setFrameInterval(0.5);
        // The hook holds a pointer to this fixture and must be unset before the fixture is
        // destroyed, which TearDown does.
        setStartSceneHook([this] { ++startScenes; });
    }

    void TearDown() override {
        // Comes first, while audio, settings and clock are still installed, because ending the
        // application shuts the audio down and finishes queued writes. It also runs after tests
        // that have already ended the application themselves, so a second call has to be harmless.
        endApplication();
        objects.clear();
        setStartSceneHook(nullptr);
        setLevelStartHook(nullptr);
        engine::director().reset();
        engine::setAudio(nullptr);
        engine::setSettings(nullptr);
        engine::setClock(nullptr);
        std::error_code ec;
        // The overload with an error code does not throw, so a directory that cannot be removed
        // does not fail the test.
        std::filesystem::remove_all(dir, ec);
        sGlobal::restoreInitialValues();
    }

    // Puts an entity in the global list where the delegate looks for looping sounds. The id 0
    // stands for no loop.
    engine::RefPtr<Origin> entityWithLoop(unsigned id) {
        auto e = engine::make<Origin>();
        e->loopsound = id;
        objects.push(e.get());
        return e;
    }

    // Keeps the order of the calls, so comparing with {5, 9} checks the sequence as well as the
    // ids.
    std::vector<unsigned> ids(const char* op) const {
        std::vector<unsigned> out;
        for (const auto& c : audio->calls())
            if (c.op == op) out.push_back(c.id);
        return out;
    }

    std::string dir;
    std::shared_ptr<engine::RecordingAudio> audio;
    int startScenes = 0;
};

} // namespace

TEST_F(AppDelegateTest, LaunchOnceAndOnlyOnce) {
    ASSERT_TRUE(startApplication(800, 480));
    EXPECT_EQ(sGlobal::screenx, 800);
    EXPECT_EQ(sGlobal::screeny, 480);
    EXPECT_EQ(std::string(sGlobal::writepath), engine::files().writablePath());
    // File names are appended to this path directly, as with "tovel.db" further down, so it has to
    // end in a slash.
    EXPECT_EQ(sGlobal::writepath[std::strlen(sGlobal::writepath) - 1], '/');
    EXPECT_DOUBLE_EQ(engine::director().frameInterval(), 1.0 / 60.0);
    auto paths = engine::files().searchPaths();
    EXPECT_NE(std::find(paths.begin(), paths.end(), "tovelshop_1/"), paths.end());
    EXPECT_EQ(startScenes, 1);
    AppDelegate* first = application();
    ASSERT_NE(first, nullptr);

    // The surface recreated: no second delegate, no second launch.
    EXPECT_FALSE(startApplication(1024, 768));
    EXPECT_EQ(application(), first);
    EXPECT_EQ(startScenes, 1);
    // Still the width of the first launch: the refused call must not have stored its 1024.
    EXPECT_EQ(sGlobal::screenx, 800);

    endApplication();
    EXPECT_EQ(application(), nullptr);
    EXPECT_EQ(audio->count("shutdown"), 1);
}

TEST_F(AppDelegateTest, WithoutAStartSceneLaunchSaysSo) {
    setStartSceneHook(nullptr);
    // The capture has to exist before the launch to catch the message. A missing hook is only
    // logged, and the launch still returns true.
    engine::log::Capture log;
    ASSERT_TRUE(startApplication(960, 640));
    EXPECT_TRUE(log.contains("no start scene registered"));
}

TEST_F(AppDelegateTest, BackgroundPausesLoopsAndRecordsTheTime) {
    ASSERT_TRUE(startApplication(960, 640));
    auto a = entityWithLoop(5);
    auto b = entityWithLoop(0);
    auto c = entityWithLoop(9);
    sGlobal::timerIndex = 77;
    // Drops the calls made during launch, so that the counts below belong to the background step
    // alone.
    audio->clear();

    application()->applicationDidEnterBackground();
    EXPECT_FALSE(engine::director().isAnimating());
    EXPECT_EQ(audio->count("pauseMusic"), 1);
    EXPECT_EQ(ids("pauseEffect"), (std::vector<unsigned>{5, 9}));
    // The time goes to the setting named timerIndex, while the global of the same name keeps its
    // 77 through background and return.
    EXPECT_EQ(engine::settings().getInt("timerIndex"), clocktimeGetTime());
    EXPECT_EQ(sGlobal::timerIndex, 77);
    // The settings are on disk, not only in memory.
    engine::SettingsStore reread(dir + "/data/settings.ini");
    EXPECT_EQ(reread.getInt("timerIndex"), clocktimeGetTime());

    audio->clear();
    application()->applicationWillEnterForeground();
    EXPECT_TRUE(engine::director().isAnimating());
    EXPECT_EQ(audio->count("resumeMusic"), 1);
    EXPECT_EQ(ids("resumeEffect"), (std::vector<unsigned>{5, 9}));
    EXPECT_EQ(sGlobal::timerIndex, 77);
}

TEST_F(AppDelegateTest, BackgroundAndExitPutRequestedWritesOnDisk) {
    ASSERT_TRUE(startApplication(960, 640));
    sGlobal::levelnum = 15;
    loaddata(nullptr);
    ASSERT_NE(sGlobal::pdb.load(), nullptr);
    // All 200 updates hit the same row, so reading 199 afterwards shows that the last one was
    // carried out and that none overtook it.
    for (int i = 0; i < 200; ++i) push_sql(("update tovelextend set describe='" + std::to_string(i) + "' where extendid='100'").c_str());
    // A phone waits about half a second; here the bound is raised so that a
    // slow disk under a sanitizer cannot fail the check of the drain itself.
    EXPECT_EQ(application()->backgroundDrainMs(), 500);
    application()->setBackgroundDrainMs(30000);
    application()->applicationDidEnterBackground();
    SqlWriterStats stats = sqlWriterStats();
    EXPECT_EQ(stats.finished, stats.requested);
    EXPECT_EQ(sql_select("select describe from tovelextend where extendid='100'").cell(0, 0), "199");

    application()->applicationWillEnterForeground();
    // Another row and another range, 1000 to 1199, so the result cannot be mistaken for that of
    // the first batch.
    for (int i = 0; i < 200; ++i) push_sql(("update tovelextend set describe='" + std::to_string(1000 + i) + "' where extendid='1'").c_str());
    endApplication();
    stats = sqlWriterStats();
    EXPECT_EQ(stats.finished, stats.requested);
    EXPECT_EQ(sGlobal::pdb.load(), nullptr);
    // The game's own connection is gone after endApplication, so the test opens the file again,
    // reads what really reached it, and closes its handle itself.
    sqlite3* db = store::openDatabase(std::string(sGlobal::writepath) + "tovel.db", store::OpenMode::Existing);
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(sql_select(db, "select describe from tovelextend where extendid='1'").cell(0, 0), "1199");
    store::closeDatabase(db);
}

// The hosts' --level path on a fresh data directory is a real first start.
TEST_F(AppDelegateTest, LevelBootPreparesLikeTheStartScreen) {
    engine::files().setAssetRoot(TOVEL_FIXTURES); // strings.xml with levelnum 45
    ASSERT_TRUE(startApplication(960, 640));
    int started = 0;
    EXPECT_FALSE(bootLevel(17)); // no level runtime yet
    setLevelStartHook([&](int level) {
        started = level;
        return true;
    });
    // 46 is one past the 45 levels of the fixture's strings and is refused even though a hook is
    // now set.
    EXPECT_FALSE(bootLevel(46));
    EXPECT_TRUE(bootLevel(17));
    EXPECT_EQ(started, 17);
    EXPECT_EQ(sGlobal::level, 17);
    // Both numbers count from zero: (17 - 1) / 15 = 1 and (17 - 1) % 15 = 1, the second level of
    // the second world.
    EXPECT_EQ(sGlobal::bigworldnum, 1);
    EXPECT_EQ(sGlobal::smallnum, 1);
    EXPECT_EQ(sGlobal::levelnum, 45);
    EXPECT_EQ(sGlobal::tili, 5);
    EXPECT_EQ(sGlobal::tip1, "first tip");
    ASSERT_NE(sGlobal::pdb.load(), nullptr);
    // One row for each of the 45 levels, so the boot has filled the database as well as the
    // globals.
    EXPECT_EQ(sql_select("select count(*) from tovellevel").cell(0, 0), "45");
    EXPECT_EQ(sql_select("select count(*) from tovelachievement").cell(0, 0), "54");
    EXPECT_EQ(sGlobal::buytoolnumber[11], 1);
}
