// Asynchronous HTTP on one worker thread (libcurl). Requests run one at a
// time, in the order sent; each callback runs on the main thread, from the
// main-thread task queue, in the same order. Certificates are always checked;
// only http and https URLs are fetched; redirects are not followed.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct HttpRequest {
    enum class Method { Get, Post };
    static constexpr size_t kDefaultMaxBodyBytes = 64u << 20;

    Method method = Method::Post;
    std::string url;
    std::string body;   // sent as is for POST (no headers are added besides libcurl's own)
    std::string tag;    // free text handed back with the response
    // The longest answer body taken. A longer one is not read to its end (nor
    // at all when its length is announced): the request fails with
    // bodyTooLarge set and no body.
    size_t maxBodyBytes = kDefaultMaxBodyBytes;
};

struct HttpResponse {
    bool succeeded = false;   // transport worked and the status is 2xx
    long status = 0;          // 0 when no complete HTTP answer arrived
    std::vector<char> body;   // the answer's body, also for non-2xx answers; empty without one
    std::string error;        // why it did not succeed: the transport's error text, or
                              // "HTTP status N" for a non-2xx answer; empty on success
    bool bodyTooLarge = false; // the answer was longer than the request's maxBodyBytes
    std::string tag;
};

class HttpClient {
public:
    using Callback = std::function<void(const HttpResponse&)>;

    static constexpr long kDefaultConnectTimeoutSeconds = 10;
    static constexpr long kDefaultTimeoutSeconds = 30;

    HttpClient();
    // Cancels the requests not yet started, aborts the one in flight and joins
    // the worker. Callbacks not yet run are dropped, also those already in the
    // main-thread queue. Destroy it on the main thread.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Safe from any thread. A null callback sends without an answer.
    void send(HttpRequest request, Callback callback);
    // Apply to requests started afterwards; a value below 1 is refused (logged).
    void setConnectTimeoutSeconds(long s);
    void setTimeoutSeconds(long s);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The process-wide client, made on first use and joined at exit.
HttpClient& http();

} // namespace engine
