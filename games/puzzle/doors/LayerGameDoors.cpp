/*
 * Runs the three screens of a door-puzzle game, main menu, floor selection and a single floor's
 * room, as one layer class that builds whichever screen the static status names. A screen change
 * sets the status, builds the next layer through loadLevelScene() while the current one still
 * shows, and swaps it in with replaceScene(). Status and stored floor number must therefore be set
 * before the next layer is built. In a room, touches and tilt go to a room object, which decides
 * when the puzzle is solved; openTheDoor() then marks it solved, and a tap behind the open door
 * leads one floor down.
 */
#include "games/puzzle/doors/LayerGameDoors.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/transitions/CrossFadeTransition.h"
#include "engine/scene/transitions/FadeTransition.h"
#include "engine/scene/transitions/SlideTransition.h"
#include "engine/text/Label.h"
#include "framework/data/ZUBUserData.h"
#include "framework/services/ZUBAds.h"
#include "framework/services/ZUBAudioManager.h"
#include "framework/services/ZUBFacebook.h"
#include "framework/services/ZUBLinkManager.h"
#include "framework/settings/ZUBSettings.h"
#include "framework/utils/ZUBUtils.h"
#include "framework/widgets/ZUBButton.h"
#include "games/puzzle/doors/DoorsMainMenu.h"
#include "games/puzzle/doors/DoorsRoom.h"
#include "games/puzzle/doors/DoorsTower.h"

using namespace engine;
using doors::DoorMotion;

namespace {

const ZUBSettings& settings() {
    return *ZUBSettings::sharedZUBSettings();
}

ZUBUserData& userData() {
    return *ZUBUserData::sharedZUBUserData();
}

// Milliseconds from the monotonic clock, so touch speeds aren't upset when the device's wall clock
// changes.
std::int64_t nowMs() {
    return static_cast<std::int64_t>(Clock::monotonic() * 1000.0);
}

// A null result means the status is none of the three screens; replaceScene() takes that as a sign
// to build a fresh scene instead of using the prepared one.
const char* statusName(int status) {
    switch (status) {
        case GAME_MENU_MAIN: return "GAME_MENU_MAIN";
        case GAME_MENU_SELECTION: return "GAME_MENU_SELECTION";
        case GAME_MENU_LEVEL: return "GAME_MENU_LEVEL";
        default: return nullptr;
    }
}

// The scale that makes a picture cover the window's width, or its height when it would then fall short of it.
float coverScale(const Node* node, Size window) {
    const Size size = node->contentSize();
    // A picture with no size would cause a division by zero below, so it keeps its natural scale.
    // Otherwise a 100x100 picture in a 200x300 window first gets scale 2, which is only 200 high,
    // and so ends at 3 with its sides cut off.
    if (size.width <= 0 || size.height <= 0) return 1;
    float scale = window.width / size.width;
    if (size.height * scale < window.height) scale = window.height / size.height;
    return scale;
}

// Marks the tip button's attention animation so that it can be stopped without ending a fade
// running on the same button.
constexpr int kPromotionTag = 77;
// Shared by the door's movement and the delay before touches return, so the player can't walk on
// while the door is still moving.
constexpr float kDoorOpenDuration = 1.0f;
// In seconds. An undisturbed tip takes 0.5 + 8 + 3 = 11.5 seconds from first appearing to giving
// the tip button back.
constexpr float kTipFade = 0.5f, kTipStays = 8.0f, kTipFadeOut = 3.0f;

}  // namespace

// Static because they must outlive a layer: the outgoing screen writes them and the next layer's
// init() reads them to know what to build.
GAME_MENU_STATUS LayerGameDoors::status_ = GAME_MENU_MAIN;
GAME_MENU_STATUS LayerGameDoors::statusPrev_ = GAME_MENU_MAIN;

LayerGameDoors::LayerGameDoors() : LevelScreen(LevelStyle{.prefix = "DOORS_", .backKeyWithTouches = false}) {}

LayerGameDoors::~LayerGameDoors() = default;

LayerGameDoors* LayerGameDoors::create() {
    return make<LayerGameDoors>();
}

Scene* LayerGameDoors::scene() {
    Scene* scene = Scene::create();
    // If the layer can't be made, the scene is returned empty rather than null.
    if (LayerGameDoors* layer = create()) scene->addChild(layer);
    return scene;
}

// Call once per screen change and before loadLevelScene(), which picks the transition from this
// pair. Setting the same status again is meaningful: going from room to room leaves both values at
// GAME_MENU_LEVEL and selects the slide.
void LayerGameDoors::setGameMenuStatus(GAME_MENU_STATUS status) {
    statusPrev_ = status_;
    status_ = status;
    logInfo("set status {} and prev {}", static_cast<int>(status_), static_cast<int>(statusPrev_));
}

GAME_MENU_STATUS LayerGameDoors::getGameMenuStatus() {
    return status_;
}

GAME_MENU_STATUS LayerGameDoors::getGameMenuStatusPrev() {
    return statusPrev_;
}

// Floors count down from 100, so the last floor is the lowest number, 80 unless the settings say
// otherwise.
int LayerGameDoors::lastFloor() const {
    return settings().integerForKey("DOORS_LAST_LEVEL", 80);
}

// Start-up

bool LayerGameDoors::init() {
    if (!initFrame()) return false;
    // The escape game opens on its own screen, so its first screen starts the app's services.
    ZUBLoadOnce::sharedZUBLoadOnce();
    transitionDuration_ = 0.3f;
    preloadSounds();
    loadInfo();
    // Input stays off while the screen is built; onEnterTransitionDidFinish() turns it on again.
    disableTouches();
    // Must come before the switch: initLevel() ends in the room's own setup, and clearing the
    // flags and points after that would wipe what the room had put there.
    initFlags();
    switch (status_) {
        case GAME_MENU_MAIN:
            initMenu();
            playSoundEffectChopper();
            loadCoinsMenu();
            menu_->placeSmokeAndFire();
            initButtons();
            menu_->bringHelicopterForward();
            checkForRewards();
            break;
        case GAME_MENU_SELECTION:
            initLevelSelection();
            playSoundEffectChopper();
            loadCoinsMenu();
            initButtons();
            // Repeated because the earlier call could not reach a coin display or back button that
            // was only put in place by the two calls above.
            disableTouches();
            break;
        case GAME_MENU_LEVEL:
            // The level comes before initButtons(), which reads floor_ and places the tip pictures
            // that loadLevel() creates.
            initLevel();
            ZUBAds::sharedZUBAds()->displayAdsRewardsOnGamePlay();
            loadCoinsMenu();
            initButtons();
            break;
    }
    return true;
}

void LayerGameDoors::loadInfo() {
    // The frame's quiz keys mean nothing here; only the scene scale and the social switch count.
    sceneScale_ = settings().floatForKey("DOORS_LEVEL_SELECTION_SCENE_SCALE", 0.6f);
    // The social service is given this layer as its delegate only when the switch is on; by
    // default it is left alone.
    facebookActive_ = settings().boolForKey("FACEBOOK_IS_ACTIVE", false);
    if (facebookActive_) ZUBFacebook::sharedZUBFacebook()->setDelegate(this);
}

void LayerGameDoors::initFlags() {
    touchReady_ = false;
    solved_ = false;
    level_progress = 0;
    flags.fill(false);
    keyHeld = keyTakenOnce = patternCorrect = false;
    itemPoints.fill(Vec2());
    slots_.clearAll();
    taps_ = 0;
}

void LayerGameDoors::preloadSounds() {
    ZUBAudioManager* audio = SharedZUBAudioManager();
    const ZUBSettings& s = settings();
    auto preload = [&](const std::string& name) {
        // A sound whose file can't be found is skipped silently here; playNamed() would still try
        // it later by its bare name.
        if (auto path = ZUBUtils::getFilePath(name)) audio->preloadEffect(path->c_str());
    };
    preload(s.valueForKey("APP_BUTTON_BACK_SOUND_EFFECT_FILENAME", "effect1.mp3"));
    preload(s.valueForKey("APP_BUTTON_MENU_SOUND_EFFECT_FILENAME", "pressed2.mp3"));
    if (status_ == GAME_MENU_SELECTION) {
        preload(s.valueForKey("DOORS_SOUND_LEVEL98_DROP_FILENAME", "effect4.mp3"));
        preload(s.valueForKey("DOORS_SOUND_LEVEL_LEAVE_FILENAME", "levelleave.mp3"));
    } else if (status_ == GAME_MENU_LEVEL) {
        for (auto [key, def] : {std::pair{"DOORS_SOUND_LEVEL_LEAVE_FILENAME", "levelleave.mp3"},
                                {"DOORS_SOUND_LEVEL_ENTER_FILENAME", "levelenter.mp3"},
                                {"DOORS_TOUCH_SOUND_FILENAME", "switch.mp3"},
                                {"DOORS_SOUND_KEY_DROP_FILENAME", "keydrop.mp3"},
                                {"DOORS_SOUND_OPEN_DOOR_FILENAME", "opendoor.mp3"},
                                {"DOORS_NEXT_LEVEL_SOUND_FILENAME", "switch.mp3"},
                                {"DOORS_SOUND_SPECIAL_FILENAME", "special.mp3"},
                                {"DOORS_SOUND_KNOCK_FILENAME", "knock.mp3"}})
            preload(s.valueForKey(key, def));
        for (int k = 1; k <= 12; ++k) preload(fmt::format("effect{}.mp3", k));
        // Read from the saved data rather than floor_, because preloading runs before loadLevel()
        // has filled floor_ in. The default of 100 matches loadLevelNumber().
        const int floor = userData().getIntegerForKey("ZUBDRSCURRENT", 100);
        if (floor == 90) preload(s.valueForKey("DOORS_SOUND_MORSE_FILENAME", "morse.mp3"));
        if (floor == 98) preload(s.valueForKey("DOORS_SOUND_LEVEL98_DROP_FILENAME", "effect4.mp3"));
        if (floor == 80) preload(s.valueForKey("DOORS_SOUND_ELECTRIC_FILENAME", "electric.mp3"));
        // These names follow the floor-and-number pattern that playSoundEffectLevel() builds, so
        // both must change together.
        if (floor == 82)
            for (int k = 0; k <= 8; ++k) preload(fmt::format("82-{}.mp3", k));
    } else {
        preload(s.valueForKey("DOORS_SOUND_CHOPPER_FILENAME", "chopper.mp3"));
    }
}

void LayerGameDoors::initMenu() {
    menu_ = std::make_unique<doors::DoorsMainMenu>(*this);
    menu_->build();
}

void LayerGameDoors::initLevelSelection() {
    tower_ = std::make_unique<doors::DoorsTower>(*this);
    tower_->build();
}

void LayerGameDoors::initLevel() {
    loadLevel();
}

void LayerGameDoors::initButtons() {
    const ZUBSettings& s = settings();
    chrome = ChromeStyle{};
    // Only the main menu is a root screen. The style has to be filled in before
    // ScreenChrome::initButtons(), which is called once it is complete.
    chrome.root = status_ == GAME_MENU_MAIN;
    chrome.hideShop = status_ != GAME_MENU_MAIN && s.boolForKey("APP_MENU_BUTTON_SHOP_ONLY_ON_MAIN_MENU", false);
    chrome.buttonScale = s.floatForKey("APP_MENU_BUTTONS_SCALE", 1.0f) * menuScale_;
    chrome.row = ChromeStyle::Row::Level;
    chrome.shop = ChromeStyle::Shop::ScaledThenLeft;
    chrome.social = ChromeStyle::Social::Share;
    chrome.readsFacebookAppId = true;
    chrome.shareTextsFromRoot = true;
    ScreenChrome::initButtons();
    // The tip buttons belong to rooms alone, so btnTip_ and btnTipOpen_ aren't set on the other
    // screens and the tip methods test them first.
    if (status_ != GAME_MENU_LEVEL) return;

    btnTip_ = AddTopButton("DOORS_BUTTON_TIP_FILENAME", "btn_tip", true,
                           [this](MenuItem* sender) { btnTipCallBack(sender); });
    btnTipOpen_ = AddTopButton("DOORS_BUTTON_TIP_OPEN_FILENAME", "btn_tip_open", false,
                               [this](MenuItem* sender) { btnTipCallBack(sender); });
    // Two buttons share one spot and one of them shows at a time: btnTip_ offers to sell the tip,
    // btnTipOpen_ shows a tip already paid for or free. Which one is visible is what
    // btnTipCallBack() goes by.
    btnTipOpen_->setPosition(btnTip_->position());
    btnTipOpen_->setVisible(false);
    btnTipOpen_->setEnabled(false);
    // Both start transparent and appear once the room has finished its entrance.
    btnTip_->setOpacity(0);
    btnTipOpen_->setOpacity(0);
    // Remembers the size at rest before the promotion animation starts changing it. Later resets
    // go back to this value, since the button's current scale may be caught halfway through
    // growing.
    promotionScale_ = btnTip_->scale();
    topMenu_->addItem(btnTip_);
    topMenu_->addItem(btnTipOpen_);

    const Rect button = btnTip_->boundingBox();
    for (Sprite* tip : {tip_, tip2_}) {
        if (!tip) continue;
        const Size box = tip->boundingBox().size;
        // Hangs the tip below the button, its left edge at the button's middle. With a button
        // spanning x 20 to 60 with its bottom at y 400, a tip of 100x50 is centred at (90, 375).
        tip->setPosition(button.midX() + box.width / 2, button.minY() - box.height / 2);
        tip->setOpacity(0);
    }
    const int freeFloors = s.integerForKey("DOORS_FREE_TIPS_LEVELS", 3);
    // The first floors give their tips away. With the default of 3 the limit is 101 - 3 = 98, so
    // floors 100, 99 and 98 are free; a setting of 0 gives 101, and no floor from 100 down
    // qualifies.
    if (floor_ >= 101 - freeFloors) {
        btnTip_->setVisible(false);
        btnTip_->setEnabled(false);
        btnTipOpen_->setVisible(true);
        btnTipOpen_->setEnabled(true);
    }
    animateBtnTipTiltStart();
}

// The room frame

std::string LayerGameDoors::roomPictureName(const std::string& suffix) const {
    const std::string pattern = settings().valueForKey("DOORS_LEVEL_ROOM_FILE_TEMPLATE", "%d-%s");
    // The template holds a number and a text, in that order.
    std::string name;
    std::size_t at = 0;
    bool numberDone = false, textDone = false;
    while (at < pattern.size()) {
        // The template is filled in by hand instead of being passed to a printf-style call, so a
        // stray or repeated placeholder is copied as plain text and can't read a missing argument.
        // On floor 95 the default pattern turns "bkg" into "95-bkg".
        if (pattern[at] == '%' && at + 1 < pattern.size()) {
            const char c = pattern[at + 1];
            if (c == 'd' && !numberDone) {
                name += std::to_string(floor_), numberDone = true, at += 2;
                continue;
            }
            if (c == 's' && !textDone) {
                name += suffix, textDone = true, at += 2;
                continue;
            }
        }
        name += pattern[at++];
    }
    return name;
}

Sprite* LayerGameDoors::picture(const std::string& name) {
    const std::string file = ZUBUtils::fileImgExt(name);
    auto path = ZUBUtils::getFilePath(file);
    // A missing picture is logged, and the plain file name is still tried as a last resort.
    if (!path) logWarning("doors: the picture {} is missing", file);
    return Sprite::create(path.value_or(file));
}

// Gives null for an index outside the loaded items, negative ones included. This lets a caller
// pass on a room's answer that may point to no item and simply test the result.
Sprite* LayerGameDoors::item(int k) const {
    if (k < 0 || k >= static_cast<int>(items_.size())) return nullptr;
    return items_[static_cast<std::size_t>(k)];
}

void LayerGameDoors::loadLevel() {
    const ZUBSettings& s = settings();
    SharedZUBAudioManager()->FadeBackgroundMusicVolumeTo(2, s.floatForKey("DOORS_LEVEL_MUSIC_VOLUME", 0));
    // Also run by init(); repeated here, the room is built with input off whatever the caller did.
    disableTouches();
    // Everything below depends on floor_: picture names, item counts, tips and the choice of room.
    loadLevelNumber();
    solved_ = false;
    level_progress = 0;
    const Size w = window_;
    const Vec2 centre(w.width / 2, w.height / 2);

    background_ = picture(roomPictureName("bkg"));
    roomScale_ = coverScale(background_, w);
    background_->setScale(roomScale_);
    background_->setPosition(centre);

    door_ = picture(roomPictureName("door"));
    door_->setScale(roomScale_);
    door_->setPosition(centre);

    // The pictures seen through the doorway. The first is the tap target for moving on once the
    // door is open, the second is the light that flickerBurst() flashes and so starts transparent,
    // and the third is loaded on the last floor only.
    const char* keys[3] = {"DOORS_LEVELS_ROOM_BKDOOR1", "DOORS_LEVELS_ROOM_BKDOOR2", "DOORS_LEVELS_ROOM_BKDOOR3"};
    const char* defs[3] = {"bkdoor1", "bkdoor2", "bkdoor3"};
    for (int k = 0; k < 3; ++k) {
        if (k == 2 && floor_ != lastFloor()) continue;
        Sprite* back = picture(roomPictureName(s.valueForKey(keys[k], defs[k])));
        back->setScale(roomScale_);
        back->setPosition(centre);
        if (k == 1) back->setOpacity(0);
        addChild(back);
        bkdoor_[static_cast<std::size_t>(k)] = back;
    }
    // The order of adding sets the depth: the view behind the door, then the door, then the room's
    // wall over it, so that a sliding door passes behind the wall.
    addChild(door_);
    addChild(background_);

    const float doorTop = doors::top(door_);
    exitSign_ = picture(s.valueForKey("DOORS_LEVEL_ROOM_EXIT_SIGN1_FILENAME", "exitsign1"));
    exitSign_->setScale(roomScale_);
    // The sign's centre sits one full sign height above the door's top edge, which leaves half a
    // sign of space between them.
    exitSign_->setPosition(centre.x, doorTop + doors::height(exitSign_));
    exitSignLit_ = picture(s.valueForKey("DOORS_LEVEL_ROOM_EXIT_SIGN2_FILENAME", "exitsign2"));
    exitSignLit_->setScale(roomScale_);
    exitSignLit_->setPosition(exitSign_->position());
    // The lit sign lies exactly over the dark one and stays transparent until openTheDoor() shows
    // it.
    exitSignLit_->setOpacity(0);
    addChild(exitSign_);
    addChild(exitSignLit_);

    loadItems();
    // The items have to be loaded first, because the room is checked against their number and its
    // setup() may work on them.
    room_ = doors::makeRoom(floor_, *this);
    // A room short of items is dropped before setup() can run. The rest of the class treats a null
    // room as a plain door that only answers a tap with a knock.
    if (room_ && itemCount() < room_->itemsNeeded()) {
        logWarning("doors: room {} needs {} items and has {}; its door stays shut", floor_, room_->itemsNeeded(),
                   itemCount());
        room_.reset();
    }
    if (room_) room_->setup();
    loadTips();
    loadLevelWindow(true);
    transitionDuration_ = 1;
    // The room starts shrunk, and onEnterTransitionDidFinish() grows it to full size.
    setScale(sceneScale_);
}

void LayerGameDoors::loadItems() {
    const ZUBSettings& s = settings();
    items_.clear();
    const int count = s.integerForKey(fmt::format("DOORS_LEVEL{}_ITEMS_COUNT", floor_), 0);
    // The count limits sprites, not just names. With a count of 3 and the first item repeated
    // twice, the list becomes item1, item1, item2 and the loop ends before item3. The inner loop
    // checks only kItemSlots, so the last repeat may carry the list past the count.
    for (int k = 1; k <= count && static_cast<int>(items_.size()) < count; ++k) {
        const std::string name = s.valueForKey(fmt::format("DOORS_LEVEL{}_ITEM{}_FILENAME", floor_, k),
                                               roomPictureName(fmt::format("item{}", k)));
        const int repeat = s.integerForKey(fmt::format("DOORS_LEVEL{}_ITEM{}_REPEAT", floor_, k), 1);
        for (int r = 0; r < repeat && static_cast<int>(items_.size()) < kItemSlots; ++r) {
            Sprite* sprite = picture(name);
            sprite->setScale(roomScale_);
            // Each item starts at the centre at the room's scale; setup() runs later and can move
            // it.
            sprite->setPosition(window_.width / 2, window_.height / 2);
            addChild(sprite);
            items_.push_back(sprite);
        }
        if (static_cast<int>(items_.size()) >= kItemSlots) break;
    }
    logInfo("level {} has {} items", floor_, itemCount());
}

void LayerGameDoors::loadTips() {
    const Vec2 centre(window_.width / 2, window_.height / 2);
    tip_ = picture(roomPictureName("tip"));
    tip_->setScale(roomScale_);
    tip_->setPosition(centre);
    tip_->setOpacity(0);
    addChild(tip_, 5);
    tip2_ = nullptr;
    // Floors have one tip unless the settings give more. Where tip2_ stays null, checkMoreTips()
    // does nothing.
    if (settings().integerForKey(fmt::format("DOORS_LEVEL{}_TIPS_COUNT", floor_), 1) > 1) {
        tip2_ = picture(roomPictureName("tip2"));
        tip2_->setScale(roomScale_);
        tip2_->setPosition(centre);
        tip2_->setOpacity(0);
        addChild(tip2_, 5);
    }
}

// Creates the panel that covers the room during entering and leaving. With a label it shows the
// floor number; without one it starts transparent and behind the room.
void LayerGameDoors::loadLevelWindow(bool withLabel) {
    const ZUBSettings& s = settings();
    levelWindow_ = picture(s.valueForKey("DOORS_LEVEL_WINDOW_IMAGE_FILENAME", "levelwindow"));
    levelWindow_->setPosition(window_.width / 2, window_.height / 2);
    const Size size = levelWindow_->contentSize();
    if (size.width > 0 && size.height > 0 && sceneScale_ > 0) {
        // The layer itself is scaled by sceneScale_ at that moment, so the panel has to be larger
        // by the same factor to fill the screen. For a window 600 wide, a scene scale of 0.6 and a
        // picture 500 wide, this gives 2, and 500 * 2 * 0.6 is 600 again.
        float scale = window_.width / sceneScale_ / size.width;
        if (size.height * scale < window_.height / sceneScale_) scale = window_.height / sceneScale_ / size.height;
        levelWindow_->setScale(scale);
    }
    addChild(levelWindow_, withLabel ? 0 : -1);
    levelWindowLabel_ = nullptr;
    if (!withLabel) {
        levelWindow_->setOpacity(0);
        return;
    }
    Label* label = Label::create(std::to_string(floor_), ZUBUtils::getDefaultFontNameBold(), 0.3f * window_.width);
    label->setColor(Color3B::white());
    label->enableStroke(Color3B::black(), 4);
    // The label is a child of the panel, so its place is given in the panel's own unscaled size.
    Vec2 at(size.width / 2, 0.85f * size.height);
    const float half = label->contentSize().height / 2;
    // Keeps the number from sticking out at the top. On a panel 1000 high with a label 400 high,
    // 850 + 200 exceeds 1000, so the centre moves down to 800.
    if (at.y + half > size.height) at.y = size.height - half;
    label->setPosition(at);
    label->setTag(kNumberLabelTag);
    levelWindow_->addChild(label);
    levelWindowLabel_ = label;
}

// Entering

void LayerGameDoors::onEnterTransitionDidFinish() {
    LevelScreen::onEnterTransitionDidFinish();
    // The entrance plays once per layer; a later call does no more than the base class's part.
    if (enteredOnce_) return;
    enteredOnce_ = true;
    if (status_ != GAME_MENU_LEVEL) {
        enableTouches();
        fadeInChrome(1);
        touchReady_ = true;
        return;
    }
    const float d = transitionDuration_;
    // Touches are delivered from here on, but the handlers drop them until touchReady_ is set at
    // the end of the number's fade, so the player can't act in a room that is still opening.
    enableTouches();
    setScale(sceneScale_);
    runAction(sequence(scaleTo(d, 1), call([this] { enableTouches(); })));
    if (levelWindow_) {
        const float s = levelWindow_->scale();
        // The panel becomes opaque during the first half, then fades and grows by 1.4 in the
        // second. The buttons come in only after it has gone.
        levelWindow_->runAction(sequence(fadeTo(d / 2, 255), together(fadeTo(d / 2, 0), scaleTo(d / 2, 1.4f * s)),
                                         call([this] { fadeInChrome(1); })));
    }
    // Both branches set touchReady_ after the same time. Without the second one, a room lacking a
    // number label would ignore touches for good.
    if (levelWindowLabel_)
        levelWindowLabel_->runAction(sequence(fadeTo(d, 0), call([this] { touchReady_ = true; })));
    else
        runAction(sequence(delay(d), call([this] { touchReady_ = true; })));
}

// Scene changes

void LayerGameDoors::loadLevelScene() {
    if (coins_) coins_->runAction(fadeTo(1, 0));
    if (topMenu_)
        for (Node* child : topMenu_->children()) child->runAction(fadeTo(1, 0));
    Director& director = Director::shared();
    // The next layer is built in one go while the director is paused. A return added between here
    // and resume() would leave the game standing still.
    director.pause();
    // Comes before the next layer is built, so this screen's helicopter sound ends before the new
    // one may start its own.
    beforeLeaveLayer();
    const auto started = std::chrono::steady_clock::now();
    Scene* next = scene();
    const auto built =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    logInfo("doors: the next screen was built in {} ms", built.count());
    const float d = transitionDuration_;
    const int prev = statusPrev_, now = status_;
    Scene* transition = nullptr;
    // The transition depends on the pair of statuses: a fade from the menu to the floors, a slide
    // from below between rooms, and cross-fades for entering a room, leaving it and returning to
    // the menu. Other pairs are logged and get a plain fade.
    if (prev == GAME_MENU_MAIN && now == GAME_MENU_SELECTION) {
        transition = FadeTransition::create(d, next);
    } else if (prev == GAME_MENU_SELECTION && now == GAME_MENU_LEVEL) {
        transition = CrossFadeTransition::create(d, next);
    } else if (prev == GAME_MENU_LEVEL && now == GAME_MENU_LEVEL) {
        logInfo("from GAME_MENU_LEVEL to GAME_MENU_LEVEL");
        transition = SlideTransition::create(d, next, SlideFrom::Bottom);
    } else if ((prev == GAME_MENU_LEVEL && now == GAME_MENU_SELECTION) || now == GAME_MENU_MAIN) {
        transition = CrossFadeTransition::create(d, next);
    } else {
        logInfo("Unknown GAME MENU STATUS - prev {} current {}", prev, now);
        transition = FadeTransition::create(d, next);
    }
    // Kept until replaceScene() uses it, which may be after the closing animation has run.
    prepared_ = transition;
    director.resume();
}

void LayerGameDoors::replaceScene() {
    // This can be the second call for the same departure, after the one in loadLevelScene(). The
    // helicopter sound allows for that by clearing its id when stopped.
    beforeLeaveLayer();
    if (const char* name = statusName(statusPrev_); name && prepared_) {
        logInfo("{}", name);
        Director::shared().replaceScene(prepared_.get());
    } else {
        logInfo("getGameMenuStatusPrev default");
        // With nothing prepared, or an unknown previous status, the next scene is built on the
        // spot from the current status.
        Director::shared().replaceScene(FadeTransition::create(transitionDuration_, scene()));
    }
}

void LayerGameDoors::beforeLeaveLayer() {
    ScreenChrome::beforeLeaveLayer();
    setAccelerometerEnabled(false);
    stopSoundEffectChopper();
}

void LayerGameDoors::loadLevelNumber() {
    floor_ = userData().getIntegerForKey("ZUBDRSCURRENT", 100);
}

// Reaching a floor also unlocks it, and the flush writes both values out at once. A new layer
// takes its floor from this stored number.
void LayerGameDoors::saveLevelNumber() {
    userData().setIntegerForKey("ZUBDRSCURRENT", floor_);
    setLevelUnLocked(floor_);
    userData().flush();
}

void LayerGameDoors::setLevelUnLocked(int floor) {
    userData().setBoolForKey(fmt::format("ZUBDRSUL_{}", floor), true);
}

bool LayerGameDoors::isLevelUnLocked(int floor) {
    // The top floor is where a new player starts, so it is open without a stored entry.
    if (floor == 100) return true;
    return userData().getBoolForKey(fmt::format("ZUBDRSUL_{}", floor), false);
}

// Closes the room by fading the panel in while the layer shrinks to the scale at which the next
// room begins. The caller must have set the status already, because the next screen is built in
// here.
void LayerGameDoors::animateLevelRoomOut() {
    playSoundEffectLevelLeave();
    const float d = transitionDuration_;
    if (levelWindow_) {
        // Lifts the panel above the tips, which sit at depth 5.
        reorderChild(levelWindow_, 10);
        const Size size = levelWindow_->contentSize();
        if (size.width > 0 && size.height > 0 && sceneScale_ > 0) {
            // Width and height are scaled separately so that the panel fits the shrunken screen
            // exactly, even if that stretches it, unlike the covering scale used on entry.
            levelWindow_->setScaleX(window_.width / sceneScale_ / size.width);
            levelWindow_->setScaleY(window_.height / sceneScale_ / size.height);
        }
        levelWindow_->stopAllActions();
        levelWindow_->setOpacity(0);
        levelWindow_->runAction(fadeTo(d, 255));
        if (levelWindowLabel_) {
            levelWindowLabel_->setOpacity(0);
            levelWindowLabel_->runAction(fadeTo(d, 255));
        }
    }
    // The slow building happens before the shrinking is started, so the swap at its end has a
    // finished scene at hand.
    loadLevelScene();
    runAction(sequence(scaleTo(d, sceneScale_), call([this] { replaceScene(); })));
}

void LayerGameDoors::gotoNextLevel() {
    ZUBAds::sharedZUBAds()->displayAdsRewardsOnGamePlay();
    // Going on means going down: 95 becomes 94. The number has to be saved before
    // animateLevelRoomOut(), since the next layer reads it from the user data. The touch handler
    // keeps the last floor from getting here.
    floor_ -= 1;
    saveLevelNumber();
    setGameMenuStatus(GAME_MENU_LEVEL);
    animateLevelRoomOut();
    disableTouches();
}

void LayerGameDoors::btnBackCallBack(MenuItem*) {
    playSoundEffectBackButton();
    userData().flush();
    disableTouches();
    if (status_ == GAME_MENU_LEVEL) {
        setGameMenuStatus(GAME_MENU_SELECTION);
        animateLevelRoomOut();
    } else if (status_ == GAME_MENU_SELECTION) {
        // Both calls below read this duration, so it must be set first. There is no closing
        // animation here, which is why the scene is replaced straight away.
        transitionDuration_ = 2;
        setGameMenuStatus(GAME_MENU_MAIN);
        loadLevelScene();
        replaceScene();
    } else {
        // On the main menu, back rebuilds the same screen, as the status is left unchanged.
        Director::shared().replaceScene(CrossFadeTransition::create(2, scene()));
    }
}

void LayerGameDoors::keyBackClicked() {
    // Keypad input is never switched on here; were it, only an enabled back button would act.
    if (backButton() && backButton()->isEnabled()) btnBackCallBack(backButton());
}

// The back button and coins are tested because init() can ask for a change before they exist. This
// switch is separate from touchReady_, and a touch needs both to take effect.
void LayerGameDoors::enableTouches() {
    setTouchEnabled(true);
    if (coins_) coins_->setEnabled(true);
    if (backButton()) backButton()->setEnabled(true);
}

void LayerGameDoors::disableTouches() {
    if (backButton()) backButton()->setEnabled(false);
    setTouchEnabled(false);
    setKeypadEnabled(false);
    if (coins_) coins_->setEnabled(false);
}

// Touches

void LayerGameDoors::calcTouchSpeed(Vec2 point) {
    speed_.sample(point, nowMs());
}

void LayerGameDoors::touchesBegan(const std::vector<Touch*>& touches) {
    if (!touchReady_ || touches.empty()) return;
    const Vec2 point = touches.front()->location();
    start_ = current_ = point;
    speed_.start(point, nowMs());
    handleMultiTouches(touches, 0);
    if (status_ == GAME_MENU_SELECTION && tower_) tower_->touchesBegan(point);
    if (status_ == GAME_MENU_LEVEL) handleLevelTouchesBegan(point);
    // Counted after the room has had the touch, so during began() the counter still holds the
    // earlier taps of the series, 0 for the first.
    ++taps_;
    // Each tap restarts the 0.3 second limit. Taps at 0, 0.2 and 0.4 seconds count as three,
    // though the last is more than 0.3 after the first. Without stopping the old timer, it would
    // clear the count in the middle of a series.
    stopActionByTag(kTapResetTag);
    Action* reset = runAction(sequence(delay(0.3f), call([this] { taps_ = 0; })));
    reset->setTag(kTapResetTag);
}

void LayerGameDoors::touchesMoved(const std::vector<Touch*>& touches) {
    if (!touchReady_ || touches.empty()) return;
    const Vec2 point = touches.front()->location();
    // Saved before current_ is overwritten, so the two hold the ends of the latest movement.
    previous_ = current_;
    current_ = point;
    calcTouchSpeed(point);
    handleMultiTouches(touches, 1);
    if (status_ == GAME_MENU_SELECTION && tower_) tower_->touchesMoved(point);
    if (status_ == GAME_MENU_LEVEL) handleLevelTouchesMoved(point);
}

void LayerGameDoors::touchesEnded(const std::vector<Touch*>& touches) {
    if (!touchReady_ || touches.empty()) return;
    const Vec2 point = touches.front()->location();
    end_ = point;
    calcTouchSpeed(point);
    handleMultiTouches(touches, 2);
    if (status_ == GAME_MENU_SELECTION && tower_) tower_->touchesEnded(point);
    if (status_ == GAME_MENU_LEVEL) handleLevelTouchesEnded(point);
}

// Passes each finger to a room that asks for several at once; phase is 0 for down, 1 for moved and
// 2 for lifted. This comes on top of the single-touch calls, which follow with the first finger
// alone.
void LayerGameDoors::handleMultiTouches(const std::vector<Touch*>& touches, int phase) {
    if (solved_ || status_ != GAME_MENU_LEVEL || !room_ || !room_->usesMultiTouch()) return;
    const int count = static_cast<int>(touches.size());
    for (Touch* touch : touches) {
        // Checked for each finger because the one before may have solved the room and opened the
        // door.
        if (solved_) return;
        doors::TouchSlot* slot = slots_.slot(touch->id());
        const Vec2 point = touch->location();
        if (phase == 0) {
            if (!slot) continue;  // a finger id the slots do not know
            room_->multiBegan(*slot, point);
        } else if (phase == 1) {
            if (!slot) continue;
            room_->multiMoved(*slot, point);
        } else {
            // A lifted finger without an active slot of its own may stand for another one, but
            // only in rooms that accept any finger. firstActive() may then find nothing, so
            // multiReleased() has to cope with a null slot.
            if (!slot || !slot->active) {
                slot = slots_.firstActive();
                if (!room_->releasesAnyFinger()) continue;
            }
            room_->multiReleased(slot);
            if (slot) slot->clear();
            if (room_->liftClearsFlags()) {
                flags.fill(false);
                logInfo("reset multitouches");
            }
        }
        if (room_) room_->afterTouch(count);
    }
}

void LayerGameDoors::handleLevelTouchesBegan(Vec2 point) {
    // A touch anywhere in the room puts an open tip away and restarts the wait of the tip button's
    // promotion.
    HideTip();
    if (solved_) {
        // Once solved, the room gets no more touches; the view behind the door is the way on. On
        // the last floor there is nowhere further to go, so it only knocks.
        if (doors::hit(point, bkdoor_[0])) {
            if (floor_ == lastFloor())
                playSoundEffectKnock();
            else
                gotoNextLevel();
        }
        return;
    }
    if (room_)
        room_->began(point);
    else if (doors::hit(point, door_))
        playSoundEffectKnock();
}

void LayerGameDoors::handleLevelTouchesMoved(Vec2 point) {
    if (!solved_ && room_) room_->moved(point);
}

void LayerGameDoors::handleLevelTouchesEnded(Vec2 point) {
    if (!solved_ && room_) room_->ended(point);
}

void LayerGameDoors::didAccelerate(const Acceleration& a) {
    logLine(LogLevel::Debug, "windleharbor", fmt::format("did accelerate {:f},{:f},{:f}", a.x, a.y, a.z));
    // Stored before the check, so the latest reading is kept even while the room isn't taking
    // input.
    acceleration_ = a;
    if (touchReady_ && !solved_ && room_ && status_ == GAME_MENU_LEVEL) room_->accelerate(a);
}

bool LayerGameDoors::isAccelerometerShake(const Acceleration& a) {
    return doors::ShakeTest::shared()(a);
}

void LayerGameDoors::applicationDidEnterBackground() {
    if (status_ == GAME_MENU_LEVEL && room_) room_->enterBackground();
}

void LayerGameDoors::applicationWillEnterForeground() {
    if (status_ == GAME_MENU_LEVEL && room_) room_->enterForeground();
}

// Room helpers

// A check or reset still pending when the door opens has nothing left to do.
void LayerGameDoors::checkLevel() {
    if (room_ && !solved_) room_->checkLevel();
}

void LayerGameDoors::resetLevelProgress() {
    logInfo("resetLevelProgress");
    if (room_ && !solved_) room_->resetProgress();
}

void LayerGameDoors::checkLevelAfterDelay(float seconds) {
    // Replaces a check still waiting, so repeated calls push it back instead of piling up. Asking
    // for 1 second at time 0 and again at 0.5 gives one check, at 1.5.
    stopActionByTag(kCheckLevelTag);
    Action* check = runAction(sequence(delay(seconds), call([this] { checkLevel(); })));
    check->setTag(kCheckLevelTag);
}

void LayerGameDoors::openTheDoor() {
    // A room may report success more than once; the later calls must not replay the sound or move
    // the door again.
    if (solved_) return;
    // HideTip() turns the tip buttons back on, so disableBtnTip() has to come after it.
    HideTip();
    disableBtnTip();
    disableTouches();
    solved_ = true;
    playSoundEffectOpenDoor();
    const float d = kDoorOpenDuration;
    const Vec2 c(window_.width / 2, window_.height / 2);
    // Without a room object, the door swings.
    const DoorMotion motion = room_ ? room_->doorMotion() : DoorMotion::Swing;
    switch (motion) {
        case DoorMotion::None: break;
        // Rises by 95% of its height, so a door 600 high moves 570 and leaves its lowest strip in
        // view.
        case DoorMotion::SlideUp: door_->runAction(moveTo(d, {c.x, c.y + 0.95f * doors::height(door_)})); break;
        case DoorMotion::SlideLeft: door_->runAction(moveTo(d, {c.x - doors::width(door_), c.y})); break;
        case DoorMotion::Halves:
            // Items 0 and 1 are the two leaves here, and each stops just outside the doorway. With
            // the door's left edge at 200, a leaf 100 wide ends centred at 150, its right edge on
            // that line.
            if (Sprite* a = item(0))
                a->runAction(moveTo(d, {doors::left(door_) - doors::width(a) / 2, a->position().y}));
            if (Sprite* b = item(1))
                b->runAction(moveTo(d, {doors::right(door_) + doors::width(b) / 2, b->position().y}));
            break;
        case DoorMotion::Swing:
            animateClassicDoorOpen(door_, d, 70);
            if (room_) {
                // A leaf attached to the door moves with it, and an item that would be left
                // hanging in the air is hidden. Rooms with neither give an index for which item()
                // returns null.
                if (Sprite* leaf = item(room_->swingsWithDoor())) animateClassicDoorOpen(leaf, d, 70);
                if (Sprite* hidden = item(room_->hiddenWhenOpen())) hidden->setVisible(false);
            }
            break;
    }
    // Touches return only when the movement is over. They are needed again, since the tap that
    // leads to the next floor comes from the player.
    runAction(sequence(delay(d), call([this] { enableTouches(); })));
    animateOpenDoorLights();
    if (exitSignLit_) exitSignLit_->setOpacity(255);
}

void LayerGameDoors::closeTheDoor() {
    // Plays the swing in reverse: the turn starts at 70 degrees and goes back by 70, while size
    // and place return to the values loadLevel() gave the door.
    door_->runAction(together(orbit(1, 1, 0, 70, -70, 0, 0), scaleTo(1, roomScale_),
                              moveTo(1, {window_.width / 2, window_.height / 2})));
    if (exitSignLit_) exitSignLit_->setOpacity(0);
    solved_ = true;
}

void LayerGameDoors::animateClassicDoorOpen(Node* sprite, float t, float angle) {
    if (!sprite) return;
    // Taken from the sprite rather than roomScale_, because items can have a scale of their own. A
    // leaf at scale 2 shrinks to 1.8 as it turns.
    const float s = sprite->scale();
    // The door turns on its upright axis: the view swings away from straight ahead.
    sprite->runAction(
        together(orbit(t, 1, 0, 0, angle, 0, 0), scaleTo(t, 0.9f * s), moveBy(t, {0.3f * doors::width(sprite), 0})));
}

void LayerGameDoors::animateOpenDoorLights() {
    if (floor_ == lastFloor()) {
        // The last floor has its own third picture behind the door, so the usual view and its
        // light are taken away instead of flickering.
        if (bkdoor_[0]) bkdoor_[0]->setVisible(false);
        if (bkdoor_[1]) bkdoor_[1]->setVisible(false);
        return;
    }
    flickerBurst();
}

void LayerGameDoors::flickerBurst() {
    Sprite* light = bkdoor_[1];
    if (!light) return;
    // A burst of flashes with fresh draws, a pause, then the next burst.
    Random& r = Random::shared();
    // A draw of 0.37 gives 1 + 3 = 4 flashes; the 1 ensures that the list holds at least one.
    const int n = 1 + static_cast<int>(r.unit() * 10);
    std::vector<FiniteAction*> steps;
    for (int i = 0; i < n; ++i) {
        steps.push_back(fadeTo(0.05f + r.unit() * 0.1f, 255));
        steps.push_back(fadeTo(r.unit() * 0.1f, 0));
    }
    steps.push_back(delay(0.1f + r.unit()));
    // The next burst is started from the end of this one, not by a repeating action, which would
    // replay the same random times. The chain runs on the light itself and ends with it.
    steps.push_back(call([this] { flickerBurst(); }));
    light->runAction(sequence(steps));
}

void LayerGameDoors::dropKey(float t) {
    playSoundEffectKeyFall();
    Sprite* key = nullptr;
    Vec2 target;
    // On this floor the key is the third item and has a fixed landing place. Elsewhere it is the
    // first item and lands at a random spot one fifth of the way up.
    if (floor_ == 95) {
        key = item(2);
        target = itemPoints[2];
    } else {
        key = item(0);
        if (key) {
            const float half = doors::width(key) / 2;
            // Half a key's width is kept free at both sides, so a key 40 wide in a window of 640
            // lands with its centre between 20 and 620.
            target = Vec2(Random::shared().between(half, window_.width - half), 0.2f * window_.height);
        }
        // Set as the key starts to fall, not when it lands, and even if there is no key item.
        flags[1] = true;
    }
    if (!key) return;
    key->setVisible(true);
    // Falls with two and a third turns, sounds on landing, then tips over by another 225 degrees.
    // Altogether that is 1065 degrees, 15 short of three full turns, so the key comes to rest
    // slightly tilted.
    key->runAction(sequence(together(moveTo(t, target), rotateBy(t, 840)), call([this] { playSoundEffectKeyDrop(); }),
                            rotateBy(0.2f, 225)));
}

// Tips

void LayerGameDoors::btnTipCallBack(MenuItem*) {
    if (btnTipOpen_ && btnTipOpen_->isVisible())
        showTip();
    else
        showTipPopup();
}

void LayerGameDoors::showTipPopup() {
    // A tag of 1 is the mark disableBtnTip() leaves, so a second tap can't open another popup over
    // the first.
    if (!btnTip_ || btnTip_->tag() == 1) return;
    const ZUBSettings& s = settings();
    disableTouches();
    disableBtnTip();
    // Kept in a member so that answerPopup() charges the same price the popup showed.
    tipPrice_ = s.integerForKey("DOORS_TIP_PRICE", 750);
    pendingPrice_ = tipPrice_;
    ZUBPopUp::showPopupWithCoins(kPopupTip, this, s.colorForKey("DOORS_TIP_POPUP_COLOR", {255, 240, 0}),
                                 s.valueForKey("DOORS_TIP_POPUP_TITLE", "Use Tip"),
                                 s.valueForKey("DOORS_TIP_POPUP_TEXT", "Do you want to\nUse Tip?"),
                                 ZUBPopUp::kButtonsBoth, ZUBPopUp::kAlignCentre, tipPrice_, 3, {0, 0});
}

// Reached after paying as well as from the open button. Swapping the buttons first means that a
// later look at the same tip costs nothing.
void LayerGameDoors::showTip() {
    if (btnTipOpen_) {
        btnTipOpen_->setVisible(true);
        btnTipOpen_->setEnabled(true);
    }
    if (btnTip_) {
        btnTip_->setVisible(false);
        btnTip_->setEnabled(false);
    }
    playSoundEffectShowTip();
    // The button is off while the tip is in view. It comes back at the end of the sequence below
    // or, if a touch cuts that short, through HideTip().
    disableBtnTip();
    if (!tip_) return;
    reorderChild(tip_, 5);
    tip_->stopAllActions();
    tip_->runAction(
        sequence(fadeTo(kTipFade, 255), delay(kTipStays), fadeTo(kTipFadeOut, 0), call([this] { enableBtnTip(); })));
}

void LayerGameDoors::HideTip() {
    if (tip_ && tip_->opacity() > 0) {
        // This also drops the sequence's final callback, which is why the button is enabled again
        // by hand below.
        tip_->stopAllActions();
        tip_->runAction(fadeTo(1, 0));
    }
    enableBtnTip();
    checkMoreTips();
}

void LayerGameDoors::checkMoreTips() {
    // After replaceTip() both pointers are the same, so the change to the second tip happens once
    // per room.
    if (!room_ || !room_->wantsSecondTip() || !tip2_ || tip_ == tip2_) return;
    const int freeFloors = settings().integerForKey("DOORS_FREE_TIPS_LEVELS", 3);
    const bool free = floor_ >= 101 - freeFloors;
    if (btnTipOpen_) {
        // The second tip is sold separately: unless the floor is free, the button goes back to the
        // paying one. Visibility must be settled before enableBtnTip(), which enables only the
        // visible button.
        btnTipOpen_->setVisible(free);
        btnTipOpen_->setEnabled(free);
    }
    if (btnTip_) {
        btnTip_->setVisible(!free);
        btnTip_->setEnabled(!free);
    }
    replaceTip();
    enableBtnTip();
}

void LayerGameDoors::replaceTip() {
    // A tip at rest can go at once. One that HideTip() has just begun to fade is removed after a
    // short fade of its own, so that it doesn't vanish abruptly.
    if (tip_ && tip_->runningActionCount() == 0) {
        tip_->setOpacity(0);
        tip_->removeFromParent();
    } else if (tip_) {
        tip_->runAction(sequence(fadeTo(0.3f, 0), removeSelf()));
    }
    tip_ = tip2_;
}

void LayerGameDoors::enableBtnTip() {
    if (!btnTip_ || !btnTipOpen_) return;
    // A solved room needs no tips, so a touch after the door has opened leaves the buttons dimmed.
    if (solved_) {
        disableBtnTip();
        return;
    }
    for (MenuItemSprite* b : {btnTip_, btnTipOpen_}) {
        if (b->isVisible()) b->setEnabled(true);
        b->stopAllActions();
        // A promotion cut short leaves the button at rest again, not grown or turned.
        b->setRotation(0);
        b->setScale(promotionScale_);
        b->runAction(fadeTo(1, 255));
    }
    btnTip_->setTag(-1);
    // Starts the waiting time afresh. As HideTip() gets here on a touch in an unsolved room, the
    // button calls for attention only after the player has been idle for the whole wait, 60
    // seconds by default.
    animateBtnTipTiltStart();
}

void LayerGameDoors::disableBtnTip() {
    if (!btnTip_ || !btnTipOpen_) return;
    for (MenuItemSprite* b : {btnTip_, btnTipOpen_}) {
        b->stopAllActions();
        b->runAction(fadeTo(1, 100));
        b->setEnabled(false);
    }
    // Read by showTipPopup() as "not available"; enableBtnTip() sets it back to -1.
    btnTip_->setTag(1);
    animateBtnTipTiltStop();
}

bool LayerGameDoors::isBtnTipEnabled() const {
    return (btnTip_ && btnTip_->isEnabled()) || (btnTipOpen_ && btnTipOpen_->isEnabled());
}

void LayerGameDoors::animateBtnTipTiltStart() {
    MenuItemSprite* b = btnTipOpen_ && btnTipOpen_->isVisible() ? btnTipOpen_ : btnTip_;
    if (!b) return;
    const ZUBSettings& s = settings();
    const float wait = s.floatForKey("DOORS_TIP_PROMOTE_WAIT_DURATION", 60);
    const float d = s.floatForKey("DOORS_TIP_PROMOTE_TILT_DURATION", 1);
    const float to = s.floatForKey("DOORS_TIP_PROMOTE_SCALE_TO", 2);
    // At least one, because the number is a divisor below.
    const int repeats = std::max(1, s.integerForKey("DOORS_TIP_PROMOTE_TILT_REPEAT", 3));
    const float angle = s.floatForKey("DOORS_TIP_PROMOTE_TILT_ANGLE", 20);
    const float base = promotionScale_;
    // A rock is two turns per repeat and has to last as long as the scaling beside it. With a
    // duration of 1 and 3 repeats, a turn takes 1/6 second, and six of them fill the second.
    const float turn = d * 0.5f / static_cast<float>(repeats);
    auto rock = [&] {
        return repeat(sequence(rotateTo(turn, angle), rotateTo(turn, -angle)), static_cast<unsigned>(repeats));
    };
    // Wait, grow while rocking, shrink while rocking, over and over. The turn of zero length at
    // the end sets the button upright, since a rock finishes at the negative angle.
    Action* a = b->runAction(repeatForever(sequence(delay(wait), together(scaleTo(d, to * base), rock()),
                                                    together(scaleTo(d, base), sequence(rock(), rotateTo(0, 0))))));
    a->setTag(kPromotionTag);
}

void LayerGameDoors::animateBtnTipTiltStop() {
    for (MenuItemSprite* b : {btnTip_, btnTipOpen_}) {
        if (!b) continue;
        // Stops the promotion by its tag only, because disableBtnTip() has just started a fade on
        // the same button that must go on.
        b->stopActionByTag(kPromotionTag);
        if (b->isVisible()) b->runAction(together(rotateTo(0.3f, 0), scaleTo(0.3f, promotionScale_)));
    }
}

// Popups

void LayerGameDoors::showPopupWith(int id, Color3B color, const std::string& title, const std::string& text,
                                   int buttons) {
    // Keeps the room behind the popup from reacting while a question is open.
    disableTouches();
    ZUBPopUp::showPopup(id, this, color, title, text, buttons, ZUBPopUp::kAlignCentre);
}

void LayerGameDoors::openLink(const std::string& key) {
    const std::string link = settings().valueForKey(key, "https://windleharbor.example/doors");
    SharedZUBLinkManager()->openURL(link);
}

void LayerGameDoors::answerPopup(int popupId, int button) {
    const bool ok = button == ZUBPopUp::kButtonOK;
    switch (popupId) {
        case kPopupTip:
            if (!ok) {
                // showTipPopup() switched the tip button off, so the answers that don't lead to a
                // tip have to switch it on again.
                enableBtnTip();
            } else if (ZUBCoins::getCoinsAmount() < tipPrice_) {
                enableBtnTip();
                showNotEnoughCoinsDialog();
            } else if (coins_ && coins_->reduceAmount(tipPrice_)) {
                showTip();
            } else {
                enableBtnTip();
            }
            break;
        case kPopupFollow:
            if (ok) openLink("DOORS_LEVEL86_LINK");
            break;
        case kPopupClassic:
            if (ok) openLink(ZUBSettings::platformKey("DOORS_TOLLMERE_LINK"));
            break;
        case kPopupRestart:
            if (ok) {
                disableTouches();
                // Neither status nor stored floor has changed, so the new scene is the same room
                // from its beginning.
                Director::shared().replaceScene(CrossFadeTransition::create(0.5f, scene()));
            }
            break;
        case kPopupLeave:
            if (ok) {
                disableTouches();
                // Leaves by the same route as the back button; the handler ignores its sender, so
                // null will do.
                btnBackCallBack(nullptr);
            }
            break;
        default: break;
    }
}

// Sounds

int LayerGameDoors::playNamed(const char* key, const char* def, bool loop) {
    const std::string name = settings().valueForKey(key, def);
    const std::string path = ZUBUtils::getFilePath(name).value_or(name);
    return SharedZUBAudioManager()->playSoundEffect(path.c_str(), loop);
}

void LayerGameDoors::playSoundEffectSpecial() {
    playNamed("DOORS_SOUND_SPECIAL_FILENAME", "special.mp3");
}
void LayerGameDoors::playSoundEffectLevelEnter() {
    playNamed("DOORS_SOUND_LEVEL_ENTER_FILENAME", "levelenter.mp3");
}
void LayerGameDoors::playSoundEffectLevelLeave() {
    playNamed("DOORS_SOUND_LEVEL_LEAVE_FILENAME", "levelleave.mp3");
}
void LayerGameDoors::playSoundEffectKeyDrop() {
    playNamed("DOORS_SOUND_KEY_DROP_FILENAME", "keydrop.mp3");
}
void LayerGameDoors::playSoundEffectKeyFall() {
    playNamed("DOORS_SOUND_KEY_FALL_FILENAME", "swipe4.mp3");
}
void LayerGameDoors::playSoundEffectKnock() {
    playNamed("DOORS_SOUND_KNOCK_FILENAME", "knock.mp3");
}
void LayerGameDoors::playSoundEffectOpenDoor() {
    playNamed("DOORS_SOUND_OPEN_DOOR_FILENAME", "opendoor.mp3");
}
void LayerGameDoors::playSoundEffectButton() {
    playNamed("DOORS_NEXT_LEVEL_SOUND_FILENAME", "switch.mp3");
}
void LayerGameDoors::playSoundEffectMorse() {
    playNamed("DOORS_SOUND_MORSE_FILENAME", "morse.mp3");
}
void LayerGameDoors::playSoundEffectElectric() {
    playNamed("DOORS_SOUND_ELECTRIC_FILENAME", "electric.mp3");
}
void LayerGameDoors::playSoundEffectDoorBell() {
    playNamed("DOORS_SOUND_DOOR_BELL_FILENAME", "doorbell1.mp3");
}
void LayerGameDoors::playSoundEffectDropItem() {
    playNamed("DOORS_SOUND_LEVEL98_DROP_FILENAME", "effect4.mp3");
}
void LayerGameDoors::playSoundEffectShowTip() {
    playNamed("DOORS_TIP_SOUND_FILENAME", "effect7.mp3");
}
void LayerGameDoors::playSoundEffectMenuSelect() {
    playNamed("DOORS_TIP_MENU_SELECT_FILENAME", "effect2.mp3");
}
void LayerGameDoors::playSoundEffectLevelSelect() {
    playNamed("DOORS_TIP_MENU_LEVEL_FILENAME", "effect2.mp3");
}
void LayerGameDoors::playSoundEffectLevelSelectedLocked() {
    playNamed("DOORS_TIP_MENU_LEVEL_LOCKED_FILENAME", "effect8.mp3");
}
void LayerGameDoors::playSoundEffectBackButton() {
    playNamed("APP_BUTTON_BACK_SOUND_EFFECT_FILENAME", "effect1.mp3");
}
void LayerGameDoors::playSoundEffectMenuButton() {
    playNamed("APP_BUTTON_MENU_SOUND_EFFECT_FILENAME", "pressed2.mp3");
}

void LayerGameDoors::playSoundEffectCollide() {
    playNamed("DOORS_COLLIDE_SOUND_FILENAME", "collide.mp3");
}

// Plays one of the numbered effects. Those from 1 to 12 are preloaded for rooms.
int LayerGameDoors::playSoundEffect(int k) {
    const std::string name = fmt::format("effect{}.mp3", k);
    return SharedZUBAudioManager()->playSoundEffect(ZUBUtils::getFilePath(name).value_or(name).c_str());
}

// Sounds belonging to one floor: on floor 82, k = 3 plays "82-3.mp3".
int LayerGameDoors::playSoundEffectLevel(int k) {
    const std::string name = fmt::format("{}-{}.mp3", floor_, k);
    return SharedZUBAudioManager()->playSoundEffect(ZUBUtils::getFilePath(name).value_or(name).c_str());
}

void LayerGameDoors::playSoundEffectChopper() {
    // Ends a loop that is still playing, as its id would be overwritten below and it could then no
    // longer be stopped.
    stopSoundEffectChopper();
    chopperId_ = playNamed("DOORS_SOUND_CHOPPER_FILENAME", "chopper.mp3", true);
}

void LayerGameDoors::stopSoundEffectChopper() {
    if (chopperId_ > 0) SharedZUBAudioManager()->stopSoundEffect(chopperId_);
    // Forgetting the id makes a second stop harmless, and the departure code does call this more
    // than once.
    chopperId_ = 0;
}
