/*
 * Keeps the single manager and passes the facade's requests on to the SDK's services object.
 * InitServices() has to come first, because without that object the requests return at once. The
 * achievement calls also consult a cache of records: an id known there as incremental is handled
 * in steps, and any other is simply unlocked. loadAchievements() fills that cache from the SDK's
 * thread, so it is read and written under cacheMutex_.
 */
#include "platform/android/QVNStateMangerGameCenter.h"

#include "engine/core/Log.h"
#include "platform/android/QVNGameCenter.h"

namespace {

std::unique_ptr<QVNStateMangerGameCenter>& instance() {
    static std::unique_ptr<QVNStateMangerGameCenter> manager;
    return manager;
}

void log(std::string_view text) {
    engine::logLine(engine::LogLevel::Info, "GameCenter JNI", text);
}

}  // namespace

using platform::games::AchievementType;

QVNStateMangerGameCenter* QVNStateMangerGameCenter::GetInstance() {
    if (!instance()) instance() = std::make_unique<QVNStateMangerGameCenter>();
    return instance().get();
}

void QVNStateMangerGameCenter::destroy() {
    // Leaves the pointer empty, so the next GetInstance() makes a manager with an empty cache and
    // no services, which needs InitServices() again.
    instance().reset();
}

void QVNStateMangerGameCenter::InitServices(const platform::games::PlatformConfiguration& configuration,
                                            platform::games::GameServices::StartedCallback started,
                                            platform::games::GameServices::FinishedCallback finished) {
    log("Initializing Services");
    // A manager builds its services once; a repeated call returns here and its callbacks are not
    // used.
    if (services_) return;
    log("Uninitialized services, so creating");
    services_ = platform::games::GameServices::Builder()
                    .setDefaultOnLog()
                    .setOnAuthActionStarted(std::move(started))
                    .setOnAuthActionFinished(std::move(finished))
                    .create(configuration);
    if (services_) log("Created");
}

void QVNStateMangerGameCenter::BeginUserInitiatedSignIn() {
    // authorized() would not do here, as signing in is for a player who is not authorised yet.
    if (!services_ || services_->isAuthorized()) return;
    log("StartAuthorizationUI");
    services_->startAuthorizationUI();
}

void QVNStateMangerGameCenter::SignOut() {
    if (!authorized()) return;
    log("SignOut");
    services_->signOut();
}

void QVNStateMangerGameCenter::SubmitHighScore(const std::string& id, std::uint64_t score) {
    if (!authorized()) return;
    log("High score submitted");
    services_->submitScore(id, score);
}

void QVNStateMangerGameCenter::ShowLeaderboard(const std::string& id) {
    if (!authorized()) return;
    log("Show leaderboard");
    services_->showLeaderboard(id);
}

void QVNStateMangerGameCenter::ShowAchievements() {
    if (!authorized()) return;
    log("Show achievement");
    services_->showAllAchievements();
}

bool QVNStateMangerGameCenter::isIncremental(const std::string& id) const {
    std::lock_guard guard(cacheMutex_);
    auto found = cache_.find(id);
    // An id missing from the cache counts as not incremental, so before the cache is filled the
    // achievement calls take the unlock path.
    return found != cache_.end() && found->second.type == AchievementType::Incremental;
}

void QVNStateMangerGameCenter::UnlockAchievement(const std::string& id) {
    if (!authorized()) return;
    log("Achievement unlocked");
    // isIncremental() locks the mutex itself, and std::mutex cannot be locked twice by one thread.
    // The lock is therefore taken afresh below for the total, and released before the SDK is
    // called.
    if (isIncremental(id)) {
        int total = 0;
        {
            std::lock_guard guard(cacheMutex_);
            total = cache_[id].totalSteps;
        }
        // An incremental achievement is completed by asking for all its steps: with a total of 50,
        // at least 50.
        services_->setStepsAtLeast(id, total);
    } else {
        services_->unlock(id);
    }
}

void QVNStateMangerGameCenter::incrementAchievement(const std::string& id, int steps) {
    if (!authorized()) return;
    log("Achievement unlocked");
    if (isIncremental(id)) {
        services_->increment(id, steps);
    } else {
        // Without steps to count, any call unlocks the achievement outright, whatever number was
        // passed.
        services_->unlock(id);
    }
}

void QVNStateMangerGameCenter::setProgressAchievement(const std::string& id, int steps) {
    if (!authorized()) return;
    log("Achievement unlocked");
    if (isIncremental(id)) {
        // The steps are a level to reach here, where incrementAchievement() passes an amount to
        // add.
        services_->setStepsAtLeast(id, steps);
    } else {
        services_->unlock(id);
    }
}

void QVNStateMangerGameCenter::loadAchievements() {
    QVNGameCenter* facade = QVNGameCenter::existingInstance();
    // A filled cache is enough: availability is raised and nothing is fetched again.
    if (cachedAchievements() > 0) {
        if (facade) facade->setAvailableGameCenter(true);
        return;
    }
    if (facade) facade->setAvailableGameCenter(false);
    if (!authorized()) return;
    log("load Achievements");
    services_->fetchAllAchievements(
        [this](platform::games::ResponseStatus status, std::vector<platform::games::Achievement> records) {
            bool success = status == platform::games::ResponseStatus::Valid;
            if (success) {
                std::lock_guard guard(cacheMutex_);
                for (auto& record : records) cache_[record.id] = record;
            }
            // The facade is looked up anew because this runs later, when the one found above may
            // have ended. The cache lock is already released by then.
            if (QVNGameCenter* current = QVNGameCenter::existingInstance()) current->setAvailableGameCenter(success);
        });
}

std::size_t QVNStateMangerGameCenter::cachedAchievements() const {
    std::lock_guard guard(cacheMutex_);
    return cache_.size();
}
