#pragma once
// The engine's log. Every line goes to standard error and to an optional sink that tests read.
#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

void logLine(LogLevel level, std::string_view tag, std::string_view text);

// Replaces the sink; an empty function restores standard error alone.
void setLogSink(std::function<void(LogLevel, std::string_view tag, std::string_view text)> sink);
// Off by default in tests: lines still reach the sink.
void setLogToStderr(bool on);

template <class... Args>
void logInfo(fmt::format_string<Args...> format, Args&&... args) {
    logLine(LogLevel::Info, "windleharbor", fmt::format(format, std::forward<Args>(args)...));
}
template <class... Args>
void logWarning(fmt::format_string<Args...> format, Args&&... args) {
    logLine(LogLevel::Warning, "windleharbor", fmt::format(format, std::forward<Args>(args)...));
}
template <class... Args>
void logError(fmt::format_string<Args...> format, Args&&... args) {
    logLine(LogLevel::Error, "windleharbor", fmt::format(format, std::forward<Args>(args)...));
}

}  // namespace engine
