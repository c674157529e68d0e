#pragma once
// The engine's HTTP client. Transfers run on a worker thread of its own, many at a time; each answer is handed to
// the render thread through the main-thread queue, so callbacks run only when that queue is drained, in the
// order the transfers finished. Any thread may send and cancel.
#include <cstdint>
#include <memory>

#include "engine/io/HttpRequest.h"

namespace engine {

class HttpClient {
public:
    static HttpClient& shared();
    ~HttpClient();

    // Starts the worker when it is not running (again after shutdown()).
    HttpRequestHandle send(HttpRequest request);
    // Its callback will not run. Safe from any thread, at any time, for any handle. False when there was nothing
    // left to cancel: the answer was delivered already (or the handle was cancelled before).
    bool cancel(HttpRequestHandle handle);
    // Requests not yet delivered: queued, running, or finished and waiting in the main-thread queue.
    int inFlight() const;
    // Cancels everything and joins the worker.
    void shutdown();

    // One transfer on the calling thread, which waits for it; for the rare download that must block.
    static HttpResponse perform(const HttpRequest& request);

private:
    HttpClient();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
