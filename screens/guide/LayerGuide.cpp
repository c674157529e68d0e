/*
 * Builds a level's steps as pages, fades them in and handles taps and the way back. During init
 * the window and banner are measured first, loadMenu then reads the level and makes one page per
 * step, and showTitle ends by starting the fade, which turns touches on when it is done. level_
 * holds the raw dictionary and steps_ what was parsed from it; taps are answered from steps_.
 * Going back moves the settings' item path up one key before the menu is made, and puts the key
 * back when there is no menu.
 */
#include "screens/guide/LayerGuide.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/io/PropertyList.h"
#include "engine/scene/Director.h"
#include "engine/scene/transitions/SlideTransition.h"
#include "framework/app/Hooks.h"
#include "framework/data/ZUBUserData.h"
#include "framework/routing/ZUBFilesList.h"
#include "framework/services/ZUBAds.h"
#include "framework/services/ZUBAudioManager.h"
#include "framework/services/ZUBLinkManager.h"
#include "framework/services/ZUBYouTubePlayer.h"
#include "framework/settings/ZUBSettings.h"
#include "framework/utils/Pattern.h"
#include "framework/utils/ZUBUtils.h"

using namespace engine;
using framework::fillPattern;

namespace {

constexpr float kFadeInTime = 1.0f;
constexpr float kBackTransitionTime = 0.5f;
constexpr float kTitleFontShare = 0.05f;
constexpr float kTitleMaxWidthShare = 0.95f;
// The background is a stretched pixel, a little larger than the window so that no edge shows while sliding.
constexpr float kBackgroundOverscan = 1.25f;
constexpr int kBackgroundZ = -1;
constexpr int kTitleZ = 2;

ZUBSettings& settings() {
    return *ZUBSettings::sharedZUBSettings();
}

// Whether the level data come from a level file: read once per run for the values that the screen copies from
// the item's settings.
bool levelInSeparateFile() {
    // The setting has to stay the same for the whole run: readLevel asks for it anew on each
    // screen, while the copies go by this first answer.
    static const bool separate = settings().boolForKey("APP_LEVEL_INFORMATION_IN_SEPERATED_XML", false);
    return separate;
}

}  // namespace

// What the screen reads from the settings, once per screen.
struct GuideSettings {
    // read fills these fields by name, and designated initialisers must follow the order of
    // declaration, so a field moved here has to move there too.
    Color3B background;
    bool levelFromFile, scrollDisabledForSingle;
    // The menu's value is asked for first, with the general setting of the same key as its
    // fallback and 0 behind that.
    float spacing;
    bool fitFullScreen, keepAspectRatio;
    // A factor on the fitted scale: 1 fits the page exactly, 0.9 leaves a tenth of it free.
    float fitPercent;
    bool highRes;
    // In pixels of no fixed meaning here; 0 or less skips the rounding in makePicture.
    int cornerRadius;
    float videoBorderWidth;
    Color3B videoBorderColor;

    static GuideSettings read(const ZUBSettings& s) {
        return {
            .background = s.colorForKey("APP_BACKGROUND_COLOR", Color3B::white()),
            .levelFromFile = s.boolForKey("APP_LEVEL_INFORMATION_IN_SEPERATED_XML", false),
            .scrollDisabledForSingle = s.boolForKey("APP_LEVEL_SCROLL_DISABLE_FOR_SINGLE_ITEM", false),
            .spacing = s.menuFloatForKey("ITEMS_SPACING_INTERVAL_PERCENTAGE",
                                         s.floatForKey("ITEMS_SPACING_INTERVAL_PERCENTAGE", 0)),
            .fitFullScreen = s.boolForKey("APP_LEVEL_FIT_FULL_SCREEN_ACTIVE", false),
            .keepAspectRatio = s.boolForKey("APP_LEVEL_FIT_FULL_SCREEN_KEEP_ASPECT_RATIO", false),
            .fitPercent = s.floatForKey("APP_LEVEL_FIT_FULL_SCREEN_PERCENT", 1.0f),
            .highRes = s.boolForKey("APP_DATA_IMAGES_HIGHRES_ENABLED", false),
            .cornerRadius = s.integerForKey("APP_DATA_IMAGES_CORNER_RADIUS", 0),
            .videoBorderWidth = s.floatForKey("APP_VIDEO_ICON_BORDER_WIDTH", 2.0f),
            .videoBorderColor = s.colorForKey("APP_VIDEO_ICON_BORDER_COLOR", Color3B::black()),
        };
    }
};

// When create gives no layer the scene is still returned, without content.
Scene* LayerGuide::scene() {
    Scene* scene = Scene::create();
    if (LayerGuide* layer = create()) scene->addChild(layer);
    return scene;
}

LayerGuide* LayerGuide::create() {
    return make<LayerGuide>();
}

bool LayerGuide::init() {
    if (!ScreenChrome::init()) return false;
    SharedZUBAudioManager()->preloadSoundEffects();
    window_ = Director::shared().winSize();
    // Clamped to the window so that the page height in loadMenu can't fall below 0: a banner of
    // 900 in a window of 800 counts as 800.
    banner_ = std::clamp(ZUBAds::sharedZUBAds()->bannerheight(), 0.f, window_.height);
    // The middle of the part above the banner: with a height of 1000 and a banner of 100, y is 100
    // + 450 = 550.
    centre_ = {window_.width / 2, banner_ + (window_.height - banner_) / 2};

    if ((background_ = Sprite::create("pixel.png"))) {
        background_->setColor(settings().colorForKey("APP_BACKGROUND_COLOR", Color3B::white()));
        // The scale is used as a size in window units, which holds as long as the picture is a
        // single pixel.
        background_->setScaleX(kBackgroundOverscan * window_.width);
        background_->setScaleY(kBackgroundOverscan * window_.height);
        background_->setPosition(window_.width / 2, window_.height / 2);
        addChild(background_, kBackgroundZ);
    } else {
        logWarning("guide: no background picture");
    }
    loadBackground();
    animateBackground();
    // This has to come before showTitle, whose showMenu runs the fade on pages_ without a null
    // test. It also relies on the window, banner and centre set above.
    loadMenu();
    loadCoinsMenu();
    chrome.root = settings().isRoot();
    chrome.row = ChromeStyle::Row::Guide;
    chrome.shop = ChromeStyle::Shop::LeftThenScaled;
    chrome.social = ChromeStyle::Social::None;
    initButtons();
    showTitle();
    return true;
}

// The level

void LayerGuide::readLevel() {
    const ZUBSettings& s = settings();
    if (!s.boolForKey("APP_LEVEL_INFORMATION_IN_SEPERATED_XML", false)) {
        level_ = ZUBFilesListManager::SharedZUBFilesListManager()->createDicDataLevelFromSettings();
        return;
    }
    const std::string name = s.currentItemPathXML();
    // Stays empty both when the file isn't found and when it can't be loaded, so that one test and
    // one log line serve both cases.
    std::optional<Value> read;
    if (const std::optional<std::string> path = ZUBUtils::getFilePath(name)) read = PropertyList::load(*path);
    if (read && read->isDictionary()) {
        level_ = std::move(*read);
        return;
    }
    logWarning("guide: the level file {} is missing or unreadable, the level shows its first step only", name);
    // An empty dictionary still lets the rest of loadMenu run: stepsCount answers 1, and the
    // screen opens with one page.
    level_ = Value(ValueDictionary{});
}

// True means that the level's entry was replaced. On false the entry is as it was, either because
// the level has its own file or because the settings hold no value for the key.
bool LayerGuide::loadValueIntoDicData(const std::string& key) {
    if (levelInSeparateFile() || !settings().isMenuValueExists(key)) return false;
    level_.mutableDictionary()[key] = Value(settings().menuValueForKey(key));
    return true;
}

std::string LayerGuide::itemFile(const std::string& name) const {
    return settings().currentItemFolder() + name;
}

void LayerGuide::loadMenu() {
    const GuideSettings config = GuideSettings::read(settings());
    readLevel();
    // GuideLevel::read counts again further down from the same "STEPS_COUNT", which the copies in
    // between don't touch, so steps_ gets exactly this many entries and the index s - 1 below
    // stays in range.
    const int steps = GuideLevel::stepsCount(level_);

    const Size pageSize{window_.width, window_.height - banner_};
    pages_ = ZUBSmartViewItem::createPage(pageSize);
    // Taps on the pages come back through ZUBSmartViewCallBack.
    pages_->delegate = this;
    pages_->setStyle(0);
    pages_->setSpacingIntervalPercentage(config.spacing);
    pages_->enableScrollIndicator();
    if (steps == 1 && config.scrollDisabledForSingle)
        pages_->enableScrolling(false);
    else
        pages_->enableItemsIndicator();

    // The copies first, so that the level reads the same whichever way it came.
    for (int s = 1; s <= steps; ++s) loadValueIntoDicData(fillPattern("STEP%d_VIDEO_LINK", s));
    loadValueIntoDicData("STEP_FOCUS");
    loadValueIntoDicData("STEP_FORCE_FOCUS");
    steps_ = GuideLevel::read(level_);

    for (int s = 1; s <= steps; ++s) {
        const GuideStep& step = steps_.steps[static_cast<std::size_t>(s - 1)];
        for (const GuideSound& sound : step.sounds) {
            const std::optional<std::string> path = ZUBUtils::getFilePath(itemFile(sound.file));
            // A missing file costs the step this one sound; the sounds after it are still
            // prepared.
            if (!path) {
                logWarning("guide: the sound {} of step {} is missing", itemFile(sound.file), s);
                continue;
            }
            SharedZUBAudioManager()->preloadEffect(path->c_str());
            // The autoplay sounds of all steps gather in one list and play together when the
            // screen has come in, whichever step is showing.
            if (sound.autoplay) addAutoPlaySound(path->c_str());
        }
        // One child per step, even for a step that has nothing to show, because child numbers
        // serve as step numbers for the selection and for taps.
        pages_->addChild(makeStep(s, step, config, pageSize));
    }

    pages_->setPosition(centre_);
    // Disabled and transparent until showMenu has faded the pages in and enableTouches switches
    // them on.
    pages_->setIsEnabled(false);
    pages_->setOpacity(0);
    addChild(pages_);

    // Suppose the level asks for step 2 and the player last saw step 9 of what are now 5 steps:
    // the stored 9 is taken and the clamp makes it 5. With forceFocus on, the store isn't asked
    // and step 2 shows.
    int focus = steps_.focus;
    if (!steps_.forceFocus) focus = ZUBDataManager::SharedZUBDataManager()->getSelection(focus);
    // The items are children 1 .. steps, behind the scroll indicator; a stored step the level no longer has shows
    // the nearest one.
    pages_->setSelection(std::clamp(focus, 1, steps));
    pages_->sortItems();
    pages_->refresh(0.5f, ZUBSmartViewItem::kVideoFollow);
}

// A video link rules out the picture: if no player can be made, the step becomes an empty page and
// makePicture isn't tried. The caller adds the result as a child without a test.
Node* LayerGuide::makeStep(int number, const GuideStep& step, const GuideSettings& config, Size pageSize) {
    if (!step.videoLink.empty()) {
        if (ZUBYouTubePlayer* video = ZUBYouTubePlayer::create(step.videoLink)) {
            video->setBorder(config.videoBorderWidth, Color4B(config.videoBorderColor, 255));
            return video;
        }
        logWarning("guide: step {} has a video but the platform shows none", number);
    } else if (Node* picture = makePicture(number, config, pageSize)) {
        return picture;
    }
    // An empty page keeps the step's place, so that the later steps keep their numbers.
    return ZUBSmartViewItem::createPage(pageSize);
}

// Null, after a log line, when the picture's file is missing or gives no item; makeStep then puts
// an empty page in its place.
Node* LayerGuide::makePicture(int number, const GuideSettings& config, Size pageSize) {
    std::string base = settings().currentItemPath();
    if (!base.empty()) base.pop_back();  // ITEM1/ITEM3/ → ITEM1/ITEM3
    // The picture lies beside the item's folder, not in it: step 2 of ITEM1/ITEM3/ is
    // ITEM1/ITEM3_STEP2 plus the extension.
    base += "_STEP" + std::to_string(number);
    const std::string name = config.highRes ? ZUBUtils::fileImgExt(base) : base + ".png";
    const std::optional<std::string> path = ZUBUtils::getFilePath(name);
    ZUBSmartViewItem* picture = path ? ZUBSmartViewItem::create(*path) : nullptr;
    if (!picture) {
        logWarning("guide: the picture {} of step {} is missing", name, number);
        return nullptr;
    }
    const Size size = picture->contentSize();
    // The size test keeps an empty picture from causing a division by zero.
    if (config.fitFullScreen && size.width > 0 && size.height > 0) {
        // For a page of 1000 by 800 and a picture of 500 by 200 these are 2 and 4. Keeping the
        // ratio uses 2 for both, giving 1000 by 400; otherwise the picture is stretched to the
        // full 1000 by 800.
        const float sx = pageSize.width / size.width, sy = pageSize.height / size.height;
        if (config.keepAspectRatio) {
            picture->setScale(std::min(sx, sy) * config.fitPercent);
        } else {
            picture->setScaleX(sx * config.fitPercent);
            picture->setScaleY(sy * config.fitPercent);
        }
    }
    if (config.cornerRadius > 0) ZUBUtils::addNodeCornerRadius(picture, config.cornerRadius, config.background);
    return picture;
}

// Sounds

void LayerGuide::addAutoPlaySound(const char* path) {
    if (!path) return;
    // Duplicates are kept, so a path added twice plays twice.
    autoPlay_.emplace_back(path);
}

void LayerGuide::autoPlaySound() {
    for (const std::string& path : autoPlay_) SharedZUBAudioManager()->playSoundEffect(path.c_str());
}

// The sounds wait for the transition to end. The list isn't emptied afterwards, so another call
// plays it again.
void LayerGuide::onEnterTransitionDidFinish() {
    ScreenChrome::onEnterTransitionDidFinish();
    autoPlaySound();
}

// Title and fade-in

void LayerGuide::showTitle() {
    const ZUBSettings& s = settings();
    const Color3B colour = s.menuColorForKey("TITLE_COLOR", s.colorForKey("TITLE_COLOR", Color3B::black()));
    title_ = Label::create(s.menuValueForKey("TITLE"), ZUBUtils::getDefaultFontName(), kTitleFontShare * window_.width);
    title_->setColor(colour);
    const float width = title_->contentSize().width;
    const float maxWidth = kTitleMaxWidthShare * window_.width;
    // Long titles shrink and short ones aren't enlarged: in a window 1000 wide, a title of 1900
    // gets 950 / 1900 = 0.5.
    title_->setScale(width > maxWidth ? maxWidth / width : 1.f);
    // The bounding box takes in the scale just set, so the title's top edge meets the window's
    // top; placing it before scaling would leave a gap for shrunk titles.
    title_->setPosition(window_.width / 2, window_.height - title_->boundingBox().size.height / 2);
    title_->setOpacity(255);
    addChild(title_, kTitleZ);
    showMenu();
}

void LayerGuide::showMenu() {
    // Touches follow the fade in sequence, so a page can't be tapped while it is still half
    // visible.
    pages_->runAction(sequence(fadeTo(kFadeInTime, 255), call([this] { enableTouches(); })));
    fadeInChrome(kFadeInTime);
}

void LayerGuide::enableTouches() {
    // Once the way back has begun, a late popup answer or the end of a fade must not wake the
    // screen again.
    if (leaving_) return;
    setTouchEnabled(true);
    setKeypadEnabled(true);
    if (pages_) {
        pages_->setIsEnabled(true);
        pages_->enableTouches();
    }
    if (coins_) coins_->setEnabled(true);
    // A hidden back button stays disabled, so it can't be pressed unseen.
    if (MenuItemSprite* back = backButton(); back && back->isVisible()) back->setEnabled(true);
}

void LayerGuide::disableTouches() {
    if (MenuItemSprite* back = backButton()) back->setEnabled(false);
    setTouchEnabled(false);
    setKeypadEnabled(false);
}

// Call-ins

bool LayerGuide::ZUBSmartViewCallBack(const std::vector<int>& path, Vec2 point) {
    if (path.empty()) return true;
    // The first entry is the page's child number, which equals the step number counted from 1; the
    // test below keeps it inside steps_.
    const int s = path.front();
    if (s < 1 || s > static_cast<int>(steps_.steps.size())) return true;
    const GuideStep& step = steps_.steps[static_cast<std::size_t>(s - 1)];
    for (const std::string& sound : GuideLevel::soundsForTap(step, point)) {
        if (const std::optional<std::string> file = ZUBUtils::getFilePath(itemFile(sound)))
            SharedZUBAudioManager()->playSoundEffect(file->c_str());
        else
            logWarning("guide: the sound {} of step {} is missing", itemFile(sound), s);
    }
    // The link opens for a tap anywhere on the step, whether or not a sound's area was hit.
    if (!step.urlLink.empty()) SharedZUBLinkManager()->openURL(step.urlLink);
    return true;
}

void LayerGuide::CallBackZUBCoinsBeforeEnteringStore() {
    // The counterpart is CallBackZUBCoinsAfterExitingStore, which uncovers the videos again.
    if (pages_) pages_->refresh(0, ZUBSmartViewItem::kVideoCover);
}

void LayerGuide::CallBackZUBCoinsAfterExitingStore() {
    if (pages_) pages_->refresh(0, ZUBSmartViewItem::kVideoUncover);
}

void LayerGuide::CallBackZUBCoinsBeforeExitingStore() {
    refreshCoins();
}

void LayerGuide::CallBackZUBPopup(int popupId, int button) {
    // Touches come on before the answer is handled, so that anything the answer switches off stays
    // off.
    enableTouches();
    answerChromePopup(popupId, button);
}

Scene* LayerGuide::menuScene() {
    // The menu screen itself, whatever the app's type opens in its place.
    const auto& screens = framework::Hooks::shared().screens;
    // Null both when no menu is registered and when its entry holds no function; btnBackCallBack
    // then stays on the guide.
    const auto found = screens.find({ZUBFilesListManager::kMenu, "*"});
    return found != screens.end() && found->second ? found->second() : nullptr;
}

void LayerGuide::btnBackCallBack(MenuItem* /*sender*/) {
    if (leaving_) return;
    disableTouches();
    const std::string backSound = settings().valueForKey("APP_MENU_BUTTON_BACK_SOUND_FILENAME");
    if (!backSound.empty()) {
        if (const std::optional<std::string> file = ZUBUtils::getFilePath(backSound))
            SharedZUBAudioManager()->playSoundEffect(file->c_str());
    }
    // The step is stored while this item is still the current one, as it was when loadMenu asked
    // for the selection.
    if (pages_) ZUBDataManager::SharedZUBDataManager()->saveSelection(pages_->getSelectionIdx());
    // A copy taken before the key is removed, needed to put the last key back if there is no menu.
    const std::vector<std::string> path = settings().getCurrentItemTree();
    settings().removeLastkeyitem();
    Scene* menu = menuScene();
    if (!menu) {
        // Nowhere to go: the guide stays as it was.
        logWarning("guide: no menu screen to return to");
        // The key goes back only if the removal really shortened the path; otherwise adding it
        // would lengthen the path by a key.
        if (!path.empty() && settings().getCurrentItemTree().size() < path.size()) settings().addkeyitem(path.back());
        enableTouches();
        return;
    }
    // Set only now that there is a menu, so that a failed attempt leaves the back button usable.
    leaving_ = true;
    beforeLeaveLayer();
    Director::shared().replaceScene(SlideTransition::create(kBackTransitionTime, menu, SlideFrom::Top));
    if (pages_) pages_->refresh(kBackTransitionTime, ZUBSmartViewItem::kVideoRelease);
}
