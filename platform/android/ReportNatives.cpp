// The natives through which the host's ad networks, Facebook and video player report back. They arrive on the
// services' own Java threads; each hands its values to the render thread (HostReports.h) and returns.
#include <jni.h>

#include "platform/android/HostReports.h"
#include "platform/android/JavaString.h"

using platform::deliverToMainThread;
using platform::HostReportHandlers;

extern "C" {

// The JVM finds these natives by their exported names, which spell out the Java package, class and
// method; extern "C" keeps those names unmangled. A rename on one side alone still builds and
// fails only when Java calls the method.
JNIEXPORT void JNICALL Java_com_quorvanel_ads_QVNGoogleAdsJava_nativeCallbackStatus(JNIEnv*, jclass, jint status) {
    deliverToMainThread(&HostReportHandlers::adMobBannerStatus, "AdMob banner status", static_cast<int>(status));
}

// The height goes on as the host sent it, fraction included; no unit is converted here.
JNIEXPORT void JNICALL Java_com_quorvanel_ads_QVNGoogleAdsJava_nativeCallbackHeight(JNIEnv*, jclass, jfloat height) {
    deliverToMainThread(&HostReportHandlers::adMobBannerHeight, "AdMob banner height", static_cast<float>(height));
}

JNIEXPORT void JNICALL Java_com_quorvanel_ads_InterstitialAdMob_nativeUpdateStatus(JNIEnv*, jclass, jint status) {
    deliverToMainThread(&HostReportHandlers::adMobFullScreenStatus, "AdMob full-screen status",
                        static_cast<int>(status));
}

JNIEXPORT void JNICALL Java_com_quorvanel_ads_QVNFlurryAdsJava_nativeCallbackStatus(JNIEnv*, jclass, jint status) {
    deliverToMainThread(&HostReportHandlers::flurryBannerStatus, "Flurry banner status", static_cast<int>(status));
}

JNIEXPORT void JNICALL Java_com_quorvanel_ads_QVNFlurryAdsJava_nativeCallbackHeight(JNIEnv*, jclass, jfloat height) {
    deliverToMainThread(&HostReportHandlers::flurryBannerHeight, "Flurry banner height", static_cast<float>(height));
}

// This status goes to the full-screen handler, although the Java name speaks of video; the banner
// has its own native above.
JNIEXPORT void JNICALL Java_com_quorvanel_ads_QVNFlurryAdsJava_nativeCallbackVideoStatus(JNIEnv*, jclass, jint status) {
    deliverToMainThread(&HostReportHandlers::flurryFullScreenStatus, "Flurry full-screen status",
                        static_cast<int>(status));
}

// A report, not a question: Java gets no answer, and the handler receives the whole number rather
// than a yes or no.
JNIEXPORT void JNICALL Java_com_quorvanel_ads_QVNFlurryAdsJava_nativeIsRewardReady(JNIEnv*, jclass, jint status) {
    deliverToMainThread(&HostReportHandlers::flurryRewardStatus, "Flurry reward status", static_cast<int>(status));
}

JNIEXPORT void JNICALL Java_com_quorvanel_ads_QVNFlurryAdsJava_nativeCallbackAmount(JNIEnv*, jclass, jint amount) {
    deliverToMainThread(&HostReportHandlers::flurryRewardPaid, "Flurry reward", static_cast<int>(amount));
}

// Like Flurry's pair, readiness and payment arrive as separate reports, and nothing here ties an
// amount to an earlier status.
JNIEXPORT void JNICALL Java_com_quorvanel_ads_QVNAdColonyJava_nativeIsVideoReady(JNIEnv*, jclass, jint status) {
    deliverToMainThread(&HostReportHandlers::adColonyRewardStatus, "AdColony reward status", static_cast<int>(status));
}

JNIEXPORT void JNICALL Java_com_quorvanel_ads_QVNAdColonyJava_nativeSendAmountReward(JNIEnv*, jclass, jint amount) {
    deliverToMainThread(&HostReportHandlers::adColonyRewardPaid, "AdColony reward", static_cast<int>(amount));
}

JNIEXPORT void JNICALL Java_com_quorvanel_facebook_QVNFacebook_nativeFeedBackLogin(JNIEnv* env, jclass,
                                                                                   jboolean sessionOpen, jint code,
                                                                                   jstring message) {
    // The message is turned into native text before the hand-over: env is valid only on this
    // thread, and the jstring is a local reference that ends when the native returns, so neither
    // may travel to the render thread.
    deliverToMainThread(&HostReportHandlers::facebookLogin, "Facebook login", sessionOpen == JNI_TRUE,
                        static_cast<int>(code), platform::fromJava(env, message));
}

JNIEXPORT void JNICALL Java_com_quorvanel_facebook_QVNFacebook_nativeFeedbackPost(JNIEnv* env, jclass, jboolean success,
                                                                                  jstring message) {
    // A jboolean is an unsigned byte; comparing it with JNI_TRUE hands the handler a real bool.
    // The text is converted here for the same reason as in the login report.
    deliverToMainThread(&HostReportHandlers::facebookPost, "Facebook post", success == JNI_TRUE,
                        platform::fromJava(env, message));
}

JNIEXPORT void JNICALL Java_com_quorvanel_youtube_QVNYouTubeActivity_nativePlayed(JNIEnv*, jclass) {
    // No value says which video played; that is enough because the app has one request open at a
    // time.
    deliverToMainThread(&HostReportHandlers::videoPlayed, "video played");
}

}  // extern "C"
