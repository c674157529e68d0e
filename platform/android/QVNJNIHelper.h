#pragma once
// The library's side of the Java host: the VM, the calling thread's environment, the host's activity, and the
// host's static calls (close the app, open a link, share, tell which ad kinds are active).
//
// Any thread may call these. Calls into Java attach the calling thread on demand and are skipped, as if made,
// while there is no VM (before the activity is created).
#include <jni.h>

#include <string>

class QVNJNIHelper {
public:
    // Keeps the VM of this environment.
    static void initJVM(JNIEnv* env);
    static JavaVM* getJavaVM();
    // A global reference owned here; null until set and after finishApp.
    static jobject getActivity();
    // Drops the reference to the previous activity and keeps one to this.
    static void setActivity(JNIEnv* env, jobject activity);
    // The calling thread's environment, attaching the thread when it is not yet; the thread is detached when it
    // ends. Null without a VM or when attaching fails.
    static JNIEnv* getJniEnv();
    // With the flag set: drops the activity, then ends the audio engine and the director. Those two belong to the
    // render thread, which they reach through its queue, so a call from a Java thread in the middle of a frame
    // leaves the frame alone.
    static void finishApp(JNIEnv* env, bool finish);

    // Ends the game services first when the settings enable them.
    static void closeGame();
    static void openURL(const std::string& url);
    static void showShareDialog(const std::string& a, const std::string& b, const std::string& c, const std::string& d);
    static void updateAdsActivates(bool bannerOn, bool fullScreenOn, bool adsOn);

    static constexpr const char* kInterfaceGameClass = "com/quorvanel/gameinterface/QVNInterfaceGame";
};
