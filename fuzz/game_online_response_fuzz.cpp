// Any bytes as the service's answer, to both response handlers: parsing,
// member checks, the user id rule and the pending-session update must hold
// up without a crash or an exception.
#include "engine/core/log.h"
#include "engine/services/http.h"
#include "engine/services/settings.h"
#include "game/online/qv_dictionary.h"
#include "game/online/qv_http_excute.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = [] {
        engine::log::setSink([](engine::log::Level, const std::string&) {});
        // An in-memory store: flush() writes nothing.
        engine::setSettings(std::make_shared<engine::SettingsStore>());
        return true;
    }();
    (void)ready;

    auto dict = QVDictionary::create();
    dict->setUUID("");
    dict->setTimeStamp("u-1", "1|2,3|4");

    engine::HttpResponse response;
    response.succeeded = true;
    response.status = 200;
    response.body.assign(reinterpret_cast<const char*>(data), reinterpret_cast<const char*>(data) + size);

    QVHttpExcute* excute = QVHttpExcute::shareQVHttpExcute();
    excute->httpCallBackRegister(response);
    excute->httpCallBackOnLine(response, "u-1", "1|2");
    return 0;
}
