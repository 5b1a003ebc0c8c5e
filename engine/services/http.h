// Asynchronous HTTP on a worker thread (libcurl). The callback runs on the
// main thread, from the main-thread task queue.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct HttpRequest {
    enum class Method { Get, Post };
    Method method = Method::Post;
    std::string url;
    std::string body;   // sent as is for POST
    std::string tag;    // free text handed back with the response
};

struct HttpResponse {
    bool succeeded = false;   // transport worked and the status is 2xx
    long status = 0;          // 0 when no HTTP answer arrived
    std::vector<char> body;
    std::string error;        // transport error text (empty on success)
    std::string tag;
};

class HttpClient {
public:
    using Callback = std::function<void(const HttpResponse&)>;

    HttpClient();
    ~HttpClient(); // waits for the worker to finish the request in flight

    void send(HttpRequest request, Callback callback);
    void setConnectTimeoutSeconds(long s);
    void setTimeoutSeconds(long s);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

HttpClient& http();

} // namespace engine
