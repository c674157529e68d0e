#include "platform/android/QVNJNIHelper.h"

#include <pthread.h>

#include <atomic>
#include <mutex>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/core/MainQueue.h"
#include "engine/scene/Director.h"
#include "framework/settings/ZUBSettings.h"
#include "platform/android/JavaCall.h"
#include "platform/android/QVNGameCenter.h"

namespace {

std::atomic<JavaVM*> gVM{nullptr};
// The activity is replaced from Java threads and read from any.
std::mutex gActivityMutex;
jobject gActivity = nullptr;

pthread_key_t gDetachKey;
std::once_flag gDetachKeyOnce;

// Runs as a thread that we attached ends: it must not stay attached, or the VM would wait for it at exit.
void detachThread(void*) {
    if (JavaVM* vm = gVM.load()) vm->DetachCurrentThread();
}

}  // namespace

void QVNJNIHelper::initJVM(JNIEnv* env) {
    JavaVM* vm = nullptr;
    if (env && env->GetJavaVM(&vm) == JNI_OK) gVM.store(vm);
}

JavaVM* QVNJNIHelper::getJavaVM() {
    return gVM.load();
}

jobject QVNJNIHelper::getActivity() {
    std::lock_guard guard(gActivityMutex);
    return gActivity;
}

void QVNJNIHelper::setActivity(JNIEnv* env, jobject activity) {
    if (!env) return;
    std::lock_guard guard(gActivityMutex);
    if (gActivity) env->DeleteGlobalRef(gActivity);
    gActivity = activity ? env->NewGlobalRef(activity) : nullptr;
}

JNIEnv* QVNJNIHelper::getJniEnv() {
    JavaVM* vm = gVM.load();
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    jint state = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4);
    if (state == JNI_OK) return env;
    if (state != JNI_EDETACHED) return nullptr;

    std::call_once(gDetachKeyOnce, [] { pthread_key_create(&gDetachKey, detachThread); });
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) return nullptr;
    // Any non-null value makes the key's destructor run for this thread.
    if (!pthread_getspecific(gDetachKey)) pthread_setspecific(gDetachKey, reinterpret_cast<void*>(1));
    return env;
}

void QVNJNIHelper::finishApp(JNIEnv* env, bool finish) {
    if (!finish) return;
    {
        std::lock_guard guard(gActivityMutex);
        if (gActivity && env) env->DeleteGlobalRef(gActivity);
        gActivity = nullptr;
    }
    // The engine belongs to the render thread: ending it from the activity's thread would pull the director and
    // the audio out from under a frame in progress, so the end runs there, at the next drain.
    engine::postToMainThread([] {
        engine::AudioEngine::shared().end();
        engine::Director::shared().end();
    });
}

void QVNJNIHelper::closeGame() {
    if (ZUBSettings::sharedZUBSettings()->boolForKey("GAME_CENTER_ENABLED", false)) QVNGameCenter::destroy();
    platform::JavaCall call;
    call.staticVoid(kInterfaceGameClass, "closeGame", "()V");
}

void QVNJNIHelper::openURL(const std::string& url) {
    platform::JavaCall call;
    if (!call) return;
    call.staticVoid(kInterfaceGameClass, "openURL", "(Ljava/lang/String;)V", call.string(url));
}

void QVNJNIHelper::showShareDialog(const std::string& a, const std::string& b, const std::string& c,
                                   const std::string& d) {
    platform::JavaCall call;
    if (!call) return;
    call.staticVoid(kInterfaceGameClass, "share",
                    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", call.string(a),
                    call.string(b), call.string(c), call.string(d));
}

void QVNJNIHelper::updateAdsActivates(bool bannerOn, bool fullScreenOn, bool adsOn) {
    platform::JavaCall call;
    call.staticVoid(kInterfaceGameClass, "updateAdsActivate", "(ZZZ)V", static_cast<jboolean>(bannerOn),
                    static_cast<jboolean>(fullScreenOn), static_cast<jboolean>(adsOn));
}
