#pragma once
// The screens' door to the social network: log in, post a feed entry, hear the results, and decide whether a post
// earns the share reward today. The platform's bridge does the work and hands its results back on the render thread.
#include <string>

// A screen that hears the results. Its destructor takes it off the facade, so a result that arrives after the
// screen is gone is dropped rather than delivered to freed memory.
class ZUBFacebookProtocol {
public:
    virtual ~ZUBFacebookProtocol();
    virtual void CallBackZUBFacebookLogin(bool open, int code, const char* message) = 0;
    virtual void CallBackZUBFacebookPostFeed(bool ok, const char* message) = 0;
};

class ZUBFacebook {
public:
    static ZUBFacebook* sharedZUBFacebook();

    // The one receiver of results; null for none.
    void setDelegate(ZUBFacebookProtocol* delegate) { delegate_ = delegate; }
    ZUBFacebookProtocol* delegate() const { return delegate_; }

    void login();
    void closeAndClearTokenInformation();
    bool isSessionOpen();
    void postFeed(const std::string& name, const std::string& caption, const std::string& description,
                  const std::string& link, const std::string& picture);

    // Results from the bridge, on the render thread; dropped when no delegate is set.
    void loginResponse(bool open, int code, const char* message);
    void postFeedResponse(bool ok, const char* message);

    // The coins that a post earns now: the first post of an install always does; later ones only with the every-day
    // switch on and on another day of the month than the last rewarded one.
    int getAvailableRewardsAmount() const;
    // Remembers today as the day of the last rewarded post, and saves it.
    void setAvailableRewardsAmountTaken();

    bool init() { return true; }
    void initWithAppID(const std::string&) {}
    void* getProfilePicture() const { return nullptr; }
    void* getSession() const { return nullptr; }

private:
    ZUBFacebook() = default;
    ZUBFacebookProtocol* delegate_ = nullptr;
};
