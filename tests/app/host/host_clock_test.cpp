// The hosts' clocks: local date and time follow the machine's time zone
// where the clock follows the real time, a fixed zone elsewhere, and a zone
// given with --utc-offset wherever.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <time.h>

#include <string>

#include "app/host/host_options.h"
#include "app/host/host_setup.h"
#include "engine/core/clock.h"
#include "engine/services/settings.h"

namespace {

// Runs with TZ set to a zone far from UTC, so a clock stuck in UTC shows.
class ZoneGuard {
public:
    explicit ZoneGuard(const char* zone) {
        if (const char* old = getenv("TZ")) old_ = old, had_ = true;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ZoneGuard() {
        if (had_)
            setenv("TZ", old_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::string old_;
    bool had_ = false;
};

engine::LocalDateTime expectedLocal(int64_t seconds, int offset, bool machine) {
    std::time_t t = static_cast<std::time_t>(machine ? seconds : seconds + offset);
    std::tm tm{};
    if (machine)
        localtime_r(&t, &tm);
    else
        gmtime_r(&t, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

TEST(HostClock, LocalTimeFollowsTheMachineZoneUnlessAZoneIsGivenOrRunsMustRepeat) {
    ZoneGuard zone("TVL-14"); // UTC+14 (POSIX form, no zone files needed): another date for 14 hours a day
    const struct {
        const char* what;
        host::ClockMode mode;
        const char* utcOffset; // nullptr: the host's default
        bool machineZone;
        int offset;
    } cases[] = {
        {"desktop", host::ClockMode::VirtualFromNow, nullptr, true, 0},
        {"headless", host::ClockMode::Virtual, nullptr, false, 0},
        {"headless at +05:30", host::ClockMode::Virtual, "+05:30", false, 5 * 3600 + 1800},
        {"desktop at -03:00", host::ClockMode::VirtualFromNow, "-03:00", false, -3 * 3600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        host::HostOptions opts;
        if (c.utcOffset) {
            int seconds = 0;
            ASSERT_TRUE(host::parseUtcOffset(c.utcOffset, seconds));
            opts.utcOffsetSeconds = seconds;
        }
        host::configureServices(opts, c.mode);
        const int64_t now = engine::clock().timeOfDay().seconds;
        const engine::LocalDateTime got = engine::clock().localNow();
        const engine::LocalDateTime want = expectedLocal(now, c.offset, c.machineZone);
        EXPECT_EQ(got.year, want.year);
        EXPECT_EQ(got.month, want.month);
        EXPECT_EQ(got.day, want.day);
        EXPECT_EQ(got.hour, want.hour);
        EXPECT_EQ(got.minute, want.minute);
    }
    engine::setClock(nullptr);
    engine::setSettings(nullptr);
}

TEST(HostClock, UtcOffsetsAreSignedHoursAndMinutesUpTo14) {
    const struct {
        const char* text;
        bool ok;
        int seconds;
    } cases[] = {
        {"+00:00", true, 0},      {"+05:30", true, 19800}, {"-09:45", true, -35100}, {"+14:00", true, 50400},
        {"+14:01", false, 0},     {"-03:60", false, 0},    {"05:30", false, 0},      {"+5:30", false, 0},
        {"+05:3x", false, 0},     {"", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        int seconds = 12345;
        EXPECT_EQ(host::parseUtcOffset(c.text, seconds), c.ok);
        if (c.ok) {
            EXPECT_EQ(seconds, c.seconds);
        }
    }
}

} // namespace
