// Values the level runtime keeps across frames and levels (internal to
// game/level): the failure handling's armed flag and failure time, and the
// time of the last achievement pop-up (ms clock of game/shell/time.h).
#pragma once

struct LevelEndState {
    bool armed = true;
    int failuretime = 0;
    int lastpopup = 0;
};

LevelEndState& levelEndState();
