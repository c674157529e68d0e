#pragma once
// Starts the SDK with the Java VM and the host's activity, and ties its authorisation callbacks to the facade.
class QVNGameCenterAndroid {
public:
    static void initGameCenter();
};
