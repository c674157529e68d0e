/*
 * Checks which offer rows the shop shows, how payouts reach the balance and the counters, and how
 * the shop opens, closes and reports to its delegate. A test usually puts a settings table in
 * place, runs a player's screen, opens the shop from that screen's counter, and then taps or feeds
 * in the answers a network would give. The settings have to come before the shop is made or
 * opened, since its rows are built from them. Video requests, logins and posts are counted by the
 * fixture, and the delegate's messages collect in the list returned by heard(), in the order they
 * came.
 */
#include "screens/shop/LayerShop.h"

#include <gtest/gtest.h>

#include "engine/scene/Director.h"
#include "framework/data/ZUBUserData.h"
#include "framework/services/ZUBFacebook.h"
#include "framework/utils/ZUBUtils.h"
#include "screens/common/BackgroundDrift.h"
#include "tests/screens/shop/ShopFixture.h"

using namespace engine;
using shop_testing::heard;
using shop_testing::Screen;

namespace {

// Helpers for looking into the list's rows and for setting the balance behind the counters' backs.
class Shop : public shop_testing::ShopTest {
protected:
    // Starts at 1 because the list's first child is not a row: two rows make three children. The
    // cast is unchecked, so each later child has to be a ZUBSmartViewItem.
    static std::vector<std::string> rowPictures(const LayerShop* shop) {
        std::vector<std::string> names;
        const auto& rows = shop->listView()->children();
        for (std::size_t i = 1; i < rows.size(); ++i)
            names.push_back(static_cast<ZUBSmartViewItem*>(rows[i])->sprite()->pictureName());
        return names;
    }
    // Looks at direct children and keeps their order, which the callers rely on to tell the
    // heading, the amount and the unit apart. Children that are not labels, such as the spinners,
    // are passed over.
    static std::vector<Label*> rowLabels(const Node* row) {
        std::vector<Label*> labels;
        for (Node* child : row->children())
            if (auto* label = dynamic_cast<Label*>(child)) labels.push_back(label);
        return labels;
    }
    // Writes the stored number directly, without telling a counter, so the label on screen keeps
    // its old text until something redraws it.
    static void storeBalance(int coins) { ZUBUserData::sharedZUBUserData()->setIntegerForKey("ZUBCNS", coins); }
};

// Each case changes a few settings of a table in which both offers are on, then builds a new shop
// from the result. Turning an offer off, paying 0 for it or lacking its picture all have the same
// effect: the row is left out and the other one stays.
TEST_F(Shop, TheOffersChooseTheRows) {
    const struct {
        const char* name;
        framework::StringTable changes;
        std::vector<std::string> rows;
    } cases[] = {
        {"both", {}, {"product_facebook", "product_rewards"}},
        {"share only", {{"SHOP_ADS_REWARDS_ICON_ACTIVE", "NO"}}, {"product_facebook"}},
        {"video only", {{"SHOP_FACEBOOK_ICON_ACTIVE", "NO"}}, {"product_rewards"}},
        {"no reward for a post", {{"FACEBOOK_POST_REWARD_COINS_AMOUNT", "0"}}, {"product_rewards"}},
        {"a video pays nothing", {{"FLURRY_REWARD_COINS_AMOUNT", "0"}}, {"product_facebook"}},
        // The rewards switch counts only in its platform form.
        {"rewards switch without the platform",
         {{"ANDROID_ADS_REWARDS_ENABLED", ""}, {"ADS_REWARDS_ENABLED", "YES"}},
         {"product_facebook"}},
        {"social network off", {{"FACEBOOK_IS_ACTIVE", "NO"}}, {"product_rewards"}},
        {"a row without its picture", {{"SHOP_FACEBOOK_ICON_FILENAME", "no_such_card"}}, {"product_rewards"}},
    };
    for (const auto& c : cases) {
        framework::StringTable table = bothRows();
        // Replaces or adds a key, starting from a new copy of the table for each case, so one
        // case's changes don't leak into the next.
        for (const auto& [key, value] : c.changes) table[key] = value;
        settings(table);
        LayerShop* shop = LayerShop::create();
        ASSERT_NE(shop, nullptr) << c.name;
        EXPECT_EQ(rowPictures(shop), c.rows) << c.name;
        // The share row comes before the video row, so the first name tells of the one and the
        // last name of the other. With "video only" both are "product_rewards": no share row, a
        // video row. Each case must expect at least one row, as front() and back() need an
        // element.
        EXPECT_EQ(shop->isShareRowShown(), c.rows.front() == "product_facebook") << c.name;
        EXPECT_EQ(shop->isVideoRowShown(), c.rows.back() == "product_rewards") << c.name;
        // Nothing drifts unless asked for.
        EXPECT_EQ(shop->backgroundDrift(), nullptr);
    }
}

// The two rows take different paths to their colour: the video row, being second, has its own
// SHOP2 setting, while the share row falls back to the default. The amount gets a thousands
// separator, so 1500 reads "1,500", and the unit "pearl" is shown as a plural in capitals.
TEST_F(Shop, ARowShowsItsAmountInItsOwnColour) {
    framework::StringTable table = bothRows();
    table["FACEBOOK_POST_REWARD_COINS_AMOUNT"] = "1500";
    table["COINS_UNIT"] = "pearl";
    table["SHOP2_DETAILS_COLOR"] = "200,10,10";
    table["SHOP_DEFAULT_DETAILS_COLOR"] = "10,20,30";
    settings(table);
    LayerShop* shop = LayerShop::create();
    const auto& rows = shop->listView()->children();
    ASSERT_EQ(rows.size(), 3u);
    const struct {
        const char* amount;
        Color3B colour;
    } expected[] = {{"1,500", {10, 20, 30}}, {"25", {200, 10, 10}}};
    for (int i = 0; i < 2; ++i) {
        // The added 1 steps over the list's first child, which is not a row.
        const std::vector<Label*> labels = rowLabels(rows[static_cast<std::size_t>(i) + 1]);
        ASSERT_EQ(labels.size(), 3u);
        EXPECT_EQ(labels[0]->string(), "FREE");
        EXPECT_EQ(labels[1]->string(), expected[i].amount);
        EXPECT_EQ(labels[2]->string(), "PEARLS");
        for (Label* label : labels) EXPECT_EQ(label->color(), expected[i].colour) << i;
        // From the top down, all in the card's upper half.
        EXPECT_GT(labels[0]->position().y, labels[1]->position().y);
        EXPECT_GT(labels[1]->position().y, labels[2]->position().y);
        // The labels run downwards, so holding the lowest one above 0 holds the other two there as
        // well.
        EXPECT_GT(labels[2]->position().y, 0);
    }
}

// Sends the same nine payouts twice, once with the player's screen showing and once with the shop
// showing. A payout has two separate effects, the credit and the redraw, and the table tells them
// apart: Tapjoy's 5 coins redraw the shop's counter but leave the player's screen with its old
// text, while AdColony's 25 redraw both.
TEST_F(Shop, PayoutsAreCreditedAndRedrawnByTheirNetwork) {
    settings(bothRows());
    Screen* screen = runScreen();
    // The shop already exists before it is first shown, and it takes payouts in that state too:
    // the first pass calls it while the player's screen is still running.
    LayerShop* shop = LayerShop::sharedLayerShop();
    const struct {
        const char* name;
        const char* flurryAmount;
        Value content;
        int credit;
        bool shopRedrawn, screensRedrawn;
    } cases[] = {
        {"Flurry", "30", ValueDictionary{{"product_id", "FlurryAdRewardFinished"}}, 30, true, false},
        // The amount is the shop's own, and is paid even when it is 0.
        {"Flurry with 0", "0", ValueDictionary{{"product_id", "FlurryAdRewardFinished"}}, 0, true, false},
        {"AdColony 25", "30", ValueDictionary{{"product_id", "AdColonyFinished"}, {"earned_coins", "25"}}, 25, true,
         true},
        {"AdColony 0", "30", ValueDictionary{{"product_id", "AdColonyFinished"}, {"earned_coins", "0"}}, 0, false,
         false},
        {"AdColony without an amount", "30", ValueDictionary{{"product_id", "AdColonyFinished"}}, 0, false, false},
        {"Tapjoy 5", "30", ValueDictionary{{"product_id", "TapjoyOfferFinished"}, {"earned_coins", "5"}}, 5, true,
         false},
        {"unknown", "30", ValueDictionary{{"product_id", "SomethingElse"}, {"earned_coins", "25"}}, 0, false, false},
        {"no id", "30", ValueDictionary{{"earned_coins", "25"}}, 0, false, false},
        {"not a dictionary", "30", Value("AdColonyFinished"), 0, false, false},
    };
    // Counters redraw only while their screen runs: first the player's screen with the shop closed, then the shop
    // on screen.
    int base = 1000;
    // The closed pass has to come first, because openFrom leaves the shop on screen for the rest
    // of the test.
    for (bool shown : {false, true}) {
        if (shown) openFrom(screen);
        ZUBCoins* watched = shown ? shop->coins() : screen->counter;
        for (const auto& c : cases) {
            // A balance that no counter shows yet, so that a redraw can be seen.
            base += 100;
            // The new base also makes a redraw with no credit visible. In the first pass "Flurry
            // with 0" runs at 1200: the label must turn to "1,200" although nothing was paid.
            storeBalance(base);
            framework::StringTable table = bothRows();
            // The shop was made before this table is put in place, so a credit of 30 shows that
            // the Flurry amount is read when the payout arrives.
            table["FLURRY_REWARD_COINS_AMOUNT"] = c.flurryAmount;
            settings(table);
            // Read after the balance is stored and before the payout, so it holds the stale text
            // that a counter left alone must still show.
            const std::string before = watched->label()->string();
            shop->provideContent(c.content);
            step(2);
            EXPECT_EQ(ZUBCoins::getCoinsAmount(), base + c.credit) << c.name;
            const bool redrawn = shown ? c.shopRedrawn : c.screensRedrawn;
            // For "AdColony 25" in the first pass the base is 1300, so the balance becomes 1325
            // and the label "1,325". For "unknown" the balance stays at the base and the label
            // keeps its earlier text.
            EXPECT_EQ(watched->label()->string(), redrawn ? ZUBUtils::amountWithFormat(base + c.credit) : before)
                << c.name << (shown ? " in the shop" : " on the screen");
        }
    }
}

// Follows one opening and closing message by message, then repeats it with the back key. The
// delegate is the counter that was tapped; it is set on opening and dropped once the shop has
// closed.
TEST_F(Shop, ACounterOpensTheShopAndHearsItCloseBeforeThePopAndAgainHalfASecondLater) {
    settings(bothRows());
    Screen* screen = runScreen();
    Scene* below = Director::shared().runningScene();
    LayerShop* shop = openFrom(screen);
    EXPECT_TRUE(shopShown());
    EXPECT_EQ(heard(), std::vector<std::string>{"before entering"});
    EXPECT_EQ(shop->delegate(), screen->counter);
    // Touches came on when the flip ended, and the rows and the counter fade in.
    EXPECT_TRUE(shop->isTouchEnabled());
    seconds(1);
    EXPECT_EQ(shop->listView()->opacity(), 255);
    EXPECT_EQ(shop->coins()->opacity(), 255);

    tap(onScreen(shop->closeButton()));
    EXPECT_EQ(heard(), (std::vector<std::string>{"before entering", "before exiting"}));
    // Touches go off as soon as closing begins, not when the flip ends, so a second tap can't land
    // while the shop is on its way out.
    EXPECT_FALSE(shop->isTouchEnabled());
    // The two waits close in on the end of the flip: 0.1 seconds before it the last message has
    // not come, and 0.1 seconds after it the message is there.
    seconds(LayerShop::kFlipTime - 0.1f);
    EXPECT_EQ(heard().size(), 2u);
    seconds(0.2f);
    EXPECT_EQ(heard(), (std::vector<std::string>{"before entering", "before exiting", "after exiting"}));
    EXPECT_EQ(Director::shared().runningScene(), below);
    EXPECT_EQ(shop->delegate(), nullptr);

    // The back key closes it the same way, and it opens again as often as asked.
    openFrom(screen);
    ASSERT_TRUE(shopShown());
    EXPECT_TRUE(InputDispatcher::shared().dispatchBack());
    seconds(LayerShop::kFlipTime + 0.1f);
    EXPECT_EQ(Director::shared().runningScene(), below);
    // The list was not cleared in between, so six is three messages for each of the two openings.
    EXPECT_EQ(heard().size(), 6u);
    EXPECT_EQ(heard().back(), "after exiting");
}

// The number of open popups is shared by all screens, so the shop can't take a count above 0 as a
// sign that a popup of its own is open. If it did, its close button would stay dead and the player
// could not leave.
TEST_F(Shop, APopupLeftOpenOnTheScreenBelowDoesNotLockThePlayerInTheShop) {
    settings(bothRows());
    Screen* screen = runScreen();
    Scene* below = Director::shared().runningScene();
    ZUBPopUp::showPopup(1, screen, Color3B(57, 128, 222), "Not enought coins", "more coins now?",
                        ZUBPopUp::kButtonsBoth, ZUBPopUp::kAlignLeft);
    seconds(0.5f);
    // Without a popup really open, the rest would pass while proving nothing.
    ASSERT_GT(ZUBPopUp::activeSessions(), 0);
    LayerShop* shop = openFrom(screen);
    EXPECT_TRUE(shop->isTouchEnabled());
    EXPECT_TRUE(shop->closeButton()->isEnabled());
    tap(onScreen(shop->closeButton()));
    seconds(LayerShop::kFlipTime + 0.1f);
    EXPECT_EQ(Director::shared().runningScene(), below);
}

// The shop has to hold on to its delegate while it is shown, or closing would call into a
// destroyed object. Holding it is not enough to be told, though: a delegate whose screen has left
// gets neither closing message.
TEST_F(Shop, ADelegateWhoseScreenWentAwayIsKeptUntilTheShopClosesAndToldNothing) {
    // A delegate that hears the shop itself, on the player's screen.
    struct Listener : Node, LayerShopProtocol {
        void CallBackLayerShopBeforeExitingLayer() override { heard().push_back("listener before"); }
        void CallBackLayerShopAfterExitingLayer() override { heard().push_back("listener after"); }
        ~Listener() override { *destroyed = true; }
        bool* destroyed = nullptr;
    };
    settings(bothRows());
    Screen* screen = runScreen();
    bool destroyed = false;
    auto* listener = make<Listener>();
    // Has to be set before the node can be destroyed, since its destructor writes through this
    // pointer and the default is null.
    listener->destroyed = &destroyed;
    screen->addChild(listener);
    LayerShop* shop = openFrom(screen);
    // Replaces the counter that openFrom made the delegate, so from here on the closing messages
    // would go to the listener.
    shop->setDelegate(listener);

    // The screen under the shop goes while the shop is shown.
    screen->removeFromParent();
    step(2);
    EXPECT_FALSE(destroyed);
    // Drops what the counter heard during the opening, so the check for an empty list covers the
    // closing alone.
    heard().clear();
    tap(onScreen(shop->closeButton()));
    seconds(1);
    EXPECT_TRUE(heard().empty());
    // Once closed, the shop lets it go.
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(shopShown());
}

// Goes through both outcomes of asking for a video. With none to show, the spinners turn until the
// popup is answered; with one showing, they turn until its payout arrives.
TEST_F(Shop, WithNoVideoToWatchAPopupSaysSoAndItsAnswerStopsTheSpinners) {
    framework::StringTable table = bothRows();
    table["SHOP_FACEBOOK_ICON_ACTIVE"] = "NO";
    settings(table);
    videoReady = false;
    Screen* screen = runScreen();
    LayerShop* shop = openFrom(screen);
    seconds(1);
    Node* row = shop->listView()->children()[1];
    // The one row is in the middle, where a tap lands.
    tap(onScreen(row));
    EXPECT_EQ(videosAsked, 1);
    ZUBPopUp* popup = popupOn(shop);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->popupId(), LayerShop::kPopupNoVideo);
    ASSERT_NE(popup->getCoinLabel(), nullptr);
    EXPECT_EQ(popup->getCoinLabel()->string(), "25 x ");
    auto [under, turning] = spinners(row);
    EXPECT_TRUE(under->isVisible());
    EXPECT_EQ(under->opacity(), 100);
    EXPECT_TRUE(turning->isVisible());
    // Half a turn every half second.
    seconds(0.25f);
    // A quarter of a second is about 90 degrees at this speed. The 45 degrees allowed on either
    // side take up the frames that the tap itself runs.
    EXPECT_GT(turning->rotation(), 45);
    EXPECT_LT(turning->rotation(), 135);

    // While the popup waits, the close button and the back key keep the shop open.
    EXPECT_FALSE(shop->isTouchEnabled());
    tap(onScreen(shop->closeButton()));
    InputDispatcher::shared().dispatchBack();
    // Longer than the flip, so a closing started by the tap or the key would have finished and
    // would be seen.
    seconds(LayerShop::kFlipTime + 0.1f);
    EXPECT_TRUE(shopShown());

    popup->callBackButtonOK(nullptr);
    EXPECT_FALSE(under->isVisible());
    EXPECT_FALSE(turning->isVisible());
    // Hiding the spinner is not enough: its endless turn has to be stopped too, or it would go on
    // running unseen.
    EXPECT_EQ(turning->runningActionCount(), 0);
    EXPECT_TRUE(shop->isTouchEnabled());
    EXPECT_TRUE(shop->closeButton()->isEnabled());

    // A video that shows asks nothing; its payout stops the spinners.
    videoReady = true;
    seconds(0.5f);
    tap(onScreen(row));
    EXPECT_EQ(videosAsked, 2);
    EXPECT_EQ(popupOn(shop), nullptr);
    EXPECT_TRUE(turning->isVisible());
    shop->provideContent(ValueDictionary{{"product_id", "FlurryAdRewardFinished"}});
    EXPECT_FALSE(turning->isVisible());
    // Exactly one payout's worth, so answering the earlier popup credited nothing although it
    // showed "25 x".
    EXPECT_EQ(ZUBCoins::getCoinsAmount(), 25);
}

// A share takes several steps: login, post, the post's answer, the popup and then the coins. A
// failure at either network step ends the try and leaves both rows in place, so the player can
// start over.
TEST_F(Shop, APostThatPaysTakesTheShareRowAwaySoTheVideoRowBecomesTheFirst) {
    framework::StringTable table = bothRows();
    table["FACEBOOK_POST_FEED_NAME"] = "Harbour";
    table["FACEBOOK_POST_FEED_IMAGE"] = "post_picture.png";
    settings(table);
    Screen* screen = runScreen();
    LayerShop* shop = openFrom(screen);
    seconds(1);
    // Row 2 plays a video.
    EXPECT_TRUE(shop->ZUBSmartViewCallBack({2}));
    EXPECT_EQ(videosAsked, 1);
    EXPECT_TRUE(posts.empty());

    // Row 1, in the middle, posts; without a session it logs in first, and a failed login posts nothing.
    tap(onScreen(shop->listView()->children()[1]));
    EXPECT_EQ(logins, 1);
    ZUBFacebook::sharedZUBFacebook()->loginResponse(false, 0, "");
    EXPECT_TRUE(posts.empty());
    seconds(0.4f);
    EXPECT_FALSE(spinners(shop->listView()->children()[1]).second->isVisible());

    // Row numbers count from 1, so this is the share row again, asked for without a tap.
    shop->ZUBSmartViewCallBack({1});
    EXPECT_EQ(logins, 2);
    // Opened before the login's answer is delivered, so that the post that follows finds a
    // session.
    sessionOpen = true;
    ZUBFacebook::sharedZUBFacebook()->loginResponse(true, 0, "");
    ASSERT_EQ(posts.size(), 1u);
    // Eight characters take in the feed name and the space after it.
    EXPECT_EQ(posts[0].substr(0, 8), "Harbour ");
    EXPECT_NE(posts[0].find("post_picture.png"), std::string::npos);
    // A failed post changes nothing.
    ZUBFacebook::sharedZUBFacebook()->postFeedResponse(false, "");
    EXPECT_EQ(popupOn(shop), nullptr);
    EXPECT_EQ(shop->listView()->itemsCount(), 2);

    ZUBFacebook::sharedZUBFacebook()->postFeedResponse(true, "");
    ZUBPopUp* popup = popupOn(shop);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->popupId(), LayerShop::kPopupShareReward);
    EXPECT_EQ(popup->getCoinLabel()->string(), "40 x ");
    // The row goes as soon as the post succeeds, while the coins wait until the popup is answered.
    // The balance is still 0 at this point.
    EXPECT_EQ(shop->listView()->itemsCount(), 1);
    EXPECT_FALSE(shop->isShareRowShown());
    // Paid when answered, and only once: the every-day switch is off.
    EXPECT_EQ(ZUBCoins::getCoinsAmount(), 0);
    popup->callBackButtonOK(nullptr);
    EXPECT_EQ(ZUBCoins::getCoinsAmount(), 40);
    // With the reward used up, the amount on offer falls to 0, which is also what keeps the share
    // row out when the rows are chosen.
    EXPECT_EQ(shop->shareRewardAmount(), 0);
    step(2);
    EXPECT_EQ(shop->coins()->label()->string(), "40");

    // Row 1 is the video now.
    seconds(0.5f);
    tap(onScreen(shop->listView()->children()[1]));
    EXPECT_EQ(videosAsked, 2);
    EXPECT_EQ(posts.size(), 1u);
    // The same number that played a video earlier now names no row, because one row is left and it
    // has moved up to 1.
    EXPECT_FALSE(shop->ZUBSmartViewCallBack({2}));
    // A post made from elsewhere later leaves the video row alone.
    ZUBFacebook::sharedZUBFacebook()->postFeedResponse(true, "");
    // The share row is removed by its place in the list. A second removal of row 1 would take the
    // video row instead, so the shop has to know that the share row is already gone.
    EXPECT_EQ(shop->listView()->itemsCount(), 1);
}

// Follows the same drift object through two openings. Starting again means putting its pictures
// back at the beginning, not making new ones.
TEST_F(Shop, TheBackgroundDriftsOnlyWhenAskedAndStartsAgainOnEachOpening) {
    // The picture has to be there before the shop is made. The setting names it without the
    // "@hd.png" ending.
    folders.picture("bubble@hd.png", 40, 40);
    framework::StringTable table = bothRows();
    table["SHOP_BACKGROUND_ANIMATION_ACTIVE"] = "YES";
    table["SHOP_BACKGROUND_ANIMATION_SPRITE_FILENAME"] = "bubble";
    table["SHOP_BACKGROUND_ANIMATION_ELEMENTS_COUNT"] = "3";
    settings(table);
    Screen* screen = runScreen();
    LayerShop* shop = openFrom(screen);
    const BackgroundDrift* drift = shop->backgroundDrift();
    ASSERT_NE(drift, nullptr);
    ASSERT_EQ(drift->sprites().size(), 3u);
    seconds(6);
    int inside = 0;
    for (const Sprite* sprite : drift->sprites())
        if (sprite->position().x > 0 && sprite->position().x < 640) ++inside;
    // One picture inside is enough, since they need not all be in view at the same moment.
    EXPECT_GT(inside, 0);

    tap(onScreen(shop->closeButton()));
    seconds(1);
    // Opening again starts every picture again from beyond an edge.
    tap(onScreen(screen->counter));
    // Checked straight after the tap, with no further wait, because the pictures soon drift into
    // the 640 wide window and would then fail this.
    for (const Sprite* sprite : drift->sprites())
        EXPECT_TRUE(sprite->position().x < 0 || sprite->position().x > 640) << sprite->position().x;
}

}  // namespace
