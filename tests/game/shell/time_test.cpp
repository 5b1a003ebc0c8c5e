/*
 * Pins the process clock to chosen instants and checks what the shell's time functions derive from
 * it: a 32-bit millisecond counter, a date string and a random seed. Each test calls at() before
 * the function under test, because that installs the virtual clock the function reads.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <memory>

#include "engine/core/clock.h"
#include "engine/core/random.h"
#include "game/shell/time.h"

namespace {

class TimeTest : public ::testing::Test {
protected:
    // The clock and the random source are process-wide, so both are dropped here to keep a fixed
    // time or seed from reaching later tests.
    void TearDown() override {
        engine::setClock(nullptr);
        engine::setRandom(nullptr);
    }
    void at(int64_t seconds, int32_t micros) {
        engine::setClock(std::make_shared<engine::VirtualClock>(engine::TimeOfDay{seconds, micros}));
    }
};

// tm counts years from 1900 and months from 0, hence the two offsets. timegm reads the fields as
// UTC, so the result doesn't depend on the machine's time zone.
int64_t utc(int y, int mo, int d, int h, int mi, int s) {
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    return static_cast<int64_t>(timegm(&tm));
}

} // namespace

TEST_F(TimeTest, MillisecondCounterWrapsAndComparesByDifference) {
    // The 123456 microseconds are cut to 123 ms. The wrapped value is 3487918203, which reads as
    // -807049093 when signed.
    at(1700000000, 123456);
    // 1700000000123 ms modulo 2^32, as a signed 32-bit number.
    EXPECT_EQ(clocktimeGetTime(), static_cast<int32_t>(static_cast<uint32_t>(1700000000123LL & 0xFFFFFFFF)));
    int32_t before = clocktimeGetTime();
    static_cast<engine::VirtualClock&>(engine::clock()).advance(1800.0);
    EXPECT_EQ(engine::millisSince(before, clocktimeGetTime()), 1800000);

    // Across the wrap of the 32-bit value.
    at(4294967, 200000); // 4294967200 ms, just below 2^32
    // Reads as -96 when signed; half a second later the counter is 404, and the difference is
    // still 500.
    int32_t a = clocktimeGetTime();
    static_cast<engine::VirtualClock&>(engine::clock()).advance(0.5);
    EXPECT_EQ(engine::millisSince(a, clocktimeGetTime()), 500);
}

TEST_F(TimeTest, DateHasNoLeadingZeros) {
    at(utc(2014, 3, 7, 9, 5, 30), 0);
    EXPECT_STREQ(getDate(), "2014-3-7 9-5-30");
    at(utc(2021, 12, 31, 23, 59, 9), 0);
    EXPECT_STREQ(getDate(), "2021-12-31 23-59-9");
}

TEST_F(TimeTest, SeedComesFromTheMicroseconds) {
    at(1700000000, 654321);
    clockSrand();
    // Seeded with the microseconds alone: the 1700000000 seconds must not enter the seed.
    engine::Rand48 expected(654321);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(engine::random().next(), expected.next());
}
