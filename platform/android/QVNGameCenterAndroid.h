#pragma once
// Starts the SDK with the Java VM and the host's activity, and ties its authorisation callbacks to the facade.
#include <jni.h>

class QVNGameCenterAndroid {
public:
    // With the helper's VM and activity.
    static void initGameCenter();
    static void initGameCenter(JavaVM* vm, jobject activity);
};
