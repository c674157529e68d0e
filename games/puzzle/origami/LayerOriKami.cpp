/*
 * Runs one level of the origami puzzle, from reading the item path in the settings to replacing
 * the scene with the next level or the menu. The menu row is built first, since the palette and
 * the grid are sized from it. A tap passes through the touch handlers to checkTouche, which counts
 * a step and starts a recolouring; when the grid's folds end, checkPuzzleComplete rates the solve
 * and opens the end window. Input is switched off around popups, resets and departures, and comes
 * back through the popup's answer or the grid's onResetDone.
 */
#include "games/puzzle/origami/LayerOriKami.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/io/KeyValueStore.h"
#include "engine/scene/Director.h"
#include "engine/scene/transitions/PageTurnTransition.h"
#include "framework/app/Hooks.h"
#include "framework/data/ZUBUserData.h"
#include "framework/routing/ZUBFilesList.h"
#include "framework/services/ZUBAds.h"
#include "framework/services/ZUBAudioManager.h"
#include "framework/settings/ZUBSettings.h"
#include "framework/utils/ZUBUtils.h"
#include "games/puzzle/origami/QVNDictLevels.h"
#include "games/puzzle/origami/QVNPuzzleLayer.h"
#include "games/puzzle/origami/QVNWindowEndLevel.h"
#include "screens/level/NextLevel.h"

using namespace engine;

namespace {

constexpr float kLeaveDuration = 0.5f;
// Room left beside the step label on a large screen.
constexpr float kLabelRoomHD = 40;
// The palette: more buttons than this cannot be told apart.
constexpr int kMostColours = 32;

ZUBSettings& settings() {
    return *ZUBSettings::sharedZUBSettings();
}

// A picture that is not found is logged and its bare file name returned, so the caller still has a
// name to hand to the sprite or button.
std::string picture(const std::string& name) {
    const std::string file = ZUBUtils::fileImgExt(name);
    auto path = ZUBUtils::getFilePath(file);
    if (!path) logWarning("origami: the picture {} is missing", file);
    return path.value_or(file);
}

std::string stepsText(int done, int most) {
    return std::to_string(done) + "/" + std::to_string(most);
}

}  // namespace

LayerOriKami* LayerOriKami::create() {
    return make<LayerOriKami>();
}

Scene* LayerOriKami::scene() {
    Scene* scene = Scene::create();
    if (LayerOriKami* layer = create()) scene->addChild(layer);
    return scene;
}

// Returns true even when no level could be set up: grid_ then stays null, and
// onEnterTransitionDidFinish takes that as the sign to leave.
bool LayerOriKami::init() {
    if (!Layer::init()) return false;
    visible_ = Director::shared().visibleSize();
    moveThreshold_ = settings().floatForKey("ORIKAMI_DELTA_FOR_DETECT_MOVE", ZUBUtils::isHD() ? 50.f : 25.f);
    // An empty item path or a level that cannot be played leaves for the menu once the screen is shown.
    if (!loadInfo()) return true;
    if (!QVNDictLevels::getInstance()->reload(world_)) {
        logWarning("origami: world {} cannot be loaded; back to the menu", world_);
        return true;
    }
    // The order matters: createMenuGame sets gameMenu_ and menuSize_, createMenuPaper adds its
    // buttons to that menu, and createGrid takes the height that menuSize_ leaves.
    createBackground();
    createMenuGame();
    createMenuPaper();
    createGrid();
    if (!grid_) {
        logWarning("origami: level {} of world {} cannot be played; back to the menu", level_, world_);
        return true;
    }
    // Must follow createGrid, because the step limit in the label comes from the grid.
    showSteps();
    addChild(grid_);
    setEnableLayer(true);
    return true;
}

// Turns the first two keys of the item path into a world and a level number. The members are
// written only after every check has passed, so a refused path leaves world_ and level_ at 0.
bool LayerOriKami::loadInfo() {
    const ZUBSettings& s = settings();
    const std::vector<std::string>& path = s.getCurrentItemTree();
    if (path.size() < 2) {
        logWarning("origami: the item path names no level");
        return false;
    }
    int world = 0, page = 0, index = 0;
    // sscanf returns how many numbers it converted, so a key with a missing part is refused here.
    if (std::sscanf(path[0].c_str(), "ITEM%d", &world) != 1 ||
        std::sscanf(path[1].c_str(), "ITEM%d_%d", &page, &index) != 2) {
        logWarning("origami: the item path {} / {} names no world and level", path[0], path[1]);
        return false;
    }
    // Pages count from 1 and levels run on across them: with 20 levels a page, ITEM3_4 gives (3 -
    // 1) × 20 + 4 = 44. The sum is done in long long so that a huge page number reaches the range
    // check below instead of overflowing an int.
    const long long perPage = s.integerForKey(path[0] + "_PAGES_LEVELS_COUNT", 0);
    const long long level = (static_cast<long long>(page) - 1) * perPage + index;
    if (world < 1 || level < 1 || level > 1'000'000) {
        logWarning("origami: world {} level {} is out of range", world, level);
        return false;
    }
    world_ = world;
    level_ = static_cast<int>(level);
    progress_ = LevelProgress::read("ORIKAMI_");
    facebook_ = s.boolForKey("FACEBOOK_IS_ACTIVE", false);
    if (facebook_) ZUBFacebook::sharedZUBFacebook()->setDelegate(this);
    return true;
}

void LayerOriKami::createBackground() {
    background_ = Sprite::create(picture(settings().valueForKey("ORIKAMI_BACKGROUND_FILENAME", "white_pixel")));
    const Size image = background_->contentSize();
    // An empty image would mean a division by zero. Width and height are scaled separately, so the
    // picture fills the window without keeping its proportions.
    if (image.width > 0 && image.height > 0) {
        background_->setScaleX(visible_.width / image.width);
        background_->setScaleY(visible_.height / image.height);
    }
    background_->setColor(settings().colorForKey("ORIKAMI_BACKGROUND_COLOR", {71, 136, 126}));
    background_->setPosition(visible_.width / 2, visible_.height / 2);
    addChild(background_, -10);
}

// Builds the row of home, optional tip, step label and restart, and measures it for the palette
// and the grid.
void LayerOriKami::createMenuGame() {
    const ZUBSettings& s = settings();
    const auto button = [&](const char* key, const char* pressedKey, const char* normal, const char* pressed, int tag) {
        MenuItemImage* item =
            MenuItemImage::create(picture(s.valueForKey(key, normal)), picture(s.valueForKey(pressedKey, pressed)),
                                  [this](MenuItem* sender) { menuCallbackMenuGame(sender); });
        // These tags are negative, which keeps them apart from the palette buttons in the same
        // menu, whose tags are colour numbers from 0 up.
        item->setTag(tag);
        return item;
    };
    MenuItemImage* home = button("ORIKAMI_BUTTON_HOME_FILENAME", "ORIKAMI_BUTTON_HOME_USE_FILENAME", "btn_close_app",
                                 "btn_close_app", kTagHome);
    MenuItemImage* restart = button("ORIKAMI_REFRESH_BTN_FILENAME", "ORIKAMI_REFRESH_BTN_USE_FILENAME", "reset_normal",
                                    "reset_selected", kTagRestart);
    MenuItemImage* tip = nullptr;
    if (s.boolForKey("ORIKAMI_BUTTON_TIP_ENABLED", false))
        tip = button("ORIKAMI_BUTTON_TIP_FILENAME", "ORIKAMI_BUTTON_TIP_USE_FILENAME", "reset_normal", "reset_selected",
                     kTagTip);

    const bool hd = ZUBUtils::isHD();
    // The placeholder gives the label a typical width, since the row is measured below before
    // showSteps writes the real count.
    stepLabel_ = MenuItemFont::create("00/00");
    stepLabel_->setScale(hd ? 1.0f : 0.6f);
    stepLabel_->setEnabled(false);
    showLabelColor(s.colorForKey("ORIKAMI_LABEL_COLOR_NORMAL", Color3B::white()));

    gameMenu_ = Menu::create();
    gameMenu_->addItem(home);
    if (tip) gameMenu_->addItem(tip);
    gameMenu_->addItem(stepLabel_);
    gameMenu_->addItem(restart);
    gameMenu_->alignItemsHorizontally();

    const float labelWidth = stepLabel_->boundingBox().size.width;
    menuSize_ = {
        home->boundingBox().size.width + restart->boundingBox().size.width + labelWidth + (hd ? kLabelRoomHD : 0),
        std::max(home->boundingBox().size.height, restart->boundingBox().size.height)};
    // Half the row's height below the window's top edge, so the row touches that edge.
    gameMenu_->setPosition(visible_.width / 2, visible_.height - menuSize_.height / 2);
    addChild(gameMenu_, 1);
}

// Adds one button per colour to the game menu and stretches them to share the width that the other
// items leave. With 400 units left and 4 colours each button gets 100, so an image 50 wide is
// scaled by 2.
void LayerOriKami::createMenuPaper() {
    const ZUBSettings& s = settings();
    int count = KeyValueStore::shared().getInt("COUNT_COLORS", 3);
    if (count < 0 || count > kMostColours) {
        logWarning("origami: a palette of {} colours is not shown", count);
        // With no buttons the level still opens, and selectedColor_ keeps its initial -1.
        count = 0;
    }
    const float width = visible_.width - menuSize_.width;
    const std::string normal = picture(s.valueForKey("ORIKAMI_BTN_COLOR_TEXTURE_FILENAME", "color_btn_norm"));
    const std::string selected = picture(s.valueForKey("ORIKAMI_BTN_COLOR_USE_TEXTURE_FILENAME", "color_btn_selected"));
    for (int i = 0; i < count; ++i) {
        // The third picture is the disabled one. The chosen colour's button is kept disabled, so
        // it goes on showing the selected picture.
        MenuItemImage* button = MenuItemImage::create(normal, selected, selected,
                                                      [this](MenuItem* sender) { menuCallbackMenuPaper(sender); });
        const float imageWidth = button->contentSize().width;
        if (imageWidth > 0) button->setScaleX(width / static_cast<float>(count) / imageWidth);
        // The tag is the colour number that menuCallbackMenuPaper later reads back.
        button->setTag(i);
        button->setColor(QVNDictLevels::getInstance()->getColor(i));
        palette_.push_back(button);
        gameMenu_->addItem(button);
    }
    if (!palette_.empty()) {
        palette_[0]->setEnabled(false);
        selectedColor_ = 0;
    }
    // The row is as wide as the window: only the room left beside the label on a large screen goes between items.
    const float room = ZUBUtils::isHD() ? kLabelRoomHD : 0;
    // Six items have five gaps, so the 40 units of a large screen give 8 each, unless the default
    // padding is smaller. A menu with a single item counts as one gap to avoid dividing by zero.
    const std::size_t gaps = gameMenu_->childCount() > 1 ? gameMenu_->childCount() - 1 : 1;
    gameMenu_->alignItemsHorizontally(std::min(Menu::kDefaultPadding, room / static_cast<float>(gaps)));
}

// Fits the grid between the menu row and the advertising banner. On any failure grid_ stays null,
// which init reports.
void LayerOriKami::createGrid() {
    const float banner = ZUBAds::sharedZUBAds()->bannerheight();
    const Size size(visible_.width, visible_.height - menuSize_.height - banner);
    if (size.width <= 0 || size.height <= 0) return;
    grid_ = QVNPuzzleLayer::create(level_, size);
    if (!grid_) return;
    // In a window 960 high with a menu of 80 and a banner of 50, the grid is 830 high and centred
    // at 465, so it spans 50 to 880 and leaves the banner's strip free at the bottom.
    grid_->setPosition(visible_.width / 2, visible_.height - menuSize_.height - size.height / 2);
    grid_->onFoldsEnded = [this] { checkPuzzleComplete(); };
    // Ends the input lock that resetLevel begins.
    grid_->onResetDone = [this] { setEnableLayer(true); };
}

// Loads the sounds ahead of their first use. The keys and default names must match those used
// where the sounds are played, or a different file would be loaded here.
void LayerOriKami::onEnter() {
    Layer::onEnter();
    ZUBAudioManager* audio = SharedZUBAudioManager();
    for (const auto& [key, name] : {std::pair{"ORIKAMI_BUTTONS_SOUND_FILENAME", "pressed2.mp3"},
                                    std::pair{"ORIKAMI_TOUCH_SOUND_FILENAME", "switch.mp3"},
                                    std::pair{"ORIKAMI_LEVEL_COMPLETED_SOUND_FILENAME", "achievement.mp3"}})
        audio->preloadEffect(settings().valueForKey(key, name).c_str());
}

void LayerOriKami::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    // A screen without a level leaves here rather than in init, when its own entry transition is
    // over. leaving_ prevents a second departure.
    if (!grid_ && !leaving_) exitFromGame();
}

void LayerOriKami::onExit() {
    Layer::onExit();
    // The next level's screen is built while this one is still showing and may already have
    // registered itself, so the delegate is cleared only if it is still this one.
    if (facebook_ && ZUBFacebook::sharedZUBFacebook()->delegate() == this)
        ZUBFacebook::sharedZUBFacebook()->setDelegate(nullptr);
    SharedZUBAudioManager()->stopAllEffects();
}

void LayerOriKami::playSound(const std::string& name) {
    SharedZUBAudioManager()->playSoundEffect(name.c_str());
}

void LayerOriKami::buttonSound() {
    playSound(settings().valueForKey("ORIKAMI_BUTTONS_SOUND_FILENAME", "pressed2.mp3"));
}

void LayerOriKami::touchSound() {
    playSound(settings().valueForKey("ORIKAMI_TOUCH_SOUND_FILENAME", "switch.mp3"));
}

// The palette buttons belong to gameMenu_ and are switched with it.
void LayerOriKami::setEnableLayer(bool on) {
    setTouchEnabled(on);
    setKeypadEnabled(on);
    if (gameMenu_) gameMenu_->setEnabled(on);
}

// Taps

void LayerOriKami::touchesBegan(const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    lastTouch_ = touches.front()->location();
    moved_ = false;
    pathLength_ = 0;
}

void LayerOriKami::touchesMoved(const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    const Vec2 at = touches.front()->location();
    // Adds up the path travelled, not the distance from the start: with a threshold of 25, a
    // finger that moves 15 out and 15 back has covered 30 and no longer counts as a tap.
    pathLength_ += std::hypot(at.x - lastTouch_.x, at.y - lastTouch_.y);
    lastTouch_ = at;
    if (pathLength_ >= moveThreshold_) moved_ = true;
}

void LayerOriKami::touchesEnded(const std::vector<Touch*>& touches) {
    if (!touches.empty()) {
        const Vec2 at = touches.front()->location();
        // The last stretch, from the latest move to the point of release, counts too.
        pathLength_ += std::hypot(at.x - lastTouch_.x, at.y - lastTouch_.y);
        if (pathLength_ >= moveThreshold_) moved_ = true;
        if (!moved_) checkTouche(at);
    }
    touchesCancelled({});
}

void LayerOriKami::touchesCancelled(const std::vector<Touch*>&) {
    moved_ = false;
    pathLength_ = 0;
}

// Handles a tap that hit the grid. The bounding box is in this layer's coordinates, hence the
// conversion, while onClick is given the window point and fills in the square's row and column.
void LayerOriKami::checkTouche(Vec2 point) {
    if (!grid_) return;
    const Vec2 local = convertToNodeSpace(point);
    if (!grid_->boundingBox().contains(local)) return;
    int row = -1, col = -1;
    if (!grid_->onClick(point, row, col)) return;
    touchSound();
    // Tapping a square that already has the chosen colour makes the sound but costs no step.
    if (grid_->isPaperInColor(selectedColor_, row, col)) return;
    // Counted before the recolouring starts, so the rating made when the folds end includes this
    // step.
    increaseStep();
    grid_->changeColor(selectedColor_, row, col);
}

// Counts a step and recolours the label once the level's limit is passed; up to the limit the
// colour is left alone.
void LayerOriKami::increaseStep() {
    const ZUBSettings& s = settings();
    const int most = grid_ ? grid_->maxSteps() : 0;
    ++steps_;
    if (steps_ > most) {
        Color3B colour = s.colorForKey("ORIKAMI_LABEL_COLOR_EXCEPTIONAL", {255, 251, 0});
        const double over = s.integerForKey("ORIKAMI_MIN_STEPS_OVER", 1);
        // This limit of the label's is its own: half as much again by default, where the rank allows less.
        const double percent = s.floatForKey("ORIKAMI_PERCENT_STEPS_OVER_MAX", 0.5f);
        // For a limit of 12 and the defaults this is the larger of 13 and 18: steps 13 to 18 show
        // the exceptional colour, and 19 the bad one.
        if (steps_ > std::max(most + over, most * (1 + percent)))
            colour = s.colorForKey("ORIKAMI_LABEL_COLOR_BAD", {255, 12, 0});
        showLabelColor(colour);
    }
    showSteps();
}

// With most 12, percent 0.3 and over 1, the limit is the larger of 13 and 15.6, cut to 15: 13 or
// 14 steps rank 2, 15 ranks 1 and 16 ranks 0. On a short level the cut can leave no room for rank
// 2: most 4 gives 5.2, cut to 5, so 5 steps already rank 1.
int LayerOriKami::rankFor(int steps, int most, float percent, int over) {
    if (steps <= most) return 3;
    // The limit is taken in single precision and cut to a whole number, as the ranks have always been given.
    const float limit =
        std::max(static_cast<float>(most) + static_cast<float>(over), static_cast<float>(most) * (1 + percent));
    // Converting a float that does not fit the integer type is undefined, so the limit is clamped
    // first, and an infinite or NaN limit becomes 0.
    const long long t = std::isfinite(limit) ? static_cast<long long>(std::clamp(limit, -2e9f, 2e9f)) : 0;
    if (steps < t) return 2;
    if (steps == t) return 1;
    return 0;
}

int LayerOriKami::getRankCompleteLevel() const {
    const ZUBSettings& s = settings();
    return rankFor(steps_, grid_ ? grid_->maxSteps() : 0, s.floatForKey("ORIKAMI_PERCENT_STEPS_OVER_MAX", 0.3f),
                   s.integerForKey("ORIKAMI_MIN_STEPS_OVER", 1));
}

void LayerOriKami::showSteps() {
    if (stepLabel_) stepLabel_->setString(stepsText(steps_, grid_ ? grid_->maxSteps() : 0));
}

void LayerOriKami::showLabelColor(Color3B colour) {
    if (!stepLabel_) return;
    // The label is shown disabled, so its colour is the disabled one.
    stepLabel_->setEnabled(true);
    stepLabel_->setDisabledColor(colour);
    stepLabel_->setEnabled(false);
}

// The palette and the game menu

void LayerOriKami::menuCallbackMenuPaper(MenuItem* sender) {
    touchSound();
    selectedColor_ = sender->tag();
    // Disables the chosen button and enables the others, so exactly one colour is marked and it
    // cannot be tapped again.
    for (MenuItemSprite* button : palette_) button->setEnabled(button != sender);
}

void LayerOriKami::menuCallbackMenuGame(MenuItem* sender) {
    buttonSound();
    switch (sender->tag()) {
        // The home button takes the same way out as the back key, through the exit popup.
        case kTagHome: keyBackClicked(); break;
        case kTagRestart:
            showPopup(kPopupRestart, "ORIKAMI_RESTART_LEVEL_POPUP_COLOR", "ORIKAMI_RESTART_LEVEL_POPUP_TITLE",
                      "Restart Level", "ORIKAMI_RESTART_LEVEL_POPUP_TEXT", "Do you want to\nRestart Level?");
            break;
        case kTagTip: getTip(); break;
        default: break;
    }
}

void LayerOriKami::keyBackClicked() {
    showPopup(kPopupExit, "ORIKAMI_BACK_POPUP_COLOR", "ORIKAMI_BACK_LEVEL_POPUP_TITLE", "Exit Level",
              "ORIKAMI_BACK_LEVEL_POPUP_TEXT", "Do you want to\nexit the level?");
}

void LayerOriKami::getTip() {
    if (steps_ == 0) return;
    showPopup(kPopupResetForTip, "ORIKAMI_RESET_FOR_TIP_POPUP_COLOR", "ORIKAMI_RESET_FOR_TIP_POPUP_TITLE", "Help",
              "ORIKAMI_RESET_FOR_TIP_POPUP_TEXT", "You must to reset the puzzle\nto use hints!");
}

// Switches the screen's input off while the question is open; CallBackZUBPopup, called with the
// same id, switches it back on.
void LayerOriKami::showPopup(int popupId, const char* colourKey, const char* titleKey, const char* title,
                             const char* textKey, const char* text) {
    const ZUBSettings& s = settings();
    setEnableLayer(false);
    ZUBPopUp::showPopup(popupId, this, s.colorForKey(colourKey, {133, 133, 133}), s.valueForKey(titleKey, title),
                        s.valueForKey(textKey, text), ZUBPopUp::kButtonsBoth, ZUBPopUp::kAlignCentre);
}

void LayerOriKami::CallBackZUBPopup(int popupId, int button) {
    setEnableLayer(true);
    buttonSound();
    // Any answer but OK simply resumes the level.
    if (button != ZUBPopUp::kButtonOK) return;
    switch (popupId) {
        case kPopupExit:
            // Input goes off again so that nothing can be tapped while the page turns.
            setEnableLayer(false);
            exitFromGame();
            break;
        case kPopupRestart: resetLevel(); break;
        case kPopupResetForTip:
            resetLevel();
            getTip();
            break;
        default: break;
    }
}

// The end of a level

void LayerOriKami::checkPuzzleComplete() {
    if (!grid_ || !grid_->isPuzzleComplete() || endWindow()) return;
    const ZUBSettings& s = settings();
    const int rank = getRankCompleteLevel();
    setEnableLayer(false);
    const std::string image = picture(s.valueForKey("ORIKAMI_WINDOW_END_LEVEL_FILENAME"));
    // A solved level pays no coins; the window shows only the message.

    std::string text;
    bool next = false;
    // Rank 0 means too many steps: the grid is solved, but the level is not recorded as complete
    // and the window is created with next false.
    if (rank >= 1) {
        text = s.valueForKey("ORIKAMI_LEVEL_COMPLETE_POPUP_TEXT", "Level is finished\nsuccessfully!");
        setIsLevelComplete();
        playSound(s.valueForKey("ORIKAMI_LEVEL_COMPLETED_SOUND_FILENAME", "achievement.mp3"));
        if (rank == 3) text += "\nPerfect!";
        next = true;
    } else {
        text = s.valueForKey("ORIKAMI_LEVEL_COMPLETE_POPUP_TEXT", "Level is finished\nunsuccessfully!");
    }
    QVNWindowEndLevel* window =
        QVNWindowEndLevel::createWithLabel(image, text, next, qvnTypeEnterToScene::DropFromAbove);
    if (!window) return;
    // The tag is how endWindow finds the window again; no pointer to it is kept.
    window->setTag(kEndWindowTag);
    window->setFunctionToBtnResetLevel([this](MenuItem*) { resetLevel(); });
    window->setFunctionToBtnExitOrNextLevel([this](MenuItem*) { goToNextLevel(); });
    setTouchEnabled(false);
    addChild(window, 20);
}

// The cast gives null both when no child has the tag and when the child with that tag is of
// another type.
QVNWindowEndLevel* LayerOriKami::endWindow() const {
    return dynamic_cast<QVNWindowEndLevel*>(childByTag(kEndWindowTag));
}

void LayerOriKami::removeEndWindow() {
    if (QVNWindowEndLevel* window = endWindow()) window->removeFromParent();
}

void LayerOriKami::setIsLevelComplete() {
    progress_.setIsLevelComplete();
}

void LayerOriKami::unlockNextLevel() {
    progress_.unlockNextLevel();
}

// Starts the same level again with the step count at zero; the chosen colour stays. Input remains
// off until the grid reports onResetDone.
void LayerOriKami::resetLevel() {
    setEnableLayer(false);
    steps_ = 0;
    showLabelColor(settings().colorForKey("ORIKAMI_LABEL_COLOR_NORMAL", Color3B::white()));
    showSteps();
    removeEndWindow();
    if (grid_)
        grid_->resetLevel(level_);
    else
        setEnableLayer(true);
}

// Called from the end window. After the last level it goes to the menu, dropping two keys from the
// item path, so both the level and its world are left behind.
void LayerOriKami::goToNextLevel() {
    ZUBAds::sharedZUBAds()->displayInterstitialAdsOnGamePlay();
    removeEndWindow();
    if (!progress_.hasNext()) {
        ZUBUserData::sharedZUBUserData()->flush();
        setEnableLayer(false);
        leaveToMenu(2, false);
        return;
    }
    if (!progress_.selection()) return;
    ZUBSettings& s = settings();
    if (s.getCurrentItemTree().empty()) return;
    setEnableLayer(false);
    Scene* scene = enterNextLevel(progress_, "origami");
    if (!scene) {
        // No scene could be made, so the player stays here and needs the input back.
        setEnableLayer(true);
        return;
    }
    leaving_ = true;
    Director::shared().replaceScene(PageTurnTransition::create(kLeaveDuration, scene));
}

// Drops only the level's key, so the path still names the world.
void LayerOriKami::exitFromGame() {
    ZUBUserData::sharedZUBUserData()->flush();
    leaveToMenu(1, true);
}

// Removes up to `keys` entries from the end of the item path, then turns the page to the menu. The
// path is shortened before the menu is built, so a menu that reads it sees the new one.
void LayerOriKami::leaveToMenu(int keys, bool backwards) {
    ZUBSettings& s = settings();
    for (int i = 0; i < keys && !s.getCurrentItemTree().empty(); ++i) s.removeLastkeyitem();
    // The menu screen itself, whatever the app's type opens in its place.
    const auto& screens = framework::Hooks::shared().screens;
    const auto it = screens.find({ZUBFilesListManager::kMenu, "*"});
    // The entry may be absent or hold an empty function, and calling an empty one would throw.
    Scene* menu = it != screens.end() && it->second ? it->second() : nullptr;
    if (!menu) {
        logWarning("origami: there is no menu to go back to");
        return;
    }
    leaving_ = true;
    Director::shared().replaceScene(PageTurnTransition::create(kLeaveDuration, menu, backwards));
}
