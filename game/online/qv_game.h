// The online client's entry points. Each does nothing while the statistics
// switch ("kQVGAME_IOS") is off. Main thread only.
#pragma once

class QVGame {
public:
    static void gameWillEnterForeground();
    static void gameDidEnterBackground();
    // Called by the start screen each time it builds its title screen.
    static void onLine();
};
