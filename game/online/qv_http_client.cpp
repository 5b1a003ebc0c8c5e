#include "game/online/qv_http_client.h"

#include "game/online/qv_http_excute.h"

QVHttpClient* QVHttpClient::shareQVHttpClient() {
    static QVHttpClient* instance = [] {
        auto* client = new QVHttpClient();
        client->retain();
        return client;
    }();
    return instance;
}

void QVHttpClient::sendRequest(const std::string& url, const std::string& body, engine::Ref* target,
                               Handler handler) {
    engine::HttpRequest request;
    request.method = engine::HttpRequest::Method::Post;
    request.url = url;
    request.body = body;
    request.maxBodyBytes = QVHttpExcute::kMaxAnswerBytes;
    // Reference counts are not atomic: the target is retained and released on
    // the main thread only, and the callback carries a plain pointer.
    if (target) target->retain();
    engine::http().send(std::move(request), [target, handler = std::move(handler)](const engine::HttpResponse& r) {
        if (handler) handler(r);
        if (target) target->release();
    });
}
