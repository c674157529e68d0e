#pragma once
// A running screen with a coin counter from which the shop opens, plain pictures under the names the shop asks
// for, stand-ins for the social network and the rewarded video, and fingers that touch as a player's do.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/InputDispatcher.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "framework/app/Hooks.h"
#include "framework/settings/ZUBSettings.h"
#include "framework/widgets/ZUBCoins.h"
#include "framework/widgets/ZUBPopUp.h"
#include "screens/shop/LayerShop.h"
#include "tests/framework/AppFolders.h"
#include "tests/support/GLContext.h"

namespace shop_testing {

// What a screen heard of the shop, kept apart from the screen so that it can be read after the screen is gone.
inline std::vector<std::string>& heard() {
    static std::vector<std::string> lines;
    return lines;
}

class Screen : public engine::Layer, public ZUBCoinsProtocol {
public:
    static Screen* create() { return engine::make<Screen>(); }
    bool init() override {
        if (!Layer::init()) return false;
        counter = ZUBCoins::create();
        counter->setPosition(0, engine::Director::shared().winSize().height - 20);
        addChild(counter);
        counter->setDelegate(this);
        counter->resetPosition();
        return true;
    }
    ~Screen() override {
        if (destroyed) *destroyed = true;
    }
    void CallBackZUBCoinsBeforeEnteringStore() override { heard().push_back("before entering"); }
    void CallBackZUBCoinsBeforeExitingStore() override { heard().push_back("before exiting"); }
    void CallBackZUBCoinsAfterExitingStore() override { heard().push_back("after exiting"); }

    ZUBCoins* counter = nullptr;
    bool* destroyed = nullptr;
};

class ShopTest : public ::testing::Test {
protected:
    ShopTest() {
        // The window shows @hd pictures; sizes in points are half these.
        for (const char* name : {"product_facebook@hd.png", "product_rewards@hd.png"}) folders.picture(name, 360, 480);
        for (const char* name : {"spinner1@hd.png", "spinner2@hd.png", "buttonX@hd.png", "buttonOK@hd.png"})
            folders.picture(name, 80, 80);
        folders.picture("popup@hd.png", 400, 300);
        folders.picture("coin@hd.png", 30, 30);
        folders.picture("coin_big@hd.png", 60, 60);
        folders.picture("coins_bk@hd.png", 100, 40);
        folders.picture("pixel.png", 1, 1);
        auto& hooks = framework::Hooks::shared();
        hooks.openShop = [](engine::Node* counter) { LayerShop::openOver(counter); };
        hooks.showRewardedVideo = [this](bool) {
            ++videosAsked;
            return videoReady;
        };
        hooks.socialSessionOpen = [this] { return sessionOpen; };
        hooks.socialLogin = [this] { ++logins; };
        hooks.socialPostFeed = [this](const std::string& name, const std::string&, const std::string&,
                                      const std::string&,
                                      const std::string& picture) { posts.push_back(name + " " + picture); };
        heard().clear();
    }
    void SetUp() override { ASSERT_TRUE(gl.ok()); }
    void TearDown() override {
        engine::Director::shared().end();
        engine::AutoreleasePool::current().drain();
    }

    // Both offers on, with their amounts.
    static framework::StringTable bothRows() {
        return {{"FACEBOOK_IS_ACTIVE", "YES"},
                {"SHOP_FACEBOOK_ICON_ACTIVE", "YES"},
                {"FACEBOOK_POST_REWARD_COINS_AMOUNT", "40"},
                {"ANDROID_ADS_REWARDS_ENABLED", "YES"},
                {"SHOP_ADS_REWARDS_ICON_ACTIVE", "YES"},
                {"FLURRY_REWARD_COINS_AMOUNT", "25"}};
    }
    static void settings(framework::StringTable table) { ZUBSettings::sharedZUBSettings()->setTable(std::move(table)); }

    static void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine::Director::shared().mainLoop(1.f / 60);
    }
    static void seconds(float s) { step(static_cast<int>(s * 60) + 1); }

    using Phase = engine::InputDispatcher::Phase;
    static void tap(engine::Vec2 point) {
        engine::InputDispatcher::shared().dispatchTouches(Phase::Began, {{0, point}});
        step();
        engine::InputDispatcher::shared().dispatchTouches(Phase::Ended, {{0, point}});
        step();
    }
    static engine::Vec2 onScreen(const engine::Node* node) {
        return node->parent()->convertToWorldSpace(node->position());
    }

    // The player's screen with its counter, running.
    Screen* runScreen() {
        engine::Scene* scene = engine::Scene::create();
        Screen* screen = Screen::create();
        scene->addChild(screen);
        engine::Director::shared().runWithScene(scene);
        step();
        return screen;
    }
    // A tap on the screen's counter, and the flip over.
    static LayerShop* openFrom(Screen* screen) {
        tap(onScreen(screen->counter));
        seconds(LayerShop::kFlipTime + 0.1f);
        return LayerShop::sharedLayerShop();
    }
    static bool shopShown() {
        engine::Scene* running = engine::Director::shared().runningScene();
        return running && !running->children().empty() && running->children().front() == LayerShop::sharedLayerShop();
    }
    static ZUBPopUp* popupOn(engine::Node* owner) {
        for (engine::Node* child : owner->children())
            if (auto* popup = dynamic_cast<ZUBPopUp*>(child); popup && popup->holdsSession()) return popup;
        return nullptr;
    }
    // The row's two spinners: the dimmed disc and the turning one.
    static std::pair<engine::Node*, engine::Node*> spinners(const engine::Node* row) {
        const auto& parts = row->children();
        return {parts[parts.size() - 2], parts.back()};
    }

    testing_support::GLContext gl;
    testing_support::AppFolders folders;
    bool videoReady = true, sessionOpen = false;
    int videosAsked = 0, logins = 0;
    std::vector<std::string> posts;
};

}  // namespace shop_testing
