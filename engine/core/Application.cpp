/*
 * Picks the device language and tracks the current application. The first query with no language
 * set reads the environment and keeps the answer until the setter replaces it.
 */
#include "engine/core/Application.h"

#include <cctype>
#include <cstdlib>
#include <mutex>

namespace engine {

namespace {
Application* gCurrent = nullptr;
std::mutex gLanguageMutex;
std::string gLanguage;

// Takes the leading letters of the first usable variable: "he_IL.UTF-8" stops at the underscore
// and gives "he".
std::string languageFromEnvironment() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (!value || !*value) continue;
        std::string code;
        for (const char* c = value; *c && std::isalpha(static_cast<unsigned char>(*c)) && code.size() < 3; ++c)
            code += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
        if (code.size() >= 2 && code != "c" && code != "posix") return code.substr(0, 2);
    }
    return "en";
}
}  // namespace

Application::Application() {
    gCurrent = this;
}
Application::~Application() {
    // Destroying an older application must not unregister a newer one that has taken its place.
    if (gCurrent == this) gCurrent = nullptr;
}

Application* Application::current() {
    return gCurrent;
}

std::string Application::deviceLanguage() {
    std::lock_guard lock(gLanguageMutex);
    if (gLanguage.empty()) gLanguage = languageFromEnvironment();
    return gLanguage;
}

void Application::setDeviceLanguage(std::string code) {
    std::lock_guard lock(gLanguageMutex);
    gLanguage = std::move(code);
}

}  // namespace engine
