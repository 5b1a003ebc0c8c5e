/*
 * Keeps the session stamps and picks the next request from what is stored. A begin stamp waits in
 * the settings until the game goes to the background, where it forms a pair with the end stamp and
 * joins the user's pending list before onLine is called.
 */
#include "game/online/qv_game_manager.h"

#include "game/online/qv_dictionary.h"
#include "game/online/qv_helper.h"
#include "game/online/qv_http_excute.h"

QVGameManager* QVGameManager::shareQVGameManager() {
    static QVGameManager* instance = [] {
        auto* manager = new QVGameManager();
        manager->retain();
        return manager;
    }();
    return instance;
}

void QVGameManager::gameWillEnterForeground() {
    QVDictionary::create()->setBeginTimeStamp(QVHelper::getTimeStamp());
}

void QVGameManager::gameDidEnterBackground() {
    auto dict = QVDictionary::create();
    std::string end = QVHelper::getTimeStamp();
    dict->setEndTimeStamp(end);
    std::string uuid = dict->getUUID();
    // Sessions are listed by user id, so one that ends before registration is not recorded.
    if (!uuid.empty()) {
        std::string begin = dict->getBeginTimeStamp();
        if (begin.empty()) {
            QVHelper::QVLog("no begin time stamp; session not recorded");
        } else {
            // Begin 1000 and end 5000 give "1000|5000", placed after a comma if older pairs are
            // waiting.
            std::string pair = begin + "|" + end;
            std::string old = dict->getTimeStamp(uuid);
            dict->setTimeStamp(uuid, old.empty() ? pair : old + "," + pair);
        }
    }
    onLine();
}

void QVGameManager::onLine() {
    if (QVDictionary::create()->getUUID().empty()) {
        registWithUUID();
    } else {
        QVHttpExcute::shareQVHttpExcute()->excuteOnline();
    }
}

void QVGameManager::registWithUUID() { QVHttpExcute::shareQVHttpExcute()->excuteRegWithUUID(); }
