#pragma once
// The application object that the engine drives, the app starter, the one-time start of services and the build's
// fixed configuration identity.
#include "engine/core/Application.h"

class GameApplication : public engine::Application {
public:
    GameApplication();
    ~GameApplication() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};

// A screen that wants to hear about the background and the foreground inherits this beside its layer base.
class ZUBApplicationProtocol {
public:
    virtual ~ZUBApplicationProtocol() = default;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
};

class ZUBAppStarter {
public:
    // Loads the settings, preloads sounds, prepares the files list and opens the next scene in a 0.5 s fade.
    static void startApp();
};

class ZUBLoadOnce {
public:
    static ZUBLoadOnce* sharedZUBLoadOnce();
    bool init() { return true; }
    void loadOnce();
    void donothing() {}
    // The steps of the one-time start, without the once-per-process check: the launcher stub keeps a flag of its
    // own and runs the same steps.
    static void startServices();
};

class ZUBAppConfig {
public:
    static std::string getAppName() { return "WINDLEHARBOR"; }
    static std::string getUserName() { return "VUD"; }
};
