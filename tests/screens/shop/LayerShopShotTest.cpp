// The shop as a player sees it, drawn with the common art in three windows. With WINDLEHARBOR_SHOP_SHOTS naming a
// folder, the pictures are left there to be looked at.
#include <gtest/gtest.h>

#include "engine/io/FileUtils.h"
#include "engine/scene/Director.h"
#include "framework/app/Hooks.h"
#include "framework/settings/ZUBSettings.h"
#include "framework/utils/ZUBUtils.h"
#include "framework/widgets/ZUBPopUp.h"
#include "screens/shop/LayerShop.h"
#include "tests/framework/CommonArtShot.h"

using namespace engine;
using testing_support::Window;

namespace {

// Runs the shop with both offers switched on, once for each window size. The settings table is put
// in place before the test body makes the scene, because the rows and texts are built from it; a
// switch left out here could cost a row and fail the count of two.
class ShopShot : public testing_support::CommonArtShot {
protected:
    ShopShot() : CommonArtShot("WINDLEHARBOR_SHOP_SHOTS", "spinner1@hd.png") {}

    void SetUp() override {
        CommonArtShot::SetUp();
        // A fatal assertion in the base's SetUp leaves that function alone, so without this check
        // the rest of this one would go on with a half-prepared fixture.
        if (HasFatalFailure()) return;
        ZUBSettings::sharedZUBSettings()->setTable({{"SHOP_TITLE", "Shop"},
                                                    {"SHOP_TITLE_COLOR", "31,42,68"},
                                                    {"SHOP_BACKGROUND_COLOR", "250,243,227"},
                                                    {"SHOP_BACKGROUND_ANIMATION_ACTIVE", "YES"},
                                                    {"SHOP_BACKGROUND_ANIMATION_SPRITE_FILENAME", "coin_big"},
                                                    {"SHOP_BACKGROUND_ANIMATION_SPRITE_COLOR", "233,196,106"},
                                                    {"SHOP_ITEMS_SPACING_INTERVAL_PERCENTAGE", "0.05"},
                                                    {"FACEBOOK_IS_ACTIVE", "YES"},
                                                    {"SHOP_FACEBOOK_ICON_ACTIVE", "YES"},
                                                    {"FACEBOOK_POST_REWARD_COINS_AMOUNT", "50"},
                                                    {"ANDROID_ADS_REWARDS_ENABLED", "YES"},
                                                    {"SHOP_ADS_REWARDS_ICON_ACTIVE", "YES"},
                                                    {"FLURRY_REWARD_COINS_AMOUNT", "25"},
                                                    {"COINS_INIT", "120"},
                                                    {"COINS_BUTTON_BACKGROUND_COLOR", "36,82,122"},
                                                    {"COINS_BUTTON_BACKGROUND_OPACITY", "255"}});
        // Answering false means that no video could be shown, which is what brings up the popup
        // for the second picture.
        framework::Hooks::shared().showRewardedVideo = [](bool) { return false; };
    }
};

TEST_P(ShopShot, BothOffersAndTheNoVideoPopup) {
    Director::shared().runWithScene(LayerShop::scene());
    seconds(3);
    LayerShop* shop = LayerShop::sharedLayerShop();
    // An assertion that ends the test, so no picture is left of a shop that lacks an offer.
    ASSERT_EQ(shop->listView()->itemsCount(), 2);
    // Everything stays inside the window.
    for (const Node* node : {static_cast<const Node*>(shop->titleLabel()), static_cast<const Node*>(shop->coins()),
                             static_cast<const Node*>(shop->closeButton())}) {
        // Taken in world space because a node's own position is relative to its parent. One unit
        // of slack on each side absorbs rounding: in the 640 wide window a right edge at 640.6
        // passes and one at 642 fails.
        const Rect box = ZUBUtils::nodeWorldSpaceRect(node);
        EXPECT_GE(box.origin.x, -1) << window.name;
        EXPECT_GE(box.origin.y, -1) << window.name;
        EXPECT_LE(box.origin.x + box.size.width, static_cast<float>(window.width) + 1) << window.name;
        EXPECT_LE(box.origin.y + box.size.height, static_cast<float>(window.height) + 1) << window.name;
    }
    shot("shop");
    // Called directly instead of through a tap, so the picture doesn't depend on where the row
    // lies in each window.
    shop->btnShowVideoAdsOffers();
    seconds(1);
    shot("shop_no_video");
}

// Two upright windows of the same shape at different scales, and one lying on its side. A window
// added here runs the whole test again under its own name.
INSTANTIATE_TEST_SUITE_P(Windows, ShopShot,
                         ::testing::Values(Window{640, 960, "640x960"}, Window{320, 480, "320x480"},
                                           Window{960, 640, "960x640"}),
                         testing_support::windowName);

}  // namespace
