/*
 * Runs the coin counter in a test window and checks the balance, its saved copy, the figure on
 * screen and the messages passed on from a shop. The balance is reached through static functions
 * and does not depend on a counter being there. A payout changes it at once, while the labels
 * follow after refreshAllInstances and a frame. ShopGoer plays the screen that listens as
 * delegate, and savedBalance reads the store afresh, which tells a saved change from one that is
 * still only in memory.
 */
#include <gtest/gtest.h>

#include <climits>

#include "engine/scene/Director.h"
#include "framework/app/Hooks.h"
#include "framework/data/ZUBUserData.h"
#include "framework/widgets/ZUBCoins.h"
#include "tests/framework/widgets/WidgetFixture.h"
#include "tests/support/LogCapture.h"

using namespace engine;

namespace {

// A screen with a counter that records what it hears of the shop.
class ShopGoer : public Layer, public ZUBCoinsProtocol {
public:
    static ShopGoer* create() { return make<ShopGoer>(); }
    ~ShopGoer() override {
        // The flag belongs to the test and has to outlive the screen; it stays null where nobody
        // watches for the end.
        if (destroyed) *destroyed = true;
    }
    void CallBackZUBCoinsBeforeEnteringStore() override { heard.push_back("before entering"); }
    void CallBackZUBCoinsBeforeExitingStore() override { heard.push_back("before exiting"); }
    void CallBackZUBCoinsAfterExitingStore() override { heard.push_back("after exiting"); }
    std::vector<std::string> heard;
    bool* destroyed = nullptr;
};

class CoinsTest : public widgets_testing::WidgetTest {
protected:
    // What a restart would read from the saved file.
    static int savedBalance() {
        // A new object loads the saved values itself, so changes that were not flushed do not
        // show. The default of -1 tells a missing key from a saved zero.
        struct Restarted : ZUBUserData {
            Restarted() { init(); }
        } restarted;
        return restarted.getIntegerForKey("ZUBCNS", -1);
    }
    // resetPosition comes last, once the counter is on its screen: it replaces the x of 0 with one
    // at the right edge and keeps the y of 900.
    static ZUBCoins* counterOn(Layer* screen) {
        ZUBCoins* counter = ZUBCoins::create();
        counter->setPosition(0, 900);
        screen->addChild(counter);
        counter->setDelegate(screen);
        counter->resetPosition();
        return counter;
    }
};

}  // namespace

TEST_F(CoinsTest, TheBalanceStartsFromTheSettingAndStaysWithinRange) {
    settings({{"COINS_INIT", "50"}});
    EXPECT_EQ(ZUBCoins::getCoinsAmount(), 50);
    ZUBCoins::provideCoins(10);
    EXPECT_EQ(ZUBCoins::getCoinsAmount(), 60);
    EXPECT_EQ(savedBalance(), 60);
    // Without a flush the balance in memory reaches 2,000 while the file still holds 60.
    ZUBCoins::provideCoinsNoFlush(1940);
    EXPECT_EQ(ZUBCoins::getCoinsAmountFormatted(), "2,000");
    EXPECT_EQ(savedBalance(), 60);

    // 2000 + INT_MAX does not fit in an int, so the balance has to stop at the top instead of
    // wrapping round.
    ZUBCoins::provideCoins(INT_MAX);
    EXPECT_EQ(ZUBCoins::getCoinsAmount(), INT_MAX);
    ZUBCoins::provideCoins(1);
    EXPECT_EQ(ZUBCoins::getCoinsAmount(), INT_MAX);
    // INT_MAX + INT_MIN is -1, which is held at 0; taking 5 more from an empty balance leaves it
    // there.
    ZUBCoins::provideCoins(INT_MIN);
    ZUBCoins::provideCoins(-5);
    EXPECT_EQ(ZUBCoins::getCoinsAmount(), 0);
}

TEST_F(CoinsTest, TwoPayoutsInOneFrameAreEachCreditedOnceAndShown) {
    ZUBCoins* counter = counterOn(layer);
    EXPECT_EQ(counter->label()->string(), "0");
    ZUBCoins::provideCoins(100);
    ZUBCoins::refreshAllInstances();
    ZUBCoins::provideCoins(250);
    // Both refreshes are asked for before any frame has run, so the one step has to show the sum
    // of the two payouts.
    ZUBCoins::refreshAllInstances();
    step();
    EXPECT_EQ(ZUBCoins::getCoinsAmount(), 350);
    EXPECT_EQ(counter->label()->string(), "350");
    // Further frames must not credit a pending payout again.
    step(3);
    EXPECT_EQ(ZUBCoins::getCoinsAmount(), 350);
}

TEST_F(CoinsTest, TheStripIsCentredOnTheCounterAndSitsAtTheRightEdge) {
    settings({{"COINS_INIT", "1234"}});
    ZUBCoins* counter = counterOn(layer);
    ASSERT_EQ(counter->coins().size(), 6u);
    EXPECT_EQ(counter->children().front()->childCount(), 1u);  // the menu with the backing comes first
    const float k = ZUBUtils::getScaleFactor();
    const float w = 30 * k;  // coins are 30 points wide
    // Each coin sits a third of a coin left of the one made before it, the first rightmost.
    for (std::size_t i = 1; i < 6; ++i)
        EXPECT_FLOAT_EQ(counter->coins()[i - 1]->position().x - counter->coins()[i]->position().x, w / 3);
    Label* label = counter->label();
    EXPECT_EQ(label->string(), "1,234");
    EXPECT_FLOAT_EQ(label->fontSize(), 0.9f * w);
    // The label's position is its centre, so half its width leads to its right edge.
    const float right = label->position().x + label->contentSize().width / 2;
    const float left = counter->coins().back()->position().x - w;
    // The backing stretches under the whole strip, with the figure's end inside it.
    const float backing = counter->button()->boundingBox().size.width;
    EXPECT_NEAR(backing, right - left, 0.01f);
    // Positions count from the middle of the backing, so the figure ends a sixth of a coin inside
    // the right edge: 10 points when w is 60.
    EXPECT_NEAR(right, backing / 2 - w / 6, 0.01f);
    EXPECT_EQ(counter->contentSize(), counter->button()->boundingBox().size);
    EXPECT_EQ(counter->button()->opacity(), 100);
    // The window is 640 wide and the counter is placed by its centre, so its right edge touches
    // the window's.
    EXPECT_NEAR(counter->position().x, 640 - counter->contentSize().width / 2, 0.01f);
    EXPECT_EQ(counter->position().y, 900);
}

TEST_F(CoinsTest, SpendingIsRefusedBeyondTheBalanceAndCountsTheFigureDown) {
    // The step grows with the price per level but never falls below 1 here: prices of 10 and 0
    // would otherwise risk a figure that stands still.
    struct Case {
        int price, step;
    } steps[] = {{100, 4}, {10, 1}, {0, 1}, {48, 2}};
    for (const Case& c : steps) {
        settings({{"COINS_INIT", "20"}, {"COINS_PRICE_PER_LEVEL", std::to_string(c.price)}});
        ZUBCoins* counter = ZUBCoins::create();
        // Spending nothing is accepted, and it is enough to set the step for the price under test.
        ASSERT_TRUE(counter->reduceAmount(0));
        EXPECT_EQ(counter->countDownStep(), c.step) << c.price;
    }

    settings({{"COINS_INIT", "20"}, {"COINS_PRICE_PER_LEVEL", "100"}});
    ZUBCoins* counter = counterOn(layer);
    // A refused price leaves both the balance and the saved copy as they were.
    EXPECT_FALSE(counter->reduceAmount(30));
    EXPECT_EQ(ZUBCoins::getCoinsAmount(), 20);
    EXPECT_EQ(savedBalance(), 20);

    // The spending is booked and saved at once; only the figure on screen takes its time.
    ASSERT_TRUE(counter->reduceAmount(18));
    EXPECT_EQ(ZUBCoins::getCoinsAmount(), 2);
    EXPECT_EQ(savedBalance(), 2);
    // 20 in steps of 4: the last step passes below the balance, which then shows.
    std::vector<int> shown{counter->shownAmount()};
    for (int frame = 0; frame < 10; ++frame) {
        step();
        // Only changes are recorded, so frames in which the figure rests add nothing.
        if (counter->shownAmount() != shown.back()) shown.push_back(counter->shownAmount());
    }
    // The list starts at 16, not 20, because reduceAmount has already taken the first step before
    // any frame runs. After 4 comes 0, below the balance of 2, and the label then switches to the
    // real figure.
    EXPECT_EQ(shown, (std::vector<int>{16, 12, 8, 4, 0}));
    EXPECT_EQ(counter->label()->string(), "2");
    // "2" is narrower than "20", so the counter has to move to stay at the edge.
    EXPECT_NEAR(counter->position().x, 640 - counter->contentSize().width / 2, 0.01f);

    // A price equal to the balance is allowed and empties it.
    ASSERT_TRUE(counter->reduceAmount(2));
    step(5);
    EXPECT_EQ(counter->label()->string(), "0");
}

TEST_F(CoinsTest, TappingTheCounterOpensTheShopWhoseClosingReachesTheScreen) {
    ShopGoer* screen = ShopGoer::create();
    layer->addChild(screen);
    ZUBCoins* counter = counterOn(screen);
    {
        testing_support::LogCapture log;
        tap(onScreen(counter->button()));
        EXPECT_EQ(log.count("no shop to open"), 1);
    }
    Node* opened = nullptr;
    framework::Hooks::shared().openShop = [&](Node* coins) { opened = coins; };
    tap(onScreen(counter->button()));
    EXPECT_EQ(opened, counter);
    // The hook receives a plain node; the counter itself is what hears of the shop's closing and
    // passes it on to the screen.
    auto* shop = dynamic_cast<LayerShopProtocol*>(opened);
    ASSERT_NE(shop, nullptr);
    shop->CallBackLayerShopBeforeExitingLayer();
    shop->CallBackLayerShopAfterExitingLayer();
    // "before entering" appears twice because the first tap told the screen too, although no shop
    // was there to open.
    EXPECT_EQ(screen->heard,
              (std::vector<std::string>{"before entering", "before entering", "before exiting", "after exiting"}));

    counter->setEnabled(false);
    tap(onScreen(counter->button()));
    EXPECT_EQ(screen->heard.size(), 4u);
}

TEST_F(CoinsTest, AScreenThatLeftWhileTheShopWasOpenHearsNothingAndIsFreed) {
    bool destroyed = false;
    Ref<ZUBCoins> counter;
    {
        ShopGoer* screen = ShopGoer::create();
        screen->destroyed = &destroyed;
        layer->addChild(screen);
        // This reference keeps the counter alive after its screen has gone, but the counter must
        // not keep the screen alive in turn.
        counter = counterOn(screen);  // the shop keeps its delegate
        screen->removeFromParent();
    }
    step();
    EXPECT_TRUE(destroyed);
    // The delegate is destroyed by now, so these calls have to find nobody to tell.
    counter->CallBackLayerShopBeforeExitingLayer();
    counter->CallBackLayerShopAfterExitingLayer();
    EXPECT_EQ(ZUBCoins::liveInstances(), 1);
    // The test held the last reference, so clearing it frees the counter at once, without a frame.
    counter = nullptr;
    EXPECT_EQ(ZUBCoins::liveInstances(), 0);
}

TEST_F(CoinsTest, RefreshingReachesCountersOnCoveredScreens) {
    ZUBCoins* below = counterOn(layer);
    Scene* shopScene = Scene::create();
    Layer* shop = Layer::create();
    shopScene->addChild(shop);
    ZUBCoins* above = counterOn(shop);
    Director::shared().pushScene(shopScene);
    // The new scene needs frames to take over; after them the first counter is covered.
    step(2);

    ZUBCoins::provideCoins(500);
    ZUBCoins::refreshAllInstances();
    step();
    EXPECT_EQ(above->label()->string(), "500");
    Director::shared().popScene();
    step(2);
    // No second refresh is asked for after the return, so the covered counter must have got the
    // one made while it was hidden.
    EXPECT_EQ(below->label()->string(), "500");
}
