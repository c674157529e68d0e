// The natives of com.windleharbor.engine.NativeEngine: the host's way into the engine. Each one converts its
// arguments and forwards to engine::runtime on the thread it was called on.
#include <jni.h>

#include <charconv>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/io/FileUtils.h"
#include "framework/content/Downloads.h"
#include "platform/android/HostConfiguration.h"
#include "platform/android/JavaString.h"

namespace {

using engine::runtime::TouchPhase;

// The host's numbering of touch phases and keys.
constexpr TouchPhase kPhases[] = {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended, TouchPhase::Cancelled};
// These values and the order of kPhases are a contract with the Java side; changing one here means
// changing it there.
constexpr jint kKeyBack = 0, kKeyMenu = 1;

// Stores every setting first, then applies at once the few that the engine needs to hear about. A
// key not named below is only stored, for code that asks HostConfiguration later. An empty server
// is stored too, but leaves the content address alone.
void configure(const std::string& key, const std::string& value) {
    platform::HostConfiguration::set(key, value);
    if (key == "language") {
        engine::Application::setDeviceLanguage(value);
    } else if (key == "server" && !value.empty()) {
        // Refused addresses are logged there; the build's own server stays.
        framework::content::setContentBaseUrl(value);
    } else if (key == "writable") {
        engine::FileUtils::shared().setWritablePath(value);
    } else if (key == "resources") {
        // The folders come from HostConfiguration and not from the raw value, so the store at the
        // top has to come before this.
        engine::FileUtils::shared().setResourceFolders(platform::HostConfiguration::resources());
    } else if (key == "clock") {
        double seconds = 0;
        // from_chars ignores the locale and reports where it stopped. "12.5" is read to its end
        // and accepted; "12.5s" stops at the s and an empty value is an error, so both are refused
        // and the clock stays as it was.
        auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), seconds);
        if (error != std::errc() || end != value.data() + value.size()) {
            engine::logWarning("host: clock \"{}\" is not a number of seconds", value);
            return;
        }
        engine::Clock::setManual(seconds);
    }
}

// Copies a whole Java array into a vector through the matching Get...ArrayRegion function, passed
// as a member pointer. As the elements are copied, there is nothing to release afterwards.
template <class Array, class Element>
std::vector<Element> copyArray(JNIEnv* env, Array array, void (JNIEnv::*get)(Array, jsize, jsize, Element*)) {
    // A null array counts as empty; GetArrayLength must not be called on null.
    std::vector<Element> values(array ? env->GetArrayLength(array) : 0);
    if (!values.empty()) (env->*get)(array, 0, static_cast<jsize>(values.size()), values.data());
    return values;
}

}  // namespace

extern "C" {

// A null key or value arrives in configure as an empty string, since fromJava maps null to empty.
JNIEXPORT void JNICALL Java_com_windleharbor_engine_NativeEngine_nativeConfigure(JNIEnv* env, jclass, jstring key,
                                                                                 jstring value) {
    configure(platform::fromJava(env, key), platform::fromJava(env, value));
}

JNIEXPORT void JNICALL Java_com_windleharbor_engine_NativeEngine_nativeSurface(JNIEnv*, jclass, jint width,
                                                                               jint height) {
    engine::runtime::surfaceReady(width, height);
}

JNIEXPORT void JNICALL Java_com_windleharbor_engine_NativeEngine_nativeResize(JNIEnv*, jclass, jint width,
                                                                              jint height) {
    engine::runtime::surfaceResized(width, height);
}

JNIEXPORT void JNICALL Java_com_windleharbor_engine_NativeEngine_nativeFrame(JNIEnv*, jclass, jdouble seconds,
                                                                             jboolean draw) {
    engine::runtime::frame(seconds, draw == JNI_TRUE);
}

// Takes one batch of touches that share a phase, as three parallel arrays: entry k of each belongs
// to the same finger. The batch is passed on whole or, if anything about it does not fit, dropped
// whole with a warning.
JNIEXPORT void JNICALL Java_com_windleharbor_engine_NativeEngine_nativeTouches(JNIEnv* env, jclass, jint phase,
                                                                               jintArray ids, jfloatArray xs,
                                                                               jfloatArray ys) {
    // The phase indexes kPhases directly, so it must lie from 0 to 3; jint is signed, hence the
    // check below zero.
    if (phase < 0 || phase >= static_cast<jint>(std::size(kPhases))) {
        engine::logWarning("host: unknown touch phase {}", phase);
        return;
    }
    auto idValues = copyArray<jintArray, jint>(env, ids, &JNIEnv::GetIntArrayRegion);
    auto xValues = copyArray<jfloatArray, jfloat>(env, xs, &JNIEnv::GetFloatArrayRegion);
    auto yValues = copyArray<jfloatArray, jfloat>(env, ys, &JNIEnv::GetFloatArrayRegion);
    // Two ids with two xs and one y are refused here, as the engine would otherwise get a finger
    // without a position. A null array has size 0, so it fails too unless all three are empty.
    if (xValues.size() != idValues.size() || yValues.size() != idValues.size()) {
        engine::logWarning("host: touches with {} ids, {} xs and {} ys", idValues.size(), xValues.size(),
                           yValues.size());
        return;
    }
    std::vector<int> fingers(idValues.begin(), idValues.end());
    engine::runtime::touches(kPhases[phase], fingers, xValues, yValues);
}

// A key number other than the two known ones answers false without reaching the engine.
JNIEXPORT jboolean JNICALL Java_com_windleharbor_engine_NativeEngine_nativeKey(JNIEnv*, jclass, jint key) {
    if (key == kKeyBack) return engine::runtime::key(engine::runtime::Key::Back) ? JNI_TRUE : JNI_FALSE;
    if (key == kKeyMenu) return engine::runtime::key(engine::runtime::Key::Menu) ? JNI_TRUE : JNI_FALSE;
    return JNI_FALSE;
}

JNIEXPORT void JNICALL Java_com_windleharbor_engine_NativeEngine_nativeAcceleration(JNIEnv*, jclass, jfloat x, jfloat y,
                                                                                    jfloat z, jdouble timestamp) {
    engine::runtime::acceleration(x, y, z, timestamp);
}

// Null text is passed on as an empty string.
JNIEXPORT jboolean JNICALL Java_com_windleharbor_engine_NativeEngine_nativeTypeText(JNIEnv* env, jclass, jstring text) {
    return engine::runtime::typeText(platform::fromJava(env, text)) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_com_windleharbor_engine_NativeEngine_nativeBackground(JNIEnv*, jclass) {
    engine::runtime::enterBackground();
}

JNIEXPORT void JNICALL Java_com_windleharbor_engine_NativeEngine_nativeForeground(JNIEnv*, jclass) {
    engine::runtime::enterForeground();
}

JNIEXPORT void JNICALL Java_com_windleharbor_engine_NativeEngine_nativeShutdown(JNIEnv*, jclass) {
    engine::runtime::shutdown();
}

// The string is a local reference, which the VM releases once Java has received it. The same holds
// for the other natives that return a string or an array.
JNIEXPORT jstring JNICALL Java_com_windleharbor_engine_NativeEngine_nativeTree(JNIEnv* env, jclass) {
    return platform::toJava(env, engine::runtime::tree());
}

// Returns the centre of what the name finds as two floats, x then y, or null when nothing is
// found. Java callers have to check for null before indexing.
JNIEXPORT jfloatArray JNICALL Java_com_windleharbor_engine_NativeEngine_nativeFind(JNIEnv* env, jclass, jstring name) {
    auto centre = engine::runtime::find(platform::fromJava(env, name));
    if (!centre) return nullptr;
    jfloatArray result = env->NewFloatArray(2);
    // A failed allocation leaves an OutOfMemoryError pending, which Java throws as soon as this
    // returns; until then no further JNI work may be done.
    if (!result) return nullptr;
    const jfloat values[] = {centre->x, centre->y};
    // Copies the two values into the Java array, so the local array may end with this function.
    env->SetFloatArrayRegion(result, 0, 2, values);
    return result;
}

JNIEXPORT jstring JNICALL Java_com_windleharbor_engine_NativeEngine_nativeScreenName(JNIEnv* env, jclass) {
    return platform::toJava(env, engine::runtime::screenName());
}

JNIEXPORT jint JNICALL Java_com_windleharbor_engine_NativeEngine_nativePendingWork(JNIEnv*, jclass) {
    return engine::runtime::pendingWork();
}

// Like the tree and the screen name, the text goes through toJava, so malformed UTF-8 shows up in
// Java as U+FFFD.
JNIEXPORT jstring JNICALL Java_com_windleharbor_engine_NativeEngine_nativeStats(JNIEnv* env, jclass) {
    return platform::toJava(env, engine::runtime::stats());
}

}  // extern "C"
