/*
 * Passes game events on to the shared manager, reading the stored statistics switch afresh at each
 * call, so a changed switch counts from the next event on.
 */
#include "game/online/qv_game.h"

#include "game/online/qv_dictionary.h"
#include "game/online/qv_game_manager.h"

namespace {
bool statisticsOn() { return QVDictionary::create()->getIsOpenStatistics(); }
} // namespace

void QVGame::gameWillEnterForeground() {
    if (statisticsOn()) QVGameManager::shareQVGameManager()->gameWillEnterForeground();
}

void QVGame::gameDidEnterBackground() {
    if (statisticsOn()) QVGameManager::shareQVGameManager()->gameDidEnterBackground();
}

void QVGame::onLine() {
    if (statisticsOn()) QVGameManager::shareQVGameManager()->onLine();
}
