#include "engine/services/http.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <curl/curl.h>
#include <cstdint>
#include <deque>
#include <limits>
#include <mutex>
#include <system_error>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/process_seal.h"
#include "engine/core/task_queue.h"

namespace engine {
namespace {

struct Transfer {
    std::vector<char> body;
    size_t maxBody = 0;
    bool tooLarge = false;
    const std::atomic<bool>* abort = nullptr;
};

size_t onData(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    if (n > t->maxBody - t->body.size()) {
        t->tooLarge = true;
        return 0; // makes libcurl stop with a write error
    }
    t->body.insert(t->body.end(), data, data + n);
    return n;
}

// Called often during a transfer (also while connecting): lets the destructor
// abort the request in flight instead of waiting for its time-out.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transfer*>(user)->abort->load() ? 1 : 0;
}

void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        CURLcode rc = curl_global_init(CURL_GLOBAL_DEFAULT);
        if (rc != CURLE_OK) log::error("http: libcurl did not start: %s", curl_easy_strerror(rc));
    });
}

} // namespace

struct HttpClient::Impl {
    struct Job {
        HttpRequest request;
        Callback callback;
    };

    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Job> jobs;    // guarded by mutex
    bool stopping = false;   // guarded by mutex
    std::atomic<bool> abort{false};
    std::atomic<long> connectTimeout{kDefaultConnectTimeoutSeconds};
    std::atomic<long> totalTimeout{kDefaultTimeoutSeconds};
    // Read by the callbacks queued on the main thread: false once the client is gone.
    std::shared_ptr<std::atomic<bool>> alive = std::make_shared<std::atomic<bool>>(true);
    std::thread worker;

    void run();
    HttpResponse perform(CURL* curl, const HttpRequest& request);
};

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) {
    initCurlOnce();
    mainQueue(); // made before us, so it outlives a process-wide client at exit
    impl_->worker = std::thread([impl = impl_.get()] { impl->run(); });
}

HttpClient::~HttpClient() {
    impl_->alive->store(false);
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        impl_->stopping = true;
        impl_->jobs.clear();
    }
    impl_->abort.store(true);
    impl_->wake.notify_all();
    impl_->worker.join();
}

void HttpClient::send(HttpRequest request, Callback callback) {
    // A sealed copy sends nothing and gets no answer. (Its worker thread and
    // that thread's lock belong to the original process.)
    if (isProcessSealed()) return;
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        if (impl_->stopping) return;
        impl_->jobs.push_back(Impl::Job{std::move(request), std::move(callback)});
    }
    impl_->wake.notify_one();
}

void HttpClient::setConnectTimeoutSeconds(long s) {
    if (s < 1) {
        log::warn("http: connect time-out of %ld s refused", s);
        return;
    }
    impl_->connectTimeout.store(s);
}

void HttpClient::setTimeoutSeconds(long s) {
    if (s < 1) {
        log::warn("http: time-out of %ld s refused", s);
        return;
    }
    impl_->totalTimeout.store(s);
}

void HttpClient::Impl::run() {
    CURL* curl = curl_easy_init(); // one handle for all requests: it keeps connections open
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(mutex);
            wake.wait(lock, [this] { return stopping || !jobs.empty(); });
            if (stopping) break;
            job = std::move(jobs.front());
            jobs.pop_front();
        }
        HttpResponse response;
        if (curl) {
            response = perform(curl, job.request);
        } else {
            response.error = "libcurl could not make a handle";
        }
        response.tag = job.request.tag;
        if (abort.load() || !job.callback) continue;
        mainQueue().post([alive = alive, callback = std::move(job.callback),
                          response = std::move(response)] {
            if (alive->load()) callback(response);
        });
    }
    if (curl) curl_easy_cleanup(curl);
}

HttpResponse HttpClient::Impl::perform(CURL* curl, const HttpRequest& request) {
    HttpResponse response;
    if (request.url.empty()) {
        response.error = "empty URL";
        return response;
    }
    curl_easy_reset(curl);
    Transfer transfer;
    transfer.abort = &abort;
    transfer.maxBody = request.maxBodyBytes;
    char errorText[CURL_ERROR_SIZE] = {0};
    curl_slist* headers = nullptr;

    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
#if LIBCURL_VERSION_NUM >= 0x075500
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
#else
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, connectTimeout.load());
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, totalTimeout.load());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onData);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    // An announced length over the limit ends the transfer before any of the
    // body is read; an unannounced one ends in onData at the first chunk past it.
    const auto announcedLimit = std::min<uintmax_t>(request.maxBodyBytes, std::numeric_limits<curl_off_t>::max());
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(announcedLimit));
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    if (request.method == HttpRequest::Method::Post) {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
        // Large bodies would otherwise wait for a "100 Continue" first.
        headers = curl_slist_append(headers, "Expect:");
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    } else {
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    }

    CURLcode rc = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, nullptr);
    curl_slist_free_all(headers);

    response.body = std::move(transfer.body);
    if (transfer.tooLarge || rc == CURLE_FILESIZE_EXCEEDED) {
        response.error = "response body larger than " + std::to_string(request.maxBodyBytes) + " bytes";
        response.bodyTooLarge = true;
        response.status = 0;
        response.body.clear();
    } else if (rc != CURLE_OK) {
        // A cut-off answer is no answer: nobody may read half a body as a result.
        response.error = errorText[0] ? errorText : curl_easy_strerror(rc);
        // libcurl's text says "Couldn't connect"; callers also need the system's
        // reason ("No route to host" means no network, "Connection refused" not).
        // (Only for connect failures: the handle keeps the last errno otherwise.)
        long osErrno = 0;
        if (rc == CURLE_COULDNT_CONNECT) curl_easy_getinfo(curl, CURLINFO_OS_ERRNO, &osErrno);
        if (osErrno != 0) {
            std::string reason = std::generic_category().message(static_cast<int>(osErrno));
            if (response.error.find(reason) == std::string::npos) response.error += " (" + reason + ")";
        }
        response.status = 0;
        response.body.clear();
    } else if (response.status < 200 || response.status > 299) {
        response.error = "HTTP status " + std::to_string(response.status);
    } else {
        response.succeeded = true;
    }
    return response;
}

HttpClient& http() {
    static HttpClient client;
    return client;
}

} // namespace engine
