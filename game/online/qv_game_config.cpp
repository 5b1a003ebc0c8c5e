#include "game/online/qv_game_config.h"

#include "game/online/qv_dictionary.h"
#include "game/online/qv_game_manager.h"
#include "game/online/qv_helper.h"

bool QVGameConfig::initQVGame(const std::string& appId, const std::string& channel, const std::string& deviceId,
                              bool openStatistics) {
    if (appId.empty() || channel.empty() || deviceId.empty()) {
        QVHelper::QVLog("配置初始化错误!");
        return false;
    }
    auto dict = QVDictionary::create();
    std::string uuid = dict->getUUID();
    std::string oldAppId = dict->getAppID();
    std::string oldChannel = dict->getChannel();
    std::string oldDeviceId = dict->getDeviceID();
    QVGameManager* manager = QVGameManager::shareQVGameManager();
    manager->gameWillEnterForeground();

    // The switch is the host's (and the player's) choice every time; a
    // registered installation keeps its user id when only the switch moves.
    dict->setIsOpenStatistics(openStatistics);
    if (!uuid.empty() && oldAppId == appId && oldChannel == channel && oldDeviceId == deviceId) {
        return true;
    }
    dict->setUUID("");
    dict->setAppID(appId);
    dict->setChannel(channel);
    dict->setDeviceID(deviceId);
    // With statistics off nothing leaves the device; registration follows
    // when the switch is turned on.
    if (openStatistics) manager->registWithUUID();
    return true;
}
