// Decides which request the online client sends: registration while no user
// id is stored, otherwise a report of the pending sessions. Main thread only.
#pragma once

#include "engine/core/ref.h"

class QVGameManager : public engine::Ref {
public:
    // Made on first use, never freed.
    static QVGameManager* shareQVGameManager();

    // Stores now as the begin time stamp.
    void gameWillEnterForeground();
    // Stores now as the end time stamp, adds the session since the begin
    // stamp to the user's pending sessions, then onLine().
    void gameDidEnterBackground();
    void onLine();
    void registWithUUID();
};
