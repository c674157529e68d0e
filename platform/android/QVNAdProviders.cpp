#include "platform/android/QVNAdProviders.h"

#include <memory>

namespace {

// Kept only once its wrapper exists; kept for the process, so that nothing touches the VM at exit.
template <class Provider, class Exists>
Provider* keepWhenWrapped(Provider*& instance, Exists exists) {
    if (instance) return instance;
    auto made = std::make_unique<Provider>();
    if (exists(*made)) instance = made.release();
    return instance;
}

}  // namespace

QVNAdMobAdsAndroid* QVNAdMobAdsAndroid::getInstance() {
    static QVNAdMobAdsAndroid* instance = nullptr;
    return keepWhenWrapped(instance, [](const QVNAdMobAdsAndroid& made) { return made.hasWrapper(); });
}

QVNAdMobInterstitial* QVNAdMobInterstitial::getInstance() {
    static QVNAdMobInterstitial* instance = nullptr;
    return keepWhenWrapped(instance, [](const QVNAdMobInterstitial& made) { return made.hasWrapper(); });
}

void QVNAdMobInterstitial::setKey(int count, const std::string* keys) {
    if (keysSent_) return;
    keysSent_ = true;
    video_.setKeys(getNameAdV(), count, keys);
}

QVNAdColonyAndroid* QVNAdColonyAndroid::getInstance() {
    static QVNAdColonyAndroid* instance = nullptr;
    return keepWhenWrapped(instance, [](const QVNAdColonyAndroid& made) { return made.hasWrapper(); });
}

void QVNAdColonyAndroid::setKey(int count, const std::string* keys) {
    if (keysSent_) return;
    keysSent_ = true;
    video_.setKeys(getNameAdV(), count, keys);
}

QVNFlurryAdsAndroid::QVNFlurryAdsAndroid() = default;

bool QVNFlurryAdsAndroid::hasWrappers() const {
    return banner_.hasWrapper() && reward_.hasWrapper() && fullScreen_.hasWrapper();
}

QVNFlurryAdsAndroid* QVNFlurryAdsAndroid::getInstance() {
    static QVNFlurryAdsAndroid* instance = nullptr;
    return keepWhenWrapped(instance, [](const QVNFlurryAdsAndroid& made) { return made.hasWrappers(); });
}

void QVNFlurryAdsAndroid::Reward::setKey(int count, const std::string* keys) {
    video_.setKeys(getNameAdV(), count, keys);
}
