/*
 * Drives the host's ad wrappers by method name: AdWrapper finds the shared instance once and each
 * later call opens its own JavaCall on it. The banner and video classes add a small state on top,
 * in which sending keys sets status 1 and asking for a load sets 2. Any other status, such as the
 * 3 that blocks loading, comes in through setStatus. A request flag keeps a load from being asked
 * for twice until removeAd clears it.
 */
#include "platform/android/QVNAdBasesAndroid.h"

#include <utility>

namespace platform {

namespace {
// Three strings and no result; sendKeys has to pass exactly these, as JNI does not check arguments
// against the signature.
constexpr const char* kKeysSignature = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";

// The app id and the extras that `count` covers; the rest stay empty.
void takeKeys(int count, const std::string* keys, std::string& appId, std::string& extra1, std::string& extra2) {
    // With a count of 2, the app id is keys[0], extra1 is keys[1] and extra2 is empty. Null keys
    // leave all three empty whatever the count.
    appId = count >= 1 && keys ? keys[0] : std::string();
    extra1 = count >= 2 && keys ? keys[1] : std::string();
    extra2 = count >= 3 && keys ? keys[2] : std::string();
}
}  // namespace

// On failure both references stay empty, exists() is false and every later call returns early.
AdWrapper::AdWrapper(const char* className, const char* instanceSignature) {
    JavaCall call;
    if (!call) return;
    jobject instance = call.staticObject(className, "shareInstanceToJni", instanceSignature);
    if (!instance) return;
    jclass type = call.env()->GetObjectClass(instance);
    class_ = GlobalRef(call.env(), type);
    // This local reference was made outside JavaCall's tracking, so it is deleted by hand; the
    // instance's own is released when the call object ends.
    call.env()->DeleteLocalRef(type);
    instance_ = GlobalRef(call.env(), instance);
}

void AdWrapper::sendKeys(const std::string& method, const std::string& appId, const std::string& extra1,
                         const std::string& extra2) {
    JavaCall call;
    if (!call || !instance_) return;
    call.instanceVoid(instance_.get(), method.c_str(), kKeysSignature, call.string(appId), call.string(extra1),
                      call.string(extra2));
}

void AdWrapper::startLoad(bool test, const std::string& provider) {
    JavaCall call;
    if (!call || !instance_) return;
    call.instanceVoid(instance_.get(), "handStartLoad", "(ZLjava/lang/String;)V", static_cast<jboolean>(test),
                      call.string(provider));
}

void AdWrapper::callVoid(const char* method) {
    JavaCall call;
    if (!call || !instance_) return;
    call.instanceVoid(instance_.get(), method, "()V");
}

void AdWrapper::callFlag(const char* method, bool flag) {
    JavaCall call;
    if (!call || !instance_) return;
    call.instanceVoid(instance_.get(), method, "(Z)V", static_cast<jboolean>(flag));
}

}  // namespace platform

QVNIBannerAndroid::QVNIBannerAndroid(std::string initMethod, std::string providerName)
    : wrapper_(kWrapperClass, "()Lcom/quorvanel/ads/QVNBannerWrapper;"),
      initMethod_(std::move(initMethod)),
      providerName_(std::move(providerName)) {}

void QVNIBannerAndroid::initWithSizeWin(float, float, int count, const std::string* keys) {
    // Keys go out once per banner; later calls change nothing, not even the status.
    if (keysSent_) return;
    height_ = 0;
    platform::takeKeys(count, keys, appId_, extra1_, extra2_);
    wrapper_.sendKeys(initMethod_, appId_, extra1_, extra2_);
    status_ = 1;
    keysSent_ = true;
}

void QVNIBannerAndroid::startLoad(bool test) {
    if (status_ == 3 || loadRequested_) return;
    wrapper_.startLoad(test, providerName_);
    status_ = 2;
    loadRequested_ = true;
}

void QVNIBannerAndroid::setHide(bool hide) {
    // The Java method takes visibility, the opposite of hide: setHide(true) sends false.
    wrapper_.callFlag("handSetVisibility", !hide);
}

void QVNIBannerAndroid::removeAd() {
    wrapper_.callVoid("handRemoveAd");
    // Only the request flag is cleared. The status stays, so a banner at 3 still refuses to load
    // until that changes.
    loadRequested_ = false;
}

QVNVideoWrapperAndroid::QVNVideoWrapperAndroid(const char* className, const char* instanceSignature,
                                               std::string initMethod, std::string providerName)
    : wrapper_(className, instanceSignature),
      initMethod_(std::move(initMethod)),
      providerName_(std::move(providerName)) {}

// Unlike the banner's keys, these can be sent again, and each time the status returns to 1.
void QVNVideoWrapperAndroid::setKeys(const std::string& method, int count, const std::string* keys) {
    platform::takeKeys(count, keys, appId_, extra1_, extra2_);
    wrapper_.sendKeys(method, appId_, extra1_, extra2_);
    status_ = 1;
}

void QVNVideoWrapperAndroid::initVideo(bool test) {
    if (status_ == 3 || loadRequested_) return;
    wrapper_.startLoad(test, providerName_);
    status_ = 2;
    loadRequested_ = true;
}

void QVNVideoWrapperAndroid::removeAd(const char* method) {
    wrapper_.callVoid(method);
    loadRequested_ = false;
}

// Building the object sends no keys; a derived class does that through the protected video_ and
// its setKeys.
QVNIRewardAndroid::QVNIRewardAndroid(std::string initMethod, std::string providerName)
    : video_(kWrapperClass, "()Lcom/quorvanel/ads/QVNVideoWrapper;", std::move(initMethod), std::move(providerName)) {}

void QVNIRewardAndroid::displayVideo(bool flag) {
    video_.wrapper().callFlag("handDisplayVideo", flag);
}

QVNIFullScreenAndroid::QVNIFullScreenAndroid(std::string initMethod, std::string providerName)
    : video_(kWrapperClass, "()Lcom/quorvanel/ads/QVNFullScreenAdWrapper;", std::move(initMethod),
             std::move(providerName)) {}

void QVNIFullScreenAndroid::showFullAd() {
    video_.wrapper().callVoid("handShowFullAd");
}
