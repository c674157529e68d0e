#include "platform/android/HostConfiguration.h"

#include <map>
#include <mutex>

namespace platform {

namespace {
std::mutex gMutex;
std::map<std::string, std::string, std::less<>> gValues;

std::string stored(std::string_view key) {
    return HostConfiguration::value(key).value_or(std::string());
}
}  // namespace

std::string HostConfiguration::server() {
    return stored("server");
}

std::string HostConfiguration::app() {
    return stored("app");
}

std::string HostConfiguration::writable() {
    return stored("writable");
}

std::vector<std::string> HostConfiguration::resources() {
    std::vector<std::string> folders;
    std::string joined = stored("resources");
    size_t start = 0;
    while (start <= joined.size()) {
        size_t end = joined.find(':', start);
        if (end == std::string::npos) end = joined.size();
        if (end > start) folders.push_back(joined.substr(start, end - start));
        start = end + 1;
    }
    return folders;
}

std::optional<std::string> HostConfiguration::value(std::string_view key) {
    std::lock_guard lock(gMutex);
    auto found = gValues.find(key);
    if (found == gValues.end()) return std::nullopt;
    return found->second;
}

void HostConfiguration::set(std::string_view key, std::string_view value) {
    std::lock_guard lock(gMutex);
    gValues.insert_or_assign(std::string(key), std::string(value));
}

}  // namespace platform
