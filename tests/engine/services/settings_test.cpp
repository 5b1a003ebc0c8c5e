/*
 * Tests the settings store through the files it leaves on disk as well as through its getters. A
 * store loads its file when constructed, keeps changes in memory and writes them on flush by way
 * of a temporary file, so the tests open a second store on the same path to see what was really
 * saved. Damaged files, failed writes, leftovers of a crash, parallel writers and changes made
 * during a write are each set up by hand. The process-wide store is tested apart from the file
 * fixture.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <climits>
#include <csignal>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "engine/core/log.h"
#include "engine/services/settings.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes exact for comparison; a file that cannot be opened reads as an empty
// string.
std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The stream closes on return, so a store constructed next sees the full content.
void writeBytes(const fs::path& p, const std::string& data) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << data;
}

// Gives each test a new directory of its own. The settings file does not exist at first; a test
// creates it when it needs one.
class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and the
        // directory name is taken from it afterwards.
        std::string tmpl = (fs::temp_directory_path() / "tovel-settings-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        path_ = (dir_ / "settings.ini").string();
    }
    void TearDown() override { fs::remove_all(dir_); }

    // A file holding tili = 3, written by the store itself.
    std::string writeOld() {
        // Loads whatever file is already there, so calling this again in a loop puts both values
        // back to the old ones.
        SettingsStore s(path_);
        s.setInt("tili", 3);
        s.setString("kQVGAME_UUID", "old-user");
        EXPECT_TRUE(s.flush());
        return readBytes(path_);
    }

    fs::path dir_;
    std::string path_;
};

} // namespace

TEST_F(SettingsFile, EveryTypeAndAwkwardTextSurvivesTheFile) {
    // Keys and values hold what can break a format of key=value lines: equals signs, line breaks,
    // backslashes, outer spaces and text that looks like the closing line. The explicit lengths 8
    // and 5 keep the bytes after the embedded NUL, which would otherwise end the string.
    const std::vector<std::pair<std::string, std::string>> strings = {
        {"plain", "tovelshop_1"},
        {"", "an empty key"},
        {"empty value", ""},
        {"key=with=equals", "value=with=equals"},
        {"line\nbreak", "two\nlines\r\nand a tab\t."},
        {"back\\slash", "\\n is not a line break"},
        {std::string("nul\0byte", 8), std::string("a\0b\x01\x7f", 5)},
        {"utf8 钥匙", "Quorvel游戏SDK: ok"},
        {"end 9", "end 0"},
        {"  spaced  ", "  kept  "},
    };
    const std::string nested = (dir_ / "not" / "yet" / "there.ini").string();
    {
        SettingsStore s(nested); // a missing directory is made on flush
        s.setInt("max", INT_MAX);
        s.setInt("min", INT_MIN);
        s.setBool("on", true);
        s.setBool("off", false);
        s.setFloat("tenth", 0.1f);
        // Below the smallest normal float, about 1.18e-38, so it survives only if the text form
        // keeps subnormal values.
        s.setFloat("tiny", 1.5e-40f);
        s.setFloat("negzero", -0.0f);
        s.setFloat("nan", std::nanf(""));
        for (const auto& [k, v] : strings) s.setString(k, v);
        s.setString("removed", "x");
        s.remove("removed");
        ASSERT_TRUE(s.flush());
    }
    log::Capture cap;
    SettingsStore r(nested);
    EXPECT_EQ(cap.lines().size(), 0u);
    EXPECT_EQ(r.getInt("max"), INT_MAX);
    EXPECT_EQ(r.getInt("min"), INT_MIN);
    EXPECT_TRUE(r.getBool("on"));
    // The default is the opposite of the stored value, so a lost key cannot pass as false.
    EXPECT_FALSE(r.getBool("off", true));
    EXPECT_EQ(r.getFloat("tenth"), 0.1f);
    EXPECT_EQ(r.getFloat("tiny"), 1.5e-40f);
    // Negative zero equals zero and NaN does not equal itself, so neither can be checked by
    // equality.
    EXPECT_TRUE(std::signbit(r.getFloat("negzero")));
    EXPECT_TRUE(std::isnan(r.getFloat("nan")));
    // The default "absent" tells a lost key from a stored empty value.
    for (const auto& [k, v] : strings) EXPECT_EQ(r.getString(k, "absent"), v) << k;
    EXPECT_FALSE(r.has("removed"));
}

TEST_F(SettingsFile, AbsentAndUnreadableValuesGiveTheDefault) {
    SettingsStore s(path_);
    EXPECT_EQ(s.getInt("tiliInit"), 0);
    // Gets its own default, which shows that the read before it did not store 0 under the key.
    EXPECT_EQ(s.getInt("tiliInit", 5), 5);
    EXPECT_FALSE(s.getBool("isTip3"));
    EXPECT_TRUE(s.getBool("isTip3", true));
    EXPECT_EQ(s.getFloat("volume"), 0.0f);
    EXPECT_EQ(s.getString("tiporder"), "");
    EXPECT_EQ(s.getString("tiporder", "1"), "1");

    // Values read across types by their text; text that is not a number
    // (or a number out of range) gives the default rather than garbage.
    s.setString("count", "12");
    s.setString("word", "twelve");
    // Larger than INT_MAX, 2147483647, so getInt must return the default, not a clamped or wrapped
    // number.
    s.setString("huge", "99999999999");
    s.setBool("flag", true);
    s.setInt("seven", 7);
    EXPECT_EQ(s.getInt("count"), 12);
    EXPECT_EQ(s.getInt("word", -1), -1);
    EXPECT_EQ(s.getInt("huge", -1), -1);
    EXPECT_EQ(s.getInt("flag"), 1);
    EXPECT_EQ(s.getFloat("seven"), 7.0f);
    EXPECT_TRUE(s.getBool("seven"));
    EXPECT_EQ(s.getString("flag"), "true");
}

TEST_F(SettingsFile, CrashBeforeTheRenameKeepsTheOldFile) {
    const std::string old = writeOld();
    // A crash after the temporary file was written (whole or in part) but
    // before it replaced the settings file.
    for (const std::string& leftover : {std::string("tovel-settings 1\ni tili=5\nend 1\n"),
                                       std::string("tovel-settings 1\ni ti")}) {
        // The first leftover is a complete file with tili=5. It would load without complaint if
        // the store ever read the temporary file, so getting 3 proves that it does not.
        writeBytes(path_ + ".tmp", leftover);
        log::Capture cap;
        SettingsStore s(path_);
        EXPECT_EQ(s.getInt("tili"), 3);
        EXPECT_EQ(s.getString("kQVGAME_UUID"), "old-user");
        EXPECT_EQ(cap.count("settings:"), 0);
        // Loading alone must not rewrite the file.
        EXPECT_EQ(readBytes(path_), old);
    }
    // The next flush replaces the leftover and then the file.
    SettingsStore s(path_);
    s.setInt("tili", 4);
    ASSERT_TRUE(s.flush());
    EXPECT_FALSE(fs::exists(path_ + ".tmp"));
    EXPECT_EQ(SettingsStore(path_).getInt("tili"), 4);
}

TEST_F(SettingsFile, FailedFlushLeavesTheOldFileAndRetriesLater) {
    const std::string tmp = path_ + ".tmp";
    // Each cause is set up before the flush and taken away after it.
    struct Case {
        const char* what;
        const char* says;
        std::function<void()> make, undo;
    };
    // make saves the old limit and signal handler here and undo puts them back, both by reference,
    // so these must outlive the loop.
    struct rlimit limit {};
    void (*xfsz)(int) = SIG_DFL;
    // A directory in the temporary file's place prevents its creation, a link to /dev/full opens
    // but refuses the data, and the size limit stops the write part way. The link needs no undo,
    // because the failed flush itself must remove it.
    const Case cases[] = {
        {"the temporary file cannot be made", "cannot create",
         [&] { fs::create_directory(tmp); }, [&] { fs::remove(tmp); }},
        {"the disk is full", "cannot write",
         [&] { fs::create_symlink("/dev/full", tmp); }, [] {}},
        {"the file size limit stops the write half way", "cannot write",
         [&] {
             ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
             struct rlimit small = limit;
             // The header line with its line break already takes 17 bytes, so 16 cannot hold the
             // file. Only the soft limit is lowered, which lets undo raise it again without
             // privileges.
             small.rlim_cur = 16;
             xfsz = std::signal(SIGXFSZ, SIG_IGN); // EFBIG instead of the signal
             ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
         },
         [&] {
             ::setrlimit(RLIMIT_FSIZE, &limit);
             std::signal(SIGXFSZ, xfsz);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string old = writeOld();
        SettingsStore s(path_);
        s.setInt("tili", 1);
        s.setString("kQVGAME_UUID", "a new user with a name long enough to need more than one write");
        // Must come after writeOld, which needs a flush that works.
        c.make();
        {
            log::Capture cap;
            bool flushed = s.flush();
            // Undone before the checks, because the size limit holds for the whole process and
            // would also affect other files it writes.
            c.undo();
            EXPECT_FALSE(flushed);
            EXPECT_EQ(cap.count("settings:"), 1);
            EXPECT_EQ(cap.count(c.says), 1);
        }
        // symlink_status does not follow links, so this would catch the /dev/full link having been
        // renamed over the settings file.
        ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(path_)));
        EXPECT_EQ(readBytes(path_), old);
        EXPECT_FALSE(fs::exists(fs::symlink_status(tmp))) << "no temporary file left behind";
        EXPECT_EQ(s.getInt("tili"), 1); // still in memory

        EXPECT_TRUE(s.flush()); // still pending, so written now
        EXPECT_EQ(SettingsStore(path_).getInt("tili"), 1);
    }
}

TEST_F(SettingsFile, CorruptFileIsKeptAsideAndNeverOverwritten) {
    // A header, one line per value with a type letter, key and value, then an end line that
    // repeats the number of values.
    const std::string good = "tovel-settings 1\ni tili=5\nend 1\n";
    // A missing final line break is enough to make a file corrupt, since it may have been cut
    // there. 4294967296 is 2 to the power 32 and would wrap to 0 in 32 bits, so it must be
    // rejected.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"garbage", "\x89PNG\r\n\x1a\n binary"},
        {"empty", ""},
        {"other format", "<plist><dict/></plist>\n"},
        {"cut short", "tovel-settings 1\ni tili=5\n"},
        {"cut mid-line", "tovel-settings 1\ni tili=5\nend 1"},
        {"wrong count", "tovel-settings 1\ni tili=5\nend 2\n"},
        {"text after end", good + "i more=1\n"},
        {"duplicate key", "tovel-settings 1\ni a=1\ni a=2\nend 2\n"},
        {"bad int", "tovel-settings 1\ni tili=five\nend 1\n"},
        {"int out of range", "tovel-settings 1\ni tili=4294967296\nend 1\n"},
        {"bad bool", "tovel-settings 1\nb isTip3=yes\nend 1\n"},
        {"unknown type", "tovel-settings 1\nx k=v\nend 1\n"},
        {"bad escape", "tovel-settings 1\ns k=\\q\nend 1\n"},
        {"cut escape", "tovel-settings 1\ns k=\\x4\nend 1\n"},
        {"no equals", "tovel-settings 1\ns key only\nend 1\n"},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        // Clears the previous case's corrupt-2 file; with that name taken, this case could not
        // expect it again.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        writeBytes(path_, bytes);
        writeBytes(path_ + ".corrupt-1", "an earlier one"); // taken names are skipped
        {
            log::Capture cap;
            SettingsStore s(path_);
            EXPECT_FALSE(s.has("tili"));
            EXPECT_EQ(cap.lines().size(), 1u);
            EXPECT_EQ(cap.count("settings:"), 1);
            EXPECT_EQ(cap.count("corrupt-2"), 1);
            // The store stays usable after a bad load, and its flush creates a new file at the old
            // path.
            s.setInt("tili", 2);
            EXPECT_TRUE(s.flush());
        }
        EXPECT_EQ(readBytes(path_ + ".corrupt-2"), bytes);
        EXPECT_EQ(readBytes(path_ + ".corrupt-1"), "an earlier one");
        EXPECT_EQ(SettingsStore(path_).getInt("tili"), 2);
    }
}

TEST_F(SettingsFile, FlushWritesOnlyWhenSomethingChanged) {
    writeOld();
    SettingsStore s(path_);
    // With the file gone, a flush that writes anything gives itself away by bringing it back.
    fs::remove(path_);
    EXPECT_TRUE(s.flush()); // nothing changed: nothing written
    EXPECT_FALSE(fs::exists(path_));
    s.setInt("tili", 3); // the same value as loaded: still unchanged
    EXPECT_TRUE(s.flush());
    EXPECT_FALSE(fs::exists(path_));
    s.setString("tili", "3"); // same text, other type: a change
    EXPECT_TRUE(s.flush());
    EXPECT_TRUE(fs::exists(path_));
}

TEST(Settings, ProcessStoreIsInMemoryUntilTheHostSetsOne) {
    log::Capture cap;
    // Starts from a new store, whatever was installed earlier in this process.
    setSettings(nullptr);
    SettingsStore& early = settings();
    EXPECT_FALSE(early.persistent());
    early.setInt("tili", 5);
    EXPECT_FALSE(early.flush());
    EXPECT_FALSE(early.flush());
    EXPECT_EQ(cap.count("settings:"), 1); // said once

    auto host = std::make_shared<SettingsStore>();
    setSettings(host);
    EXPECT_EQ(&settings(), host.get());
    EXPECT_EQ(early.getInt("tili"), 5); // a reference taken before stays usable
    setSettings(nullptr);
    EXPECT_NE(&settings(), host.get());
    // Null installs an empty store; it does not bring back the early one, which still holds tili.
    EXPECT_FALSE(settings().has("tili"));
}

TEST_F(SettingsFile, ConcurrentWritersAndFlushesLoseNothing) {
    SettingsStore s(path_);
    constexpr int kThreads = 4, kKeys = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&s, t] {
            for (int i = 0; i < kKeys; ++i) {
                std::string key = "t" + std::to_string(t) + "k" + std::to_string(i);
                s.setInt(key, i);
                // Each thread has its own keys, so the value just set must be read back whatever
                // the others do.
                EXPECT_EQ(s.getInt(key), i);
                // Flushes at 0, 50, 100 and 150, so writes overlap with changes from other
                // threads. The result is not checked here; the flush after the joins has to save
                // what is left.
                if (i % 50 == 0) s.flush();
            }
        });
    }
    for (auto& th : threads) th.join();
    ASSERT_TRUE(s.flush());
    SettingsStore r(path_);
    for (int t = 0; t < kThreads; ++t)
        for (int i = 0; i < kKeys; ++i)
            ASSERT_EQ(r.getInt("t" + std::to_string(t) + "k" + std::to_string(i), -1), i);
}

// A value set while a flush writes the file is not in that file: it stays
// pending and the next flush writes it.
TEST_F(SettingsFile, ValueSetDuringAWriteIsWrittenByTheNextFlush) {
    SettingsStore s(path_);
    s.setInt("tili", 3);
    int writes = 0;
    // Runs during a flush, after the values were encoded. It calls back into the store, so flush
    // must not hold a lock here that setInt would wait for. Only the first run makes a change, so
    // the second flush leaves nothing pending.
    s.setFlushHook([&] {
        if (++writes == 1) s.setInt("tili", 4);
    });
    ASSERT_TRUE(s.flush());
    EXPECT_EQ(SettingsStore(path_).getInt("tili"), 3) << "the file holds what was encoded";
    EXPECT_EQ(s.getInt("tili"), 4);
    ASSERT_TRUE(s.flush());
    EXPECT_EQ(writes, 2) << "the change made during the first write was still pending";
    EXPECT_EQ(SettingsStore(path_).getInt("tili"), 4);
}
