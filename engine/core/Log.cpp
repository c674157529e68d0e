/*
 * Writes each line to standard error and the sink under one mutex, so lines from several threads
 * do not mix.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

namespace engine {

namespace {
std::mutex gMutex;
std::function<void(LogLevel, std::string_view, std::string_view)> gSink;
bool gStderr = true;

const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "D";
        case LogLevel::Info: return "I";
        case LogLevel::Warning: return "W";
        case LogLevel::Error: return "E";
    }
    return "?";
}
}  // namespace

void logLine(LogLevel level, std::string_view tag, std::string_view text) {
    std::lock_guard lock(gMutex);
    // A string_view need not end in a null byte, so the lengths are passed along.
    if (gStderr)
        std::fprintf(stderr, "%s/%.*s: %.*s\n", levelName(level), int(tag.size()), tag.data(), int(text.size()),
                     text.data());
    // The sink runs with the mutex held, so it must not log or replace the sink itself.
    if (gSink) gSink(level, tag, text);
}

void setLogSink(std::function<void(LogLevel, std::string_view, std::string_view)> sink) {
    std::lock_guard lock(gMutex);
    gSink = std::move(sink);
}

void setLogToStderr(bool on) {
    std::lock_guard lock(gMutex);
    gStderr = on;
}

}  // namespace engine
