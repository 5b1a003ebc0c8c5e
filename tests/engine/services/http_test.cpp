/*
 * Drives the HTTP client against a server run by the test itself. Requests leave through
 * HttpClient::send, and their callbacks wait in the main queue until the test drains it, so a test
 * that wants an answer must drain before it checks. Handlers that echo the request show what
 * reached the server, and the server's own request list shows what was sent, repeated or held
 * back. The failure, size-limit and destruction tests then check what the caller gets when no
 * usable answer arrives.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <optional>
#include <set>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/task_queue.h"
#include "engine/services/http.h"
#include "tests/support/http_test_server.h"
#include "tests/support/main_queue_wait.h"

using namespace engine;
using testsupport::HttpTestResponse;
using testsupport::HttpTestServer;

namespace {

std::string text(const std::vector<char>& v) { return std::string(v.begin(), v.end()); }

// Sends one request and drains the main queue until its answer arrives.
HttpResponse fetch(HttpClient& client, HttpRequest req) {
    // Stays empty until the callback runs, so a response that reports failure still counts as an
    // answer and ends the wait.
    std::optional<HttpResponse> got;
    client.send(std::move(req), [&](const HttpResponse& r) { got = r; });
    EXPECT_TRUE(testsupport::drainMainQueueUntil([&] { return got.has_value(); }));
    // If the wait gave up, the failure is already recorded; a default response lets the caller's
    // checks go on instead of throwing, as value() would.
    return got.value_or(HttpResponse{});
}

HttpRequest post(std::string url, std::string body) {
    HttpRequest r;
    r.method = HttpRequest::Method::Post;
    r.url = std::move(url);
    r.body = std::move(body);
    return r;
}

HttpRequest get(std::string url) {
    HttpRequest r;
    r.method = HttpRequest::Method::Get;
    r.url = std::move(url);
    return r;
}

} // namespace

TEST(Http, PostSendsTheBodyAsIsAndAnswersOnTheMainThreadInOrder) {
    HttpTestServer server;
    ASSERT_TRUE(server.ok());
    // Echoes method, target and body, so one string comparison covers what the server received.
    server.setHandler([](const testsupport::HttpTestRequest& r) {
        return HttpTestResponse{200, r.method + " " + r.target + " " + r.body};
    });
    HttpClient client;
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<std::string> answers;
    // Atomic because a callback on the wrong thread would write it while this thread may be
    // reading.
    std::atomic<bool> offMain{false};
    // The bars and commas would change under percent-encoding, so the echo reveals a rewritten
    // body.
    const std::string body = "u=user&e=3f&m=1400000000000&statues_time=1|2,3|4";
    for (int i = 0; i < 3; ++i) {
        HttpRequest r = post(server.url("/status.action?"), body + std::to_string(i));
        r.tag = "t" + std::to_string(i);
        client.send(std::move(r), [&](const HttpResponse& res) {
            if (std::this_thread::get_id() != mainThread) offMain = true;
            EXPECT_TRUE(res.succeeded);
            EXPECT_EQ(res.status, 200);
            EXPECT_EQ(res.error, "");
            answers.push_back(res.tag + ":" + text(res.body));
        });
    }
    // Fatal on failure, because the loop below indexes three answers.
    ASSERT_TRUE(testsupport::drainMainQueueUntil([&] { return answers.size() == 3; }));
    EXPECT_FALSE(offMain);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(answers[i], "t" + std::to_string(i) + ":POST /status.action? " + body +
                                  std::to_string(i));

    // Only libcurl's own headers: no Expect, no agent, nothing of ours.
    const auto received = server.requests();
    ASSERT_EQ(received.size(), 3u);
    std::set<std::string> names;
    for (const auto& [name, value] : received[0].headers) names.insert(name);
    // Comparing the whole set fails on an extra header as well as on a missing one.
    EXPECT_EQ(names, (std::set<std::string>{"Host", "Accept", "Content-Length", "Content-Type"}));
    EXPECT_EQ(received[0].header("Content-Type"), "application/x-www-form-urlencoded");

    HttpResponse g = fetch(client, get(server.url("/probe?x=1")));
    EXPECT_TRUE(g.succeeded);
    // The echo ends in the separating space because a GET carries no body.
    EXPECT_EQ(text(g.body), "GET /probe?x=1 ");
}

TEST(Http, FailuresAreReportedNeverAsSuccess) {
    HttpTestServer server;
    ASSERT_TRUE(server.ok());
    server.setResponse("/boom", HttpTestResponse{500, "{\"c\":1}"});
    // The third value holds the answer back well past the one-second time-out set below.
    server.setResponse("/slow", HttpTestResponse{200, "too late", 20000});
    HttpClient client;
    // One second is the lowest limit the client accepts, which keeps the slow case short.
    client.setTimeoutSeconds(1);
    client.setConnectTimeoutSeconds(1);

    struct Case {
        const char* name;
        std::string url;
        long status;
        std::string body;
        std::string errorHas = ""; // a part of the error text
    };
    const uint16_t refused = HttpTestServer::refusedPort();
    ASSERT_NE(refused, 0);
    // Status 0 means that no HTTP answer was obtained. A 500 or 404 keeps its code and body but is
    // still a failure, so callers must look at succeeded and not at whether a body came.
    const std::vector<Case> cases = {
        {"refused port", "http://127.0.0.1:" + std::to_string(refused) + "/reg.action", 0, "",
         "Connection refused"},
        {"server error keeps its body", server.url("/boom"), 500, "{\"c\":1}", "500"},
        {"slow server times out", server.url("/slow"), 0, ""},
        {"not found", server.url("/missing"), 404, "not found"},
        {"no file access", "file:///etc/hostname", 0, ""},
        {"empty url", "", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HttpResponse r = fetch(client, post(c.url, "p=1"));
        EXPECT_FALSE(r.succeeded);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(text(r.body), c.body);
        EXPECT_NE(r.error, "");
        EXPECT_NE(r.error.find(c.errorHas), std::string::npos) << r.error;
    }
    // The slow request did reach the server: it was the answer that timed out.
    int slowSeen = 0;
    // Each match adds 1, so a total of 1 also shows that the client does not retry after a
    // time-out.
    for (const auto& r : server.requests()) slowSeen += r.path() == "/slow";
    EXPECT_EQ(slowSeen, 1);

    // After the failures the same client still works.
    server.setResponse("/ok", HttpTestResponse{200, "fine"});
    EXPECT_TRUE(fetch(client, get(server.url("/ok"))).succeeded);
}

TEST(Http, LargeBodiesGoBothWaysIntact) {
    HttpTestServer server;
    ASSERT_TRUE(server.ok());
    server.setHandler([](const testsupport::HttpTestRequest& r) {
        return HttpTestResponse{200, r.body};
    });
    std::string big(6u << 20, '\0');
    // 7919 leaves 15 when divided by 26, so the letters run a, p, e, t and repeat only after 26
    // bytes. A lost block whose size is not a multiple of 26 shifts the pattern and breaks the
    // comparison.
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>('a' + (i * 7919) % 26);
    HttpClient client;
    HttpResponse r = fetch(client, post(server.url("/echo"), big));
    EXPECT_TRUE(r.succeeded) << r.error;
    EXPECT_EQ(r.body.size(), big.size());
    // A plain boolean check keeps a mismatch from printing two 6 MiB strings.
    EXPECT_TRUE(text(r.body) == big);
    ASSERT_EQ(server.requestCount(), 1u);
    // libcurl by default adds Expect: 100-continue to large POST bodies, so only a body of this
    // size shows that the header is suppressed.
    EXPECT_FALSE(server.requests()[0].hasHeader("Expect"));
}

// A body over the request's limit is not taken: refused before reading when
// its length is announced, cut off at the limit when it is not.
TEST(Http, BodiesOverTheRequestsLimitAreRefused) {
    HttpTestServer server;
    ASSERT_TRUE(server.ok());
    const size_t limit = 1000;
    struct Case {
        const char* name;
        size_t bytes;
        bool announced;
        bool taken;
    };
    // The limit is inclusive: 1000 bytes are taken and 1001 are refused, whether or not the length
    // is known beforehand.
    const Case cases[] = {
        {"announced, at the limit", limit, true, true},
        {"announced, one over", limit + 1, true, false},
        {"announced, tens of megabytes", 24u << 20, true, false},
        {"unannounced, at the limit", limit, false, true},
        {"unannounced, one over", limit + 1, false, false},
        {"unannounced, tens of megabytes", 24u << 20, false, false},
    };
    HttpClient client;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HttpTestResponse answer{200, std::string(c.bytes, 'x')};
        // Without an announced length the client learns the size only as the bytes come in.
        answer.announceLength = c.announced;
        server.setResponse("/big", answer);
        HttpRequest r = post(server.url("/big"), "p=1");
        r.maxBodyBytes = limit;
        HttpResponse got = fetch(client, r);
        EXPECT_EQ(got.succeeded, c.taken) << got.error;
        EXPECT_EQ(got.bodyTooLarge, !c.taken);
        // A refused body is handed over empty, not as its first 1000 bytes.
        EXPECT_EQ(got.body.size(), c.taken ? c.bytes : 0u);
        if (!c.taken) {
            EXPECT_NE(got.error.find("larger than 1000 bytes"), std::string::npos) << got.error;
        }
    }
}

TEST(Http, DestructionDropsAnswersNotYetDelivered) {
    HttpTestServer server;
    ASSERT_TRUE(server.ok());
    server.setResponse("/fast", HttpTestResponse{200, "fast"});
    server.setResponse("/slow", HttpTestResponse{200, "slow", 30000});
    // Waits without draining: nothing may be delivered before the client goes.
    auto waitFor = [](const std::function<bool()>& done) {
        // Gives up after 30000 sleeps of one millisecond, then asks once more so the result
        // reflects the latest state.
        for (int i = 0; i < 30000 && !done(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return done();
    };
    int called = 0;
    {
        HttpClient client;
        // Finished, but its answer still waits in the main-thread queue.
        client.send(get(server.url("/fast")), [&](const HttpResponse&) { ++called; });
        // Nothing drains the queue here, so a pending task is the first answer, finished but not
        // delivered.
        ASSERT_TRUE(waitFor([] { return mainQueue().pending() > 0; }));
        // In flight when the client goes (its time-out is far away), and one queued behind it.
        client.send(get(server.url("/slow")), [&](const HttpResponse&) { ++called; });
        client.send(get(server.url("/fast")), [&](const HttpResponse&) { ++called; });
        // The two are the first /fast and /slow; the third request stays behind the one in flight.
        ASSERT_TRUE(waitFor([&] { return server.requestCount() == 2; }));
    }
    // Runs whatever the client left in the queue, repeating until a pass finds nothing, so a late
    // callback would be counted below.
    while (mainQueue().drain() > 0) {}
    EXPECT_EQ(called, 0);
    EXPECT_EQ(server.requestCount(), 2u); // the queued request was never sent
}

TEST(Http, TimeoutsBelowOneSecondAreRefused) {
    HttpClient client;
    log::Capture cap;
    client.setTimeoutSeconds(0);
    client.setConnectTimeoutSeconds(-5);
    // One line for each refused setter.
    EXPECT_EQ(cap.count("http:"), 2);
}
