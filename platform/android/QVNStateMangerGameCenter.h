#pragma once
// Owns the SDK's game-services object and makes its calls, each only while the player is authorised.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/android/GameServicesSdk.h"

class QVNStateMangerGameCenter {
public:
    static QVNStateMangerGameCenter* GetInstance();
    // Ends the SDK object, and with it the SDK's thread, so no callback comes after this returns.
    static void destroy();

    void InitServices(const platform::games::PlatformConfiguration& configuration,
                      platform::games::GameServices::StartedCallback started,
                      platform::games::GameServices::FinishedCallback finished);
    platform::games::GameServices* GetGameServices() const { return services_.get(); }

    void BeginUserInitiatedSignIn();
    void SignOut();
    void SubmitHighScore(const std::string& id, std::uint64_t score);
    void ShowLeaderboard(const std::string& id);
    void ShowAchievements();
    void UnlockAchievement(const std::string& id);
    void incrementAchievement(const std::string& id, int steps);
    void setProgressAchievement(const std::string& id, int steps);
    void loadAchievements();

    // The cache that loadAchievements fills.
    std::size_t cachedAchievements() const;

private:
    bool authorized() const { return services_ && services_->isAuthorized(); }
    bool isIncremental(const std::string& id) const;

    // Filled on the SDK's thread, read on the render thread.
    mutable std::mutex cacheMutex_;
    std::map<std::string, platform::games::Achievement> cache_;
    // Last, so that it goes first: its thread may still be filling the cache while it winds down.
    std::unique_ptr<platform::games::GameServices> services_;
};
