/*
 * Runs blocking and asynchronous downloads against a real HTTP server on the loopback address and
 * checks the files, result codes and callbacks they leave. A test creates a ContentServer, which
 * makes itself the content base address, then asks ZUBUtils or the content functions for one of
 * its files. Blocking calls return with the file in place or with a failure. Asynchronous ones
 * finish on the main queue, so the test must drain that queue before the Receiver hears anything.
 * The server's log of requested paths shows whether a request was made at all.
 */
#include <curl/curl.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/core/MainQueue.h"
#include "engine/io/HttpClient.h"
#include "framework/content/Downloads.h"
#include "framework/utils/ZUBUtils.h"
#include "tests/framework/content/support/ContentFolders.h"

using namespace std::chrono_literals;
using content_tests::ContentFolders;

namespace {

const std::string kFolder = "/Partners/" + ZUBAppConfig::getUserName() + "/" + ZUBAppConfig::getAppName() + "/";

// A content server on a free loopback port: one file per way an answer can go, and a log of the raw paths asked.
class ContentServer {
public:
    ContentServer() {
        server_.set_keep_alive_max_count(1);  // no idle connection holds a server thread
        // The logger runs on the server's threads while the test reads paths(), hence the lock.
        // The target is kept as it was sent, with its escapes, which the escaping test compares.
        server_.set_logger([this](const httplib::Request& request, const httplib::Response&) {
            std::lock_guard lock(mutex_);
            paths_.push_back(request.target);
        });
        serve("ok.txt", 200, "hello");
        serve("missing.txt", 404, "not here");
        serve("empty.txt", 204, "");
        serve("choices.txt", 300, "choices");
        serve("sub dir/a b#1.txt", 200, "escaped");
        // A client that followed this redirect would end with 200 and "hello", so the 301 the
        // tests expect shows that it is not followed.
        server_.Get(kFolder + "moved.txt", [](const httplib::Request&, httplib::Response& response) {
            response.set_redirect(kFolder + "ok.txt", 301);
        });
        // Announces 100 bytes, sends 10 and hangs up.
        server_.Get(kFolder + "cut.txt", [](const httplib::Request&, httplib::Response& response) {
            // Returning false from the provider ends the connection 90 bytes short of the
            // announced length.
            response.set_content_provider(100, "text/plain", [](std::size_t, std::size_t, httplib::DataSink& sink) {
                sink.write("0123456789", 10);
                return false;
            });
        });
        // Sends two bytes and then nothing until the test ends.
        server_.Get(kFolder + "stall.txt", [this](const httplib::Request&, httplib::Response& response) {
            response.set_content_provider(10, "text/plain", [this](std::size_t, std::size_t, httplib::DataSink& sink) {
                sink.write("ab", 2);
                std::unique_lock lock(mutex_);
                // Waiting gives up the mutex, so the logger and paths() still work while this
                // answer hangs.
                released_.wait(lock, [this] { return ending_; });
                return false;
            });
        });
        // Binding before the thread starts makes the port known to base() at once.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // A stop before the loop runs would be missed, and the loop would never end.
        while (!server_.is_running()) std::this_thread::sleep_for(1ms);
        framework::content::setContentBaseUrl(base());
    }
    // The order matters. The client stops first, while the server still runs; then ending_ is set
    // under the lock and the stalled handler is woken, since a handler still waiting would keep
    // its server thread busy and join() would not return.
    ~ContentServer() {
        engine::HttpClient::shared().shutdown();
        {
            std::lock_guard lock(mutex_);
            ending_ = true;
        }
        released_.notify_all();
        server_.stop();
        thread_.join();
    }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/Partners/"; }
    std::vector<std::string> paths() const {
        std::lock_guard lock(mutex_);
        return paths_;
    }

private:
    void serve(const std::string& name, int status, const std::string& body) {
        server_.Get(kFolder + name, [status, body](const httplib::Request&, httplib::Response& response) {
            response.status = status;
            // Without a body no content is set, so the 204 answer carries neither text nor type.
            if (!body.empty()) response.set_content(body, "text/plain");
        });
    }

    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    // Guards paths_ and ending_, which the test's thread and the server's threads share; mutable
    // so that the const paths() can lock it.
    mutable std::mutex mutex_;
    std::condition_variable released_;
    bool ending_ = false;
    std::vector<std::string> paths_;
};

// The loading screen's side of asynchronous downloads.
struct Receiver : ZUBUtilsProtocol {
    std::vector<std::pair<std::string, bool>> results;
    // The name is copied into a string, so the result does not depend on how long the caller's
    // pointer lives.
    void asyncDownloadComplete(const char* name, bool ok) override { results.emplace_back(name, ok); }
};

// Drains as the render thread does until nothing is in flight; false after ten seconds of real time.
bool drainUntilDelivered() {
    auto deadline = std::chrono::steady_clock::now() + 10s;
    while (true) {
        engine::drainMainThreadQueue();
        // Both counts must be zero: a transfer may be over while its answer still waits in the
        // queue.
        if (engine::HttpClient::shared().inFlight() == 0 && engine::pendingMainThreadTasks() == 0) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(1ms);
    }
}

// Each limit is shorter than the ten seconds that drainUntilDelivered() waits.
const framework::content::AsyncTimeouts kTimeouts{.connectSeconds = 5, .readSeconds = 5};

}  // namespace

TEST_F(ContentFolders, ABlockingDownloadLandsInTheWritableFolderAndIsThenLocal) {
    ContentServer server;
    // Nothing is local yet, so getFilePath goes on to the server and returns the path of the copy
    // it has written.
    EXPECT_EQ(ZUBUtils::getFilePath("ok.txt"), writable("ok.txt"));
    EXPECT_EQ(read(writable("ok.txt")), "hello");
    EXPECT_EQ(ZUBUtils::getLastCurlResponseCode(), 0);  // the transfer's result
    EXPECT_EQ(ZUBUtils::getLastCurlCode(), 200);        // the HTTP code
    // Found locally now: no second request.
    EXPECT_EQ(ZUBUtils::getFilePath("ok.txt"), writable("ok.txt"));
    // One logged request for two lookups: the second was answered from the disk.
    EXPECT_EQ(server.paths().size(), 1u);

    // An empty copy counts as missing and is fetched again.
    write(writable("ok.txt"), "");
    EXPECT_EQ(ZUBUtils::getFilePath("ok.txt"), writable("ok.txt"));
    EXPECT_EQ(read(writable("ok.txt")), "hello");
}

TEST_F(ContentFolders, AFailedBlockingDownloadKeepsTheEarlierCopyAndLeavesNothingBehind) {
    ContentServer server;
    struct Case {
        std::string name;
        int transferResult, httpCode;
    };
    // The two codes are separate: an HTTP error is still a transfer that went well, while cut.txt
    // has a good 200 but just 10 of its 100 bytes.
    const Case cases[] = {
        {"missing.txt", CURLE_OK, 404},
        {"moved.txt", CURLE_OK, 301},
        {"cut.txt", CURLE_PARTIAL_FILE, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write(writable(c.name), "earlier good copy");
        // Asks the server directly; getFilePath would be content with the earlier copy and send no
        // request.
        EXPECT_EQ(ZUBUtils::getFilePathWeb(c.name), std::nullopt);
        EXPECT_EQ(ZUBUtils::getLastCurlResponseCode(), c.transferResult);
        EXPECT_EQ(ZUBUtils::getLastCurlCode(), c.httpCode);
        EXPECT_EQ(read(writable(c.name)), "earlier good copy");
    }
    // The server has no handler for this name and answers 404, and here there is no earlier copy
    // to keep.
    EXPECT_EQ(ZUBUtils::getFilePath("never-anywhere.txt"), std::nullopt);
    EXPECT_FALSE(exists(writable("never-anywhere.txt")));
    // The exact listing also shows that no partly written file is left under another name.
    EXPECT_EQ(listing(configFolder()), (std::vector<std::string>{"cut.txt", "missing.txt", "moved.txt"}));
}

TEST_F(ContentFolders, ABlockingDownloadThatStopsSendingFails) {
    ContentServer server;
    // Lowers the allowed silence to one second, so the transfer gives up soon after the two bytes
    // that stall.txt sends. The 8 second bound below leaves room for a slow machine.
    framework::content::setBlockingStallSeconds(1);
    ASSERT_TRUE(ZUBUtils::createNewFileDirectoryPath("s.txt"));
    auto start = std::chrono::steady_clock::now();
    // The base address already ends in /Partners/, which is also how kFolder begins; substr(10)
    // drops those ten characters so that they do not appear twice.
    EXPECT_FALSE(ZUBUtils::downloadFileFromWeb(server.base() + kFolder.substr(10) + "stall.txt", writable("s.txt")));
    EXPECT_EQ(ZUBUtils::getLastCurlResponseCode(), CURLE_OPERATION_TIMEDOUT);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 8s);
    EXPECT_FALSE(exists(writable("s.txt")));
}

TEST_F(ContentFolders, NamesAreEscapedInAddressesAndOnlyTheWebsSchemesAreTaken) {
    ContentServer server;
    // An empty user name is left out together with its slash, so the address has no double slash.
    EXPECT_EQ(ZUBUtils::getWebUrlAppPath("", "QUIZ", "a.png"), server.base() + "QUIZ/a.png");
    // The slash between folder and file stays a separator, while the space, %, ?, # and & in the
    // name are escaped. A bare ? or # would end the path there.
    EXPECT_EQ(ZUBUtils::getWebUrlAppPath("me", "QUIZ", "ITEM1/x y%?#&.png"),
              server.base() + "me/QUIZ/ITEM1/x%20y%25%3F%23%26.png");

    // Escapes belong to the address alone: the file on disk keeps its plain name.
    EXPECT_EQ(ZUBUtils::getFilePath("sub dir/a b#1.txt"), writable("sub dir/a b#1.txt"));
    EXPECT_EQ(read(writable("sub dir/a b#1.txt")), "escaped");
    EXPECT_EQ(server.paths().back(), kFolder + "sub%20dir/a%20b%231.txt");

    EXPECT_FALSE(framework::content::setContentBaseUrl("file:///etc/"));
    EXPECT_FALSE(framework::content::setContentBaseUrl("ftp://127.0.0.1/Partners/"));
    // A refused base address leaves the earlier one in force.
    EXPECT_EQ(ZUBUtils::contentBaseUrl(), server.base());
    EXPECT_FALSE(ZUBUtils::downloadFileFromWeb("file:///etc/hostname", writable("hostname")));
    EXPECT_FALSE(exists(writable("hostname")));
}

TEST_F(ContentFolders, TheServersSizeOfAFileIsMinusOneForAnHttpErrorOrNoServer) {
    ContentServer server;
    std::string folder = server.base() + kFolder.substr(10);
    // The body "hello" is five bytes long.
    EXPECT_EQ(ZUBUtils::getFileSizeWeb(folder + "ok.txt"), 5);
    EXPECT_EQ(ZUBUtils::getFileSizeWeb(folder + "missing.txt"), -1);
    // Nothing is expected to listen on port 1, so the connection itself fails, with no HTTP answer
    // to judge.
    EXPECT_EQ(ZUBUtils::getFileSizeWeb("http://127.0.0.1:1/Partners/none.txt"), -1);
}

// 204 and 300 count as answers, as the content server has always had it; a redirect, an error and a cut body don't.
TEST_F(ContentFolders, AsynchronousDownloadsWriteOnlyWholeAnswersAndTellTheReceiver) {
    ContentServer server;
    Receiver receiver;
    ZUBUtils::setAsyncDownloadCallBack(&receiver);
    struct Case {
        std::string name;
        bool ok;
        std::string file;  // what the writable copy holds afterwards
    };
    const Case cases[] = {
        {"ok.txt", true, "hello"},       {"empty.txt", true, ""},           {"choices.txt", true, "choices"},
        {"moved.txt", false, "earlier"}, {"missing.txt", false, "earlier"}, {"cut.txt", false, "earlier"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With an earlier copy in place, the contents afterwards tell a replaced file from an
        // untouched one: the 204 answer empties it, while a failure leaves "earlier".
        write(writable(c.name), "earlier");
        receiver.results.clear();
        framework::content::startAsyncDownload(c.name, kTimeouts);
        EXPECT_TRUE(receiver.results.empty());  // answers come only through the drained queue
        ASSERT_TRUE(drainUntilDelivered());
        EXPECT_EQ(receiver.results, (std::vector<std::pair<std::string, bool>>{{c.name, c.ok}}));
        EXPECT_EQ(read(writable(c.name)), c.file);
    }
    // The last case got as far as a 200 status, but a body cut short is reported as -1 instead.
    EXPECT_EQ(framework::content::lastAsyncStatus(), -1);  // the cut body
    // One file for each case, so nothing else was left in the folder.
    EXPECT_EQ(listing(configFolder()).size(), std::size(cases));
    // The receiver lives on this test's stack, so it is taken out before it goes.
    ZUBUtils::setAsyncDownloadCallBack(nullptr);
}

TEST_F(ContentFolders, ARefusedNameFailsAtTheNextDrainWithoutARequest) {
    ContentServer server;
    Receiver receiver;
    ZUBUtils::setAsyncDownloadCallBack(&receiver);
    // Both names are refused before any request, yet each still gets its own answer, in the order
    // of the calls.
    framework::content::startAsyncDownload("", kTimeouts);
    framework::content::startAsyncDownload("../settings.xml", kTimeouts);
    // The caller marks its wait after starting; the answer must not come before that.
    EXPECT_TRUE(receiver.results.empty());
    ASSERT_TRUE(drainUntilDelivered());
    EXPECT_EQ(receiver.results, (std::vector<std::pair<std::string, bool>>{{"", false}, {"../settings.xml", false}}));
    // Shows that the failures came from the name check and not from an answer of the server.
    EXPECT_TRUE(server.paths().empty());
    ZUBUtils::setAsyncDownloadCallBack(nullptr);
}

TEST_F(ContentFolders, ADownloadThatEndsAfterItsScreenLeftCallsNobody) {
    ContentServer server;
    auto leaving = std::make_unique<Receiver>();
    ZUBUtils::setAsyncDownloadCallBack(leaving.get());
    framework::content::startAsyncDownload("ok.txt", kTimeouts);
    // Taken out while ok.txt is still under way or its answer still waits in the queue, as nothing
    // has been drained yet.
    ZUBUtils::setAsyncDownloadCallBack(nullptr);
    leaving.reset();  // the screen is gone; a use of it would show under the address sanitizer

    // The next screen hears only of its own downloads.
    Receiver next;
    ZUBUtils::setAsyncDownloadCallBack(&next);
    framework::content::startAsyncDownload("choices.txt", kTimeouts);
    // Waits for both downloads, so a late answer for ok.txt would have reached the new receiver by
    // now and shown up in its results.
    ASSERT_TRUE(drainUntilDelivered());
    EXPECT_EQ(next.results, (std::vector<std::pair<std::string, bool>>{{"choices.txt", true}}));
    EXPECT_EQ(read(writable("ok.txt")), "hello");  // the file itself still arrived
    ZUBUtils::setAsyncDownloadCallBack(nullptr);
}
