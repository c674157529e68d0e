#pragma once
// Sign-in, sign-out, scores, the leaderboard screen and achievements of the game services, for the game screens.
// The SDK's callbacks run on its own thread and only set the flags below and arm the delivery; the registered
// callback hears the outcome on the render thread, from a scheduler of the facade's own that the director ticks.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Scheduler.h"

class QVNGameCenterCallback;

class QVNGameCenter : public engine::Object {
public:
    enum STATUS_GAME_CENTER_OPERATION { STATUS_RUNNING = 0, STATUS_SUCCESS = 1, STATUS_FAILURE = 2, STATUS_NONE = 3 };
    enum TYPE_OPERATION { TYPE_SIGN_IN = 0, TYPE_SIGN_OUT = 1 };

    // Render thread. The first call makes the facade and starts the SDK.
    static QVNGameCenter* GetInstance();
    // Ends the facade and the SDK; the next GetInstance() starts again. Render thread.
    static void destroy();
    // The live facade or null, without making one.
    static QVNGameCenter* existingInstance();

    void setCallback(QVNGameCenterCallback* callback);
    QVNGameCenterCallback* callback() const { return callback_; }
    // Clears the registration when it is this callback's; for callbacks that end.
    static void forgetCallback(QVNGameCenterCallback* callback);

    void signIn();
    void signOut();
    bool isGameCenterAvailable() const { return available_.load(); }
    bool isSignedIn() const { return signedIn_.load(); }
    void setAvailableGameCenter(bool available) { available_.store(available); }
    void setSignIn(bool signedIn) { signedIn_.store(signedIn); }
    int lastStatus() const { return lastStatus_.load(); }

    void showLeaderboard(const std::string& id);
    void submitScoreToLeaderboard(const std::string& id, std::uint64_t score);
    void showAllAchievement();
    void unlockAchievement(const std::string& id);
    void incrementAchievement(const std::string& id, int steps, double);
    void setProgressAchievement(const std::string& id, int steps, double);
    void resetAchievements() {}

    // The SDK's authorisation callbacks; any thread.
    void onAuthActionStarted();
    void onAuthActionFinished(TYPE_OPERATION operation, bool success);
    // Asks for one delivery of the last status at the next tick; any thread.
    void armDelivery();

    bool init();
    ~QVNGameCenter() override;

private:
    void tick(float dt);
    void deliver();
    bool ready() const { return isGameCenterAvailable() && isSignedIn(); }

    std::atomic<bool> available_{true};
    std::atomic<bool> signedIn_{false};
    std::atomic<int> lastStatus_{STATUS_NONE};
    std::atomic<bool> armed_{false};
    QVNGameCenterCallback* callback_ = nullptr;
    engine::Ref<engine::Scheduler> scheduler_;
};
