#pragma once
// What the host reports back (ad states and heights, reward payouts, the Facebook login and post, the video
// player's start) reaches the render thread here. A native stores nothing itself: it posts one zero-delay task
// with its values to the render thread's queue, and that task calls the handler that the bridge above set, so
// two reports within one frame are two calls, each with its own values.
//
// Handlers are set, cleared and called on the render thread only. A report without a handler is logged.
#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/MainQueue.h"

namespace platform {

struct HostReportHandlers {
    std::function<void(int status)> adMobBannerStatus;
    std::function<void(float height)> adMobBannerHeight;
    std::function<void(int status)> adMobFullScreenStatus;
    std::function<void(int status)> flurryBannerStatus;
    std::function<void(float height)> flurryBannerHeight;
    std::function<void(int status)> flurryFullScreenStatus;
    std::function<void(int status)> flurryRewardStatus;
    std::function<void(int amount)> flurryRewardPaid;
    std::function<void(int status)> adColonyRewardStatus;
    std::function<void(int amount)> adColonyRewardPaid;
    std::function<void(bool sessionOpen, int code, const std::string& message)> facebookLogin;
    std::function<void(bool success, const std::string& message)> facebookPost;
    std::function<void()> videoPlayed;
};

// Render thread only.
HostReportHandlers& hostReports();

// Calls that handler of the table with these values on the render thread; `what` names the report for the log when
// the handler is empty.
template <class Handler, class... Args>
void deliverToMainThread(Handler HostReportHandlers::*handler, const char* what, Args... args) {
    engine::postToMainThread([handler, what, args...] {
        const Handler& target = hostReports().*handler;
        if (target) {
            target(args...);
        } else {
            engine::logInfo("jni: {} reported with nobody to hear it", what);
        }
    });
}

}  // namespace platform
