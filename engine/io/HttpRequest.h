#pragma once
// What the HTTP client is asked and what it answers.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

enum class HttpMethod { Get, Head };

struct HttpResponse {
    // The whole answer arrived: no transfer error, whatever the HTTP code says. A 404 succeeds with code 404; a
    // refused connection, a refused scheme, a time-out or a body cut short does not.
    bool succeeded = false;
    // The server's status code; 0 when no answer came.
    long code = 0;
    std::vector<std::uint8_t> body;
    // Header lines of the final answer as "Name: value", in the order they came.
    std::vector<std::string> headers;
    // The length the server announced, or -1 when it announced none.
    std::int64_t contentLength = -1;
    // Why the transfer failed; empty when it succeeded.
    std::string error;
    std::string url;
    std::string tag;
};

struct HttpRequest {
    // Only http:// and https:// are spoken; anything else fails at once.
    std::string url;
    HttpMethod method = HttpMethod::Get;
    // "Name: value" lines.
    std::vector<std::string> headers;
    // The whole transfer; 0 for no limit.
    double timeoutSeconds = 0;
    double connectTimeoutSeconds = 30;
    // Fails when the speed stays below one byte a second for this long; 0 for never. The speed is averaged over
    // the last few seconds, so a transfer that stops dead fails a little later than this.
    int stallSeconds = 60;
    // Redirects are answers of their own unless this is on.
    bool followRedirects = false;
    // Bodies above this fail rather than fill the memory.
    std::size_t maxBodyBytes = 256u << 20;
    // Handed back in the response, for the caller's own bookkeeping.
    std::string tag;
    // Runs on the render thread, through the main-thread queue. Never runs after the request is cancelled.
    std::function<void(const HttpResponse&)> onComplete;
};

// Names a sent request so that it can be cancelled. Copyable; cancelling twice or after delivery does nothing.
class HttpRequestHandle {
public:
    HttpRequestHandle() = default;
    explicit HttpRequestHandle(std::uint64_t id) : id_(id) {}
    std::uint64_t id() const { return id_; }
    bool valid() const { return id_ != 0; }
    // See HttpClient::cancel.
    bool cancel() const;
    bool operator==(const HttpRequestHandle&) const = default;

private:
    std::uint64_t id_ = 0;
};

// Cancels its request when it goes, so that an owner that is gone is never called back.
class ScopedHttpRequest {
public:
    ScopedHttpRequest() = default;
    ScopedHttpRequest(HttpRequestHandle handle) : handle_(handle) {}
    ScopedHttpRequest(ScopedHttpRequest&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    ScopedHttpRequest& operator=(ScopedHttpRequest&& other) noexcept {
        if (this != &other) {
            handle_.cancel();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~ScopedHttpRequest() { handle_.cancel(); }
    HttpRequestHandle handle() const { return handle_; }

private:
    HttpRequestHandle handle_;
};

}  // namespace engine
