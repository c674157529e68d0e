// A stand-in for the app's library that the host's tests load: the same natives, no engine. It clears the
// window blue, and red once finger 0 has gone down near (100, 100) in window pixels; it writes every call it
// gets to the file named by WINDLEHARBOR_TEST_RECORD, and its tree tells the time it has seen.
#include <GLES2/gl2.h>
#include <jni.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

// The reach is a radius and its edge counts: a touch at (118, 124) is hypot(18, 24) = 30 away and
// still hits.
constexpr float kTargetX = 100, kTargetY = 100, kTargetReach = 30;
// A touch starts a pretend download that takes this long in real time.
constexpr auto kDownloadTime = std::chrono::milliseconds(80);

int gWidth = 0, gHeight = 0;
// The sum of the seconds given to nativeFrame, counted for frames that are not drawn too.
double gTime = 0;
// Set by the first hit and never cleared, so the window stays red and a process starts at most one
// pretend download.
std::atomic<bool> gHit{false};
// In flight until its thread ends, then pending still until a frame has taken its result, as a real one.
std::atomic<bool> gDownloadDone{false};
// When the frame that follows the pretend download's end ran, on the engine's time.
std::atomic<double> gDownloadLandedAt{-1};

// Opens, appends and closes on each call, so a line can be read from the file as soon as the
// native returns, even if the process is killed later. Without the variable, or if the file cannot
// be opened, the line is dropped and the native carries on.
void record(const std::string& line) {
    const char* path = std::getenv("WINDLEHARBOR_TEST_RECORD");
    if (!path) return;
    if (FILE* file = std::fopen(path, "a")) {
        std::fprintf(file, "%s\n", line.c_str());
        std::fclose(file);
    }
}

// Copies the characters before giving them back to the JVM. A null string becomes "(null)", which
// keeps it apart from an empty one in the record.
std::string text(JNIEnv* env, jstring value) {
    if (!value) return "(null)";
    const char* chars = env->GetStringUTFChars(value, nullptr);
    std::string result = chars ? chars : "";
    if (chars) env->ReleaseStringUTFChars(value, chars);
    return result;
}

// The arguments are all doubles, so a pattern must use floating conversions such as %.0f even for
// whole numbers; %d here would be undefined behaviour. Arguments the pattern does not use are
// ignored, and a result is cut at 127 characters.
std::string format(const char* pattern, double a, double b = 0, double c = 0) {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, pattern, a, b, c);
    return buffer;
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_com_windleharbor_engine_NativeEngine_nativeConfigure(JNIEnv* env, jclass, jstring key,
                                                                                 jstring value) {
    record("configure " + text(env, key) + "=" + text(env, value));
}

JNIEXPORT void JNICALL Java_com_windleharbor_engine_NativeEngine_nativeSurface(JNIEnv*, jclass, jint w, jint h) {
    gWidth = w, gHeight = h;
    record(format("surface %.0f %.0f", w, h));
}

JNIEXPORT void JNICALL Java_com_windleharbor_engine_NativeEngine_nativeResize(JNIEnv*, jclass, jint w, jint h) {
    gWidth = w, gHeight = h;
    record(format("resize %.0f %.0f", w, h));
}

JNIEXPORT void JNICALL Java_com_windleharbor_engine_NativeEngine_nativeFrame(JNIEnv*, jclass, jdouble seconds,
                                                                             jboolean draw) {
    // Time moves on before the landing is stamped, so the stamp includes this frame's seconds.
    // Both come before the draw check: a frame that is not drawn must still take the download's
    // result, or the work would stay pending.
    gTime += seconds;
    if (gDownloadDone && gDownloadLandedAt < 0) gDownloadLandedAt = gTime;
    if (!draw) return;
    glViewport(0, 0, gWidth, gHeight);
    glClearColor(gHit ? 1 : 0, 0, gHit ? 0 : 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

JNIEXPORT void JNICALL Java_com_windleharbor_engine_NativeEngine_nativeTouches(JNIEnv* env, jclass, jint phase,
                                                                               jintArray ids, jfloatArray xs,
                                                                               jfloatArray ys) {
    // The count comes from the ids alone, so xs and ys must be at least as long. One finger 0
    // going down at (100, 100) is recorded as "touches 0 0:100,100".
    jsize count = env->GetArrayLength(ids);
    std::string line = "touches " + std::to_string(phase);
    for (jsize i = 0; i < count; ++i) {
        jint id;
        jfloat x, y;
        // Copies one element at a time into locals, so no array has to be released afterwards.
        env->GetIntArrayRegion(ids, i, 1, &id);
        env->GetFloatArrayRegion(xs, i, 1, &x);
        env->GetFloatArrayRegion(ys, i, 1, &y);
        line += format(" %.0f:%.0f,%.0f", id, x, y);
        if (phase == 0 && id == 0 && std::hypot(x - kTargetX, y - kTargetY) <= kTargetReach && !gHit) {
            // Set before the thread starts, so nativePendingWork reports the download from this
            // touch on.
            gHit = true;
            // The detached thread captures nothing and touches no JNI object; it only sleeps and
            // sets an atomic that outlives this call.
            std::thread([] {
                std::this_thread::sleep_for(kDownloadTime);
                gDownloadDone = true;
            }).detach();
        }
    }
    record(line);
}

JNIEXPORT jboolean JNICALL Java_com_windleharbor_engine_NativeEngine_nativeKey(JNIEnv*, jclass, jint key) {
    record(format("key %.0f", key));
    return JNI_TRUE;
}

JNIEXPORT void JNICALL Java_com_windleharbor_engine_NativeEngine_nativeAcceleration(JNIEnv*, jclass, jfloat x, jfloat y,
                                                                                    jfloat z, jdouble) {
    record(format("acceleration %.2f %.2f %.2f", x, y, z));
}

JNIEXPORT jboolean JNICALL Java_com_windleharbor_engine_NativeEngine_nativeTypeText(JNIEnv* env, jclass,
                                                                                    jstring value) {
    record("type " + text(env, value));
    return JNI_TRUE;
}

JNIEXPORT void JNICALL Java_com_windleharbor_engine_NativeEngine_nativeBackground(JNIEnv*, jclass) {
    record("background");
}

JNIEXPORT void JNICALL Java_com_windleharbor_engine_NativeEngine_nativeForeground(JNIEnv*, jclass) {
    record("foreground");
}

JNIEXPORT void JNICALL Java_com_windleharbor_engine_NativeEngine_nativeShutdown(JNIEnv*, jclass) {
    record("shutdown");
}

JNIEXPORT jstring JNICALL Java_com_windleharbor_engine_NativeEngine_nativeTree(JNIEnv* env, jclass) {
    // Built in two parts because format takes three numbers at most: the first leaves the JSON
    // object open and the second closes it. Until the download lands, download_landed reads
    // -1.0000.
    std::string tree =
        format(R"({"screen":"TestScreen","size":[%.0f,%.0f],"nodes":[],"time":%.4f)", gWidth, gHeight, gTime);
    tree += format(R"(,"download_landed":%.4f})", gDownloadLandedAt.load());
    return env->NewStringUTF(tree.c_str());
}

JNIEXPORT jfloatArray JNICALL Java_com_windleharbor_engine_NativeEngine_nativeFind(JNIEnv* env, jclass, jstring name) {
    // Gives the same centre that nativeTouches measures from, so a tap at the place found is a
    // hit. For other names the answer is null.
    if (text(env, name) != "target") return nullptr;
    jfloatArray result = env->NewFloatArray(2);
    const jfloat centre[] = {kTargetX, kTargetY};
    env->SetFloatArrayRegion(result, 0, 2, centre);
    return result;
}

JNIEXPORT jstring JNICALL Java_com_windleharbor_engine_NativeEngine_nativeScreenName(JNIEnv* env, jclass) {
    return env->NewStringUTF("TestScreen");
}

JNIEXPORT jint JNICALL Java_com_windleharbor_engine_NativeEngine_nativePendingWork(JNIEnv*, jclass) {
    // Goes from 0 to 1 at the hit, stays 1 through the 80 ms sleep and until the next nativeFrame,
    // then is 0 for good. Whoever waits for 0 must keep frames running, because the thread's end
    // alone does not clear it.
    return gHit && gDownloadLandedAt < 0 ? 1 : 0;
}

JNIEXPORT jstring JNICALL Java_com_windleharbor_engine_NativeEngine_nativeStats(JNIEnv* env, jclass) {
    return env->NewStringUTF(R"({"draw_calls":1,"live_nodes":0})");
}

}  // extern "C"
