/*
 * Maps the online client's named values to string and bool entries in the shared settings store.
 * Each named setter or getter picks a key and goes through one of the four generic methods, which
 * alone, besides flush, touch the store. Since no object keeps a value, separate instances work on
 * the same data, and callers can create one wherever they need it.
 */
#include "game/online/qv_dictionary.h"

#include "engine/services/settings.h"
#include "game/online/qv_helper.h"

engine::RefPtr<QVDictionary> QVDictionary::create() { return engine::make<QVDictionary>(); }

void QVDictionary::setUUID(const std::string& uuid) { saveStrWithDictionary(kUUID, uuid); }
std::string QVDictionary::getUUID() const { return getStrWithDictionary(kUUID); }

void QVDictionary::setAppID(const std::string& appId) { saveStrWithDictionary(kAppID, appId); }
std::string QVDictionary::getAppID() const { return getStrWithDictionary(kAppID); }

void QVDictionary::setChannel(const std::string& channel) { saveStrWithDictionary(kChannel, channel); }
std::string QVDictionary::getChannel() const { return getStrWithDictionary(kChannel); }

void QVDictionary::setDeviceID(const std::string& deviceId) { saveStrWithDictionary(kDeviceID, deviceId); }
std::string QVDictionary::getDeviceID() const { return getStrWithDictionary(kDeviceID); }

void QVDictionary::setIsOpenStatistics(bool open) { saveBoolWithDictionary(kOpenStatistics, open); }
bool QVDictionary::getIsOpenStatistics() const { return getBoolWithDictionary(kOpenStatistics); }

void QVDictionary::setBeginTimeStamp(const std::string& stamp) { saveStrWithDictionary(kBeginTimeStamp, stamp); }
std::string QVDictionary::getBeginTimeStamp() const { return getStrWithDictionary(kBeginTimeStamp); }

void QVDictionary::setEndTimeStamp(const std::string& stamp) { saveStrWithDictionary(kEndTimeStamp, stamp); }
std::string QVDictionary::getEndTimeStamp() const { return getStrWithDictionary(kEndTimeStamp); }

// The key contains the user id, so each user has a separate list: id "abc" gives
// "kQVGAME_TIMESTAMPabc". The text replaces the stored list; to append, read the list first and
// write back the whole.
void QVDictionary::setTimeStamp(const std::string& uuid, const std::string& sessions) {
    saveStrWithDictionary(QVHelper::getKeyWithUUID(uuid), sessions);
}

std::string QVDictionary::getTimeStamp(const std::string& uuid) const {
    return getStrWithDictionary(QVHelper::getKeyWithUUID(uuid));
}

void QVDictionary::saveStrWithDictionary(const std::string& key, const std::string& text) {
    engine::settings().setString(key, text);
}

std::string QVDictionary::getStrWithDictionary(const std::string& key) const {
    return engine::settings().getString(key);
}

void QVDictionary::saveBoolWithDictionary(const std::string& key, bool flag) {
    engine::settings().setBool(key, flag);
}

bool QVDictionary::getBoolWithDictionary(const std::string& key) const {
    return engine::settings().getBool(key);
}

// Concerns the whole store, not just the keys named in this class.
void QVDictionary::flush() { engine::settings().flush(); }
