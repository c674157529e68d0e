/*
 * Runs the coin shop: one layer, made on first use and kept, which is moved into a new scene each
 * time it is shown. Its setup reads the settings, then builds up to two rows, one for sharing on
 * Facebook and one for watching a video. A tap on a row goes through ZUBSmartViewCallBack to the
 * matching service, and the coins arrive later, through the answer to the share popup or through
 * provideContent. Touches are shut before a popup is shown and opened again by its callback.
 * Closing flips back to the scene below and tells the delegate before and after.
 */
#include "screens/shop/LayerShop.h"

#include <algorithm>
#include <climits>

#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/transitions/FlipTransition.h"
#include "framework/services/ZUBAds.h"
#include "framework/services/ZUBAudioManager.h"
#include "framework/settings/ZUBSettings.h"
#include "framework/utils/Pattern.h"
#include "framework/utils/ZUBUtils.h"
#include "framework/widgets/ZUBButton.h"
#include "platform/android/QVNAdsDispatcher.h"
#include "screens/common/BackgroundDrift.h"

using namespace engine;

namespace {

// Null until sharedLayerShop first succeeds. The reference taken there is not given back here, so
// the layer and its state, such as a share row already removed, carry over from one visit to the
// next.
LayerShop* shared_layer_shop = nullptr;

// The popups' coin fan.
constexpr int kPopupCoins = 10;
constexpr float kShowTime = 1.0f;
// The spinners of a tapped row: a dimmed disc under a turning one.
constexpr std::uint8_t kSpinnerOpacity = 100;
// Half a turn in half a second, repeated, makes one full turn a second.
constexpr float kSpinnerTurnTime = 0.5f, kSpinnerTurn = 180;
constexpr float kShareSpinnerTime = 0.3f;
const Color3B kCloseCaptionColour{180, 180, 180};
const Color3B kClosePressedColour{250, 240, 255};

// A picture by its base name, as a path for the engine.
std::string picturePath(const std::string& base) {
    // A missing picture is logged but still yields a path, so the caller finds out when it tries
    // to create something from it. makeRow handles that case for the row's own picture.
    const std::string name = ZUBUtils::fileImgExt(base);
    auto path = ZUBUtils::getFilePath(name);
    if (!path) logWarning("shop: the picture {} is missing", name);
    return path.value_or(name);
}

// Narrows a 64-bit amount without wrapping: 3000000000 becomes INT_MAX. A plain cast could turn it
// negative, and provideContent would then drop the payout as worthless.
int clampedCoins(const Value& amount) {
    return static_cast<int>(std::clamp<std::int64_t>(amount.asInt(), INT_MIN, INT_MAX));
}

}  // namespace

LayerShop::LayerShop() = default;
LayerShop::~LayerShop() = default;

// Makes the shop on the first call and returns the same one afterwards. After a failure the
// pointer stays null, so the next call tries again, and callers have to check for null.
LayerShop* LayerShop::sharedLayerShop() {
    if (!shared_layer_shop) {
        shared_layer_shop = create();
        if (shared_layer_shop)
            shared_layer_shop->retain();
        else
            logError("shop: the shop could not be made");
    }
    return shared_layer_shop;
}

LayerShop* LayerShop::create() {
    return make<LayerShop>();
}

// Gives back an empty scene when the shop could not be made. Unlike openOver it neither refreshes
// the coins nor sets a delegate.
Scene* LayerShop::scene() {
    Scene* scene = Scene::create();
    LayerShop* shop = sharedLayerShop();
    if (!shop) return scene;
    shop->resetBackgroundAnimation();
    // The scene that showed it last may still hold it.
    if (shop->parent()) shop->removeFromParent(false);
    scene->addChild(shop);
    return scene;
}

void LayerShop::openOver(Node* delegate) {
    LayerShop* shop = sharedLayerShop();
    if (!shop) return;
    Director& director = Director::shared();
    // A second tap in the frame of the first, or on a screen that is about to change, opens nothing more.
    if (shop->isRunning() || director.nextScene()) {
        logInfo("shop: already opening or shown");
        return;
    }
    // From here the opening goes ahead. The delegate is also set after the check above, so a
    // refused second tap cannot replace the one that will be told about the closing.
    shop->resetBackgroundAnimation();
    shop->refreshStore();
    Scene* scene = Scene::create();
    // A node has one parent at a time, so the shop has to leave its previous scene before it joins
    // the new one.
    if (shop->parent()) shop->removeFromParent(false);
    scene->addChild(shop);
    shop->setDelegate(delegate);
    director.pushScene(VerticalFlipTransition::create(kFlipTime, scene, FlipOrientation::DownOver));
}

// The order matters. loadInfo decides which rows loadMenu builds; showTitle ends in showMenu,
// which runs actions on list_ and coins_, so both must exist by then; and disableTouches uses
// close_, so it comes after loadCloseButton.
bool LayerShop::init() {
    if (!Layer::init()) return false;
    window_ = Director::shared().winSize();
    banner_ = ZUBAds::sharedZUBAds()->bannerheight();
    // The middle of the area above the banner: with a height of 1000 and a banner of 100 it lies
    // at 100 + 450 = 550.
    centre_ = Vec2(window_.width / 2, banner_ + (window_.height - banner_) / 2);
    loadBackdrop();
    drift_ = BackgroundDrift::create({.prefix = "SHOP_BACKGROUND_ANIMATION_", .fromRoot = true, .variants = false});
    if (drift_) {
        addChild(drift_, 0);
        drift_->animate();
    }
    loadInfo();
    loadMenu();
    loadCoins();
    showTitle();
    loadCloseButton();
    // Touches come on when the push that shows the shop has ended.
    disableTouches();
    return true;
}

void LayerShop::loadBackdrop() {
    Sprite* backdrop = Sprite::create("pixel.png");
    backdrop->setColor(ZUBSettings::rootColorForKey("SHOP_BACKGROUND_COLOR", Color3B::white()));
    backdrop->setPosition(window_.width / 2, window_.height / 2);
    // The scale is worked out for a picture one unit wide and high. A window 800 wide then gets a
    // backdrop of 1000, which reaches 100 past each side.
    backdrop->setScaleX(1.25f * window_.width);
    backdrop->setScaleY(1.25f * window_.height);
    addChild(backdrop);
}

// Decides once, at setup, which rows are offered. The share row needs a waiting reward and both
// Facebook switches; the video row needs its two switches and an amount other than 0.
void LayerShop::loadInfo() {
    ZUBFacebook* facebook = ZUBFacebook::sharedZUBFacebook();
    facebookActive_ = ZUBSettings::rootBoolForKey("FACEBOOK_IS_ACTIVE", false);
    if (facebookActive_) facebook->setDelegate(this);
    shareIconActive_ = ZUBSettings::rootBoolForKey("SHOP_FACEBOOK_ICON_ACTIVE", false);
    shareReward_ = facebook->getAvailableRewardsAmount();
    shareRowShown_ = shareReward_ > 0 && facebookActive_ && shareIconActive_;
    // The rewards switch is read in its platform form only.
    videoRowShown_ = ZUBSettings::rootBoolForKey(ZUBSettings::platformKey("ADS_REWARDS_ENABLED"), false) &&
                     ZUBSettings::rootBoolForKey("SHOP_ADS_REWARDS_ICON_ACTIVE", false);
    videoReward_ = ZUBSettings::rootIntegerForKey("FLURRY_REWARD_COINS_AMOUNT", 0);
    if (videoReward_ == 0) videoRowShown_ = false;
}

// Builds the list out of sight and shut; showMenu fades it in and opens it. Its height leaves out
// the banner, to match centre_.
void LayerShop::loadMenu() {
    list_ = ZUBSmartViewItem::createPage(Size(window_.width, window_.height - banner_));
    list_->setKeepDirectionSlide(true);
    list_->delegate = this;
    list_->setStyle(0);
    list_->enableScrollIndicator();
    const bool landscape = window_.width > window_.height;
    if (landscape) list_->enableScreenFill();
    list_->setSpacingIntervalPercentage(ZUBSettings::rootFloatForKey("SHOP_ITEMS_SPACING_INTERVAL_PERCENTAGE", 0));

    // Rows are numbered as they are added; one whose picture is missing is left out, and its offer with it.
    int number = 1;
    if (shareRowShown_) {
        ZUBSmartViewItem* row = makeRow(number, "SHOP_FACEBOOK_ICON_FILENAME", "product_facebook", shareReward_);
        shareRowBuilt_ = row != nullptr;
        // The flag follows the row that was really built, because ZUBSmartViewCallBack uses it to
        // work out which offer a tapped position stands for.
        shareRowShown_ = shareRowBuilt_;
        if (row) {
            list_->addChild(row);
            ++number;
        }
    }
    if (videoRowShown_) {
        // The number is 2 after a share row and 1 without one, so the colour setting that applies
        // to this row depends on whether the share row was built.
        ZUBSmartViewItem* row = makeRow(number, "SHOP_ADS_REWARDS_ICON_FILENAME", "product_rewards", videoReward_);
        videoRowBuilt_ = row != nullptr;
        videoRowShown_ = videoRowBuilt_;
        if (row) list_->addChild(row);
    }
    list_->setPosition(centre_);
    list_->setIsEnabled(false);
    list_->setOpacity(0);
    list_->setSelection(landscape ? 2 : 1);
    list_->sortItems();
    addChild(list_);
}

// Returns null when the picture cannot be loaded, and the caller then leaves the offer out. The
// two spinners must stay the last children, the dimmed one before the turning one, because
// startSpinners and hideAllSpinners find them by counting from the end.
ZUBSmartViewItem* LayerShop::makeRow(int number, const std::string& pictureKey, const std::string& pictureDefault,
                                     int amount) {
    const std::string picture = picturePath(ZUBSettings::rootValueForKey(pictureKey, pictureDefault));
    ZUBSmartViewItem* row = ZUBSmartViewItem::create(picture);
    if (!row) {
        logWarning("shop: no row {} without its picture {}", number, picture);
        return nullptr;
    }
    // For 50 coins the pattern gives "FREE,50", which splits into "FREE" and "50". Just the first
    // part is shown from here; the amount gets a label of its own with its own formatting.
    const std::vector<std::string> details = ZUBUtils::splitString(framework::fillPattern("FREE,%d", amount), ",");
    // The row's numbered colour wins, then the shop's default colour, then white.
    const Color3B colour =
        ZUBSettings::rootColorForKey(framework::fillPattern("SHOP%d_DETAILS_COLOR", number),
                                     ZUBSettings::rootColorForKey("SHOP_DEFAULT_DETAILS_COLOR", Color3B::white()));
    const float height = row->contentSize().height;
    // The y argument is a share of the row's height, so 0.4 on a row 400 high puts the label at
    // 160.
    const auto addLabel = [&](const std::string& text, const char* font, float size, float y) {
        Label* label = Label::create(text, font, size);
        label->setColor(colour);
        label->setPosition(0, y * height);
        row->addChild(label);
    };
    addLabel(details.empty() ? "" : details.front(), "Thonburi", 0.1f * height, 0.4f);
    addLabel(ZUBUtils::amountWithFormat(amount), "Thonburi Bold", 0.1f * height, 0.2f);
    addLabel(ZUBUtils::upperCaseString(ZUBSettings::rootValueForKey("COINS_UNIT", "COIN") + "S"), "Thonburi-Bold",
             0.05f * height, 0.125f);
    for (const char* name : {"spinner1", "spinner2"}) {
        Sprite* spinner = Sprite::create(picturePath(name));
        spinner->setVisible(false);
        row->addChild(spinner);
    }
    return row;
}

void LayerShop::loadCoins() {
    coins_ = ZUBCoins::create();
    const Size size = coins_->contentSize();
    coins_->setPosition(window_.width - size.width / 2, window_.height - size.height / 2);
    // Starts invisible, like the list; showMenu fades both in together.
    coins_->setOpacity(0);
    coins_->setEnabled(false);
    addChild(coins_);
}

void LayerShop::showTitle() {
    title_ = Label::create(ZUBSettings::rootValueForKey("SHOP_TITLE"), "Thonburi", 0.05f * window_.width);
    title_->setColor(ZUBSettings::rootColorForKey("SHOP_TITLE_COLOR", Color3B::black()));
    const Size size = title_->contentSize();
    // Shrinks a title that is too wide to 95% of the window: 1000 in a window of 800 gives 0.76,
    // hence 760. A title that fits keeps its size. The position below uses the shrunken height, so
    // the top edge still meets the top of the window.
    const float fit = size.width > window_.width ? 0.95f * window_.width / size.width : 1.0f;
    title_->setScale(fit);
    title_->setPosition(window_.width / 2, window_.height - fit * size.height / 2);
    title_->setOpacity(255);
    addChild(title_);
    showMenu();
}

void LayerShop::loadCloseButton() {
    MenuItemSprite* button = ZUBButton::createWithCaption(picturePath("buttonX"), "", "Thonburi", kCloseCaptionColour,
                                                          0.8f, [this](MenuItem* sender) { btnBackCallBack(sender); });
    // The count is checked first because a button without a second child would make the index
    // invalid.
    if (button->childCount() > 1) button->children()[1]->setColor(kClosePressedColour);
    closeMenu_ = Menu::create({button});
    closeMenu_->setPosition(0, 0);
    const Size size = button->boundingBox().size;
    button->setPosition(size.width / 2, window_.height - size.height / 2);
    close_ = button;
    addChild(closeMenu_);
}

// Needs list_ and coins_ in place. Touches are asked for once the list has faded in, after
// kShowTime; close_ is made later in init but exists by the time the call runs.
void LayerShop::showMenu() {
    list_->runAction(sequence(fadeTo(kShowTime, 255), call([this] { enableTouches(); })));
    coins_->runAction(fadeTo(kShowTime, 255));
}

// Touches

void LayerShop::enableTouches() {
    // Only the shop's own questions keep it shut: a popup left open on the screen below must not lock the player
    // in the shop.
    for (const Node* child : children())
        if (const auto* popup = dynamic_cast<const ZUBPopUp*>(child); popup && popup->holdsSession()) return;
    // CallBackZUBPopup also comes through here, so a popup that still held its session at that
    // moment would keep the shop shut.
    setTouchEnabled(true);
    setKeypadEnabled(true);
    list_->setIsEnabled(true);
    close_->setEnabled(true);
}

// Disabling the close button also blocks the back key, since keyBackClicked asks the button
// whether it may close.
void LayerShop::disableTouches() {
    setTouchEnabled(false);
    setKeypadEnabled(false);
    list_->setIsEnabled(false);
    // A popup shown over the shop keeps it open until it is answered.
    close_->setEnabled(false);
}

void LayerShop::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    enableTouches();
}

// Rows

bool LayerShop::ZUBSmartViewCallBack(const std::vector<int>& path) {
    if (path.empty()) return false;
    int n = path.front();
    // Rows are counted from 1, as the first child of the list is not one of them. With three
    // children, 1 and 2 are valid.
    if (n < 1 || n >= static_cast<int>(list_->childCount())) return false;
    SharedZUBAudioManager()->playSoundEffectClick1();
    startSpinners(list_->children()[static_cast<std::size_t>(n)]);
    // Turns the position into an offer. With the share row shown, 1 is the share and 2 becomes 1,
    // the video; a tapped share becomes 0 and so misses the video test below. Once the share row
    // has gone, the video is 1 without any shift.
    if (shareRowShown_) {
        if (n == 1) {
            btnFacebookPost();
            // The share spinner stops after a fixed moment, whatever the post does. The video
            // row's spinner has no such timer and turns until hideAllSpinners is called from
            // elsewhere.
            runAction(sequence(delay(kShareSpinnerTime), call([this] { hideAllSpinners(); })));
        }
        --n;
    }
    if (videoRowShown_ && n == 1) btnShowVideoAdsOffers();
    return true;
}

// Finds the two spinners as the last children that makeRow added. A node with fewer than two
// children has none and is left alone.
void LayerShop::startSpinners(Node* row) {
    const std::vector<Node*>& parts = row->children();
    if (parts.size() < 2) return;
    Node* under = parts[parts.size() - 2];
    Node* turning = parts.back();
    under->setVisible(true);
    under->setOpacity(kSpinnerOpacity);
    // Ends a turn still running from an earlier tap; otherwise the two would add up and the
    // spinner would go faster.
    turning->stopAllActions();
    turning->setVisible(true);
    turning->runAction(repeatForever(rotateBy(kSpinnerTurnTime, kSpinnerTurn)));
}

void LayerShop::hideAllSpinners() {
    const std::vector<Node*>& rows = list_->children();
    // Starts at 1 for the same reason that taps count from 1.
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const std::vector<Node*>& parts = rows[i]->children();
        if (parts.size() < 2) continue;
        parts[parts.size() - 2]->setVisible(false);
        parts.back()->setVisible(false);
        parts.back()->stopAllActions();
    }
}

void LayerShop::refreshStore() {
    hideAllSpinners();
    coins_->refresh();
}

void LayerShop::resetBackgroundAnimation() {
    if (drift_) drift_->reset();
}

// The video row

void LayerShop::btnShowVideoAdsOffers() {
    // When a video shows, its payout comes later through provideContent.
    if (ZUBAds::sharedZUBAds()->displayAdsRewards(false)) return;
    // No video could be shown, so the player is told, with the usual reward as a reminder. Touches
    // stay off until CallBackZUBPopup gets the answer, which also stops the row's spinner.
    disableTouches();
    ZUBPopUp::showPopupWithCoins(
        kPopupNoVideo, this, ZUBSettings::rootColorForKey("FLURRY_REWARD_NA_POPUP_COLOR", Color3B{70, 100, 40}),
        ZUBSettings::rootValueForKey("FLURRY_REWARD_NA_TITLE", "Watch Video"),
        ZUBSettings::rootValueForKey("FLURRY_REWARD_NA_MESSAGE",
                                     "There are no available videos\n right now. Please try later.\n\nRemember:\nEvery "
                                     "video you watch you get:\n\n\n"),
        ZUBPopUp::kButtonsOK, ZUBPopUp::kAlignCentre, ZUBSettings::rootIntegerForKey("FLURRY_REWARD_COINS_AMOUNT", 0),
        kPopupCoins, Vec2(0, 0));
}

// Without a currency id there are no offers to open. The popup shares kPopupNoVideo, so its answer
// takes the same path as that of the video row.
void LayerShop::btnShowOffers() {
    if (ZUBSettings::rootValueForKey("IOS_TAPJOY_APP_CURRENCY_ID").empty()) {
        disableTouches();
        ZUBPopUp::showPopup(kPopupNoVideo, this,
                            ZUBSettings::rootColorForKey("TAPJOY_OFFERS_NA_POPUP_COLOR", Color3B{70, 100, 40}),
                            ZUBSettings::rootValueForKey("TAPJOY_OFFERS_NA_TITLE", "Offers"),
                            ZUBSettings::rootValueForKey("TAPJOY_OFFERS_NA_MESSAGE",
                                                         "There are no available videos\n right now. Please try again "
                                                         "later.\n\nRemember:\nEvery video you watch you get:\n\n\n"),
                            ZUBPopUp::kButtonsOK, ZUBPopUp::kAlignCentre);
        return;
    }
    QVNAdsDispatcher::getInstance()->showAdsForReward(false);
}

// The share row

void LayerShop::btnFacebookPost() {
    // Starts afresh, so the flag is set just for an attempt that has to wait for a login.
    loginPending_ = false;
    if (!facebookActive_) return;
    ZUBFacebook* facebook = ZUBFacebook::sharedZUBFacebook();
    // Set again on each post, so that the answers come here even if another screen has registered
    // itself since setup.
    facebook->setDelegate(this);
    if (!facebook->isSessionOpen()) {
        // Set before login, so that an answer arriving during the call already finds it.
        loginPending_ = true;
        facebook->login();
        return;
    }
    facebook->postFeed(ZUBSettings::rootValueForKey("FACEBOOK_POST_FEED_NAME"),
                       ZUBSettings::rootValueForKey("FACEBOOK_POST_FEED_CAPTION"),
                       ZUBSettings::rootValueForKey("FACEBOOK_POST_FEED_DESCRIPTION"),
                       ZUBSettings::rootValueForKey("FACEBOOK_POST_FEED_LINK"),
                       ZUBUtils::getWebUrlPath(ZUBSettings::rootValueForKey("FACEBOOK_POST_FEED_IMAGE")));
}

// Goes on with the post that asked for the login. A login that the share row did not start finds
// loginPending_ false and posts nothing.
void LayerShop::CallBackZUBFacebookLogin(bool open, int, const char*) {
    if (!open || !loginPending_) return;
    loginPending_ = false;
    btnFacebookPost();
}

void LayerShop::CallBackZUBFacebookPostFeed(bool ok, const char*) {
    if (ok) {
        ZUBFacebook* facebook = ZUBFacebook::sharedZUBFacebook();
        // Read again after the post, since the amount from setup may be out of date. This is the
        // sum the popup shows and CallBackZUBPopup later pays; at 0 the popup thanks without
        // promising coins.
        shareReward_ = facebook->getAvailableRewardsAmount();
        disableTouches();
        const bool rewarded = shareReward_ > 0;
        ZUBPopUp::showPopupWithCoins(
            kPopupShareReward, this,
            ZUBSettings::rootColorForKey("FACEBOOK_POST_REWARDS_POPUP_COLOR", Color3B{166, 166, 166}),
            ZUBSettings::rootValueForKey("FACEBOOK_POST_REWARDS_POPUP_TITLE", "Sharing on Facebook"),
            rewarded ? ZUBSettings::rootValueForKey(
                           "FACEBOOK_POST_REWARDS_POPUP_MESSAGE_REWARDq",
                           "Thank you for sharing\nwith friends on facebook\n\nYou've earned:\n\n\n")
                     : ZUBSettings::rootValueForKey("FACEBOOK_POST_REWARDS_POPUP_MESSAGE",
                                                    "Thank you for sharing\nwith friends on facebook."),
            ZUBPopUp::kButtonsOK, ZUBPopUp::kAlignCentre, shareReward_, kPopupCoins, Vec2(0, 0));
        // The share row goes for the rest of the run. A post made from elsewhere while the row is already gone
        // must not take the row after it.
        if (shareRowShown_) {
            list_->removeChildAtIndex(0);
            // Must change together with the row: ZUBSmartViewCallBack then takes position 1 for
            // the video. loadMenu runs just once, from init, so the row is not built again.
            shareRowShown_ = false;
        }
    }
    // Done after a failed post too, so the row does not keep turning.
    hideAllSpinners();
}

// Which button was pressed makes no difference: an answered popup opens the shop again, and the
// share popup pays out.
void LayerShop::CallBackZUBPopup(int popupId, int) {
    enableTouches();
    if (popupId == kPopupNoVideo) {
        hideAllSpinners();
    } else if (popupId == kPopupShareReward) {
        // The coins are paid first, then the reward is marked as taken, and last the amount is
        // read again, so that shareReward_ holds what is available now and not the sum just paid.
        ZUBCoins::provideCoins(shareReward_);
        coins_->refresh();
        ZUBFacebook* facebook = ZUBFacebook::sharedZUBFacebook();
        facebook->setAvailableRewardsAmountTaken();
        shareReward_ = facebook->getAvailableRewardsAmount();
    }
}

// Payouts

void LayerShop::provideContent(const Value& content) {
    // Pays for a watched video. A payload that is not a dictionary is ignored, and an unknown
    // product is logged without credit.
    if (!content.isDictionary()) return;
    const std::string product = content["product_id"].asString();
    if (product == kFlurryPayout) {
        // The network tells no amount: the shop's own is paid, even when it is 0.
        ZUBCoins::provideCoins(ZUBSettings::rootIntegerForKey("FLURRY_REWARD_COINS_AMOUNT", 0));
        SharedZUBAudioManager()->playSoundEffectCoins();
        refreshStore();
    } else if (product == kAdColonyPayout || product == kTapjoyPayout) {
        const int earned = clampedCoins(content["earned_coins"]);
        // The two payouts handled here bring their own amount, so one of zero or less is dropped
        // without a sound or a refresh.
        if (earned <= 0) return;
        ZUBCoins::provideCoins(earned);
        SharedZUBAudioManager()->playSoundEffectCoins();
        refreshStore();
        // refreshStore updates just the shop's own coins_; this payout asks for the other
        // instances as well.
        if (product == kAdColonyPayout) ZUBCoins::refreshAllInstances();
    } else {
        logInfo("shop: a payout named \"{}\" credits nothing", product);
    }
}

// Closing

LayerShopProtocol* LayerShop::listeningDelegate() const {
    // A delegate that has left its screen is told nothing.
    if (!delegate_ || !delegate_->parent()) return nullptr;
    // Null as well when the delegate does not implement the protocol, so callers have one null
    // check for all three cases.
    return dynamic_cast<LayerShopProtocol*>(delegate_.get());
}

void LayerShop::btnBackCallBack(MenuItem*) {
    Director& director = Director::shared();
    // Only the shop on screen closes, and only once.
    if (!parent() || parent() != director.runningScene()) return;
    disableTouches();
    // A reference of its own keeps the delegate alive through the callback and the pop, whatever
    // happens to delegate_ meanwhile.
    const Ref<Node> delegate = delegate_;
    if (LayerShopProtocol* listener = listeningDelegate()) listener->CallBackLayerShopBeforeExitingLayer();
    // The scene below comes back through a flip in the opposite direction to the one openOver
    // used.
    director.popScene([](Scene* below) -> Scene* {
        return VerticalFlipTransition::create(kFlipTime, below, FlipOrientation::UpOver);
    });
    // Asked a second time because the first callback may have taken the delegate off its screen.
    if (listeningDelegate()) {
        // The delegate hears again once the flip is over; the call goes with it if it leaves before.
        delegate->runAction(sequence(delay(kFlipTime), call([](Node* node) {
                                         if (auto* listener = dynamic_cast<LayerShopProtocol*>(node);
                                             listener && node->parent())
                                             listener->CallBackLayerShopAfterExitingLayer();
                                     })));
    }
    // scene() sets no delegate, so one left here would be told about the closing of a shop it did
    // not open.
    delegate_ = nullptr;
}

// Follows the state of the close button, so the key does nothing while a popup or a transition has
// touches off.
void LayerShop::keyBackClicked() {
    if (close_->isEnabled() && close_->isVisible()) btnBackCallBack(close_);
}
