#include "platform/android/QVNFacebookAndroid.h"

#include <utility>

#include "platform/android/HostReports.h"
#include "platform/android/JavaCall.h"

namespace {
constexpr const char* kFacebookClass = "com/quorvanel/facebook/QVNFacebook";
constexpr const char* kRecipeClass = "com/quorvanel/facebook/QVNRecipeApp";
}  // namespace

QVNFacebookAndroid* QVNFacebookAndroid::getInstance() {
    static QVNFacebookAndroid instance;
    return &instance;
}

void QVNFacebookAndroid::send(int message) {
    platform::JavaCall call;
    call.staticVoid(kFacebookClass, "sendJNIMessae", "(I)V", static_cast<jint>(message));
}

void QVNFacebookAndroid::login() {
    send(kLogin);
}

void QVNFacebookAndroid::closeAndClearTokenInformation() {
    send(kLogout);
}

void QVNFacebookAndroid::postFeed(const std::string& name, const std::string& caption, const std::string& description,
                                  const std::string& link, const std::string& picture) {
    if (!recipeSent_) setRecipe(name, caption, description, link, picture);
    send(kPost);
}

void QVNFacebookAndroid::setRecipe(const std::string& name, const std::string& caption, const std::string& description,
                                   const std::string& link, const std::string& picture) {
    platform::JavaCall call;
    jobject recipe = call.construct(kRecipeClass,
                                    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;"
                                    "Ljava/lang/String;)V",
                                    call.string(name), call.string(caption), call.string(description),
                                    call.string(link), call.string(picture));
    if (recipe) {
        call.staticVoid(kFacebookClass, "setRecipeApp", "(Lcom/quorvanel/facebook/QVNRecipeApp;)V", recipe);
    }
    recipeSent_ = true;
}

void QVNFacebookAndroid::setResponses(LoginResponse login, PostResponse post) {
    loginResponse_ = std::move(login);
    postResponse_ = std::move(post);
}

void QVNFacebookAndroid::updateAsyncLogin(bool open, int code, const std::string& message) {
    sessionOpen_ = open;
    if (loginResponse_) loginResponse_(open, code, message);
}

void QVNFacebookAndroid::updateAsyncPostFeed(bool success, const std::string& message) {
    postSuccess_ = success;
    postMessage_ = message;
    if (postResponse_) postResponse_(success, message);
}

void QVNFacebookAndroid::installReports() {
    platform::HostReportHandlers& reports = platform::hostReports();
    reports.facebookLogin = [](bool open, int code, const std::string& message) {
        getInstance()->updateAsyncLogin(open, code, message);
    };
    reports.facebookPost = [](bool success, const std::string& message) {
        getInstance()->updateAsyncPostFeed(success, message);
    };
}
