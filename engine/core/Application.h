#pragma once
// The application object. The host creates exactly one and the engine calls its three hooks.
#include <string>

namespace engine {

class Application {
public:
    Application();
    virtual ~Application();

    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    static Application* current();

    // The device language as a lower-case ISO 639-1 code ("en", "he"), from the host or the environment.
    static std::string deviceLanguage();
    static void setDeviceLanguage(std::string code);
};

}  // namespace engine
