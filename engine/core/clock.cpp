/*
 * Reads time from the system or from a virtual microsecond counter, and holds the process-wide
 * clock that clock() hands out.
 */
#include "engine/core/clock.h"
#include "engine/core/state_archive.h"

#include <sys/time.h>

#include <ctime>

namespace engine {

int32_t Clock::millis32() const {
    TimeOfDay t = timeOfDay();
    // Unsigned arithmetic makes the count wrap, about every 49.7 days, instead of overflowing; the
    // result can be negative.
    uint32_t ms = static_cast<uint32_t>(t.seconds) * 1000u + static_cast<uint32_t>(t.microseconds / 1000);
    return static_cast<int32_t>(ms);
}

TimeOfDay SystemClock::timeOfDay() const {
    timeval tv{};
    gettimeofday(&tv, nullptr);
    return {static_cast<int64_t>(tv.tv_sec), static_cast<int32_t>(tv.tv_usec)};
}

static LocalDateTime fromTm(const std::tm& tm) {
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

LocalDateTime SystemClock::localNow() const {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return fromTm(tm);
}

TimeOfDay VirtualClock::timeOfDay() const {
    int64_t s = now_us_ / 1000000;
    int64_t us = now_us_ % 1000000;
    // Division truncates toward zero, so times before the epoch borrow a second: -1 becomes second
    // -1 and 999999 microseconds.
    if (us < 0) { us += 1000000; --s; }
    return {s, static_cast<int32_t>(us)};
}

LocalDateTime VirtualClock::localNow() const {
    std::tm tm{};
    if (machineZone_) {
        std::time_t t = static_cast<std::time_t>(timeOfDay().seconds);
        localtime_r(&t, &tm);
        return fromTm(tm);
    }
    // Shifting first and converting as UTC keeps the result independent of the machine's zone.
    std::time_t t = static_cast<std::time_t>(timeOfDay().seconds + utcOffset_);
    gmtime_r(&t, &tm);
    return fromTm(tm);
}

void VirtualClock::advance(double seconds) {
    if (seconds <= 0) return;
    // Rounds to the nearest microsecond on each call, so 60 steps of 1/60 s add 1000020.
    now_us_ += static_cast<int64_t>(seconds * 1000000.0 + 0.5);
}

namespace {
std::shared_ptr<Clock>& current() {
    static std::shared_ptr<Clock> c = std::make_shared<SystemClock>();
    return c;
}
} // namespace

Clock& clock() { return *current(); }

// Null installs a fresh system clock. References from clock() dangle once the replaced clock loses
// its last owner.
void setClock(std::shared_ptr<Clock> c) {
    current() = c ? std::move(c) : std::make_shared<SystemClock>();
}

void VirtualClock::visitState(StateArchive& a) {
    a.field("now_us", now_us_);
    a.field("utcOffset", utcOffset_);
    a.field("machineZone", machineZone_);
}

} // namespace engine
