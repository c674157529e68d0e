#pragma once
// The social network's bridge: the facade's login, logout and feed post go to the host's Facebook class, and
// its answers come back on the render thread, are kept here and passed to whoever listens.
#include <functional>
#include <string>

class QVNFacebookAndroid {
public:
    using LoginResponse = std::function<void(bool open, int code, const std::string& message)>;
    using PostResponse = std::function<void(bool success, const std::string& message)>;

    static QVNFacebookAndroid* getInstance();

    void login();
    void closeAndClearTokenInformation();
    // The first post of the run hands its texts to the host, which keeps them: later posts post those again.
    void postFeed(const std::string& name, const std::string& caption, const std::string& description,
                  const std::string& link, const std::string& picture);
    void setRecipe(const std::string& name, const std::string& caption, const std::string& description,
                   const std::string& link, const std::string& picture);
    bool isSessionOpen() const { return sessionOpen_; }
    bool postSucceeded() const { return postSuccess_; }
    const std::string& postMessage() const { return postMessage_; }

    // The host's answers, on the render thread. Functions rather than an object, so that nothing here can
    // outlive what it calls.
    void setResponses(LoginResponse login, PostResponse post);
    void updateAsyncLogin(bool open, int code, const std::string& message);
    void updateAsyncPostFeed(bool success, const std::string& message);

    // Fills the Facebook rows of the host-report table. Render thread.
    static void installReports();

    static constexpr int kLogin = 1, kLogout = 2, kPost = 3;

private:
    void send(int message);

    bool sessionOpen_ = false, recipeSent_ = false, postSuccess_ = false;
    std::string postMessage_;
    LoginResponse loginResponse_;
    PostResponse postResponse_;
};
