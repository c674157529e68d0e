/*
 * Gives tests six fake ad networks with no real network, thread or timer behind them. A test sets
 * a fake's answer, a load request turns it at once into a status number, and that number stays
 * until another call changes it. Building a FakeAdNetworks hands the dispatcher pointers to its
 * six members, so a test makes one before the dispatcher asks for its providers.
 */
#pragma once
// Ad networks that answer as a test tells them, counting what the dispatcher asks of them; the dispatcher's
// provider source is pointed at them.
#include <string>
#include <vector>

#include "platform/android/QVNAdsDispatcher.h"

namespace testing_support {

// What a network does with a load request: stay pending, or answer at once.
enum class Answer { Pending, Loaded, Failed };

struct FakeBanner : QVNIBanner {
    explicit FakeBanner(std::string n) : name(std::move(n)) {}
    void initWithSizeWin(float, float, int, const std::string*) override { status = 1; }
    void startLoad(bool) override {
        ++loads;
        // Pending becomes 2, Loaded 3 and Failed 4. The answer is read only here, so changing it
        // afterwards leaves the status alone until the next load.
        status = answer == Answer::Pending ? 2 : answer == Answer::Loaded ? 3 : 4;
    }
    int isStatus() override { return status; }
    void setHide(bool hide) override { hidden = hide; }
    float getHeight() override { return height; }
    void removeAd() override { ++removals; }
    std::string getNameAdB() override { return name; }
    void setStatus(int s) override { status = s; }
    void setHeight(float h) override { height = h; }

    std::string name;
    Answer answer = Answer::Pending;
    int status = 0, loads = 0, removals = 0;
    float height = 0;
    bool hidden = true;
};

template <class Base>
struct FakeVideo : Base {
    explicit FakeVideo(std::string n) : name(std::move(n)) {}
    void initVideo(bool) override {
        ++loads;
        status = answer == Answer::Pending ? 2 : answer == Answer::Loaded ? 3 : 4;
    }
    int isReady() override { return status; }
    void removeAd() override {}
    std::string getNameAdV() override { return name; }
    void setStatus(int s) override { status = s; }

    std::string name;
    Answer answer = Answer::Pending;
    int status = 0, loads = 0;
};

struct FakeReward : FakeVideo<QVNIReward> {
    using FakeVideo::FakeVideo;
    void displayVideo(bool) override { ++shown; }
    int shown = 0;
};

struct FakeFullScreen : FakeVideo<QVNIFullScreen> {
    using FakeVideo::FakeVideo;
    void showFullAd() override { ++shown; }
    int shown = 0;
};

struct FakeAdNetworks {
    FakeBanner adMobBanner{"AdMob"}, flurryBanner{"Flurry"};
    FakeReward adColony{"AdColony"}, flurryReward{"Flurry"};
    FakeFullScreen flurryFullScreen{"Flurry"}, adMobFullScreen{"AdMob"};

    FakeAdNetworks() {
        // The source captures `this`, not copies of the fakes, so the object must stay alive and
        // in place while the source may still be called.
        QVNAdsDispatcher::setProviderSource([this] {
            // Matched by position: two networks of the same interface swapped here would still
            // compile.
            return QVNAdsDispatcher::Providers{&adMobBanner,  &flurryBanner,     &adColony,
                                               &flurryReward, &flurryFullScreen, &adMobFullScreen};
        });
    }
};

}  // namespace testing_support
