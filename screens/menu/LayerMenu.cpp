/*
 * Builds one step of the menu tree from the settings: a view of icon items, or pages of level
 * boxes when the menu defines no items. init loads background, prices and progress first, then the
 * view, which stays transparent and disabled until the title's callback runs showMenu. A tap
 * arrives in ZUBSmartViewCallBack, which asks for an unlock or goes on to openItem or openLevel.
 * To change scene, these push a key onto the settings' path before the next scene is made, and
 * leaveTo then replaces the scene or takes the key back. The back button drops the last key and
 * builds a menu from the shorter path. Once a scene change has begun, leaving_ turns away later
 * taps.
 */
#include "screens/menu/LayerMenu.h"

#include <algorithm>
#include <limits>

#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/transitions/SlideTransition.h"
#include "framework/app/GameApplication.h"
#include "framework/data/ZUBUserData.h"
#include "framework/routing/ZUBFilesList.h"
#include "framework/services/ZUBAds.h"
#include "framework/services/ZUBAudioManager.h"
#include "framework/services/ZUBFacebook.h"
#include "framework/services/ZUBLinkManager.h"
#include "framework/services/ZUBYouTubePlayer.h"
#include "framework/settings/ZUBSettings.h"
#include "framework/utils/Pattern.h"
#include "framework/utils/ZUBUtils.h"
#include "screens/common/BackgroundDrift.h"
#include "screens/menu/LayerMenuParts.h"
#include "screens/menu/MenuTitle.h"

using namespace engine;
using framework::fillPattern;
using namespace menu_screen;

namespace {

// The app's music starts with the first menu of the run and is never restarted by a later one.
bool musicStarted = false;
// Raised by the constructor and lowered by the destructor. It can exceed one, because the next
// menu is built while the old one is still running.
int liveMenus = 0;

// Shared by the slide and the view's own refresh, so that both run for the same time.
constexpr float kLeaveDuration = 0.5f;
// The view's fade, the buttons' fade and the wait before touches come on all use this value, so
// the menu answers only once it is fully shown.
constexpr float kShowDuration = 1.0f;
// Flying coins past this only crowd the same path.
constexpr int kMaxFlyingCoins = 50;
// The shade under a lock is the item's own picture in black at this opacity.
constexpr std::uint8_t kShadeOpacity = 50;
// A child of a view item tagged 10000 + k keeps its opacity at or below k when the view fades.
constexpr int kOpacityCapTag = 10000;
// Used when the settings give the close popup no colour of its own.
constexpr Color3B kCloseAppColor{222, 57, 89};
// The score box's figures, as shares of its height.
constexpr float kScoreFontShare = 0.3f;
// Heights of the label centres: in a box 100 high the unlock text sits at 50 and the score at 70,
// both in a font of size 30.
constexpr float kLockLabelHeight = 0.5f, kScoreLabelHeight = 0.7f;

}  // namespace

// When the layer cannot be created the caller still gets a scene, just an empty one.
Scene* LayerMenu::scene() {
    Scene* scene = Scene::create();
    if (LayerMenu* layer = create()) scene->addChild(layer);
    return scene;
}

LayerMenu* LayerMenu::create() {
    return make<LayerMenu>();
}

LayerMenu::LayerMenu() {
    ++liveMenus;
}

LayerMenu::~LayerMenu() {
    --liveMenus;
}

int LayerMenu::liveInstances() {
    return liveMenus;
}

// The order matters. The window sizes come before everything that is placed by them, loadInfo
// before loadMenu, which reads the price and the progress, and loadCoinsMenu before showTitle,
// which places the title below the coin counter.
bool LayerMenu::init() {
    if (!Layer::init()) return false;
    SharedZUBAudioManager()->preloadSoundEffects();
    ZUBLoadOnce::sharedZUBLoadOnce();
    loadBackgroundMusic();

    window_ = Director::shared().winSize();
    bannerHeight_ = ZUBAds::sharedZUBAds()->bannerheight();
    // The middle of the area above the banner. A 320 by 480 window with a banner of 50 gives (160,
    // 50 + 430 / 2) = (160, 265).
    contentCentre_ = {window_.width / 2, bannerHeight_ + (window_.height - bannerHeight_) / 2};

    loadBackground();
    // The drift is optional: without one drift_ stays null and the background stands still.
    drift_ = BackgroundDrift::create({.prefix = "APP_BACKGROUND_ANIMATION_", .fromRoot = false, .variants = true});
    if (drift_) {
        addChild(drift_, 0);
        drift_->animate();
    }
    loadInfo();
    loadMenu();
    loadCoinsMenu();

    // The chrome's choices are filled in before initButtons, so that they are in place when the
    // buttons are made.
    chrome.root = settings().isRoot();
    chrome.honourOnlyOnRoot = true;
    chrome.row = ChromeStyle::Row::Menu;
    chrome.shop = ChromeStyle::Shop::MenuCorner;
    chrome.social = ChromeStyle::Social::LoginLogout;
    chrome.rewardStopsDelayedTouches = false;
    initButtons();
    showTitle();
    // Asked once so that the bridge knows the session; the menu's buttons already show it.
    if (facebookActive_) ZUBFacebook::sharedZUBFacebook()->isSessionOpen();
    return true;
}

// A menu whose settings have music switched off returns without setting the flag, so a later menu
// of the same run may still start it.
void LayerMenu::loadBackgroundMusic() {
    const ZUBSettings& s = settings();
    if (!s.boolForKey("APP_BACKGROUND_MUSIC_ENABLED", false) || musicStarted) return;
    const std::string name = s.valueForKey("APP_BACKGROUND_MUSIC_FILENAME");
    if (auto path = ZUBUtils::getFilePath(name)) {
        auto* audio = SharedZUBAudioManager();
        audio->playBackgroundMusic(path->c_str(), s.boolForKey("APP_BACKGROUND_MUSIC_LOOP", false));
        audio->setBackgroundMusicVolume(s.floatForKey("APP_BACKGROUND_MUSIC_VOLUME", 1.0f));
    } else {
        logWarning("menu: the music {} is missing", name);
    }
    // Set for a missing file too, so the lookup and its warning happen once a run and not with
    // each menu.
    musicStarted = true;
}

void LayerMenu::loadBackground() {
    const ZUBSettings& s = settings();
    const Vec2 centre(window_.width / 2, window_.height / 2);
    // The menu's own picture wins over the app's. With neither name set, the plain colour below is
    // used.
    const std::string name = s.menuValueForKey("BACKGROUND_FILENAME", s.valueForKey("APP_BACKGROUND_FILENAME"));
    if (!name.empty()) {
        Sprite* picture = Sprite::create(picturePath(name));
        const Size size = picture->contentSize();
        // A picture that could not be loaded shows up as an empty size. The test also keeps the
        // divisions below from dividing by zero, and background_ stays null so that the plain
        // colour takes over.
        if (size.width > 0 && size.height > 0) {
            // Width and height are scaled separately, so the picture fills the window exactly but
            // may be stretched.
            picture->setScaleX(window_.width / size.width);
            picture->setScaleY(window_.height / size.height);
            picture->setPosition(centre);
            background_ = picture;
        } else {
            logWarning("menu: the background {} is missing, a plain colour instead", name);
        }
    }
    if (!background_) {
        background_ = Sprite::create(ZUBUtils::getFilePath("pixel.png").value_or("pixel.png"));
        background_->setColor(s.colorForKey("APP_BACKGROUND_COLOR", Color3B::white()));
        // The window's size serves directly as the scale, which suits a picture one unit square: a
        // window 320 wide gives 400, which is 40 beyond each side edge.
        background_->setScaleX(1.25f * window_.width);
        background_->setScaleY(1.25f * window_.height);
        background_->setPosition(centre);
    }
    addChild(background_, 0);
}

void LayerMenu::loadInfo() {
    const ZUBSettings& s = settings();
    // A negative price counts as zero, and at zero the level boxes are neither locked nor charged
    // for.
    basePrice_ = std::max(0, s.integerForKey("COINS_PRICE_PER_LEVEL", 0));
    ZUBUtils::setIdleTimeDisabled(s.boolForKey("APP_IDLE_TIME_DISABLED", false));
    // Read before the view is built: the item plan and the locks on the level boxes are both
    // worked out from it.
    progress_ = MenuProgress::read(s);
    userCanBuy_ = s.menuBoolForKey("ITEMS_USER_CAN_BUY_UNLOCK", true);
    facebookActive_ = s.boolForKey("FACEBOOK_IS_ACTIVE", false);
    if (facebookActive_) adoptFacebookAppId();
}

// Items win when a menu defines both items and pages. With neither, view_ stays null, which is why
// the other methods test it before use.
void LayerMenu::loadMenu() {
    const ZUBSettings& s = settings();
    if (s.menuIntegerForKey("ITEMS_COUNT") > 0)
        loadIconsMenu();
    else if (s.menuIntegerForKey("PAGES_COUNT") > 0)
        loadLevelsMenu();
    else
        logInfo("menu: {} has neither items nor pages", s.isRoot() ? "the main menu" : s.currentItem());
}

// Falls back to a blank square when the view item cannot be created. Callers add the result
// without a null check, and the place in the view must be kept because taps are reported by
// position.
ZUBSmartViewItem* LayerMenu::makeItem(const std::string& picture, Color3B color, const std::string& caption,
                                      Color3B captionColor, float textSize, float strokeSize, Color3B strokeColor,
                                      const char* what) {
    if (ZUBSmartViewItem* item =
            ZUBSmartViewItem::create(picture, color, caption, captionColor, textSize, strokeSize, strokeColor))
        return item;
    // Without its picture the item still holds its place, so that the items keep their numbers and taps.
    logWarning("menu: the picture of {} is missing ({})", what, picture.empty() ? "no name" : picture);
    // A quarter of the window's shorter side: 80 in a 320 by 480 window, where a text size of 0.5
    // gives a font of 40.
    const float side = 0.25f * std::min(window_.width, window_.height);
    ZUBSmartViewItem* item = ZUBSmartViewItem::createPage(Size(side, side));
    item->setIsPageActive(false);
    if (!caption.empty())
        item->setLabelText(caption, ZUBUtils::getDefaultFontName(), textSize * side, captionColor, strokeSize,
                           strokeColor);
    return item;
}

// Height of the lock's centre relative to the item's centre, for an item of height h and a lock of
// height k. With h = 100 and k = 40, styles 0 to 5 give 30, 40, 50, -30, -40 and -50: inside the
// top edge, half over it, centred on it, then the same at the bottom. Any other style puts the
// lock in the middle.
float LayerMenu::lockOffset(float h, float k, int style) {
    switch (style) {
        case 0: return h / 2 - 0.5f * k;
        case 1: return h / 2 - 0.25f * k;
        case 2: return h / 2;
        case 3: return -h / 2 + 0.5f * k;
        case 4: return -h / 2 + 0.25f * k;
        case 5: return -h / 2;
        default: return 0;
    }
}

// Hangs a lock on the item in one of two ways. With a shade, the lock is the shade's child and
// sits in its middle, so style has no effect; without one, style sets the height. locks_ keeps the
// topmost node that was added, so acting on that one node covers shade and lock together.
void LayerMenu::addLock(ZUBSmartViewItem* item, const std::string& icon, const std::string& lockPicture, int style,
                        int shadeOpacity) {
    Sprite* lock = Sprite::create(lockPicture);
    if (shadeOpacity > 0) {
        Sprite* shade = Sprite::create(icon);
        shade->setColor(Color3B::black());
        shade->setOpacity(kShadeOpacity);
        shade->setPosition(0, 0);
        // The tag carries the cap for the view's fade: a setting of 80 gives 10080. Values over
        // 255 are cut to 255, the highest opacity there is. The setting does not change the
        // starting opacity, which is kShadeOpacity.
        item->addChild(shade, 0, kOpacityCapTag + std::min(shadeOpacity, 255));
        const Size size = shade->contentSize();
        // Positions inside the shade count from its corner, so half its size is the middle,
        // whereas the item's children count from the item's centre.
        lock->setPosition(size.width / 2, size.height / 2);
        shade->addChild(lock);
        locks_[item] = shade;
        return;
    }
    // The bounding box gives the lock's height as drawn, with any scale included.
    lock->setPosition(0, lockOffset(item->contentSize().height, lock->boundingBox().size.height, style));
    item->addChild(lock);
    locks_[item] = lock;
}

// Makes both labels whatever the plan says and only switches their visibility, so a later change
// of state can show or hide them without building new ones. The box is filed under the item's
// number for scoreBoxOf.
void LayerMenu::addScoreBox(ZUBSmartViewItem* item, const ItemPlan& plan, const std::string& picture) {
    Sprite* box = Sprite::create(picture);
    // A share of the item's height, measured from its centre: the default puts the box 74 below
    // the centre of an item 200 high.
    const float offset = settings().floatForKey("ITEMS_SCORE_BOX_POSITION_OFFSET", -0.37f);
    box->setPosition(0, offset * item->contentSize().height);
    item->addChild(box);
    const Size size = box->contentSize();
    auto figure = [&](const std::string& text, float height) {
        // The font size never drops below 1, even if the box's picture has no height.
        Label* label =
            Label::create(text, ZUBUtils::getDefaultFontName(), std::max(1.f, kScoreFontShare * size.height));
        label->setColor(Color3B::black());
        label->setPosition(size.width / 2, height * size.height);
        label->setVisible(false);
        box->addChild(label);
        return label;
    };
    // With a shortfall of 3 and 7 of 20 levels completed, the labels read "3 to unlock" and
    // "7/20".
    ScoreBox score{.box = box,
                   .toUnlock = figure(fillPattern("%d to unlock", plan.shortfall), kLockLabelHeight),
                   .score = figure(fillPattern("%d/%d", plan.completed, plan.total), kScoreLabelHeight)};
    score.toUnlock->setVisible(plan.lockLabelShown);
    score.score->setVisible(plan.scoreLabelShown);
    box->setVisible(!plan.scoreBoxHidden);
    scoreBoxes_[plan.number] = score;
}

// Adds exactly one child to the view for each entry of the plan, even for a video that cannot be
// shown, because the children's order is what ties a tap to an item number.
void LayerMenu::loadIconsMenu() {
    const ZUBSettings& s = settings();
    view_ = ZUBSmartViewItem::createPage(Size(window_.width, window_.height - bannerHeight_));
    // The adjustments are shares of the window, not points: 0.1 in a window 320 wide moves the
    // view 32 to the right.
    view_->setPosition(contentCentre_.x + s.floatForKey("APP_MENU_CENTER_ADJUSTMENT_X", 0) * window_.width,
                       contentCentre_.y + s.floatForKey("APP_MENU_CENTER_ADJUSTMENT_Y", 0) * window_.height);
    view_->setStyle(0);
    view_->enableScrollIndicator();
    view_->enableItemsIndicator();
    view_->setSpacingIntervalPercentage(
        s.menuFloatForKey("ITEMS_SPACING_INTERVAL_PERCENTAGE", s.floatForKey("ITEMS_SPACING_INTERVAL_PERCENTAGE", 0)));
    view_->delegate = this;

    const int count = s.menuIntegerForKey("ITEMS_COUNT");
    // The items' own lock picture comes first, then the app's big lock, then the built-in name.
    const std::string lockName = s.valueForKey("ITEMS_LOCK_BOX_FILENAME").empty()
                                     ? s.valueForKey("APP_LEVEL_LOCK_BIG_IMAGE_FILENAME", "lock_big")
                                     : s.valueForKey("ITEMS_LOCK_BOX_FILENAME");
    const int lockStyle = s.integerForKey("ITEMS_LOCK_BOX_STYLE", s.integerForKey("APP_LEVEL_LOCK_BIG_IMAGE_STYLE", 0));
    const int shadeOpacity = s.integerForKey("ITEMS_LOCK_BOX_SHADE_OPACITY", 0);
    const std::string scoreBoxName = s.menuValueForKey("SCORE_BOX_FILENAME", s.valueForKey("ITEMS_SCORE_BOX_FILENAME"));
    const std::string lockPicture = picturePath(lockName);
    const std::string scoreBoxPicture = picturePath(scoreBoxName);
    const int cornerRadius = s.integerForKey("APP_MENU_IMAGES_CORNER_RADIUS", 0);
    // The rounded corners are given the background's colour, so loadBackground has to run before
    // this.
    const Color3B corner = background_ ? background_->color() : Color3B::white();

    // Locks, score boxes and a possible automatic unlock are decided here for the whole menu; the
    // loop below only draws the outcome.
    plan_ = planItems(s, progress_, count, !scoreBoxName.empty(), shadeOpacity);
    for (const ItemPlan& plan : plan_.items) {
        const int n = plan.number;
        // A video takes its place in the view and skips the rest of the loop: it gets no icon,
        // title, score box or lock.
        if (plan.video) {
            const std::string link = s.menuValueForKey(fillPattern("ITEM%d_VIDEO_LINK", n));
            if (ZUBYouTubePlayer* video = ZUBYouTubePlayer::create(link)) {
                video->setBorder(s.floatForKey("APP_VIDEO_ICON_BORDER_WIDTH", 2.0f),
                                 Color4B(s.colorForKey("APP_VIDEO_ICON_BORDER_COLOR", Color3B::black())));
                view_->addChild(video);
            } else {
                // Holds the video's place, so that the items after it keep their numbers.
                logWarning("menu: item {} is a video, and there is no video view here", n);
                view_->addChild(Node::create());
            }
            continue;
        }
        std::string icon = s.menuValueForKey(fillPattern("ITEM%d_ICON_FILENAME", n));
        // An item without an icon of its own takes the one shared by the menu's items.
        if (icon.empty()) icon = s.menuValueForKey("ITEMS_ICON_FILENAME");
        const std::string iconPicture = picturePath(icon);
        const Color3B iconColor = s.menuColorForKey(fillPattern("ITEM%d_ICON_COLOR", n),
                                                    s.menuColorForKey("ITEMS_ICON_COLOR", Color3B::white()));
        const Color3B titleColor = s.menuColorForKey(fillPattern("ITEM%d_TITLE_COLOR", n),
                                                     s.menuColorForKey("ITEMS_TITLE_COLOR", Color3B::black()));
        const std::string title = s.menuValueForKey(fillPattern("ITEM%d_TITLE", n));
        ZUBSmartViewItem* item =
            makeItem(iconPicture, iconColor, title, titleColor, 0.5f, 0, Color3B::black(), "an item");
        view_->addChild(item);
        ZUBUtils::addNodeCornerRadius(item, cornerRadius, corner);
        if (plan.scoreBox) addScoreBox(item, plan, scoreBoxPicture);
        if (plan.locked) addLock(item, iconPicture, lockPicture, lockStyle, shadeOpacity);
    }

    // Hidden and deaf until showMenu fades it in and enableTouches switches it on.
    view_->setIsEnabled(false);
    view_->setOpacity(0);
    view_->setSelection(ZUBDataManager::SharedZUBDataManager()->getSelection(1));
    view_->sortItems();
    view_->refresh(1.0f, ZUBSmartViewItem::kVideoFollow);
    // An item that the plan unlocks by itself is recorded as if it had been tapped, and it
    // replaces the stored selection so that the player sees it. showTitle starts the unlock later.
    if (plan_.autoUnlocked) {
        tapped_ = {*plan_.autoUnlocked};
        view_->setSelection(*plan_.autoUnlocked);
    }
    addChild(view_);
}

// Builds a view of pages, each a grid of level boxes. levelPages_ tells the tap handler to expect
// a page and a box in the path instead of an item number.
void LayerMenu::loadLevelsMenu() {
    const ZUBSettings& s = settings();
    progress_.itemsAreLevels = true;
    levelPages_ = true;
    view_ = ZUBSmartViewItem::createPage(Size(window_.width, window_.height - bannerHeight_));
    view_->setStyle(0);
    view_->enableScrollIndicator();
    view_->enableItemsIndicator();
    view_->delegate = this;

    const int perRow = s.menuIntegerForKey("PAGES_LEVELS_PER_ROW");
    const int pages = boundedCount(s.menuIntegerForKey("PAGES_COUNT"), kMaxMenuPages, "pages");
    const std::string iconDefault = s.menuValueForKey("PAGES_LEVELS_ICON_FILENAME");
    const Color3B iconColorDefault = s.menuColorForKey("PAGES_LEVELS_ICON_COLOR", Color3B::white());
    const int levelsDefault = s.menuIntegerForKey("PAGES_LEVELS_COUNT");
    const bool thumbnails = s.menuBoolForKey("PAGES_LEVELS_THUMBNAIL", false);
    const Color3B textColorDefault = s.menuColorForKey("PAGES_LEVELS_TEXT_COLOR", Color3B::white());
    // The three text settings with ITEM1 in their keys are read once and apply to every box on
    // every page.
    const float textSize = s.menuFloatForKey("ITEM1_PAGES_LEVELS_TEXT_SIZE", 0.22f);
    const float strokeSize = s.menuFloatForKey("ITEM1_PAGES_LEVELS_TEXT_STROKE_SIZE", 0);
    const Color3B strokeColor = s.menuColorForKey("ITEM1_PAGES_LEVELS_TEXT_STROKE_COLOR", Color3B::black());
    const bool noCaption = s.menuBoolForKey("PAGES_LEVELS_NO_CAPTION", false);
    const std::string completedPicture =
        picturePath(s.valueForKey("APP_LEVEL_COMPLETE_ICON_FILENAME", "level_box_completed"));
    const std::string lockPicture = picturePath(s.valueForKey("APP_LEVEL_LOCK_SMALL_IMAGE_FILENAME", "lock_box_small"));
    const int lockStyle = s.integerForKey("APP_LEVEL_LOCK_SMALL_IMAGE_STYLE", 0);
    const bool highRes = s.boolForKey("APP_DATA_IMAGES_HIGHRES_ENABLED", false);

    int number = 1;
    for (int p = 1; p <= pages; ++p) {
        const Color3B pageTextColor = s.menuColorForKey(fillPattern("PAGE%d_LEVELS_TEXT_COLOR", p), textColorDefault);
        // Numbering runs on from page to page unless a page sets its own start. After 20 counted
        // levels on page 1, page 2 begins at 21, or at 1 if its start number says so.
        number = s.menuIntegerForKey(fillPattern("PAGE%d_LEVELS_START_NUMBER", p), number);
        ZUBSmartViewItem* page = ZUBSmartViewItem::createPage(Size(window_.width, 0.8f * window_.height));
        page->setLevelSelectionItemsPerRow(s.menuIntegerForKey(fillPattern("PAGE%d_LEVELS_PER_ROW", p), perRow));
        page->setStyle(ZUBSmartViewItem::kStyleGrid);
        const std::string pageIcon = s.menuValueForKey(fillPattern("PAGE%d_LEVELS_ICON_FILENAME", p));
        const Color3B pageIconColor = s.menuColorForKey(fillPattern("PAGE%d_LEVELS_ICON_COLOR", p), iconColorDefault);
        const int levels = boundedCount(s.menuIntegerForKey(fillPattern("PAGE%d_LEVELS_COUNT", p), levelsDefault),
                                        kMaxPageLevels, "levels");
        for (int l = 1; l <= levels; ++l) {
            std::string icon = s.menuValueForKey(fillPattern("PAGE%d_LEVEL%d_ICON_FILENAME", p, l));
            // The box's own icon comes first, then the page's, then the menu's.
            if (icon.empty()) icon = pageIcon;
            if (icon.empty()) icon = iconDefault;
            Color3B iconColor = s.menuColorForKey(fillPattern("PAGE%d_LEVEL%d_ICON_COLOR", p, l), pageIconColor);
            std::string picture = picturePath(icon);
            // A thumbnail replaces whatever icon was chosen above, and the tint goes back to white
            // so that the picture keeps its own colours. If the file is not found, its bare name
            // is passed on and makeItem handles the missing picture.
            if (thumbnails) {
                const std::string thumb = s.currentItemPath() + ZUBSettings::keySelection(p, l) + "_THUMB";
                const std::string file = highRes ? ZUBUtils::fileImgExt(thumb) : thumb + ".png";
                picture = ZUBUtils::getFilePath(file).value_or(file);
                iconColor = Color3B::white();
            }
            // The caption is a pattern filled with the running number: "%d" with 12 gives "12". A
            // caption without a placeholder is a fixed text.
            const std::string caption =
                noCaption ? std::string()
                          : fillPattern(s.menuValueForKey(fillPattern("PAGE%d_LEVEL%d_CAPTION", p, l), "%d"), number);
            const Color3B textColor = s.menuColorForKey(fillPattern("PAGE%d_LEVEL%d_TEXT_COLOR", p, l), pageTextColor);
            ZUBSmartViewItem* box =
                makeItem(picture, iconColor, caption, textColor, textSize, strokeSize, strokeColor, "a level box");
            // Locks appear only when levels cost something. The shade opacity of 0 means no shade,
            // so the lock is placed by its style.
            if (basePrice_ > 0 && !progress_.isItemLockOpen(s, p, l)) addLock(box, picture, lockPicture, lockStyle, 0);
            if (MenuProgress::isItemComplete(s, p, l)) box->addChild(Sprite::create(completedPicture));
            page->addChild(box);
            // A start number from the settings may be the largest an int holds: the count stops there.
            if (!s.menuBoolForKey(fillPattern("PAGE%d_LEVEL%d_DO_NOT_COUNT", p, l), false) &&
                number < std::numeric_limits<int>::max())
                ++number;
        }
        page->sortItems();
        view_->addChild(page);
    }
    view_->setPosition(contentCentre_.x + s.floatForKey("APP_MENU_CENTER_ADJUSTMENT_X", 0) * window_.width,
                       contentCentre_.y + s.floatForKey("APP_MENU_CENTER_ADJUSTMENT_Y", 0) * window_.height);
    view_->setIsEnabled(false);
    view_->setOpacity(0);
    // A stored page of -1 means none was saved, and the plain selection is used instead.
    const int storedPage = ZUBDataManager::SharedZUBDataManager()->getSelectionArray(-1, -1).back();
    view_->setSelection(storedPage != -1 ? storedPage : ZUBDataManager::SharedZUBDataManager()->getSelection(1));
    addChild(view_);
}

// The coins are made in advance and kept hidden in flyingCoins_, ready for the animation. They
// join the layer after the view, which loadMenu has already added.
void LayerMenu::loadCoinsMenu() {
    ScreenChrome::loadCoinsMenu();
    const ZUBSettings& s = settings();
    const int count = boundedCount(s.integerForKey("COINS_ANIMATION_ELEMENTS_COUNT", 5), kMaxFlyingCoins, "coins");
    const std::string picture = picturePath(s.valueForKey("COINS_ICON_BIG_FILENAME", "coin_big"));
    for (int i = 0; i < count; ++i) {
        Sprite* coin = Sprite::create(picture);
        coin->setVisible(false);
        addChild(coin);
        flyingCoins_.push_back(coin);
    }
}

void LayerMenu::showTitle() {
    // The intro keeps the player's hands off the menu until it has arrived.
    if (MenuTitle::introPending() && ZUBPopUp::activeSessions() == 0) disableTouches();
    // The title's upper limit is the lower edge of the coin counter: at height 460 and 40 tall,
    // that is 440. Without a counter it is the top of the window.
    const float top = coins_ ? coins_->position().y - coins_->contentSize().height / 2 : window_.height;
    // showMenu runs from the title's callback, so the view stays invisible until the title gives
    // way.
    MenuTitle title = MenuTitle::show(this, settings(), top, [this] { showMenu(); });
    title_ = title.label;
    // The automatic unlock waits for the delay that the title reports, so that it does not run
    // during the intro. It works on the item loadIconsMenu stored in tapped_.
    if (plan_.autoUnlocked) runAction(sequence(delay(title.unlockDelay), call([this] { unlockItem(); })));
}

// With or without a view, touches come on only after kShowDuration, when the fade is over.
void LayerMenu::showMenu() {
    if (view_)
        view_->runAction(sequence(fadeTo(kShowDuration, 255), call([this] { enableTouches(); })));
    else
        runAction(sequence(delay(kShowDuration), call([this] { enableTouches(); })));
    fadeInChrome(kShowDuration);
    checkForRewards();
}

// Touches

void LayerMenu::enableTouches() {
    // A delayed call, such as the one at the end of the fade, may arrive while a popup is open or
    // the menu is already leaving. It must not wake the menu then.
    if (ZUBPopUp::activeSessions() > 0 || leaving_) return;
    setTouchEnabled(true);
    setKeypadEnabled(true);
    if (view_) view_->setIsEnabled(true);
    if (coins_) coins_->setEnabled(true);
    setChromeButtonsEnabled(true);
}

// Unlike enableTouches this has no conditions, so it can be called at any moment and more than
// once.
void LayerMenu::disableTouches() {
    setTouchEnabled(false);
    setKeypadEnabled(false);
    if (view_) view_->setIsEnabled(false);
    if (coins_) coins_->setEnabled(false);
    setChromeButtonsEnabled(false);
}

// Taps

bool LayerMenu::ZUBSmartViewCallBack(const std::vector<int>& path) {
    // Returns false when the tap is not taken. An icons menu reads the item number from the front
    // of the path; a levels menu needs a page and a box.
    if (path.empty() || leaving_) return false;
    // The view reports a tap a moment after the finger lifts. By then another screen may be coming over this one
    // (the shop, opened by the counter in the same moment): a menu that is not the running scene leaves for
    // nowhere, or it would be left behind under the new screens, waiting to leave, and never answer again.
    const Node* root = this;
    while (root->parent()) root = root->parent();
    if (root != Director::shared().runningScene()) return false;
    SharedZUBAudioManager()->playSoundEffectClick3();
    // Price and path are noted before the lock is looked at, so they describe this tap by the time
    // the unlock dialog opens.
    currentPrice_ = basePrice_;
    tapped_ = path;
    if (!levelPages_) {
        const int n = path.front();
        // A negative price would pay the player for an unlock: it counts as free, like a negative base price.
        currentPrice_ = std::max(0, settings().menuIntegerForKey("ITEMS_PRICE", basePrice_));
        // An item is open when its menu does not lock items at all, or when this particular lock
        // has been opened.
        const bool open = !settings().menuBoolForKey("ITEMS_LOCKED", false) ||
                          progress_.isItemLockOpen(settings(), MenuProgress::kNoPage, n);
        if (open)
            openItem(n);
        else
            dialogUnlockItem();
        return true;
    }
    // A path that names a page but no box opens nothing.
    if (path.size() < 2) return false;
    // The page is taken as it comes, while boxes count from zero: the path {2, 4} means page 2,
    // level 5.
    const int page = path[0], level = path[1] + 1;
    // Saved before the lock is checked, so a locked level is remembered as well. Items are saved
    // in openItem, that is, only once they are open.
    ZUBDataManager::SharedZUBDataManager()->saveSelection(page, level);
    if (basePrice_ < 1 || progress_.isItemLockOpen(settings(), page, level))
        openLevel(page, level);
    else
        dialogUnlockItem();
    return true;
}

// The steps run from least to most lasting: an item marked as coming soon changes nothing, a link
// saves the selection but leaves the settings' path alone, and only a real move to another scene
// adds a key.
void LayerMenu::openItem(int n) {
    ZUBSettings& s = settings();
    if (s.boolForKey(fillPattern("ITEM%d_IS_COMING_SOON", n), false)) return;
    ZUBDataManager::SharedZUBDataManager()->saveSelection(n);
    const std::string link = s.menuValueForKey(fillPattern("ITEM%d_URL_LINK", n));
    if (!link.empty()) {
        SharedZUBLinkManager()->openURL(link);
        return;
    }
    const bool download = s.menuBoolForKey("DOWNLOAD_CONTENT", s.boolForKey("ITEMS_DOWNLOAD_CONTENT", false));
    // The key must be added before the next scene is made, because a new menu reads its settings
    // during init. If nothing opens, leaveTo removes it again.
    s.addkeyitem(ZUBSettings::keySelection(n));
    if (!download) {
        leaveTo(SlideTransition::create(kLeaveDuration, LayerMenu::scene(), SlideFrom::Bottom),
                ZUBSmartViewItem::kVideoRelease);
        return;
    }
    auto* files = ZUBFilesListManager::SharedZUBFilesListManager();
    files->prepareFilesListForMenuItem();
    // May be null when there is nothing to show. That null is handed on to leaveTo, which undoes
    // the key and the queue.
    Scene* next = files->getNextScene();
    leaveTo(next ? SlideTransition::create(kLeaveDuration, next, SlideFrom::Bottom) : nullptr,
            ZUBSmartViewItem::kVideoFollow);
}

void LayerMenu::openLevel(int page, int level) {
    settings().addkeyitem(ZUBSettings::keySelection(page, level));
    // Kept only to compare: if settings() returns another object after the file list is prepared,
    // a sub-app has been entered.
    const ZUBSettings* menuSettings = &settings();
    auto* files = ZUBFilesListManager::SharedZUBFilesListManager();
    // A launcher's box enters its sub-app here, under the sub-app's settings.
    files->prepareFilesListForLevel();
    Scene* next = files->getTransitionWithNextScene(kLeaveDuration);
    // Entering a sub-app that has no scene is undone here. The settings must be popped before
    // leaveTo runs, so that it removes the level's key from the launcher's path and not from the
    // sub-app's.
    if (!next && &settings() != menuSettings) {
        logWarning("menu: the sub-app of {} has nothing to open it, back to the launcher",
                   ZUBSettings::keySelection(page, level));
        files->clearFilesList();
        ZUBUtils::popForceAppConfig();
        ZUBSettings::popSharedZUBSettings();
    }
    leaveTo(next, ZUBSmartViewItem::kVideoFollow);
}

// The common way out for items and levels. A null scene takes back the key its caller added and
// keeps the menu running, with touches and leaving_ untouched; otherwise the scene is replaced and
// the menu stops answering.
void LayerMenu::leaveTo(Scene* next, int videoMode) {
    if (!next) {
        logWarning("menu: {} opens nothing, the menu stays", settings().currentItem());
        settings().removeLastkeyitem();
        // What was queued for it would stand before the next choice.
        auto* files = ZUBFilesListManager::SharedZUBFilesListManager();
        files->clearFilesList();
        files->setCurrentState(ZUBFilesListManager::kMenu);
        return;
    }
    beforeLeaveLayer();
    Director::shared().replaceScene(next);
    if (view_) view_->refresh(kLeaveDuration, videoMode);
    disableTouches();
    // From here on taps and the back button are ignored, and enableTouches does nothing, while the
    // slide is still running.
    leaving_ = true;
}

void LayerMenu::btnBackCallBack(MenuItem*) {
    // A second press during the slide would remove another key from the path and go back two
    // steps.
    if (leaving_) return;
    disableTouches();
    const std::string sound = settings().valueForKey("APP_MENU_BUTTON_BACK_SOUND_FILENAME");
    if (!sound.empty()) SharedZUBAudioManager()->playSoundEffect(sound.c_str());
    beforeLeaveLayer();
    // Without a view there is no selection to keep, so 0 is saved.
    ZUBDataManager::SharedZUBDataManager()->saveSelection(view_ ? view_->getSelectionIdx() : 0, 0);
    // Must come before LayerMenu::scene() below, which builds the parent menu from whatever path
    // is current at that moment.
    settings().removeLastkeyitem();
    Director::shared().replaceScene(SlideTransition::create(kLeaveDuration, LayerMenu::scene(), SlideFrom::Top));
    if (view_) view_->refresh(kLeaveDuration, ZUBSmartViewItem::kVideoRelease);
    leaving_ = true;
}

void LayerMenu::keyBackClicked() {
    // The main menu has no parent to return to, so the back key closes the app there.
    if (settings().isRoot()) {
        ZUBUtils::closeApp();
        return;
    }
    ScreenChrome::keyBackClicked();
}

void LayerMenu::btnDeveloperCloseApp(MenuItem*) {
    // Touches go off before the popup opens, and enableTouches refuses to bring them back while a
    // popup session is active.
    disableTouches();
    ZUBPopUp::showPopup(kPopupCloseApp, this, settings().colorForKey("APP_MENU_BUTTON_CLOSE_APP_COLOR", kCloseAppColor),
                        "Exit Application", "Do you want to\nexit the application?", ZUBPopUp::kButtonsBoth,
                        ZUBPopUp::kAlignCentre);
}

// An item without a score box gets an empty ScoreBox, and looking it up adds no entry to the map.
LayerMenu::ScoreBox LayerMenu::scoreBoxOf(int item) const {
    auto it = scoreBoxes_.find(item);
    return it == scoreBoxes_.end() ? ScoreBox{} : it->second;
}

// The shop over the menu

void LayerMenu::CallBackZUBCoinsBeforeEnteringStore() {
    // Puts the view into its covered mode at once, with a duration of 0. The call after leaving
    // the shop is its counterpart and has to follow.
    if (view_) view_->refresh(0, ZUBSmartViewItem::kVideoCover);
}

void LayerMenu::CallBackZUBCoinsBeforeExitingStore() {
    // The counter is refreshed while the shop is still closing, so purchases already show when the
    // menu reappears.
    if (coins_) coins_->refresh();
}

void LayerMenu::CallBackZUBCoinsAfterExitingStore() {
    if (view_) view_->refresh(0, ZUBSmartViewItem::kVideoUncover);
}
