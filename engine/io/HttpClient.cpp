/*
 * Runs libcurl transfers on one worker thread and hands each answer to the main-thread queue.
 * send() files the callback under a new id and queues the request; run() picks it up, drives it
 * through the curl multi handle and passes the result on by way of finish(), post() and deliver().
 * The map of live callbacks decides what is still wanted: once cancel() has removed an id, the
 * worker drops the transfer and deliver() finds nothing to call. One mutex guards this shared
 * state and is released before a callback runs. perform() goes around the worker and blocks its
 * caller instead.
 */
#include "engine/io/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <deque>
#include <map>
#include <mutex>
#include <string_view>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/MainQueue.h"

namespace engine {

namespace {

// The framework initialises libcurl at launch; this covers tests and tools that never do. The library counts
// initialisations, so doing it twice is harmless.
void ensureCurlInitialised() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool isSpokenScheme(std::string_view url) {
    auto end = url.find("://");
    if (end == std::string_view::npos) return false;
    std::string scheme(url.substr(0, end));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
    return scheme == "http" || scheme == "https";
}

constexpr long kMaxRedirects = 10;

// One transfer and what it has received so far.
struct Transfer {
    std::uint64_t id = 0;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    HttpResponse response;
    std::size_t maxBodyBytes = 0;
    bool tooLarge = false;
    char error[CURL_ERROR_SIZE] = {};

    Transfer() = default;
    // libcurl holds pointers to this object and to its error buffer while the transfer runs, so it
    // must stay at one address: it lives on the heap and cannot be copied.
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer() {
        // The handle goes before the header list because libcurl keeps a pointer to that list, not
        // a copy. A handle added to a multi handle must have been removed from it by now.
        if (easy) curl_easy_cleanup(easy);
        curl_slist_free_all(headerList);
    }
};

std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    std::size_t bytes = size * count;
    auto& body = transfer->response.body;
    // The body never grows past the limit, so this subtraction cannot wrap below zero. With a
    // limit of 10 and 8 bytes held, 2 more bytes fit and 3 end the transfer.
    if (bytes > transfer->maxBodyBytes - body.size()) {
        transfer->tooLarge = true;
        return 0;  // ends the transfer with a write error
    }
    body.insert(body.end(), data, data + bytes);
    return bytes;
}

// Receives one header line at a time, line ending included. When a 301 is followed to a 200, the
// 200's lines alone remain. The return value must equal the bytes given, even for the blank line
// that ends the headers, or libcurl aborts the transfer.
std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    std::size_t bytes = size * count;
    std::string_view line(data, bytes);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    // A status line starts the headers of a new answer (after a redirect or an interim 100).
    if (line.starts_with("HTTP/"))
        transfer->response.headers.clear();
    else if (!line.empty())
        transfer->response.headers.emplace_back(line);
    return bytes;
}

// 2.5 becomes 2500; zero, negative and NaN input give 0. The cap of a million seconds keeps the
// result at 1,000,000,000 or less, which fits a 32-bit long.
long milliseconds(double seconds) {
    return seconds > 0 ? static_cast<long>(std::min(seconds, 1e6) * 1000) : 0;
}

// Null `easy` in the result when libcurl could not make a handle.
std::unique_ptr<Transfer> prepare(const HttpRequest& request, std::uint64_t id) {
    ensureCurlInitialised();
    auto transfer = std::make_unique<Transfer>();
    transfer->id = id;
    transfer->response.url = request.url;
    transfer->response.tag = request.tag;
    transfer->maxBodyBytes = request.maxBodyBytes;
    CURL* easy = transfer->easy = curl_easy_init();
    if (!easy) return transfer;
    for (const auto& header : request.headers)
        transfer->headerList = curl_slist_append(transfer->headerList, header.c_str());
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    // Content comes over the web only: no file://, no other scheme, not even through a redirect.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // Without this libcurl may use signals for time-outs, which does not work in a program with
    // several threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Loopback addresses are reached directly even when the environment names a proxy.
    curl_easy_setopt(easy, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "windleharbor");
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->error);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, request.followRedirects ? 1L : 0L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, milliseconds(request.connectTimeoutSeconds));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, milliseconds(request.timeoutSeconds));
    // Ends a transfer that has stalled, while a slow but steady download may run on until
    // timeoutSeconds, if that is set.
    if (request.stallSeconds > 0) {
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(request.stallSeconds));
    }
    if (request.method == HttpMethod::Head) curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    if (transfer->headerList) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headerList);
    return transfer;
}

// Fills in the answer from the handle, so it must run before the handle is cleaned up and before
// the response is moved out. The code stays 0 when no status line came.
void finish(Transfer& transfer, CURLcode result) {
    HttpResponse& response = transfer.response;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &response.code);
    curl_off_t length = -1;
    curl_easy_getinfo(transfer.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    response.contentLength = length;
    response.succeeded = result == CURLE_OK;
    // Checked first, because libcurl reports the stop made by onBody as a plain write error, which
    // would hide the real reason. The generic text for the result stands in when the error buffer
    // was left empty.
    if (transfer.tooLarge)
        response.error = fmt::format("the answer is larger than {} bytes", transfer.maxBodyBytes);
    else if (result != CURLE_OK)
        response.error = transfer.error[0] ? transfer.error : curl_easy_strerror(result);
}

HttpResponse failure(const HttpRequest& request, std::string error) {
    HttpResponse response;
    response.url = request.url;
    response.tag = request.tag;
    response.error = std::move(error);
    return response;
}

}  // namespace

// State shared by the callers' threads, the worker and the main thread; the fields are guarded by
// the mutex. Ids start at 1, since 0 marks an invalid handle.
struct HttpClient::Impl {
    using Callback = std::function<void(const HttpResponse&)>;

    mutable std::mutex mutex;
    // Callbacks of requests not yet delivered or cancelled.
    std::map<std::uint64_t, Callback> live;
    std::deque<std::pair<std::uint64_t, HttpRequest>> queue;
    std::uint64_t nextId = 1;
    // A worker runs while the generation it was started with is current; shutdown() moves it on.
    std::uint64_t generation = 0;
    std::thread worker;
    CURLM* multi = nullptr;  // the running worker's, for waking it

    void post(std::uint64_t id, HttpResponse response) {
        postToMainThread([this, id, response = std::move(response)] { deliver(id, response); });
    }

    // Takes the callback out under the lock, so a request is answered once at most and a cancel()
    // that comes first wins. The call is made after the lock is released, so the callback may
    // itself send or cancel.
    void deliver(std::uint64_t id, const HttpResponse& response) {
        Callback callback;
        {
            std::lock_guard lock(mutex);
            auto found = live.find(id);
            if (found == live.end()) return;  // cancelled meanwhile
            callback = std::move(found->second);
            live.erase(found);
        }
        if (callback) callback(response);
    }

    void run(std::uint64_t myGeneration, CURLM* myMulti);
};

// Each round takes over new requests, drops cancelled ones, lets libcurl move data, posts what has
// finished and then sleeps. The running map belongs to this thread alone and needs no lock.
void HttpClient::Impl::run(std::uint64_t myGeneration, CURLM* myMulti) {
    std::map<CURL*, std::unique_ptr<Transfer>> running;
    auto drop = [&](CURL* easy) {
        // The handle must leave the multi handle before erasing the Transfer cleans it up.
        curl_multi_remove_handle(myMulti, easy);
        running.erase(easy);
    };
    while (true) {
        std::vector<std::pair<std::uint64_t, HttpRequest>> incoming;
        std::vector<CURL*> cancelled;
        {
            std::lock_guard lock(mutex);
            if (generation != myGeneration) break;
            for (auto& entry : queue)
                if (live.contains(entry.first)) incoming.push_back(std::move(entry));
            queue.clear();
            for (const auto& [easy, transfer] : running)
                if (!live.contains(transfer->id)) cancelled.push_back(easy);
        }
        for (CURL* easy : cancelled) drop(easy);
        for (auto& [id, request] : incoming) {
            auto transfer = prepare(request, id);
            if (!transfer->easy || curl_multi_add_handle(myMulti, transfer->easy) != CURLM_OK) {
                post(id, failure(request, "cannot start the transfer"));
                continue;
            }
            CURL* easy = transfer->easy;
            running.emplace(easy, std::move(transfer));
        }

        int stillRunning = 0;
        curl_multi_perform(myMulti, &stillRunning);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(myMulti, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            // Both values are copied out now, since the message is no longer valid once drop()
            // removes the handle.
            CURL* easy = message->easy_handle;
            CURLcode result = message->data.result;
            auto found = running.find(easy);
            if (found == running.end()) continue;
            finish(*found->second, result);
            post(found->second->id, std::move(found->second->response));
            drop(easy);
        }
        // Sleeps until a socket is ready, a libcurl timer is due, or send(), cancel() or shutdown() wakes it.
        curl_multi_poll(myMulti, nullptr, 0, 1000, nullptr);
    }
    while (!running.empty()) drop(running.begin()->first);
}

HttpClient& HttpClient::shared() {
    static HttpClient instance;
    return instance;
}

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) {}

HttpClient::~HttpClient() {
    // The worker uses the Impl, so it must be joined before that is destroyed.
    shutdown();
}

HttpRequestHandle HttpClient::send(HttpRequest request) {
    ensureCurlInitialised();
    std::unique_lock lock(impl_->mutex);
    std::uint64_t id = impl_->nextId++;
    // Filed before any check can fail, so that a refusal also reaches the callback through
    // deliver(), later and never from inside send().
    impl_->live.emplace(id, std::move(request.onComplete));
    if (!isSpokenScheme(request.url)) {
        lock.unlock();
        logWarning("http: refused {}: only http and https are spoken", request.url);
        impl_->post(id, failure(request, "only http and https are spoken"));
        return HttpRequestHandle(id);
    }
    // True for the first request and again after shutdown(), which moves the thread object out.
    if (!impl_->worker.joinable()) {
        impl_->multi = curl_multi_init();
        // A few connections to one server at a time, as browsers keep: a burst of requests would otherwise open a
        // connection each and overflow a small server's queue of waiting connections.
        if (impl_->multi) curl_multi_setopt(impl_->multi, CURLMOPT_MAX_HOST_CONNECTIONS, 6L);
        if (!impl_->multi) {
            lock.unlock();
            impl_->post(id, failure(request, "cannot start the HTTP worker"));
            return HttpRequestHandle(id);
        }
        impl_->worker = std::thread(&Impl::run, impl_.get(), impl_->generation, impl_->multi);
    }
    impl_->queue.emplace_back(id, std::move(request));
    // A wake-up sent while the worker is not yet sleeping still ends its next poll at once, so the
    // new request does not wait out the full second.
    curl_multi_wakeup(impl_->multi);
    return HttpRequestHandle(id);
}

bool HttpClient::cancel(HttpRequestHandle handle) {
    Impl::Callback callback;  // destroyed outside the lock: what it holds may send or cancel in turn
    std::lock_guard lock(impl_->mutex);
    auto found = impl_->live.find(handle.id());
    if (found == impl_->live.end()) return false;
    callback = std::move(found->second);
    impl_->live.erase(found);
    if (impl_->multi) curl_multi_wakeup(impl_->multi);
    return true;
}

int HttpClient::inFlight() const {
    std::lock_guard lock(impl_->mutex);
    return static_cast<int>(impl_->live.size());
}

// Everything is taken out of the shared state under the lock, so a second call finds nothing to
// do. Answers already waiting in the main-thread queue no longer find their callbacks.
void HttpClient::shutdown() {
    std::thread worker;
    CURLM* multi = nullptr;
    std::map<std::uint64_t, Impl::Callback> dropped;
    {
        std::lock_guard lock(impl_->mutex);
        ++impl_->generation;
        if (impl_->multi) curl_multi_wakeup(impl_->multi);
        worker = std::move(impl_->worker);
        multi = std::exchange(impl_->multi, nullptr);
        dropped.swap(impl_->live);
        impl_->queue.clear();
    }
    // Joined without the lock, because the worker needs it to see that the generation has moved
    // on. The multi handle goes last: the worker still removes its transfers from it on the way
    // out.
    if (worker.joinable()) worker.join();
    if (multi) curl_multi_cleanup(multi);
}

// Needs neither the worker nor the live map, so the request cannot be cancelled and its onComplete
// is not called; the answer is the return value.
HttpResponse HttpClient::perform(const HttpRequest& request) {
    if (!isSpokenScheme(request.url)) {
        logWarning("http: refused {}: only http and https are spoken", request.url);
        return failure(request, "only http and https are spoken");
    }
    auto transfer = prepare(request, 0);
    if (!transfer->easy) return failure(request, "cannot start the transfer");
    finish(*transfer, curl_easy_perform(transfer->easy));
    return std::move(transfer->response);
}

bool HttpRequestHandle::cancel() const {
    return valid() && HttpClient::shared().cancel(*this);
}

}  // namespace engine
