#include "platform/android/GameServicesSdk.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"

namespace platform::games {

namespace {

constexpr const char* kStoreFile = "game_services.txt";

std::atomic<JavaVM*> gVM{nullptr};
std::mutex gEventMutex;
std::string gLastEvent;

enum class Answer { Ok, Fail, Silent };
Answer signInAnswer() {
    const char* mode = std::getenv("WINDLEHARBOR_FAKE_GAMES");
    std::string text = mode ? mode : "";
    if (text == "fail") return Answer::Fail;
    if (text == "silent") return Answer::Silent;
    return Answer::Ok;
}

}  // namespace

bool isSuccess(AuthStatus status) {
    return status == AuthStatus::Valid;
}

void AndroidSupport::initialize(JavaVM* vm) {
    gVM.store(vm);
}

void AndroidSupport::activityEvent(const char* event) {
    std::lock_guard guard(gEventMutex);
    gLastEvent = event;
}

std::string AndroidSupport::lastEvent() {
    std::lock_guard guard(gEventMutex);
    return gLastEvent;
}

GameServices::Builder& GameServices::Builder::setDefaultOnLog() {
    log_ = true;
    return *this;
}

GameServices::Builder& GameServices::Builder::setOnAuthActionStarted(StartedCallback callback) {
    started_ = std::move(callback);
    return *this;
}

GameServices::Builder& GameServices::Builder::setOnAuthActionFinished(FinishedCallback callback) {
    finished_ = std::move(callback);
    return *this;
}

std::unique_ptr<GameServices> GameServices::Builder::create(const PlatformConfiguration& configuration) {
    if (!configuration.activity || !gVM.load()) {
        engine::logWarning("game services: no activity or VM to start with");
        return nullptr;
    }
    return std::unique_ptr<GameServices>(new GameServices(std::move(started_), std::move(finished_), log_));
}

GameServices::GameServices(StartedCallback started, FinishedCallback finished, bool log)
    : started_(std::move(started)),
      finished_(std::move(finished)),
      log_(log),
      file_(engine::FileUtils::shared().writablePath() + kStoreFile) {
    load();
    thread_ = std::thread([this] { run(); });
}

GameServices::~GameServices() {
    {
        std::lock_guard guard(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void GameServices::post(std::function<void()> task) {
    {
        std::lock_guard guard(mutex_);
        tasks_.push_back(std::move(task));
    }
    wake_.notify_all();
}

void GameServices::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
        // Work queued before the end is dropped: a callback after the owner let go would reach a dead object.
        if (stopping_) return;
        auto task = std::move(tasks_.front());
        tasks_.pop_front();
        busy_ = true;
        lock.unlock();
        task();
        lock.lock();
        busy_ = false;
        wake_.notify_all();
    }
}

void GameServices::waitUntilIdle() {
    std::unique_lock lock(mutex_);
    wake_.wait(lock, [this] { return stopping_ || (tasks_.empty() && !busy_); });
}

bool GameServices::isAuthorized() const {
    std::lock_guard guard(mutex_);
    return authorized_;
}

void GameServices::startAuthorizationUI() {
    post([this] {
        if (started_) started_(AuthOperation::SignIn);
        Answer answer = signInAnswer();
        if (answer == Answer::Silent) return;
        AuthStatus status = answer == Answer::Ok ? AuthStatus::Valid : AuthStatus::ErrorTimeout;
        {
            std::lock_guard guard(mutex_);
            authorized_ = isSuccess(status);
        }
        if (log_) engine::logInfo("game services: sign-in {}", isSuccess(status) ? "done" : "failed");
        if (finished_) finished_(AuthOperation::SignIn, status);
    });
}

void GameServices::signOut() {
    post([this] {
        if (started_) started_(AuthOperation::SignOut);
        {
            std::lock_guard guard(mutex_);
            authorized_ = false;
        }
        if (log_) engine::logInfo("game services: signed out");
        if (finished_) finished_(AuthOperation::SignOut, AuthStatus::ErrorNotAuthorized);
    });
}

void GameServices::submitScore(const std::string& leaderboard, std::uint64_t score) {
    std::lock_guard guard(mutex_);
    std::uint64_t& best = scores_[leaderboard];
    best = std::max(best, score);
    save();
}

void GameServices::showLeaderboard(const std::string& leaderboard) {
    std::lock_guard guard(mutex_);
    auto found = scores_.find(leaderboard);
    engine::logInfo("game services: leaderboard {} shows best score {}", leaderboard,
                    found == scores_.end() ? 0 : found->second);
}

std::uint64_t GameServices::bestScore(const std::string& leaderboard) const {
    std::lock_guard guard(mutex_);
    auto found = scores_.find(leaderboard);
    return found == scores_.end() ? 0 : found->second;
}

void GameServices::showAllAchievements() {
    std::lock_guard guard(mutex_);
    int unlocked = 0;
    for (const auto& [id, record] : achievements_) unlocked += record.unlocked ? 1 : 0;
    engine::logInfo("game services: achievements show {} of {} unlocked", unlocked, achievements_.size());
}

Achievement& GameServices::achievement(const std::string& id, AchievementType type) {
    auto [where, added] = achievements_.try_emplace(id);
    if (added) {
        where->second.id = id;
        where->second.type = type;
        where->second.totalSteps = type == AchievementType::Incremental ? kDefaultTotalSteps : 0;
    }
    return where->second;
}

void GameServices::unlock(const std::string& id) {
    std::lock_guard guard(mutex_);
    achievement(id, AchievementType::Standard).unlocked = true;
    save();
}

void GameServices::increment(const std::string& id, int steps) {
    std::lock_guard guard(mutex_);
    Achievement& record = achievement(id, AchievementType::Incremental);
    if (record.type == AchievementType::Standard) {
        record.unlocked = true;
    } else {
        record.currentSteps = std::min(record.totalSteps, record.currentSteps + std::max(steps, 0));
        record.unlocked = record.currentSteps >= record.totalSteps;
    }
    save();
}

void GameServices::setStepsAtLeast(const std::string& id, int steps) {
    std::lock_guard guard(mutex_);
    Achievement& record = achievement(id, AchievementType::Incremental);
    if (record.type == AchievementType::Standard) {
        record.unlocked = true;
    } else {
        record.currentSteps = std::clamp(steps, record.currentSteps, record.totalSteps);
        record.unlocked = record.currentSteps >= record.totalSteps;
    }
    save();
}

void GameServices::fetchAllAchievements(FetchCallback callback) {
    post([this, callback = std::move(callback)] {
        std::vector<Achievement> records;
        ResponseStatus status = ResponseStatus::Valid;
        {
            std::lock_guard guard(mutex_);
            if (!authorized_) status = ResponseStatus::ErrorNotAuthorized;
            for (const auto& [id, record] : achievements_) records.push_back(record);
        }
        if (status != ResponseStatus::Valid) records.clear();
        if (callback) callback(status, std::move(records));
    });
}

// One record a line: "score ID VALUE" or "achievement ID standard|incremental STEPS TOTAL 0|1".
void GameServices::load() {
    std::ifstream in(file_);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string kind, id;
        fields >> kind >> id;
        if (kind == "score") {
            std::uint64_t value = 0;
            if (fields >> value) scores_[id] = value;
        } else if (kind == "achievement") {
            std::string type;
            Achievement record{.id = id};
            int unlocked = 0;
            if (!(fields >> type >> record.currentSteps >> record.totalSteps >> unlocked)) continue;
            record.type = type == "incremental" ? AchievementType::Incremental : AchievementType::Standard;
            record.unlocked = unlocked != 0;
            achievements_[id] = record;
        }
    }
}

void GameServices::save() const {
    // Replaced whole, never rewritten in place: a kill or a full disk mid-save keeps the previous records.
    std::ostringstream out;
    for (const auto& [id, value] : scores_) out << "score " << id << ' ' << value << '\n';
    for (const auto& [id, record] : achievements_)
        out << "achievement " << id << ' ' << (record.type == AchievementType::Incremental ? "incremental" : "standard")
            << ' ' << record.currentSteps << ' ' << record.totalSteps << ' ' << (record.unlocked ? 1 : 0) << '\n';
    if (!engine::FileUtils::shared().writeFileAtomically(file_, out.str()))
        engine::logWarning("game services: cannot write {}", file_);
}

}  // namespace platform::games
