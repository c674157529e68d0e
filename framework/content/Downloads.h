#pragma once
// The content server: addresses of a configuration's files, blocking downloads through libcurl, and
// asynchronous ones through the engine's HTTP client. A download takes its final name only once it arrived
// whole, so a cut or failed transfer leaves an earlier good copy as it was.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class ZUBUtilsProtocol;

namespace framework::content {

// The server's base address, ending in "/Partners/": the host's when it gave one, else the build's.
std::string contentBaseUrl();
// Only http and https addresses are taken; anything else is refused with a log line and the old one stays.
bool setContentBaseUrl(std::string url);

// Each path part percent-encoded, the "/" between them kept.
std::string escapePath(std::string_view path);
std::string webUrlFor(std::string_view user, std::string_view app, std::string_view name);

// A blocking download that fails after this long without a byte.
inline constexpr int kBlockingStallSeconds = 30;
// For tests that stall a server: the same rule with a shorter wait.
void setBlockingStallSeconds(int seconds);

// Blocks until the file at the URL is in path. True on success: no transfer error and HTTP 200.
bool downloadFile(const std::string& url, const std::string& path);
// The transfer result and HTTP code of the last blocking download.
int lastTransferResult();
int lastHttpCode();
// The size that a request for the headers alone reports, or -1 when it fails or the server answers an error.
std::int64_t remoteFileSize(const std::string& url);

struct AsyncTimeouts {
    int connectSeconds = 300;
    int readSeconds = 600;
};

// Fetches the content file of the active configuration in the background; the receiver hears of it on the
// render thread. A refused name is reported as a failure at the next drain, with no request.
void startAsyncDownload(std::string_view name, AsyncTimeouts timeouts);
// A receiver hears only of downloads started while it was set: the screen that leaves clears it, and a
// download that ends after that calls nobody.
void setAsyncReceiver(ZUBUtilsProtocol* receiver);
// The HTTP code of the last asynchronous download, -1 when its file could not be written.
int lastAsyncStatus();

}  // namespace framework::content
