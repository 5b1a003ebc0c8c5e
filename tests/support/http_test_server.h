// A small HTTP/1.1 server on loopback for tests of HTTP clients. One thread
// serves one connection at a time and closes it after the answer
// ("Connection: close"). Every request is recorded for the test to inspect.
//
//     testsupport::HttpTestServer server;
//     server.setResponse("/reg.action", {200, R"({"c":0,"uuid":"u1"})"});
//     ... send to server.url("/reg.action") ...
//     EXPECT_EQ(server.requests().at(0).body, "p=app&imei=...");
//
// Answers are chosen by the request's path (the target without its query):
// a fixed answer set with setResponse, else the handler, else 404.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testsupport {

struct HttpTestRequest {
    std::string method;  // "GET", "POST"
    std::string target;  // as sent: "/status.action?"
    std::vector<std::pair<std::string, std::string>> headers; // in order, names as sent
    std::string body;

    std::string path() const { return target.substr(0, target.find('?')); }
    bool hasHeader(const std::string& name) const { return findHeader(name) != nullptr; }
    // The value of a header (names compared without case), "" when absent.
    std::string header(const std::string& name) const {
        const std::string* v = findHeader(name);
        return v ? *v : std::string();
    }

private:
    static bool sameName(const std::string& a, const std::string& b) {
        return a.size() == b.size() &&
               std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   return std::tolower(static_cast<unsigned char>(x)) ==
                          std::tolower(static_cast<unsigned char>(y));
               });
    }
    const std::string* findHeader(const std::string& name) const {
        for (const auto& [n, v] : headers)
            if (sameName(n, name)) return &v;
        return nullptr;
    }
};

struct HttpTestResponse {
    int status = 200;
    std::string body;
    int delayMs = 0; // wait this long before answering; stopping the server ends the wait
    std::string contentType = "text/plain";
    bool announceLength = true; // false: no Content-Length, the body ends where the connection does
};

class HttpTestServer {
public:
    // Called on the server thread.
    using Handler = std::function<HttpTestResponse(const HttpTestRequest&)>;

    // Listens on 127.0.0.1 at a free port; ok() tells whether it could.
    HttpTestServer() {
        listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (listenFd_ < 0) return;
        int one = 1;
        ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr = loopback(0);
        socklen_t len = sizeof addr;
        if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::listen(listenFd_, 16) != 0 ||
            ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
            ::close(listenFd_);
            listenFd_ = -1;
            return;
        }
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { serve(); });
    }

    ~HttpTestServer() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();
        if (listenFd_ >= 0) ::close(listenFd_);
    }

    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    bool ok() const { return listenFd_ >= 0; }
    uint16_t port() const { return port_; }
    // "http://127.0.0.1:<port>" followed by the target ("/echo").
    std::string url(const std::string& target) const {
        return "http://127.0.0.1:" + std::to_string(port_) + target;
    }

    void setResponse(const std::string& path, HttpTestResponse response) {
        std::lock_guard<std::mutex> lock(mutex_);
        fixed_[path] = std::move(response);
    }
    void setHandler(Handler handler) {
        std::lock_guard<std::mutex> lock(mutex_);
        handler_ = std::move(handler);
    }

    // The requests received so far, in order (recorded before they are answered).
    std::vector<HttpTestRequest> requests() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return requests_;
    }
    size_t requestCount() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return requests_.size();
    }

    // A loopback port with nothing listening (bound, then closed), so a
    // connection to it is refused.
    static uint16_t refusedPort() {
        int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return 0;
        sockaddr_in addr = loopback(0);
        socklen_t len = sizeof addr;
        uint16_t port = 0;
        if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
            port = ntohs(addr.sin_port);
        ::close(fd);
        return port;
    }

private:
    static constexpr size_t kMaxHeaderBytes = 64 * 1024;
    static constexpr size_t kMaxBodyBytes = 256u << 20;
    static constexpr int kPollMs = 20;

    int listenFd_ = -1;
    uint16_t port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_; // guards everything below
    std::condition_variable wake_;
    bool stop_ = false;
    std::map<std::string, HttpTestResponse> fixed_;
    Handler handler_;
    std::vector<HttpTestRequest> requests_;

    static sockaddr_in loopback(uint16_t port) {
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(port);
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return addr;
    }

    bool stopping() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return stop_;
    }

    // Waits until fd is readable; false when the server stops or time runs out.
    bool waitReadable(int fd, std::chrono::steady_clock::time_point deadline) const {
        while (!stopping()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            pollfd p{fd, POLLIN, 0};
            int n = ::poll(&p, 1, kPollMs);
            if (n > 0) return true;
            if (n < 0 && errno != EINTR) return false;
        }
        return false;
    }

    void serve() {
        while (!stopping()) {
            if (!waitReadable(listenFd_, std::chrono::steady_clock::time_point::max())) continue;
            int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            serveConnection(fd);
            ::close(fd);
        }
    }

    static void sendAll(int fd, const std::string& data) {
        size_t done = 0;
        while (done < data.size()) {
            ssize_t n = ::send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return; // the client went away
            done += static_cast<size_t>(n);
        }
    }

    static std::string lower(std::string s) {
        for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    }

    bool readRequest(int fd, HttpTestRequest& req) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        std::string data;
        size_t headerEnd;
        char buf[65536];
        while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos) {
            if (data.size() > kMaxHeaderBytes || !waitReadable(fd, deadline)) return false;
            ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) return false;
            data.append(buf, static_cast<size_t>(n));
        }
        // Request line, then "Name: value" lines.
        size_t lineEnd = data.find("\r\n");
        std::string line = data.substr(0, lineEnd);
        size_t sp1 = line.find(' '), sp2 = line.rfind(' ');
        if (sp1 == std::string::npos || sp2 == sp1) return false;
        req.method = line.substr(0, sp1);
        req.target = line.substr(sp1 + 1, sp2 - sp1 - 1);
        size_t pos = lineEnd + 2;
        while (pos < headerEnd) {
            size_t end = data.find("\r\n", pos);
            std::string h = data.substr(pos, end - pos);
            pos = end + 2;
            size_t colon = h.find(':');
            if (colon == std::string::npos) return false;
            std::string value = h.substr(colon + 1);
            value.erase(0, value.find_first_not_of(' '));
            req.headers.emplace_back(h.substr(0, colon), value);
        }
        size_t length = 0;
        if (req.hasHeader("Content-Length")) {
            std::string v = req.header("Content-Length");
            auto r = std::from_chars(v.data(), v.data() + v.size(), length);
            if (r.ec != std::errc() || length > kMaxBodyBytes) return false;
        }
        if (lower(req.header("Expect")) == "100-continue") sendAll(fd, "HTTP/1.1 100 Continue\r\n\r\n");
        req.body = data.substr(headerEnd + 4);
        while (req.body.size() < length) {
            if (!waitReadable(fd, deadline)) return false;
            ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) return false;
            req.body.append(buf, static_cast<size_t>(n));
        }
        req.body.resize(length);
        return true;
    }

    static const char* reason(int status) {
        switch (status) {
            case 200: return "OK";
            case 404: return "Not Found";
            case 500: return "Internal Server Error";
            default: return "Status";
        }
    }

    // Waits before answering; false when the server stops or the client gave
    // up meanwhile (so a timed-out client does not hold up the next one).
    bool delay(int fd, int ms) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            {
                std::unique_lock<std::mutex> lock(mutex_);
                if (wake_.wait_for(lock, std::chrono::milliseconds(kPollMs), [this] { return stop_; }))
                    return false;
            }
            pollfd p{fd, POLLIN | POLLRDHUP, 0};
            if (::poll(&p, 1, 0) > 0) {
                char c;
                if (::recv(fd, &c, 1, MSG_PEEK | MSG_DONTWAIT) <= 0) return false; // closed
            }
        }
        return true;
    }

    void serveConnection(int fd) {
        HttpTestRequest req;
        if (!readRequest(fd, req)) return;
        HttpTestResponse res;
        Handler handler;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            requests_.push_back(req);
            auto it = fixed_.find(req.path());
            if (it != fixed_.end()) {
                res = it->second;
            } else if (handler_) {
                handler = handler_;
            } else {
                res = HttpTestResponse{404, "not found"};
            }
        }
        if (handler) res = handler(req);
        if (res.delayMs > 0 && !delay(fd, res.delayMs)) return;
        std::string head = "HTTP/1.1 " + std::to_string(res.status) + " " + reason(res.status) +
                           "\r\nContent-Type: " + res.contentType +
                           (res.announceLength ? "\r\nContent-Length: " + std::to_string(res.body.size()) : "") +
                           "\r\nConnection: close\r\n\r\n";
        sendAll(fd, head);
        sendAll(fd, res.body);
        ::shutdown(fd, SHUT_WR);
    }
};

} // namespace testsupport
