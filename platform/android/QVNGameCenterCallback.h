#pragma once
// Told on the render thread how a sign-in or sign-out went: 0 running, 1 success, 2 failure. A callback that
// ends is forgotten by the facade, so it is never told after its end.
class QVNGameCenterCallback {
public:
    virtual ~QVNGameCenterCallback();
    virtual void callbackGameCenterStatus(int status) = 0;
};
