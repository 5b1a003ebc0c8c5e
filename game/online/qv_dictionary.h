// The online client's keys in the engine's key/value settings store. The
// wrapper holds nothing: every getter reads the store, every setter writes it.
#pragma once

#include "engine/core/ref.h"

#include <string>

class QVDictionary : public engine::Ref {
public:
    static constexpr const char* kUUID = "kQVGAME_UUID";
    static constexpr const char* kAppID = "kQVGAME_APPID";
    static constexpr const char* kChannel = "kQVGAME_CHANNEL";
    static constexpr const char* kDeviceID = "kQVGAME_DEVICEID";
    static constexpr const char* kOpenStatistics = "kQVGAME_IOS";
    static constexpr const char* kBeginTimeStamp = "kQVGAME_WILLENGERTIME";
    static constexpr const char* kEndTimeStamp = "kQVGAME_DIDENGERTIME";

    static engine::RefPtr<QVDictionary> create();

    void setUUID(const std::string& uuid);
    std::string getUUID() const;
    void setAppID(const std::string& appId);
    std::string getAppID() const;
    void setChannel(const std::string& channel);
    std::string getChannel() const;
    void setDeviceID(const std::string& deviceId);
    std::string getDeviceID() const;
    void setIsOpenStatistics(bool open);
    bool getIsOpenStatistics() const;
    void setBeginTimeStamp(const std::string& stamp);
    std::string getBeginTimeStamp() const;
    void setEndTimeStamp(const std::string& stamp);
    std::string getEndTimeStamp() const;

    // Sessions not yet reported for a user id: "begin|end" pairs joined by ",".
    void setTimeStamp(const std::string& uuid, const std::string& sessions);
    std::string getTimeStamp(const std::string& uuid) const;

    void saveStrWithDictionary(const std::string& key, const std::string& text);
    std::string getStrWithDictionary(const std::string& key) const; // absent -> ""
    void saveBoolWithDictionary(const std::string& key, bool flag);
    bool getBoolWithDictionary(const std::string& key) const;       // absent -> false
    // Writes the store to disk now.
    void flush();
};
