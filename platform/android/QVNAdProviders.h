#pragma once
// The ad networks, one object per network (made on first use and kept for the process). A network whose host
// wrapper can't be found is not made: getInstance() answers null, and the next call tries again.
#include <string>

#include "platform/android/QVNAdBasesAndroid.h"

class QVNAdMobAdsAndroid : public QVNIBannerAndroid {
public:
    static QVNAdMobAdsAndroid* getInstance();
    QVNAdMobAdsAndroid() : QVNIBannerAndroid("handInitAdMob", "AdMob") {}
};

class QVNAdMobInterstitial : public QVNIFullScreenAndroid {
public:
    static QVNAdMobInterstitial* getInstance();
    QVNAdMobInterstitial() : QVNIFullScreenAndroid("handInitKeysAdMob", "AdMob") {}
    // The app id and its extras, sent once.
    void setKey(int count, const std::string* keys) override;

private:
    bool keysSent_ = false;
};

class QVNAdColonyAndroid : public QVNIRewardAndroid {
public:
    static QVNAdColonyAndroid* getInstance();
    QVNAdColonyAndroid() : QVNIRewardAndroid("handInitKeysAdColony", "AdColony") {}
    // The app id and the zone id, sent once.
    void setKey(int count, const std::string* keys) override;

private:
    bool keysSent_ = false;
};

// One network that serves all three kinds, each with its own status, priority and repeat count.
class QVNFlurryAdsAndroid {
public:
    static QVNFlurryAdsAndroid* getInstance();
    QVNFlurryAdsAndroid();
    bool hasWrappers() const;

    QVNIBannerAndroid* banner() { return &banner_; }
    QVNIReward* reward() { return &reward_; }
    QVNIFullScreen* fullScreen() { return &fullScreen_; }

private:
    class Reward : public QVNIRewardAndroid {
    public:
        Reward() : QVNIRewardAndroid("handInitKeysFlurry", "Flurry") {}
        // Offered for the reward part; the dispatcher loads Flurry's videos without keys of their own.
        void setKey(int count, const std::string* keys) override;
    };
    class FullScreen : public QVNIFullScreenAndroid {
    public:
        FullScreen() : QVNIFullScreenAndroid("handInitKeysFlurry", "Flurry") {}
    };

    QVNIBannerAndroid banner_{"handInitFlurry", "Flurry"};
    Reward reward_;
    FullScreen fullScreen_;
};
