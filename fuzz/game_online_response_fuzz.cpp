// Any bytes as the service's answer, to both response handlers: parsing,
// member checks, the user id rule and the pending-session update must hold
// up without a crash or an exception.
#include "engine/core/log.h"
#include "engine/services/http.h"
#include "engine/services/settings.h"
#include "game/online/qv_dictionary.h"
#include "game/online/qv_helper.h"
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

    // Each input meets a store as empty as the first one did. Replacing the
    // process-wide store for each run would keep every old one alive
    // (setSettings keeps replaced stores so earlier references stay valid),
    // so the keys a run writes are removed again after it instead.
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

    const std::string registered = dict->getUUID();
    if (!registered.empty()) engine::settings().remove(QVHelper::getKeyWithUUID(registered));
    engine::settings().remove(QVHelper::getKeyWithUUID("u-1"));
    engine::settings().remove(QVDictionary::kUUID);
    return 0;
}
