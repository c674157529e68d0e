/*
 * Drives HttpClient against a real HTTP server on the loopback address. A sent request runs in the
 * background and its answer is posted to the main-thread queue, so the tests send, wait by
 * watching or draining the queue, and then check what the callbacks collected. Callbacks run on
 * the thread that drains, which is why most tests collect answers without a lock. The client and
 * the queue are shared between tests, so the server's destructor shuts the client down before it
 * stops serving.
 */
#include "engine/io/HttpClient.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "engine/core/MainQueue.h"
#include "tests/support/LogCapture.h"

using namespace engine;
using namespace std::chrono_literals;

namespace {

// A content server on a free loopback port with one route per way an answer can go.
class LoopbackServer {
public:
    // The routes are set up first and the thread starts last, so no request can meet a half-built
    // server.
    LoopbackServer() {
        server_.set_keep_alive_max_count(1);  // no idle connection holds a server thread
        // Nor one that a cancelled request left half sent: its thread would wait out the read time-out.
        server_.set_read_timeout(0, 200000);
        server_.Get("/ok", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("hello", "text/plain");
        });
        server_.Get("/echo/(.+)", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content(request.matches[1].str(), "text/plain");
        });
        server_.Get("/missing", [](const httplib::Request&, httplib::Response& response) {
            response.status = 404;
            response.set_content("nope", "text/plain");
        });
        server_.Get("/moved",
                    [](const httplib::Request&, httplib::Response& response) { response.set_redirect("/ok", 301); });
        server_.Get("/to-file", [](const httplib::Request&, httplib::Response& response) {
            response.set_redirect("file:///etc/passwd", 302);
        });
        // Announces 100 bytes, sends 10 and hangs up.
        server_.Get("/short", [](const httplib::Request&, httplib::Response& response) {
            response.set_content_provider(100, "text/plain", [](std::size_t, std::size_t, httplib::DataSink& sink) {
                sink.write("0123456789", 10);
                return false;
            });
        });
        // Sends two bytes and then nothing until the test ends.
        server_.Get("/stall", [this](const httplib::Request&, httplib::Response& response) {
            response.set_content_provider(10, "text/plain", [this](std::size_t, std::size_t, httplib::DataSink& sink) {
                sink.write("ab", 2);
                // The handler keeps its server thread here until the destructor sets ending_.
                // Because the wait tests the flag first, a release that came before the wait is
                // not missed.
                std::unique_lock lock(mutex_);
                released_.wait(lock, [this] { return ending_; });
                return false;
            });
        });
        // The system picks a free port. Binding before the thread starts means url() has the real
        // port as soon as the constructor returns.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    // The order matters. The client stops first, so no transfer is left running against a closing
    // server. The stalled handlers are released next, since the join would otherwise wait for them
    // forever. Only then is the server stopped and its thread joined.
    ~LoopbackServer() {
        HttpClient::shared().shutdown();
        {
            // Setting the flag under the lock keeps a handler from reading false and then going to
            // sleep after the notification has passed.
            std::lock_guard lock(mutex_);
            ending_ = true;
        }
        released_.notify_all();
        server_.stop();
        thread_.join();
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable released_;
    // Guarded by mutex_, because the server's threads read it while the test's thread sets it.
    bool ending_ = false;
};

// Waits (on the real clock: the transfers are real) until `done` holds; false after ten seconds.
template <class Condition>
bool waitFor(Condition done) {
    auto deadline = std::chrono::steady_clock::now() + 10s;
    // The condition is run again on every pass, so it may do work of its own, as
    // drainUntilDelivered does by draining inside it.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// Watches the queue without draining it, so a test can look at answers that have finished but are
// not delivered. It counts every queued task, so the queue should be empty when the test begins.
bool waitUntilQueued(std::size_t tasks) {
    return waitFor([tasks] { return pendingMainThreadTasks() >= tasks; });
}

// Drains as the render thread does, frame after frame, until nothing is in flight.
bool drainUntilDelivered() {
    return waitFor([] {
        // Draining comes before the check because a finished request stays in flight until its
        // answer is delivered. Without the drain the count would never reach zero.
        drainMainThreadQueue();
        return HttpClient::shared().inFlight() == 0;
    });
}

// The vector must live until the last callback has run. Null is fine for perform, which returns
// its answer and must not run onComplete, since the callback would write through the pointer.
HttpRequest get(const std::string& url, std::vector<HttpResponse>* answers) {
    HttpRequest request;
    request.url = url;
    request.onComplete = [answers](const HttpResponse& response) { answers->push_back(response); };
    return request;
}

// Compares the whole line, so the stored headers must carry no line ending and the case of the
// letters counts.
bool hasHeader(const HttpResponse& response, const std::string& line) {
    return std::find(response.headers.begin(), response.headers.end(), line) != response.headers.end();
}

std::string text(const HttpResponse& response) {
    return {response.body.begin(), response.body.end()};
}

}  // namespace

TEST(HttpClient, AnswersArriveOnlyWhenTheQueueIsDrainedInTheOrderTheyFinished) {
    LoopbackServer server;
    HttpClient& client = HttpClient::shared();
    std::vector<HttpResponse> answers;

    HttpRequest head = get(server.url("/ok"), &answers);
    head.method = HttpMethod::Head;
    const std::vector<HttpRequest> requests = {get(server.url("/ok"), &answers), get(server.url("/missing"), &answers),
                                               get(server.url("/short"), &answers), get(server.url("/moved"), &answers),
                                               head};
    // One at a time, so that the order they finish in is known.
    for (std::size_t i = 0; i < requests.size(); ++i) {
        HttpRequest request = requests[i];
        // The tag comes back in the answer, which lets the loop below match the order of delivery
        // with the order of sending.
        request.tag = std::to_string(i);
        client.send(request);
        ASSERT_TRUE(waitUntilQueued(i + 1));
    }
    // All five transfers are over, yet no callback has run, and the undelivered answers still
    // count as in flight.
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(client.inFlight(), 5);

    drainMainThreadQueue();
    EXPECT_EQ(client.inFlight(), 0);
    ASSERT_EQ(answers.size(), 5u);
    for (std::size_t i = 0; i < answers.size(); ++i) EXPECT_EQ(answers[i].tag, std::to_string(i));

    const HttpResponse& ok = answers[0];
    EXPECT_TRUE(ok.succeeded);
    EXPECT_EQ(ok.code, 200);
    EXPECT_EQ(text(ok), "hello");
    EXPECT_EQ(ok.contentLength, 5);
    EXPECT_TRUE(hasHeader(ok, "Content-Length: 5"));
    EXPECT_EQ(ok.error, "");
    EXPECT_EQ(ok.url, server.url("/ok"));

    // A 404 is a whole answer; the caller reads the code.
    EXPECT_TRUE(answers[1].succeeded);
    EXPECT_EQ(answers[1].code, 404);
    EXPECT_EQ(text(answers[1]), "nope");

    // A transfer that breaks off keeps what it had: the code 200, the announced length of 100 and
    // the 10 bytes received. A caller must therefore read succeeded and not rely on the code.
    const HttpResponse& cut = answers[2];
    EXPECT_FALSE(cut.succeeded);
    EXPECT_EQ(cut.code, 200);
    EXPECT_EQ(cut.contentLength, 100);
    EXPECT_EQ(text(cut), "0123456789");
    EXPECT_NE(cut.error, "");

    // Redirects are not followed unless asked for.
    EXPECT_TRUE(answers[3].succeeded);
    EXPECT_EQ(answers[3].code, 301);

    EXPECT_TRUE(answers[4].succeeded);
    EXPECT_EQ(answers[4].code, 200);
    EXPECT_TRUE(answers[4].body.empty());
    // A HEAD answer announces 5 bytes and sends none. That is not a cut transfer, so contentLength
    // may differ from the body's size even on success.
    EXPECT_EQ(answers[4].contentLength, 5);
}

TEST(HttpClient, OnlyHttpAndHttpsAreSpoken) {
    LoopbackServer server;
    HttpClient& client = HttpClient::shared();
    // The list includes a scheme in capitals, since schemes are not case-sensitive, and an address
    // with no scheme at all.
    const std::string refused[] = {
        "file:///etc/passwd", "FILE:///etc/passwd", "ftp://127.0.0.1/settings.xml", "gopher://127.0.0.1/", "",
        "127.0.0.1/ok"};
    testing_support::LogCapture log;
    std::vector<HttpResponse> answers;
    for (const auto& url : refused) client.send(get(url, &answers));
    // Even a refusal is delivered on the render thread.
    EXPECT_TRUE(answers.empty());
    drainMainThreadQueue();
    ASSERT_EQ(answers.size(), std::size(refused));
    for (const auto& answer : answers) {
        EXPECT_FALSE(answer.succeeded) << answer.url;
        // Code 0 means that no HTTP answer was received, unlike the cut transfer above, which had
        // its 200.
        EXPECT_EQ(answer.code, 0) << answer.url;
        EXPECT_NE(answer.error, "") << answer.url;
    }
    EXPECT_EQ(log.count("only http and https"), static_cast<int>(std::size(refused)));
    // The blocking call does not go through send, so the same rule is checked there separately.
    EXPECT_FALSE(HttpClient::perform(get("file:///etc/passwd", nullptr)).succeeded);

    // Nor can a redirect lead elsewhere.
    answers.clear();
    HttpRequest redirected = get(server.url("/to-file"), &answers);
    redirected.followRedirects = true;
    client.send(redirected);
    HttpRequest followed = get(server.url("/moved"), &answers);
    followed.followRedirects = true;
    client.send(followed);
    ASSERT_TRUE(drainUntilDelivered());
    ASSERT_EQ(answers.size(), 2u);
    // The two transfers run side by side and may finish in either order, so the answers are told
    // apart by address. This relies on the answer to /to-file carrying the address that was asked
    // for, not the redirect's target.
    const HttpResponse& toFile = answers[0].url == redirected.url ? answers[0] : answers[1];
    const HttpResponse& toOk = answers[0].url == redirected.url ? answers[1] : answers[0];
    EXPECT_FALSE(toFile.succeeded);
    // Whatever the failed answer holds, no text of the local file may have reached its body.
    EXPECT_EQ(text(toFile).find("root"), std::string::npos);
    EXPECT_EQ(toOk.code, 200);
    EXPECT_EQ(text(toOk), "hello");
}

TEST(HttpClient, AStalledTransferFails) {
    LoopbackServer server;
    std::vector<HttpResponse> answers;
    HttpRequest request = get(server.url("/stall"), &answers);
    // The server falls silent after two bytes, so the client should give up after about a second,
    // well within the ten seconds that waitFor allows. The code and the two bytes are still
    // reported.
    request.stallSeconds = 1;
    HttpClient::shared().send(request);
    ASSERT_TRUE(drainUntilDelivered());
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_FALSE(answers[0].succeeded);
    EXPECT_EQ(answers[0].code, 200);
    EXPECT_EQ(text(answers[0]), "ab");
    EXPECT_NE(answers[0].error, "");
}

TEST(HttpClient, ACancelledRequestIsNeverCalledBack) {
    LoopbackServer server;
    HttpClient& client = HttpClient::shared();
    int calls = 0;
    // Counts callbacks in a plain int, which is enough because they run on this thread during a
    // drain.
    auto counted = [&calls](const std::string& url) {
        HttpRequest request;
        request.url = url;
        request.onComplete = [&calls](const HttpResponse&) { ++calls; };
        return request;
    };

    // Running: the transfer stalls until it is cancelled.
    HttpRequestHandle running = client.send(counted(server.url("/stall")));
    // Finished and waiting in the main-thread queue.
    HttpRequestHandle finished = client.send(counted(server.url("/ok")));
    // The one queued task must be the answer to /ok, since /stall cannot complete by itself.
    ASSERT_TRUE(waitUntilQueued(1));
    {
        // The owner of this one goes away before its answer comes.
        ScopedHttpRequest owned = client.send(counted(server.url("/ok")));
        // The three are the stalled transfer, the finished but undelivered one and the owned one.
        EXPECT_EQ(client.inFlight(), 3);
    }
    running.cancel();
    client.cancel(finished);
    // Cancelling lowers the count at once, without a drain, and does so even for an answer that is
    // already in the queue.
    EXPECT_EQ(client.inFlight(), 0);

    HttpRequestHandle delivered = client.send(counted(server.url("/ok")));
    ASSERT_TRUE(drainUntilDelivered());
    // Four requests were sent and only the last was left alone. The drain also passes over
    // anything the cancelled ones had queued, and none of that may call back.
    EXPECT_EQ(calls, 1);
    // Cancelling after delivery, twice, or with no request at all does nothing.
    delivered.cancel();
    finished.cancel();
    HttpRequestHandle().cancel();
    drainMainThreadQueue();
    EXPECT_EQ(calls, 1);
}

TEST(HttpClient, ShutdownDropsWhatIsPendingAndTheClientStartsAgain) {
    LoopbackServer server;
    HttpClient& client = HttpClient::shared();
    std::vector<HttpResponse> answers;
    client.send(get(server.url("/stall"), &answers));
    client.send(get(server.url("/stall"), &answers));
    // Neither transfer can end by itself, so shutdown has to break them off. The count is checked
    // before the drain to show that shutdown clears it.
    client.shutdown();
    EXPECT_EQ(client.inFlight(), 0);
    drainMainThreadQueue();
    EXPECT_TRUE(answers.empty());

    // No call is needed to restart the client; sending is enough. The other tests depend on this,
    // because each LoopbackServer shuts the shared client down when it is destroyed.
    client.send(get(server.url("/ok"), &answers));
    ASSERT_TRUE(drainUntilDelivered());
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(text(answers[0]), "hello");
}

TEST(HttpClient, ABlockingTransferAnswersOnTheCallingThread) {
    LoopbackServer server;
    HttpResponse ok = HttpClient::perform(get(server.url("/echo/ITEM1.xml"), nullptr));
    EXPECT_TRUE(ok.succeeded);
    EXPECT_EQ(ok.code, 200);
    EXPECT_EQ(text(ok), "ITEM1.xml");
    EXPECT_EQ(HttpClient::perform(get(server.url("/missing"), nullptr)).code, 404);
    // A blocking transfer leaves no trace in the queue or in the in-flight count, so it needs
    // nobody to drain.
    EXPECT_EQ(pendingMainThreadTasks(), 0u);
    EXPECT_EQ(HttpClient::shared().inFlight(), 0);
}

TEST(HttpClient, ManyRequestsFromSeveralThreadsEachAnswerOnce) {
    LoopbackServer server;
    HttpClient& client = HttpClient::shared();
    constexpr int kThreads = 4, kEach = 25;
    std::mutex mutex;
    std::map<std::string, int> calls;  // touched only on the draining thread, but checked after
    std::set<std::string> cancelled;   // cancelled while still pending: their callbacks must never run
    std::atomic<int> sendersDone = 0;
    std::vector<std::thread> senders;
    for (int t = 0; t < kThreads; ++t) {
        senders.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                // Names such as "2-17" are unique, so each of the 100 requests can be followed
                // separately.
                std::string name = std::to_string(t) + "-" + std::to_string(i);
                HttpRequest request;
                request.url = server.url("/echo/" + name);
                request.tag = name;
                request.onComplete = [&](const HttpResponse& response) {
                    std::lock_guard lock(mutex);
                    // A right answer adds 1 and a wrong one 100, so a total of exactly 1 means one
                    // correct callback; 2 would mean a repeat and 100 a mixed-up answer.
                    calls[response.tag] += response.code == 200 && text(response) == response.tag ? 1 : 100;
                };
                HttpRequestHandle handle = client.send(request);
                // Every fifth is cancelled by the thread that sent it; the answer may have been delivered first.
                if (i % 5 == 0 && handle.cancel()) {
                    std::lock_guard lock(mutex);
                    cancelled.insert(name);
                }
            }
            ++sendersDone;
        });
    }
    // The render thread keeps draining while the others send.
    ASSERT_TRUE(waitFor([&] {
        drainMainThreadQueue();
        // An empty in-flight count is not enough by itself: it can touch zero between two sends,
        // so every sender must have finished as well.
        return sendersDone == kThreads && client.inFlight() == 0;
    }));
    for (auto& sender : senders) sender.join();

    std::lock_guard lock(mutex);
    // Each name must land in exactly one of the two collections. If 13 were cancelled in time, 87
    // must have been called; the loop below rules out a name that is in both.
    EXPECT_EQ(calls.size() + cancelled.size(), static_cast<std::size_t>(kThreads * kEach));
    for (const auto& [name, count] : calls) {
        EXPECT_EQ(count, 1) << name;
        EXPECT_FALSE(cancelled.contains(name)) << name;
    }
}
