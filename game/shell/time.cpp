/*
 * Turns engine clock readings into a millisecond counter, a date text and a random seed.
 */
#include "game/shell/time.h"

#include <cstdio>

#include "engine/core/clock.h"
#include "engine/core/random.h"

int clocktimeGetTime() {
    return engine::clock().millis32();
}

const char* getDate() {
    static char text[64];
    engine::LocalDateTime t = engine::clock().localNow();
    // Without padding, text order is not time order: hour 10 sorts before hour 9.
    std::snprintf(text, sizeof text, "%d-%d-%d %d-%d-%d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return text;
}

void clockSrand() {
    engine::random().seed(engine::clock().timeOfDay().microseconds);
}
