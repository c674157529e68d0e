#pragma once
// The native halves of the host's three ad wrappers, one base per kind. Each holds the wrapper's class and its
// shared instance (global references) and calls the wrapper by name on the calling thread. Without a Java
// environment the calls are skipped and the status moves on as if they had been made.
#include <string>

#include "platform/android/JavaCall.h"
#include "platform/android/QVNIBanner.h"
#include "platform/android/QVNIVideo.h"

namespace platform {

// A host wrapper class and its shared instance.
class AdWrapper {
public:
    AdWrapper(const char* className, const char* instanceSignature);
    // Both the class and its instance were found.
    bool exists() const { return static_cast<bool>(instance_); }

    // The keys method `method` (three strings).
    void sendKeys(const std::string& method, const std::string& appId, const std::string& extra1,
                  const std::string& extra2);
    void startLoad(bool test, const std::string& provider);
    void callVoid(const char* method);
    void callFlag(const char* method, bool flag);

private:
    GlobalRef class_, instance_;
};

}  // namespace platform

class QVNIBannerAndroid : public QVNIBanner {
public:
    static constexpr const char* kWrapperClass = "com/quorvanel/ads/QVNBannerWrapper";

    QVNIBannerAndroid(std::string initMethod, std::string providerName);
    bool hasWrapper() const { return wrapper_.exists(); }

    void initWithSizeWin(float width, float height, int count, const std::string* keys) override;
    void startLoad(bool test) override;
    int isStatus() override { return status_; }
    void setHide(bool hide) override;
    float getHeight() override { return height_; }
    void removeAd() override;
    std::string getNameAdB() override { return initMethod_; }
    void setStatus(int status) override { status_ = status; }
    void setHeight(float height) override { height_ = height; }

private:
    platform::AdWrapper wrapper_;
    int status_ = 0;
    float height_ = 0;
    std::string initMethod_, appId_, extra1_, extra2_;
    bool loadRequested_ = false, keysSent_ = false;
    std::string providerName_;
};

// What the rewarded-video and full-screen bases share: keys, loading and the status.
class QVNVideoWrapperAndroid {
public:
    QVNVideoWrapperAndroid(const char* className, const char* instanceSignature, std::string initMethod,
                           std::string providerName);
    bool hasWrapper() const { return wrapper_.exists(); }

    // Sends the keys with this method; status 1.
    void setKeys(const std::string& method, int count, const std::string* keys);
    void initVideo(bool test);
    void removeAd(const char* method);
    int status() const { return status_; }
    void setStatus(int status) { status_ = status; }
    const std::string& initMethod() const { return initMethod_; }
    platform::AdWrapper& wrapper() { return wrapper_; }

private:
    platform::AdWrapper wrapper_;
    std::string initMethod_, appId_, extra1_, extra2_;
    bool loadRequested_ = false;
    int status_ = 0;
    std::string providerName_;
};

class QVNIRewardAndroid : public QVNIReward {
public:
    static constexpr const char* kWrapperClass = "com/quorvanel/ads/QVNVideoWrapper";

    QVNIRewardAndroid(std::string initMethod, std::string providerName);
    bool hasWrapper() const { return video_.hasWrapper(); }

    void initVideo(bool test) override { video_.initVideo(test); }
    int isReady() override { return video_.status(); }
    void removeAd() override { video_.removeAd("handRemoveAdVideo"); }
    std::string getNameAdV() override { return video_.initMethod(); }
    void setStatus(int status) override { video_.setStatus(status); }
    void displayVideo(bool flag) override;

protected:
    QVNVideoWrapperAndroid video_;
};

class QVNIFullScreenAndroid : public QVNIFullScreen {
public:
    static constexpr const char* kWrapperClass = "com/quorvanel/ads/QVNFullScreenAdWrapper";

    QVNIFullScreenAndroid(std::string initMethod, std::string providerName);
    bool hasWrapper() const { return video_.hasWrapper(); }

    void initVideo(bool test) override { video_.initVideo(test); }
    int isReady() override { return video_.status(); }
    void removeAd() override { video_.removeAd("handRemoveAdVideo"); }
    std::string getNameAdV() override { return video_.initMethod(); }
    void setStatus(int status) override { video_.setStatus(status); }
    void showFullAd() override;

protected:
    QVNVideoWrapperAndroid video_;
};
