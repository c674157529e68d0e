/*
 * Fetches content over HTTP in two ways. downloadFile and remoteFileSize block their caller on a
 * curl handle of their own, while startAsyncDownload hands a request to the HttpClient and
 * returns; its answer goes through finishAsyncDownload to the file, the last status and the
 * receiver. They share one State with the server address, the time-out, the last results and the
 * receiver. setAsyncReceiver has to come before startAsyncDownload, which notes the receiver's
 * generation: after a later change the file is still written, but nobody is told.
 */
#include "framework/content/Downloads.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/core/MainQueue.h"
#include "engine/io/FileUtils.h"
#include "engine/io/HttpClient.h"
#include "framework/content/ConfigIdentity.h"
#include "framework/content/ContentFiles.h"
#include "framework/utils/ZUBUtils.h"

#ifndef WINDLEHARBOR_CONTENT_BASE_URL
// Used when the build defines no address. It has to end in a slash, since webUrlFor appends the
// folders directly.
#define WINDLEHARBOR_CONTENT_BASE_URL "http://127.0.0.1:8080/Partners/"
#endif

namespace framework::content {

namespace {

// The connect time-out of blocking transfers.
constexpr long kConnectSeconds = 30;

struct State {
    std::mutex baseMutex;  // the host may name its server from another thread
    std::string baseUrl = WINDLEHARBOR_CONTENT_BASE_URL;
    // No lock guards the fields from here down, so they have to be used from one thread.
    int stallSeconds = kBlockingStallSeconds;
    int lastTransferResult = 0;
    int lastHttpCode = 0;
    int lastAsyncStatus = 0;
    ZUBUtilsProtocol* receiver = nullptr;
    // Moves on whenever the receiver changes, so that a download started for one screen never reaches another.
    std::uint64_t receiverGeneration = 0;
};

State& state() {
    static State* instance = new State;  // kept to the very end: late callbacks may still look at it
    return *instance;
}

bool isWebAddress(std::string_view url) {
    return url.starts_with("http://") || url.starts_with("https://");
}

void initialiseCurl() {
    static std::once_flag once;
    // Global set-up has to be complete before the first handle is made; call_once holds a second
    // thread back until it is.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Options that every blocking transfer shares: only the web's two schemes, also after a redirect, and a transfer
// that gets no byte for the stall time gives up.
void setCommonOptions(CURL* curl, const std::string& url) {
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectSeconds);
    // Together with the next option this gives up when the speed stays below one byte per second
    // for the whole stall time. There is no limit on the total time, so a slow transfer that keeps
    // moving may finish.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, static_cast<long>(state().stallSeconds));
    // Keeps libcurl from using signals for its time-outs, which would not suit a program with
    // several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
}

std::size_t writeToFile(char* data, std::size_t size, std::size_t count, void* file) {
    // A short count makes libcurl stop with a write error, which fails the download.
    return std::fwrite(data, size, count, static_cast<std::FILE*>(file)) * size;
}

bool insideResources(const std::string& path) {
    for (const auto& folder : engine::FileUtils::shared().resourceFolders())
        if (engine::FileUtils::isInside(folder, path)) return true;
    return false;
}

void notifyReceiver(const std::string& tag, bool ok, std::uint64_t generation) {
    State& s = state();
    // A download started at generation 4 finds 5 after the receiver has changed, and the call is
    // dropped.
    if (s.receiver && generation == s.receiverGeneration) s.receiver->asyncDownloadComplete(tag.c_str(), ok);
}

void finishAsyncDownload(const engine::HttpResponse& response, const std::string& path, std::uint64_t generation) {
    int code = static_cast<int>(response.code);
    engine::logInfo("request completed");
    engine::logInfo("response code: {}", code);
    // Starts as the HTTP code and turns to -1 when the code was good but the body was cut short or
    // could not be written, so a 200 that never reached the disk is reported as failed.
    int status = code;
    // 204 and 300 count as answers with a body (possibly empty), as the content server has always had it.
    bool answered = code >= 200 && code <= 300;
    if (!answered) {
        if (response.error.empty())
            engine::logWarning("response error {}", code);
        else
            engine::logWarning("response error {}: description: {}", code, response.error);
    } else if (!response.succeeded) {
        // A body cut short is no file: the earlier copy stays.
        engine::logWarning("response error {}: description: {}", code,
                           response.error.empty() ? "the answer was cut short" : response.error);
        status = -1;
    } else if (!engine::FileUtils::shared().writeFileAtomically(path, std::span<const std::uint8_t>(response.body))) {
        status = -1;
    }
    // Stored before the receiver is called, so that it can already read lastAsyncStatus there.
    state().lastAsyncStatus = status;
    bool ok = status >= 200 && status <= 300;
    engine::logInfo("request success status {} {}", status, ok ? "YES" : "NO");
    notifyReceiver(response.tag, ok, generation);
}

}  // namespace

std::string contentBaseUrl() {
    // The copy is made under the lock, so the caller's string is unaffected by a later change of
    // address.
    std::lock_guard lock(state().baseMutex);
    return state().baseUrl;
}

bool setContentBaseUrl(std::string url) {
    if (!isWebAddress(url)) {
        engine::logWarning("content: refused the server address \"{}\": only http and https are spoken", url);
        return false;
    }
    if (!url.ends_with('/')) url += '/';
    std::lock_guard lock(state().baseMutex);
    state().baseUrl = std::move(url);
    return true;
}

// Works byte by byte and keeps "/", so the folders survive: "a b.png" becomes "a%20b.png". A "%"
// becomes "%25", so a name that is already escaped would be escaped twice.
std::string escapePath(std::string_view path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string result;
    result.reserve(path.size());
    // Read as unsigned, because a negative char would index outside kHex.
    for (unsigned char c : path) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '.' || c == '_' || c == '~' || c == '@' || c == '/';
        if (plain) {
            result += static_cast<char>(c);
        } else {
            result += '%';
            result += kHex[c >> 4];
            result += kHex[c & 15];
        }
    }
    return result;
}

// An empty user drops its folder. User "u", app "a" and name "x y.png" give the base address
// followed by "u/a/x%20y.png".
std::string webUrlFor(std::string_view user, std::string_view app, std::string_view name) {
    std::string url = contentBaseUrl();
    if (!user.empty()) url += escapePath(user) + "/";
    url += escapePath(app) + "/" + escapePath(name);
    return url;
}

void setBlockingStallSeconds(int seconds) {
    // Zero or a negative number brings back the default.
    state().stallSeconds = seconds > 0 ? seconds : kBlockingStallSeconds;
}

// True only when the transfer, the write and the rename all succeeded; otherwise an earlier file
// at the path stays as it was. The folder has to exist already. A return before the transfer
// leaves lastTransferResult and lastHttpCode at their earlier values.
bool downloadFile(const std::string& url, const std::string& path) {
    State& s = state();
    if (path.empty()) {
        engine::logWarning("content: a download needs a file to go to");
        return false;
    }
    if (insideResources(path)) {
        engine::logError("content: refused to download into {}: bundled resources are read-only", path);
        return false;
    }
    initialiseCurl();
    CURL* curl = curl_easy_init();
    if (!curl) {
        engine::logError("content: cannot start a download of {}", url);
        return false;
    }
    // The transfer goes to a file beside the target, which takes the target's name only when it is whole.
    std::string temporary = path + ".part-XXXXXX";
    // mkstemp fills in the X characters in place, so the string holds the real name for the later
    // rename or unlink. It also makes the file private to its owner, hence the wider mode set
    // below.
    int descriptor = ::mkstemp(temporary.data());
    std::FILE* file = descriptor >= 0 ? ::fdopen(descriptor, "wb") : nullptr;
    if (!file) {
        engine::logError("content: cannot write {}: {}", path, std::strerror(errno));
        // Without a stream nothing else owns the descriptor, so it is closed here; once fdopen
        // succeeds, fclose does it.
        if (descriptor >= 0) ::close(descriptor), ::unlink(temporary.c_str());
        curl_easy_cleanup(curl);
        return false;
    }
    ::fchmod(descriptor, 0644);
    setCommonOptions(curl, url);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeToFile);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, file);
    CURLcode result = curl_easy_perform(curl);
    long code = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);
    s.lastTransferResult = static_cast<int>(result);
    s.lastHttpCode = static_cast<int>(code);
    curl_easy_cleanup(curl);

    // The stream's buffer goes to the system first and then to the disk, both before the rename,
    // so the target's name never stands for contents that are still on their way.
    bool written = std::fflush(file) == 0 && ::fsync(descriptor) == 0;
    // fclose stands first so that it runs even after a failed flush; its own failure counts as
    // well.
    written = std::fclose(file) == 0 && written;
    // Narrower than the asynchronous way: here 204 fails, while finishAsyncDownload accepts it.
    bool ok = result == CURLE_OK && (code == 0 || code == 200);
    if (ok && written && ::rename(temporary.c_str(), path.c_str()) == 0) return true;
    ::unlink(temporary.c_str());
    if (result != CURLE_OK)
        engine::logWarning("content: download of {} failed: {}", url, curl_easy_strerror(result));
    else if (!ok)
        engine::logWarning("content: download of {} failed: HTTP {}", url, code);
    else
        engine::logError("content: cannot write {}: {}", path, std::strerror(errno));
    return false;
}

int lastTransferResult() {
    return state().lastTransferResult;
}

int lastHttpCode() {
    return state().lastHttpCode;
}

// Asks for the headers only. The result is -1 on failure and also when the server names no length,
// and the last results of downloadFile stay untouched.
std::int64_t remoteFileSize(const std::string& url) {
    initialiseCurl();
    CURL* curl = curl_easy_init();
    if (!curl) return -1;
    setCommonOptions(curl, url);
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    CURLcode result = curl_easy_perform(curl);
    long code = 0;
    curl_off_t length = -1;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);
    curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    curl_easy_cleanup(curl);
    if (result != CURLE_OK || code < 200 || code > 299) {
        engine::logWarning(
            "content: no size for {}: {}", url,
            result != CURLE_OK ? std::string(curl_easy_strerror(result)) : "HTTP " + std::to_string(code));
        return -1;
    }
    return static_cast<std::int64_t>(length);
}

void startAsyncDownload(std::string_view name, AsyncTimeouts timeouts) {
    State& s = state();
    // 0 stands for a download still under way, until the answer or a refusal replaces it.
    s.lastAsyncStatus = 0;
    std::string tag(name);
    std::uint64_t generation = s.receiverGeneration;
    auto path = writablePathFor(name);
    if (!path || !createFoldersFor(name)) {
        // Reported at the next drain, as an answer would be, so that the caller has marked its wait by then.
        engine::postToMainThread([tag, generation] {
            state().lastAsyncStatus = -1;
            engine::logInfo("request success status {} {}", -1, "NO");
            notifyReceiver(tag, false, generation);
        });
        return;
    }
    engine::HttpRequest request;
    request.url = webUrlFor(configUserName(), configAppName(), name);
    request.tag = tag;
    request.connectTimeoutSeconds = timeouts.connectSeconds;
    request.stallSeconds = timeouts.readSeconds;
    // Path and generation are captured by value at the start, so the file goes to the
    // configuration that asked for it even when another sub-app is entered before the answer.
    request.onComplete = [path = *path, generation](const engine::HttpResponse& response) {
        finishAsyncDownload(response, path, generation);
    };
    engine::HttpClient::shared().send(std::move(request));
}

void setAsyncReceiver(ZUBUtilsProtocol* receiver) {
    State& s = state();
    // Setting the same receiver again keeps the generation, so its downloads under way are still
    // reported.
    if (receiver == s.receiver) return;
    // The pointer is not owned: a receiver has to be replaced, or cleared with null, before it is
    // destroyed.
    s.receiver = receiver;
    ++s.receiverGeneration;
}

int lastAsyncStatus() {
    return state().lastAsyncStatus;
}

}  // namespace framework::content
