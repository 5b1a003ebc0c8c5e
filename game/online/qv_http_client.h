// The online client's transport: a POST through the engine's HTTP client.
// The request runs on the HTTP worker thread; the handler runs on the main
// thread with the response.
#pragma once

#include "engine/core/ref.h"
#include "engine/services/http.h"

#include <functional>
#include <string>

class QVHttpClient : public engine::Ref {
public:
    using Handler = std::function<void(const engine::HttpResponse&)>;

    // Made on first use, never freed.
    static QVHttpClient* shareQVHttpClient();

    // Main thread only. target is retained until the handler has run; the
    // handler must not hold references of its own (it travels through the
    // worker thread). No headers are set.
    void sendRequest(const std::string& url, const std::string& body, engine::Ref* target, Handler handler);
};
