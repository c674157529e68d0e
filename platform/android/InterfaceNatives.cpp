// The natives of the host's activity life cycle, its game interface and the video service's key. The queries
// answer at once on the calling Java thread from the settings, under the settings' lock, so a reload on the
// render thread never shows them a table half replaced.
#include <jni.h>

#include <string>

#include "framework/settings/ZUBSettings.h"
#include "platform/android/GameServicesSdk.h"
#include "platform/android/JavaString.h"
#include "platform/android/QVNJNIHelper.h"

#ifndef WINDLEHARBOR_VIDEO_KEY
#define WINDLEHARBOR_VIDEO_KEY ""
#endif

namespace {

// The key's platform form ("ANDROID_" + key): its own lookup tries the platform form of that first, so the key
// with the prefix twice wins over the key with it once.
bool platformBool(const char* key, bool def) {
    std::lock_guard guard(ZUBSettings::lock());
    return ZUBSettings::sharedZUBSettings()->boolForKey(ZUBSettings::platformKey(key), def);
}

bool isAppFreeAds() {
    return !platformBool("ADS_ENABLED", false);
}

jboolean toJava(bool value) {
    return value ? JNI_TRUE : JNI_FALSE;
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_com_quorvanel_gameinterface_QVNActivityLifeCyrcleHelper_nativeOnActivityCreated(
    JNIEnv* env, jclass, jobject activity, jobject) {
    platform::games::AndroidSupport::activityEvent("created");
    QVNJNIHelper::initJVM(env);
    QVNJNIHelper::setActivity(env, activity);
}

JNIEXPORT void JNICALL Java_com_quorvanel_gameinterface_QVNActivityLifeCyrcleHelper_nativeOnActivityDestroyed(JNIEnv*,
                                                                                                              jclass,
                                                                                                              jobject) {
    platform::games::AndroidSupport::activityEvent("destroyed");
}

JNIEXPORT void JNICALL Java_com_quorvanel_gameinterface_QVNActivityLifeCyrcleHelper_nativeOnActivityPaused(JNIEnv*,
                                                                                                           jclass,
                                                                                                           jobject) {
    platform::games::AndroidSupport::activityEvent("paused");
}

JNIEXPORT void JNICALL Java_com_quorvanel_gameinterface_QVNActivityLifeCyrcleHelper_nativeOnActivityResumed(JNIEnv*,
                                                                                                            jclass,
                                                                                                            jobject) {
    platform::games::AndroidSupport::activityEvent("resumed");
}

JNIEXPORT void JNICALL Java_com_quorvanel_gameinterface_QVNActivityLifeCyrcleHelper_nativeOnActivityStarted(JNIEnv*,
                                                                                                            jclass,
                                                                                                            jobject) {
    platform::games::AndroidSupport::activityEvent("started");
}

JNIEXPORT void JNICALL Java_com_quorvanel_gameinterface_QVNActivityLifeCyrcleHelper_nativeOnActivityStopped(JNIEnv*,
                                                                                                            jclass,
                                                                                                            jobject) {
    platform::games::AndroidSupport::activityEvent("stopped");
}

JNIEXPORT void JNICALL Java_com_quorvanel_gameinterface_QVNActivityLifeCyrcleHelper_nativeOnActivitySaveInstanceState(
    JNIEnv*, jclass, jobject, jobject) {
    platform::games::AndroidSupport::activityEvent("save instance state");
}

JNIEXPORT jboolean JNICALL Java_com_quorvanel_gameinterface_QVNInterfaceGame_nativeIsRewardActive(JNIEnv*, jclass) {
    return toJava(platformBool("REWARDS_ENABLED", false));
}

JNIEXPORT jboolean JNICALL Java_com_quorvanel_gameinterface_QVNInterfaceGame_nativeIsTestModeForAds(JNIEnv*, jclass) {
    return toJava(platformBool("ADS_TESTING", false));
}

JNIEXPORT jboolean JNICALL Java_com_quorvanel_gameinterface_QVNInterfaceGame_nativeIsAppFreeAds(JNIEnv*, jclass) {
    return toJava(isAppFreeAds());
}

JNIEXPORT jboolean JNICALL Java_com_quorvanel_gameinterface_QVNInterfaceGame_nativeIsBannerActive(JNIEnv*, jclass) {
    std::lock_guard guard(ZUBSettings::lock());
    return toJava(!isAppFreeAds() && platformBool("ADS_BANNER_ENABLED", true));
}

JNIEXPORT jboolean JNICALL Java_com_quorvanel_gameinterface_QVNInterfaceGame_nativeIsFullAdsActive(JNIEnv*, jclass) {
    std::lock_guard guard(ZUBSettings::lock());
    return toJava(!isAppFreeAds() && platformBool("ADS_FULLSCREEN_ENABLED", false));
}

JNIEXPORT void JNICALL Java_com_quorvanel_gameinterface_QVNInterfaceGame_nativeOnDestroy(JNIEnv* env, jclass,
                                                                                         jboolean finish) {
    QVNJNIHelper::finishApp(env, finish == JNI_TRUE);
}

JNIEXPORT jstring JNICALL Java_com_quorvanel_youtube_DeveloperKey_nativeGetKey(JNIEnv* env, jclass) {
    std::string key;
    {
        std::lock_guard guard(ZUBSettings::lock());
        key = ZUBSettings::sharedZUBSettings()->valueForKey("DEVELOPER_KEY_FOR_YOUTUBE");
    }
    if (key.empty()) key = WINDLEHARBOR_VIDEO_KEY;
    return platform::toJava(env, key);
}

}  // extern "C"
