/*
 * Carries the screens' requests to the SDK manager and brings the SDK's authorisation results back
 * to the render thread. Requests are checked against the availability and sign-in flags before
 * they reach the manager. Results travel the other way: the SDK's thread stores the status and
 * raises armed_, the next tick turns that into a scheduled delivery, and the delivery calls the
 * registered callback. One instance at a time is published through an atomic pointer, from
 * GetInstance() until destroy().
 */
#include "platform/android/QVNGameCenter.h"

#include "engine/scene/Director.h"
#include "platform/android/QVNGameCenterAndroid.h"
#include "platform/android/QVNGameCenterCallback.h"
#include "platform/android/QVNStateMangerGameCenter.h"

namespace {
// Set and cleared on the render thread; the SDK's thread reads it, and runs only while it is set.
std::atomic<QVNGameCenter*> gInstance{nullptr};
constexpr const char* kDeliveryKey = "deliverGameCenterStatus";
}  // namespace

QVNGameCenterCallback::~QVNGameCenterCallback() {
    QVNGameCenter::forgetCallback(this);
}

QVNGameCenter* QVNGameCenter::GetInstance() {
    if (QVNGameCenter* instance = gInstance.load()) return instance;
    auto* instance = new QVNGameCenter();
    instance->init();
    // Published before the SDK starts: its callbacks look the facade up through existingInstance()
    // and drop their result when they find null.
    gInstance.store(instance);
    QVNGameCenterAndroid::initGameCenter();
    return instance;
}

QVNGameCenter* QVNGameCenter::existingInstance() {
    return gInstance.load();
}

void QVNGameCenter::destroy() {
    QVNGameCenter* instance = gInstance.load();
    if (!instance) return;
    // The SDK goes first: once its thread has ended no callback can reach the facade.
    QVNStateMangerGameCenter::destroy();
    // The director's update runs a lambda that captured the raw pointer, so it goes before the
    // reference is given up.
    engine::Director::shared().scheduler().unscheduleUpdate(instance);
    instance->scheduler_->unscheduleAll(instance);
    instance->callback_ = nullptr;
    gInstance.store(nullptr);
    // A delivery under way holds its own reference until it returns.
    instance->release();
}

bool QVNGameCenter::init() {
    scheduler_ = engine::Scheduler::create();
    engine::Director::shared().scheduler().scheduleUpdate(
        this, 0, [this](float dt) { tick(dt); }, false);
    return true;
}

QVNGameCenter::~QVNGameCenter() {
    engine::Director::shared().scheduler().unscheduleUpdate(this);
}

void QVNGameCenter::setCallback(QVNGameCenterCallback* callback) {
    callback_ = callback;
}

void QVNGameCenter::forgetCallback(QVNGameCenterCallback* callback) {
    QVNGameCenter* instance = gInstance.load();
    // The comparison matters when a newer callback has been registered: the end of the old one
    // must not clear it.
    if (instance && instance->callback_ == callback) instance->callback_ = nullptr;
}

void QVNGameCenter::signIn() {
    // Availability alone is asked, since nobody is signed in yet. onAuthActionStarted() lowers it,
    // so a second request during an authorisation does nothing.
    if (!isGameCenterAvailable()) return;
    QVNStateMangerGameCenter::GetInstance()->BeginUserInitiatedSignIn();
}

void QVNGameCenter::signOut() {
    if (!isGameCenterAvailable()) return;
    QVNStateMangerGameCenter::GetInstance()->SignOut();
}

void QVNGameCenter::showLeaderboard(const std::string& id) {
    if (ready()) QVNStateMangerGameCenter::GetInstance()->ShowLeaderboard(id);
}

void QVNGameCenter::submitScoreToLeaderboard(const std::string& id, std::uint64_t score) {
    if (ready()) QVNStateMangerGameCenter::GetInstance()->SubmitHighScore(id, score);
}

void QVNGameCenter::showAllAchievement() {
    if (ready()) QVNStateMangerGameCenter::GetInstance()->ShowAchievements();
}

void QVNGameCenter::unlockAchievement(const std::string& id) {
    if (ready()) QVNStateMangerGameCenter::GetInstance()->UnlockAchievement(id);
}

void QVNGameCenter::incrementAchievement(const std::string& id, int steps, double) {
    if (ready()) QVNStateMangerGameCenter::GetInstance()->incrementAchievement(id, steps);
}

void QVNGameCenter::setProgressAchievement(const std::string& id, int steps, double) {
    if (ready()) QVNStateMangerGameCenter::GetInstance()->setProgressAchievement(id, steps);
}

void QVNGameCenter::onAuthActionStarted() {
    available_.store(false);
    lastStatus_.store(STATUS_RUNNING);
    armDelivery();
}

void QVNGameCenter::onAuthActionFinished(TYPE_OPERATION operation, bool success) {
    lastStatus_.store(success ? STATUS_SUCCESS : STATUS_FAILURE);
    available_.store(true);
    // A failure leaves the flag as it was: a player whose sign-out failed still counts as signed
    // in.
    if (success) signedIn_.store(operation == TYPE_SIGN_IN);
    armDelivery();
}

void QVNGameCenter::armDelivery() {
    armed_.store(true);
}

void QVNGameCenter::tick(float dt) {
    // The callback may call destroy() from inside the update below; this reference keeps the
    // facade and its scheduler alive until the tick returns.
    engine::Ref<QVNGameCenter> keep(this);
    // Arms from the SDK's thread only raise the flag; the schedule itself is made here, on the render thread.
    if (armed_.exchange(false))
        scheduler_->schedule(
            this, kDeliveryKey, [this](float) { deliver(); }, 0, engine::Scheduler::kRepeatForever, 0, false);
    scheduler_->update(dt);
}

void QVNGameCenter::deliver() {
    // The schedule repeats forever, so it is removed here to give one call per arm. Arms between
    // two ticks fold together: a start and a success give one call with 1, and the 0 is not heard.
    scheduler_->unschedule(this, kDeliveryKey);
    if (callback_) callback_->callbackGameCenterStatus(lastStatus_.load());
}
