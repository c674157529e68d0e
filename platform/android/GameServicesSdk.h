#pragma once
// Our own small game-services SDK: sign-in, leaderboards and achievements, kept in a file of the writable
// folder. Like a phone's SDK it answers from a thread of its own: the authorisation callbacks and fetch results
// run there. Nothing leaves the machine; the leaderboard and achievement "screens" are log lines.
//
// The environment variable WINDLEHARBOR_FAKE_GAMES picks how sign-in ends: "ok"
// (the default), "fail", or "silent" (started, never finished).
#include <jni.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform::games {

enum class AuthOperation { SignIn, SignOut };
enum class AuthStatus { Valid, ErrorNotAuthorized, ErrorTimeout };
bool isSuccess(AuthStatus status);

enum class ResponseStatus { Valid, ErrorNotAuthorized };

enum class AchievementType { Standard, Incremental };
struct Achievement {
    std::string id;
    AchievementType type = AchievementType::Standard;
    int currentSteps = 0;
    int totalSteps = 0;
    bool unlocked = false;
};

// The Android side of the SDK: the VM and the activity's life, told from the host's threads.
class AndroidSupport {
public:
    static void initialize(JavaVM* vm);
    static void activityEvent(const char* event);
    // The last event told, for tests.
    static std::string lastEvent();
};

struct PlatformConfiguration {
    jobject activity = nullptr;
};

class GameServices {
public:
    using StartedCallback = std::function<void(AuthOperation)>;
    using FinishedCallback = std::function<void(AuthOperation, AuthStatus)>;
    using FetchCallback = std::function<void(ResponseStatus, std::vector<Achievement>)>;

    class Builder {
    public:
        Builder& setDefaultOnLog();
        Builder& setOnAuthActionStarted(StartedCallback callback);
        Builder& setOnAuthActionFinished(FinishedCallback callback);
        // Null without an activity.
        std::unique_ptr<GameServices> create(const PlatformConfiguration& configuration);

    private:
        StartedCallback started_;
        FinishedCallback finished_;
        bool log_ = false;
    };

    // Waits for the SDK's thread, so no callback runs after this.
    ~GameServices();

    bool isAuthorized() const;
    void startAuthorizationUI();
    void signOut();

    void submitScore(const std::string& leaderboard, std::uint64_t score);
    void showLeaderboard(const std::string& leaderboard);
    // The best score kept for a leaderboard; 0 when none.
    std::uint64_t bestScore(const std::string& leaderboard) const;

    void showAllAchievements();
    void unlock(const std::string& id);
    void increment(const std::string& id, int steps);
    void setStepsAtLeast(const std::string& id, int steps);
    void fetchAllAchievements(FetchCallback callback);
    // Achievements start at this many steps when first stepped.
    static constexpr int kDefaultTotalSteps = 10;

    // Runs after everything queued so far, for tests that wait for the SDK.
    void waitUntilIdle();

private:
    GameServices(StartedCallback started, FinishedCallback finished, bool log);
    void post(std::function<void()> task);
    void run();
    void load();
    void save() const;  // with mutex_ held
    Achievement& achievement(const std::string& id, AchievementType type);

    StartedCallback started_;
    FinishedCallback finished_;
    bool log_;
    std::string file_;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> tasks_;
    bool stopping_ = false;
    bool busy_ = false;
    bool authorized_ = false;
    std::map<std::string, std::uint64_t> scores_;
    std::map<std::string, Achievement> achievements_;
    std::thread thread_;
};

}  // namespace platform::games
