#pragma once
// A banner network as the ads dispatcher sees it. Status: 0 made, 1 keys sent, 2 load requested, 3 loaded,
// 4 failed (3 and 4 come from the host).
#include <string>

class QVNIBanner {
public:
    virtual ~QVNIBanner() = default;

    // Sends the network's keys once: the app id and up to two extras, as many as `count` allows.
    virtual void initWithSizeWin(float width, float height, int count, const std::string* keys) = 0;
    virtual void startLoad(bool test) = 0;
    virtual int isStatus() = 0;
    virtual void setHide(bool hide) = 0;
    // In the host's pixels.
    virtual float getHeight() = 0;
    virtual void removeAd() = 0;
    virtual std::string getNameAdB() = 0;

    // What the host reported, set on the render thread.
    virtual void setStatus(int status) = 0;
    virtual void setHeight(float height) = 0;

    int getPriority() const { return priority_; }
    void setPriority(int priority) { priority_ = priority; }
    int getRepeat() const { return repeat_; }
    void setRepeat(int repeat) { repeat_ = repeat; }
    int repeatDecrement() { return --repeat_; }

private:
    int priority_ = 0, repeat_ = 0;
};
