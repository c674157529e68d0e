/*
 * Installs a log sink that copies each line's text into a vector, with one mutex guarding both
 * writing and reading. The sink captures this, so the destructor swaps in an empty one.
 */
#include "tests/support/LogCapture.h"

namespace testing_support {

LogCapture::LogCapture() {
    engine::setLogSink([this](engine::LogLevel, std::string_view, std::string_view text) {
        std::lock_guard lock(mutex_);
        lines_.emplace_back(text);
    });
}

LogCapture::~LogCapture() {
    engine::setLogSink({});
}

std::vector<std::string> LogCapture::lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

int LogCapture::count(const std::string& part) const {
    std::lock_guard lock(mutex_);
    int found = 0;
    // A line counts once however often it holds the part.
    for (const auto& line : lines_) found += line.find(part) != std::string::npos;
    return found;
}

void LogCapture::clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

}  // namespace testing_support
