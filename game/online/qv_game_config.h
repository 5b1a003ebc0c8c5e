// The host's configuration entry of the online client.
#pragma once

#include <string>

class QVGameConfig {
public:
    // Main thread only. Records the begin time stamp and, when the three
    // texts differ from the stored ones (or no user id is stored), stores
    // them with an empty user id and registers if the statistics switch is
    // on. Returns false (one log line, nothing stored) when a text is empty.
    static bool initQVGame(const std::string& appId, const std::string& channel, const std::string& deviceId,
                           bool openStatistics);
};
