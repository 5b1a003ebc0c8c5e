/*
 * Checks the building blocks under the online client without a server: the digest, the time stamp,
 * form encoding, the log function and the key names of the stored values. Each test works on a
 * settings store of its own, and those that need a digest alphabet or a time put it in place
 * before the call. Expected values are written out or worked out in the test, so that a helper is
 * not compared with itself.
 */
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/services/settings.h"
#include "game/online/qv_dictionary.h"
#include "game/online/qv_form.h"
#include "game/online/qv_helper.h"
#include "game/online/qv_settings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Needs no folder or requests, so it stands apart from OnlineTest. A store without a path starts
// each test with no alphabet set, which is what the default digest relies on.
class HelperTest : public ::testing::Test {
protected:
    void SetUp() override { engine::setSettings(std::make_shared<engine::SettingsStore>()); }
    void TearDown() override {
        engine::setSettings(nullptr);
        // Only the time stamp test installs a clock, but it is process-wide and has to be removed
        // again.
        engine::setClock(nullptr);
    }
    engine::log::Capture log_;
};

// RFC 1321 test suite digests.
struct DigestCase {
    const char* text;
    const char* hex;
};
const DigestCase kRfc1321[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

TEST_F(HelperTest, DigestIsMd5WrittenWithTheAlphabetSetting) {
    // Default alphabet: plain lower-case hex.
    for (const auto& c : kRfc1321) EXPECT_EQ(QVHelper::getMd5(c.text), c.hex) << c.text;

    // Another alphabet: every hex digit d becomes alphabet[d].
    const std::string alphabet = "ponmlkjihgfedcba";
    // Reversed letters change every hex digit: the digest of "abc" starts with 9, which becomes
    // "g", and even "a" becomes "f".
    engine::settings().setString(QVSettings::kAlphabetKey, alphabet);
    for (const auto& c : kRfc1321) {
        std::string expected;
        for (char h : std::string(c.hex)) expected += alphabet[std::stoi(std::string(1, h), nullptr, 16)];
        EXPECT_EQ(QVHelper::getMd5(c.text), expected) << c.text;
    }
}

TEST_F(HelperTest, UnusableAlphabetGivesNoDigestAndOneLine) {
    // In turn: fifteen characters, seventeen, sixteen with "e" twice, sixteen with a space among
    // them, and none at all.
    for (const char* bad : {"0123456789abcde", "0123456789abcdef0", "0123456789abcdee", "0123456789abcd f",
                            ""}) {
        engine::settings().setString(QVSettings::kAlphabetKey, bad);
        log_.clear();
        EXPECT_EQ(QVHelper::getMd5("abc"), "") << '"' << bad << '"';
        // The line must name the setting, so that whoever reads the log knows which value to
        // correct.
        EXPECT_EQ(log_.count(QVSettings::kAlphabetKey), 1) << '"' << bad << '"';
    }
}

TEST_F(HelperTest, TimeStampIsWholeSecondsAndThreeZeros) {
    struct Case {
        engine::TimeOfDay at;
        const char* stamp;
    };
    // The fraction is dropped, not rounded: 999999 microseconds add nothing, and one and a half
    // seconds give "1000" rather than "1500". Zero gives "0000", because the zeros are appended as
    // text and not multiplied in.
    for (const Case& c : {Case{{1700000000, 0}, "1700000000000"}, Case{{1700000000, 999999}, "1700000000000"},
                          Case{{1, 500000}, "1000"}, Case{{0, 0}, "0000"}}) {
        engine::setClock(std::make_shared<engine::VirtualClock>(c.at));
        EXPECT_EQ(QVHelper::getTimeStamp(), c.stamp);
    }
}

TEST_F(HelperTest, FormEncodingKeepsUnreservedAndEscapesTheRest) {
    struct Case {
        const char* value;
        const char* encoded;
    };
    // A space becomes "%20" and not "+", "%" itself is escaped, and a character outside ASCII is
    // escaped byte by byte, so "é" takes two escapes.
    for (const Case& c : {Case{"AZaz09", "AZaz09"}, Case{"-_.~", "-_.~"}, Case{"0.1", "0.1"},
                          Case{"a&b=c", "a%26b%3Dc"}, Case{"1|2,3|4", "1%7C2%2C3%7C4"}, Case{"a b+c", "a%20b%2Bc"},
                          Case{"100%", "100%25"}, Case{"é", "%C3%A9"}, Case{"\n", "%0A"}, Case{"", ""}}) {
        EXPECT_EQ(QVForm::encode(c.value), c.encoded) << c.value;
    }
    QVForm form;
    // The "&" and "=" inside the value are escaped, so the only bare ones left are the separators
    // that add() writes.
    form.add("p", "x&y=1").add("type", "1");
    EXPECT_EQ(form.text(), "p=x%26y%3D1&type=1");
}

TEST_F(HelperTest, LogLinesCarryThePrefixAndAreCutAtACharacterBoundary) {
    QVHelper::QVLog("配置初始化错误!");
    QVHelper::QVLog("code %d", -2);
    // 16382 ASCII bytes and a three-byte character straddle the limit.
    std::string longText(QVHelper::kMaxLogText - 1, 'x');
    // The limit falls after the first byte of this character. Keeping that byte would leave broken
    // UTF-8 in the log, so the whole character goes, and the text after it too.
    longText += "错yyy";
    QVHelper::QVLog("%s", longText.c_str());
    auto lines = log_.lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Quorvel游戏SDK: 配置初始化错误!");
    EXPECT_EQ(lines[1], "Quorvel游戏SDK: code -2");
    // The prefix does not count towards the limit: the text alone fills it up to the last byte.
    EXPECT_EQ(lines[2], std::string("Quorvel游戏SDK: ") + std::string(QVHelper::kMaxLogText - 1, 'x'));
}

// The names are literals here because they are the format of stores already written: after a
// rename, a stored user id would no longer be found.
TEST_F(HelperTest, DictionaryUsesTheStoredKeyNames) {
    auto dict = QVDictionary::create();
    dict->setUUID("u-1");
    dict->setAppID("app");
    dict->setChannel("ch");
    dict->setDeviceID("dev");
    dict->setBeginTimeStamp("1000");
    dict->setEndTimeStamp("2000");
    dict->setTimeStamp("u-1", "1000|2000");
    // Has to be read before the switch is set, as it checks the value of a missing key.
    EXPECT_FALSE(dict->getIsOpenStatistics()); // absent = off
    dict->setIsOpenStatistics(true);

    engine::SettingsStore& s = engine::settings();
    EXPECT_EQ(s.getString("kQVGAME_UUID"), "u-1");
    EXPECT_EQ(s.getString("kQVGAME_APPID"), "app");
    EXPECT_EQ(s.getString("kQVGAME_CHANNEL"), "ch");
    EXPECT_EQ(s.getString("kQVGAME_DEVICEID"), "dev");
    EXPECT_EQ(s.getString("kQVGAME_WILLENGERTIME"), "1000");
    EXPECT_EQ(s.getString("kQVGAME_DIDENGERTIME"), "2000");
    // The user id is appended to the key, so each user id has pending sessions of its own.
    EXPECT_EQ(s.getString("kQVGAME_TIMESTAMPu-1"), "1000|2000");
    EXPECT_TRUE(s.getBool("kQVGAME_IOS"));
    EXPECT_EQ(dict->getStrWithDictionary("absent"), "");
}

} // namespace
