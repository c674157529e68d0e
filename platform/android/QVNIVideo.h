#pragma once
// Rewarded-video and full-screen networks as the ads dispatcher sees them. The status runs as a banner's:
// 0 made, 1 keys sent, 2 load requested, 3 loaded, 4 failed.
#include <string>

class QVNIVideo {
public:
    virtual ~QVNIVideo() = default;

    virtual void initVideo(bool test) = 0;
    // The status.
    virtual int isReady() = 0;
    virtual void removeAd() = 0;
    virtual std::string getNameAdV() = 0;
    // Sends the network's keys, once per provider; a network that takes none ignores it.
    virtual void setKey(int /*count*/, const std::string* /*keys*/) {}

    // What the host reported, set on the render thread.
    virtual void setStatus(int status) = 0;

    int getPriority() const { return priority_; }
    void setPriority(int priority) { priority_ = priority; }
    int getRepeat() const { return repeat_; }
    void setRepeat(int repeat) { repeat_ = repeat; }
    int repeatDecrement() { return --repeat_; }

private:
    int priority_ = 0, repeat_ = 0;
};

class QVNIReward : public QVNIVideo {
public:
    virtual void displayVideo(bool flag) = 0;
    // The last payout's amount.
    float getBalance() const { return balance_; }
    void setBalance(float balance) { balance_ = balance; }

private:
    float balance_ = 0;
};

class QVNIFullScreen : public QVNIVideo {
public:
    virtual void showFullAd() = 0;
};
