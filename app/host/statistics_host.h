// The host's side of the online client: the settings it starts the client
// with and the installation's own id. Read from the key/value settings store
// (engine::settings()) at launch:
//
//   "statistics"          1 = send usage statistics; absent (a fresh
//                         install) or anything else = off, and nothing is sent
//   "statistics.appId"    the application id (default kDefaultAppId)
//   "statistics.channel"  the channel (default kDefaultChannel)
//   "installationId"      made once, on the first launch, and kept: 32
//                         random hexadecimal digits
//
// Main thread only.
#pragma once

#include <string>

namespace host {

inline constexpr const char* kStatisticsKey = "statistics";
inline constexpr const char* kStatisticsAppIdKey = "statistics.appId";
inline constexpr const char* kStatisticsChannelKey = "statistics.channel";
inline constexpr const char* kInstallationIdKey = "installationId";
inline constexpr const char* kDefaultAppId = "tovel";
inline constexpr const char* kDefaultChannel = "desktop";

// The stored installation id; the first call makes and stores one.
std::string installationId();

// Hands the settings above to QVGameConfig::initQVGame. Returns its answer.
bool startStatistics();

} // namespace host
