/*
 * Runs a Java VM inside the test process and gives test cases helpers to call the host's classes
 * through JNI. The first SetUp() starts the VM and binds the natives; each SetUp() then redirects
 * System.err into a new Java buffer, which takeHostLog() reads and empties. The VM's own messages
 * take another path, through collect() into a process-wide string that TearDown() searches for
 * warnings. The VM pointer and that string are shared by the whole process, while the Java buffer
 * belongs to one test.
 */
#include "tests/platform/android/JavaHost.h"

#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/MainQueue.h"
#include "platform/android/JavaString.h"

#if defined(__SANITIZE_ADDRESS__)
// The VM catches its own segmentation faults and keeps memory to the end, which ASan must allow.
extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options() {
    return "handle_segv=0:detect_leaks=0";
}
#endif

namespace testing_support {

namespace {

// Set once by startVM() and kept until the process ends, since JNI does not support a second VM in
// the same process.
JavaVM* gVM = nullptr;
// Guards gOutput, because the VM may print from its own threads while the test reads.
std::mutex gOutputMutex;
std::string gOutput;

jint JNICALL collect(FILE*, const char* format, va_list args) {
    char line[4096];
    // vsnprintf returns the length the whole text needs, not what fitted: a message of 5000
    // characters is stored as its first 4095, yet 5000 is returned.
    int length = std::vsnprintf(line, sizeof line, format, args);
    std::lock_guard guard(gOutputMutex);
    gOutput += line;
    std::fputs(line, stderr);
    return length;
}

// The export is looked up by class and method name alone; the signature is used only when the
// function is registered.
struct Native {
    const char* className;
    const char* name;
    const char* signature;
};

// Every native of the wire, with the signature that the host's class declares.
const Native kNatives[] = {
    {"com/quorvanel/gameinterface/QVNActivityLifeCyrcleHelper", "nativeOnActivityCreated",
     "(Ljava/lang/Object;Ljava/lang/Object;)V"},
    {"com/quorvanel/gameinterface/QVNActivityLifeCyrcleHelper", "nativeOnActivityDestroyed", "(Ljava/lang/Object;)V"},
    {"com/quorvanel/gameinterface/QVNActivityLifeCyrcleHelper", "nativeOnActivityPaused", "(Ljava/lang/Object;)V"},
    {"com/quorvanel/gameinterface/QVNActivityLifeCyrcleHelper", "nativeOnActivityResumed", "(Ljava/lang/Object;)V"},
    {"com/quorvanel/gameinterface/QVNActivityLifeCyrcleHelper", "nativeOnActivityStarted", "(Ljava/lang/Object;)V"},
    {"com/quorvanel/gameinterface/QVNActivityLifeCyrcleHelper", "nativeOnActivityStopped", "(Ljava/lang/Object;)V"},
    {"com/quorvanel/gameinterface/QVNActivityLifeCyrcleHelper", "nativeOnActivitySaveInstanceState",
     "(Ljava/lang/Object;Ljava/lang/Object;)V"},
    {"com/quorvanel/gameinterface/QVNInterfaceGame", "nativeIsRewardActive", "()Z"},
    {"com/quorvanel/gameinterface/QVNInterfaceGame", "nativeIsTestModeForAds", "()Z"},
    {"com/quorvanel/gameinterface/QVNInterfaceGame", "nativeIsAppFreeAds", "()Z"},
    {"com/quorvanel/gameinterface/QVNInterfaceGame", "nativeIsBannerActive", "()Z"},
    {"com/quorvanel/gameinterface/QVNInterfaceGame", "nativeIsFullAdsActive", "()Z"},
    {"com/quorvanel/gameinterface/QVNInterfaceGame", "nativeOnDestroy", "(Z)V"},
    {"com/quorvanel/ads/QVNGoogleAdsJava", "nativeCallbackStatus", "(I)V"},
    {"com/quorvanel/ads/QVNGoogleAdsJava", "nativeCallbackHeight", "(F)V"},
    {"com/quorvanel/ads/InterstitialAdMob", "nativeUpdateStatus", "(I)V"},
    {"com/quorvanel/ads/QVNFlurryAdsJava", "nativeCallbackStatus", "(I)V"},
    {"com/quorvanel/ads/QVNFlurryAdsJava", "nativeCallbackHeight", "(F)V"},
    {"com/quorvanel/ads/QVNFlurryAdsJava", "nativeCallbackVideoStatus", "(I)V"},
    {"com/quorvanel/ads/QVNFlurryAdsJava", "nativeIsRewardReady", "(I)V"},
    {"com/quorvanel/ads/QVNFlurryAdsJava", "nativeCallbackAmount", "(I)V"},
    {"com/quorvanel/ads/QVNAdColonyJava", "nativeIsVideoReady", "(I)V"},
    {"com/quorvanel/ads/QVNAdColonyJava", "nativeSendAmountReward", "(I)V"},
    {"com/quorvanel/facebook/QVNFacebook", "nativeFeedBackLogin", "(ZILjava/lang/String;)V"},
    {"com/quorvanel/facebook/QVNFacebook", "nativeFeedbackPost", "(ZLjava/lang/String;)V"},
    {"com/quorvanel/youtube/QVNYouTubeActivity", "nativePlayed", "()V"},
    {"com/quorvanel/youtube/DeveloperKey", "nativeGetKey", "()Ljava/lang/String;"},
};

// The name the VM looks for: "Java_", the class with "/" as "_", "_", the method.
std::string exportedName(const Native& native) {
    // For example, com/quorvanel/ads/InterstitialAdMob and nativeUpdateStatus give
    // Java_com_quorvanel_ads_InterstitialAdMob_nativeUpdateStatus. JNI writes an underscore inside
    // a name as "_1" and adds the signature for overloaded natives; the table has neither, so a
    // new entry with one needs more than this replacement.
    std::string name = std::string("Java_") + native.className + "_" + native.name;
    for (char& c : name)
        if (c == '/') c = '_';
    return name;
}

void startVM() {
    // Has to outlive JNI_CreateJavaVM, because the options hold a pointer into this string.
    std::string classPath = std::string("-Djava.class.path=") + WINDLEHARBOR_HOST_JAR;
    // -Xrs keeps the VM's hands off the signals that the sanitizers use.
    JavaVMOption options[] = {{const_cast<char*>("-Xcheck:jni"), nullptr},
                              {const_cast<char*>("-Xrs"), nullptr},
                              {const_cast<char*>("-XX:+UseSerialGC"), nullptr},
                              // The stand-ins' log is UTF-8 whatever the locale, as in the host's launcher.
                              {const_cast<char*>("-Dfile.encoding=UTF-8"), nullptr},
                              {const_cast<char*>("-Dsun.stdout.encoding=UTF-8"), nullptr},
                              {const_cast<char*>("-Dsun.stderr.encoding=UTF-8"), nullptr},
                              {classPath.data(), nullptr},
                              {const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&collect)}};
    // With ignoreUnrecognized at 0, an option the VM does not know makes its creation fail instead
    // of being dropped silently.
    JavaVMInitArgs args{.version = JNI_VERSION_1_8,
                        .nOptions = static_cast<jint>(std::size(options)),
                        .options = options,
                        .ignoreUnrecognized = 0};
    JNIEnv* env = nullptr;
    // This also attaches the calling thread to the VM, which is why env() works on the test's
    // thread without attaching it.
    ASSERT_EQ(JNI_CreateJavaVM(&gVM, reinterpret_cast<void**>(&env), &args), JNI_OK);

    // A null name opens the program itself with the libraries loaded at its start, so dlsym finds
    // only symbols that are exported dynamically.
    void* self = dlopen(nullptr, RTLD_NOW);
    for (const Native& native : kNatives) {
        void* function = dlsym(self, exportedName(native).c_str());
        ASSERT_NE(function, nullptr) << "the library does not export " << exportedName(native);
        jclass type = env->FindClass(native.className);
        ASSERT_NE(type, nullptr) << native.className;
        JNINativeMethod method{const_cast<char*>(native.name), const_cast<char*>(native.signature), function};
        // Fails if the class declares no native method of this name and signature, so a mismatch
        // between table and Java shows at startup rather than at the first call.
        ASSERT_EQ(env->RegisterNatives(type, &method, 1), 0) << native.className << "." << native.name;
        // No Java method returns here to release local references, so each class is released by
        // hand.
        env->DeleteLocalRef(type);
    }
}

}  // namespace

void JavaHost::SetUp() {
    if (!gVM) startVM();
    // A fatal assertion in startVM() returns only from startVM(), so a VM that was not created has
    // to be caught here, before env() uses the pointer.
    ASSERT_NE(gVM, nullptr);
    JNIEnv* e = env();
    // The host's standard error into a buffer.
    jclass bufferType = e->FindClass("java/io/ByteArrayOutputStream");
    jobject buffer = e->NewObject(bufferType, e->GetMethodID(bufferType, "<init>", "()V"));
    jclass printType = e->FindClass("java/io/PrintStream");
    // The stream encodes with the VM's default charset and toString() in takeHostLog() decodes
    // with the same one, which startVM() sets to UTF-8.
    jobject print =
        e->NewObject(printType, e->GetMethodID(printType, "<init>", "(Ljava/io/OutputStream;Z)V"), buffer, JNI_TRUE);
    jclass system = e->FindClass("java/lang/System");
    e->CallStaticVoidMethod(system, e->GetStaticMethodID(system, "setErr", "(Ljava/io/PrintStream;)V"), print);
    ASSERT_FALSE(e->ExceptionCheck());
    // The local reference is deleted just below; the global one keeps the buffer reachable until
    // TearDown().
    hostErr_ = e->NewGlobalRef(buffer);
    for (jobject local : {static_cast<jobject>(bufferType), buffer, static_cast<jobject>(printType), print,
                          static_cast<jobject>(system)})
        e->DeleteLocalRef(local);
    // Links and videos are only logged, never opened.
    jboolean on = JNI_TRUE;
    callStaticVoid("com/quorvanel/gameinterface/QVNInterfaceGame", "setScripted", "(Z)V", on);
}

void JavaHost::TearDown() {
    JNIEnv* e = env();
    EXPECT_FALSE(e->ExceptionCheck());
    // Most JNI calls are not allowed while an exception is pending, so it is cleared once it has
    // been reported.
    e->ExceptionClear();
    // The VM's own checks print their complaints as warnings.
    EXPECT_EQ(vmOutput().find("WARNING"), std::string::npos) << vmOutput();
    if (hostErr_) e->DeleteGlobalRef(hostErr_);
}

JavaVM* JavaHost::vm() {
    return gVM;
}

// Needs a VM, and a thread attached to it: on any other thread GetEnv yields null.
JNIEnv* JavaHost::env() {
    JNIEnv* e = nullptr;
    gVM->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_4);
    return e;
}

std::string JavaHost::vmOutput() {
    std::lock_guard guard(gOutputMutex);
    return gOutput;
}

std::string JavaHost::takeHostLog() {
    JNIEnv* e = env();
    jclass type = e->GetObjectClass(hostErr_);
    auto text =
        static_cast<jstring>(e->CallObjectMethod(hostErr_, e->GetMethodID(type, "toString", "()Ljava/lang/String;")));
    EXPECT_FALSE(e->ExceptionCheck());
    e->CallVoidMethod(hostErr_, e->GetMethodID(type, "reset", "()V"));
    EXPECT_FALSE(e->ExceptionCheck());
    std::string result = platform::fromJava(e, text);
    e->DeleteLocalRef(text);
    e->DeleteLocalRef(type);
    // System.err no longer reaches the terminal, so the text is echoed for whoever reads the
    // test's output.
    std::fputs(result.c_str(), stderr);
    return result;
}

void JavaHost::setProperty(const std::string& key, const std::string& value) {
    JNIEnv* e = env();
    jclass system = e->FindClass("java/lang/System");
    jstring k = platform::toJava(e, key), v = platform::toJava(e, value);
    // Returns the property's former value, or null if it had none, hence the check before each
    // release below.
    jobject previous = e->CallStaticObjectMethod(
        system, e->GetStaticMethodID(system, "setProperty", "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;"),
        k, v);
    ASSERT_FALSE(e->ExceptionCheck());
    for (jobject local : {static_cast<jobject>(system), static_cast<jobject>(k), static_cast<jobject>(v), previous})
        if (local) e->DeleteLocalRef(local);
}

// The variable arguments carry no types, so they must match the JNI signature exactly; the VM
// reads them by it.
void JavaHost::callStaticVoid(const char* className, const char* method, const char* signature, ...) {
    JNIEnv* e = env();
    jclass type = e->FindClass(className);
    ASSERT_NE(type, nullptr) << className;
    jmethodID id = e->GetStaticMethodID(type, method, signature);
    ASSERT_NE(id, nullptr) << method;
    va_list args;
    va_start(args, signature);
    e->CallStaticVoidMethodV(type, id, args);
    va_end(args);
    EXPECT_FALSE(e->ExceptionCheck()) << className << "." << method;
    // Cleared so that the test, already marked as failed, can go on making JNI calls.
    e->ExceptionClear();
    e->DeleteLocalRef(type);
}

// Passes no arguments on, so the signature has to be "()Z".
bool JavaHost::callStaticBoolean(const char* className, const char* method, const char* signature) {
    JNIEnv* e = env();
    jclass type = e->FindClass(className);
    jboolean result = e->CallStaticBooleanMethod(type, e->GetStaticMethodID(type, method, signature));
    EXPECT_FALSE(e->ExceptionCheck()) << className << "." << method;
    e->DeleteLocalRef(type);
    return result == JNI_TRUE;
}

std::string JavaHost::callStaticString(const char* className, const char* method, const char* signature) {
    JNIEnv* e = env();
    jclass type = e->FindClass(className);
    auto text = static_cast<jstring>(e->CallStaticObjectMethod(type, e->GetStaticMethodID(type, method, signature)));
    EXPECT_FALSE(e->ExceptionCheck()) << className << "." << method;
    // A null result from Java becomes an empty string, so callers cannot tell the two apart.
    std::string result = platform::fromJava(e, text);
    if (text) e->DeleteLocalRef(text);
    e->DeleteLocalRef(type);
    return result;
}

// Drains before testing `done`, so work already queued counts even with a limit of zero, and
// `done` is tested at least once. Both run on the calling thread. The limit is checked only
// between rounds, so a slow task or condition can overrun it.
bool JavaHost::drainUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        engine::drainMainThreadQueue();
        if (done()) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        // The answers come from the host's own threads: give them the processor.
        std::this_thread::yield();
    }
}

}  // namespace testing_support
