// Time services. Game code reads time only through engine::clock(): the
// desktop uses the system clock, headless runs a virtual clock that the frame
// loop advances by exactly one frame interval per frame.
#pragma once

#include <cstdint>
#include <memory>

namespace engine {

class StateArchive;

struct TimeOfDay {
    int64_t seconds = 0;      // since the epoch
    int32_t microseconds = 0; // 0..999999
};

struct LocalDateTime {
    int year = 1970, month = 1, day = 1; // month 1..12
    int hour = 0, minute = 0, second = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual TimeOfDay timeOfDay() const = 0;
    virtual LocalDateTime localNow() const = 0;
    // Called by the frame loop once per frame with the frame interval.
    virtual void advanceFrame(double /*seconds*/) {}
    // The clock's state, for snapshots of a running game (a system clock has
    // none: it cannot be put back).
    virtual void visitState(StateArchive& a) {}

    // The wrapping 32-bit millisecond counter: seconds * 1000 + us / 1000 in
    // 32-bit arithmetic. Only differences of two readings mean anything.
    int32_t millis32() const;
};

class SystemClock : public Clock {
public:
    TimeOfDay timeOfDay() const override;
    LocalDateTime localNow() const override;
};

// Starts at a given instant and moves only when advanced.
class VirtualClock : public Clock {
public:
    explicit VirtualClock(TimeOfDay start = {1700000000, 0}, int utcOffsetSeconds = 0)
        : now_us_(start.seconds * 1000000 + start.microseconds), utcOffset_(utcOffsetSeconds) {}
    TimeOfDay timeOfDay() const override;
    LocalDateTime localNow() const override;
    void advanceFrame(double seconds) override { advance(seconds); }
    void advance(double seconds);
    void visitState(StateArchive& a) override;
    void set(TimeOfDay t) { now_us_ = t.seconds * 1000000 + t.microseconds; }
    // Local date and time in the machine's time zone (its rules for the
    // clock's instant, summer time included) instead of the fixed offset.
    void followMachineTimeZone(bool on) { machineZone_ = on; }
    bool followsMachineTimeZone() const { return machineZone_; }

private:
    int64_t now_us_;
    int utcOffset_;
    bool machineZone_ = false;
};

// Difference b - a of two millis32 readings, correct across the wrap.
inline int32_t millisSince(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(b) - static_cast<uint32_t>(a));
}

Clock& clock();
// Replaces the process clock; null restores the system clock.
void setClock(std::shared_ptr<Clock> c);

} // namespace engine
