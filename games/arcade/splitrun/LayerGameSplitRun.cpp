/*
 * Serves as the menu screen of three games and plays one of them, SplitRun, itself; the other two
 * kinds open a scene from a factory. A round goes from playPressed through the learn steps, if
 * they are still on, to startLevel, which drops a stack of obstacles with a finish line behind it.
 * gameCheck, run 30 times a second, scores passed obstacles, starts the next level at the line and
 * calls hit on a collision. After a hit, continueGame or giveUpGame clears the field. The tags
 * kStillInPlay and kDone on runners, obstacles and line tell gameCheck what still counts.
 */
#include "games/arcade/splitrun/LayerGameSplitRun.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/transitions/FlipTransition.h"
#include "framework/data/ZUBUserData.h"
#include "framework/services/ZUBAudioManager.h"
#include "framework/settings/LeadingNumber.h"
#include "framework/settings/ZUBSettings.h"
#include "framework/utils/ZUBUtils.h"
#include "framework/widgets/ZUBRenderTexture.h"
#include "games/arcade/common/NodeBox.h"
#include "games/arcade/splitrun/PixelCollision.h"
#include "platform/android/QVNGameCenter.h"

using namespace engine;
using arcade::boxHeight;
using arcade::boxWidth;

namespace {

ZUBSettings& settings() {
    return *ZUBSettings::sharedZUBSettings();
}

constexpr float kTick = 1.0f / 30;
constexpr float kTapReset = 0.3f;
// The road and the background grid are built from at most this many pieces.
constexpr int kMostTiles = 1000;
constexpr int kMostGridCells = 64;
constexpr float kGameFlip = 0.3f;
constexpr float kLevelLabelIn = 1, kLevelLabelOut = 3;
constexpr float kScoreLabelIn = 1.5f;
constexpr float kClearedFade = 1.5f;
constexpr float kHitMove = 0.5f, kHitFade = 3, kOtherFade = 0.5f;

// Settings may hold values outside a byte, and a plain cast would wrap them round; here 300
// becomes 255 and -5 becomes 0.
std::uint8_t byteOpacity(int value) {
    return static_cast<std::uint8_t>(std::clamp(value, 0, 255));
}

// The learn texts fill one integer placeholder with the level number; other marks are shown as they stand.
std::string withLevel(std::string text, int level) {
    // One mark is filled and the search ends: at level 3 "Level %d" becomes "Level 3". "%i" is
    // looked for when the text has no "%d".
    for (const char* mark : {"%d", "%i"}) {
        const auto at = text.find(mark);
        if (at != std::string::npos) return text.replace(at, 2, std::to_string(level));
    }
    return text;
}

}  // namespace

// The kind decides the settings prefix, and with it the keys that path, loadInfo and the other
// readers look up, so one class serves three sets of settings.
LayerGameSplitRun::LayerGameSplitRun(SplitRunKind kind)
    : ArcadeScreen({.prefix = kind == SplitRunKind::SplitRun ? "GAMESPLT_"
                              : kind == SplitRunKind::Soccer ? "SOCCERBITE_"
                                                             : "IRONDOME_",
                    .colouredScores = true,
                    .moveOldScores = false,
                    .hideMovesTopMenu = kind == SplitRunKind::SplitRun,
                    .gameServices = kind == SplitRunKind::Play}),
      kind_(kind) {}

LayerGameSplitRun::~LayerGameSplitRun() = default;

// Hands out a reference, so the caller sets the factory by assigning to it. Being local to the
// function, it exists from the first call on, whatever the order of static initialisation. While
// it is empty, goToGame logs a warning and stays on this screen.
std::function<Scene*()>& LayerGameSplitRun::soccerGameScene() {
    static std::function<Scene*()> factory;
    return factory;
}

std::function<Scene*()>& LayerGameSplitRun::rocketGameScene() {
    static std::function<Scene*()> factory;
    return factory;
}

namespace {
template <class T>
Scene* wrapped(T* layer) {
    // A layer that could not be created leaves an empty scene rather than a null one.
    Scene* scene = Scene::create();
    if (layer) scene->addChild(layer);
    return scene;
}
}  // namespace

LayerGameSplitRun* LayerGameSplitRun::create() {
    return make<LayerGameSplitRun>();
}
Scene* LayerGameSplitRun::scene() {
    return wrapped(create());
}
QVNBiteSoccerScene* QVNBiteSoccerScene::create() {
    return make<QVNBiteSoccerScene>();
}
Scene* QVNBiteSoccerScene::scene() {
    return wrapped(create());
}
LayerPlay* LayerPlay::create() {
    return make<LayerPlay>();
}
Scene* LayerPlay::scene() {
    return wrapped(create());
}

std::string LayerGameSplitRun::screenName() const {
    switch (kind_) {
        case SplitRunKind::Soccer: return "QVNBiteSoccerScene";
        case SplitRunKind::Play: return "LayerPlay";
        default: return "LayerGameSplitRun";
    }
}

// An empty setting gives an empty path, which loadBackgroundRoad and loadBackgroundObjects take as
// "nothing to build". A file that getFilePath does not find is returned by its bare name.
std::string LayerGameSplitRun::path(const std::string& name, const std::string& fallback) const {
    const std::string value = settings().valueForKey(key(name.c_str()), fallback);
    if (value.empty()) return {};
    const std::string file = ZUBUtils::fileImgExt(value);
    return ZUBUtils::getFilePath(file).value_or(file);
}

bool LayerGameSplitRun::init() {
    if (!initArcade()) return false;
    learnStep_ = kLearnOff;
    obstacles_.clear();
    taps_ = 0;
    score_ = 0;
    offer_.used = 0;
    ZUBAudioManager* audio = SharedZUBAudioManager();
    for (const char* name : {"PLAY_BUTTON_SOUND_FILENAME", "COIN_COLLECT_SOUND_FILENAME"}) {
        const std::string file = settings().valueForKey(key(name), name[0] == 'P' ? "play.mp3" : "pickup_coin.mp3");
        if (!file.empty()) audio->preloadEffect(file.c_str());
    }
    const std::string touch = settings().valueForKey(key("TOUCH_SOUND_FILENAME"), "fly.mp3");
    if (!touch.empty()) audio->preloadEffect(ZUBUtils::getFilePath(touch).value_or(touch).c_str());
    if (kind_ == SplitRunKind::Play) setPosition(Director::shared().visibleOrigin());

    // The settings come first, because loadBackground places the runners with the course's
    // runnerPosition.
    loadInfo();
    loadBackground();
    loadTitle();
    loadCoinsMenu();
    initButtons();
    showMenu();
    checkForRewards();
    // The check starts with the screen, not with the round; gameCheck returns at once until
    // playing_ is set. It carries no tag, so the stopActionByTag calls on this layer leave it
    // running.
    runAction(repeatForever(sequence(delay(kTick), call([this] { gameCheck(); }))));
    enableTouches();
    return true;
}

void LayerGameSplitRun::loadInfo() {
    course_ = CourseSettings::read(settings(), style_.prefix);
    types_ = SplitRunCourse::readTypes(settings(), style_.prefix);
    // The other kinds place no obstacles on this screen, so missing types are worth a warning for
    // SplitRun alone.
    if (types_.empty() && kind_ == SplitRunKind::SplitRun) logWarning("split run: no obstacle type is set");
    timings_ = SplitRunCourse::firstLevel(course_);
    loadScores();
}

bool LayerGameSplitRun::isLearnModeOn() const {
    // The stored flag says that learning is off, so a player without a stored value gets the learn
    // mode. nextLearnModeStart sets the flag once the four poses are done.
    return !ZUBUserData::sharedZUBUserData()->getBoolForKey(ArcadeScores::key("LEARN_MODE_OFF"), false);
}

RunnerPoints LayerGameSplitRun::runnerPoints() const {
    return RunnerPoints::of(window_.width, runnerY_, boxWidth(runner1_), boxWidth(runner2_));
}

// Building

void LayerGameSplitRun::loadBackground() {
    const ZUBSettings& s = settings();
    const float w = window_.width, h = window_.height;
    background_ = Sprite::create(path("BACKGROUND_IMAGE_FILENAME"));
    const Size picture = background_->contentSize();
    // Every game sprite takes the background's horizontal scale; without a background, pictures stay as drawn.
    scale_ = picture.width > 0 ? w / picture.width : 1;
    // The background is stretched to the window on both axes, but sprites take the horizontal
    // factor for both: a 640 x 960 picture in a 960 x 1920 window is scaled by 1.5 and 2, and the
    // runners by 1.5.
    background_->setScaleX(scale_);
    background_->setScaleY(picture.height > 0 ? h / picture.height : 1);
    background_->setPosition(w / 2, h / 2);
    addChild(background_);

    if (s.boolForKey(key("BACKGROUND_ROAD_ACTIVE"))) loadBackgroundRoad();

    const std::string pixel = ZUBUtils::getFilePath("pixel.png").value_or("pixel.png");
    splash_ = Sprite::create(pixel);
    splash_->setColor(s.colorForKey(key("FAILURE_SPLASH_SCREEN_COLOR"), Color3B::white()));
    // The scale is the window size itself, so the picture has to measure one point each way to
    // match the window.
    splash_->setScaleX(w);
    splash_->setScaleY(h);
    splash_->setPosition(w / 2, h / 2);
    splash_->setVisible(false);
    addChild(splash_);

    line_ = Sprite::create(path("NEXT_LEVEL_LINE_IMAGE_FILENAME"));
    line_->setColor(s.colorForKey(key("OBSTACLES_COLOR_OVERLAY"), Color3B::white()));
    // Marked as done, the line is ignored by gameCheck until createObstaclesLevel puts it in play.
    line_->setTag(kDone);
    line_->setScale(scale_);
    line_->setPosition(w / 2, h + boxHeight(line_));
    addChild(line_);

    runner1_ = Sprite::create(path("RUNNER1_IMAGE_FILENAME", "runner"));
    runner2_ = Sprite::create(path("RUNNER2_IMAGE_FILENAME", "runner"));
    const Color3B colour1 = s.colorForKey(key("RUNNER1_COLOR"), Color3B::white());
    const Color3B colour2 = s.colorForKey(key("RUNNER2_COLOR"), Color3B(166, 166, 166));
    runner1_->setColor(colour1);
    runner2_->setColor(colour2);
    for (Sprite* runner : {runner1_, runner2_}) {
        runner->setScale(scale_);
        runner->setTag(kStillInPlay);
        addChild(runner);
    }
    PixelCollision::sizeFor(runner1_, runner2_);
    // The share is taken of the height without the banner: 1000 high, a banner of 100 and a
    // position of 0.3 put the runners at 270.
    runnerY_ = (h - banner_) * course_.runnerPosition;
    runner1_->setPosition(-boxWidth(runner1_) / 2, runnerY_);
    runner2_->setPosition(w + boxWidth(runner2_) / 2, runnerY_);
    // The trails copy the place and width of their runners, so they are made after the runners are
    // scaled and positioned.
    trail1_ = makeTrail(runner1_, colour1);
    trail2_ = makeTrail(runner2_, colour2);

    if (s.boolForKey(key("BACKGROUND_OBJECTS_ACTIVE"))) loadBackgroundObjects();

    const float smaller = std::min(w, h);
    levelLabel_ = Label::create("Level 1", ZUBUtils::getDefaultFontNameBold(), 0.2f * smaller);
    levelLabel_->setColor(s.colorForKey(key("LEVEL_TEXT_COLOR"), Color3B::white()));
    levelLabel_->setPosition(w / 2, 0.75f * h);
    levelLabel_->setOpacity(0);
    addChild(levelLabel_);
    learnLabel_ = Label::create("TAP & HOLD\nLEFT\nTO MOVE LEFT\nCONGRATULATIONS!!!",
                                ZUBUtils::getDefaultFontNameBold(), 0.1f * smaller);
    learnLabel_->setColor(s.colorForKey(key("LEARN_TOUCH_TEXT_COLOR"), Color3B::white()));
    learnLabel_->setPosition(w / 2, 0.75f * h);
    learnLabel_->setOpacity(0);
    learnLabel_->setString("");
    addChild(learnLabel_);

    // At the default 0.45 a window 1000 wide gets two strips of 450 centred at 225 and 775, with
    // 100 left free between them.
    const float areaWidth = s.floatForKey(key("LEARN_WIDTH_PERCENT"), 0.45f) * w;
    const auto area = [&](const char* colourKey, float x) {
        Sprite* sprite = Sprite::create(pixel);
        sprite->setColor(s.colorForKey(key(colourKey), Color3B::white()));
        sprite->setScaleX(areaWidth);
        sprite->setScaleY(h);
        sprite->setPosition(x, h / 2);
        sprite->setOpacity(0);
        addChild(sprite);
        return sprite;
    };
    learnLeft_ = area("LEARN_TOUCH_AREA_LEFT_COLOR", areaWidth / 2);
    learnRight_ = area("LEARN_TOUCH_AREA_RIGHT_COLOR", w - areaWidth / 2);
}

ParticleSystem* LayerGameSplitRun::makeTrail(Sprite* runner, Color3B colour) {
    ParticleSun* trail = ParticleSun::create(50);
    const float w = boxWidth(runner);
    // The negative speed sends the particles against the direction of emission, at half a window
    // height per second, so the trail's length follows the window.
    trail->setSpeed(-window_.height / 2);
    trail->setSpeedVar(5);
    trail->setGravity(Vec2(0, 0));
    trail->setStartSize(1.8f * w);
    trail->setStartSizeVar(0.1f * w);
    trail->setEndSize(0.2f * w);
    trail->setEndSizeVar(0.1f * w);
    trail->setStartColor(Color4F{colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, 100.0f / 255});
    trail->setStartColorVar(Color4F{0, 0, 0, 10.0f / 255});
    // A trail ends fully transparent, so particles fade out instead of vanishing. The trail stays
    // hidden until resetRunner shows it.
    trail->setEndColor(Color4F{0, 0, 0, 0});
    trail->setPosition(runner->position());
    trail->setVisible(false);
    addChild(trail);
    return trail;
}

void LayerGameSplitRun::loadBackgroundRoad() {
    const std::string image = path("BACKGROUND_ROAD_IMAGE_FILENAME");
    if (image.empty()) return;
    // Tiles are stacked from the bottom edge until they reach two tile heights above the window,
    // which gives animateRoad spare tiles to move from bottom to top. With tiles 300 high and a
    // window of 1000 the stack has to pass 1600, so it ends at 1800 with six tiles.
    float top = 0;
    for (int i = 0; i < kMostTiles; ++i) {
        Sprite* tile = Sprite::create(image);
        tile->setScale(scale_);
        const float h = boxHeight(tile);
        // A tile without height would never fill the window.
        if (h <= 0) {
            logWarning("split run: the road picture {} has no height", image);
            return;
        }
        tile->setPosition(window_.width / 2, top + h / 2);
        addChild(tile);
        road_.push_back(tile);
        top += h;
        if (top > std::max(2 * h, window_.height + 2 * h)) break;
    }
}

void LayerGameSplitRun::loadBackgroundObjects() {
    const ZUBSettings& s = settings();
    const std::string image = path("BACKGROUND_OBJECT1_IMAGE_FILENAME");
    if (image.empty()) return;
    const float h = window_.height;
    Sprite* probe = Sprite::create(image);
    probe->setScale(scale_);
    const float objectWidth = boxWidth(probe), objectHeight = boxHeight(probe);
    if (objectWidth <= 0 || objectHeight <= 0) return;
    // Both counts come from the window's height, so the grid covers a square. Rounding to whole
    // cells stretches the spacing a little: height 1000 and objects 120 wide give 8 columns of
    // 125. At least one cell remains for an object larger than the window.
    const int columns = std::clamp(static_cast<int>(h / objectWidth + 0.5f), 1, kMostGridCells);
    const int rows = std::clamp(static_cast<int>(h / objectHeight + 0.5f), 1, kMostGridCells);
    const float cellWidth = h / static_cast<float>(columns), cellHeight = h / static_cast<float>(rows);

    Layer* grid = Layer::create();
    grid->setContentSize(Size(h / 2, h / 2));
    grid->setPosition(0, h / 4);
    grid->runAction(repeatForever(rotateBy(1, s.floatForKey(key("BACKGROUND_OBJECTS_BKG_ROTATE_BY"), 10))));
    addChild(grid);
    const float step = s.floatForKey(key("BACKGROUND_OBJECTS_DURATION"), 0.3f);
    const float turn = s.floatForKey(key("BACKGROUND_OBJECTS_ROTATE_BY"), 45);
    const float scale1 = s.floatForKey(key("BACKGROUND_OBJECTS_SCALE1"), 1) * scale_;
    const float scale2 = s.floatForKey(key("BACKGROUND_OBJECTS_SCALE2"), 0.4f) * scale_;
    const auto opacity1 = byteOpacity(framework::wholeNumber(s.floatForKey(key("BACKGROUND_OBJECTS_OPACITY1"), 40)));
    const auto opacity2 = byteOpacity(framework::wholeNumber(s.floatForKey(key("BACKGROUND_OBJECTS_OPACITY2"), 20)));
    for (int i = 0; i < columns; ++i)
        for (int j = 0; j < rows; ++j) {
            Sprite* object = Sprite::create(image);
            // Neighbours start in opposite states, like the squares of a chessboard, so one grows
            // and brightens while the next shrinks and fades.
            const bool even = (i + j) % 2 == 0;
            const float fromScale = even ? scale2 : scale1, toScale = even ? scale1 : scale2;
            const auto fromOpacity = even ? opacity2 : opacity1, toOpacity = even ? opacity1 : opacity2;
            object->setScale(fromScale);
            object->setOpacity(fromOpacity);
            object->setRotation(s.floatForKey(key("BACKGROUND_OBJECTS_START_ANGLE"), 90));
            // Places run from -h/4 to 3h/4 on both axes, a square of side h whose middle is the
            // middle of the grid's h/2 by h/2 content.
            object->setPosition((static_cast<float>(i) + 0.5f) * cellWidth - h / 4,
                                (static_cast<float>(j) + 0.5f) * cellHeight - h / 4);
            // Seven steps, 2.1 seconds at the default 0.3, with four turns of 45 degrees making
            // 180. Scale and opacity end where they began, so the repeat shows no jump.
            object->runAction(repeatForever(
                sequence(delay(step), together(rotateBy(step, turn), scaleTo(step, toScale), fadeTo(step, toOpacity)),
                         delay(step), rotateBy(step, turn), delay(step),
                         together(rotateBy(step, turn), scaleTo(step, fromScale), fadeTo(step, fromOpacity)),
                         rotateBy(step, turn))));
            grid->addChild(object);
        }
}

// Play

void LayerGameSplitRun::playPressed() {
    if (kind_ != SplitRunKind::SplitRun) {
        goToGame();
        return;
    }
    // Obstacles still on the field, for instance while a lost round is being cleared away, make
    // the press do nothing.
    if (!obstacles_.empty()) return;
    ZUBUtils::setIsGamePlayOn(true);
    animateRoad();
    learnStep_ = kLearnOff;
    // The timings must be reset before initGameData, which steers the runners in with a duration
    // taken from them; otherwise the last round's pace would be used.
    timings_ = SplitRunCourse::firstLevel(course_);
    initGameData();
    if (isLearnModeOn())
        startLearnMode();
    else
        startLevel();
    offer_.used = 0;
    playSoundEffectPlay();
    playing_ = true;
    // A disabled button also blocks the tap-anywhere start in touchesEnded.
    if (play_) play_->setEnabled(false);
    sendTitleAway();
    score_ = 0;
    updateScoreLabel();
    hideInfoDetails();
}

void LayerGameSplitRun::goToGame() {
    // playPressed keeps SplitRun away from here, so a kind other than Soccer means the rocket
    // game.
    auto& factory = kind_ == SplitRunKind::Soccer ? soccerGameScene() : rocketGameScene();
    if (kind_ == SplitRunKind::Play) QVNGameCenter::forgetCallback(this);
    Scene* game = factory ? factory() : nullptr;
    if (!game) {
        logWarning("{}: the game has no scene to open", screenName());
        return;
    }
    Director::shared().replaceScene(
        FlipTransition::create(kGameFlip, game, FlipAxis::Horizontal, FlipOrientation::RightOver));
}

void LayerGameSplitRun::initGameData() {
    ZUBRenderTexture::sharedZUBRenderTexture()->refreshRenderTexture();
    // The order brings the runners in: resetRunner puts them outside the window and marks both
    // sides held, then the update without touches finds no finger down and steers them to the
    // centre. Clearing the state before that update would leave it no change to act on, and the
    // runners would stay outside.
    resetRunner();
    handleGamePlayTouches({}, Steering::Recompute);
    steering_.setState(false, false);
    obstaclesActive_ = false;
}

// Undoes what hit did to the runners: their growth, their fading and the kDone tags, which would
// make gameCheck skip scoring and collisions. The finger slots are emptied as well, so a finger
// from the last round does not steer the new one.
void LayerGameSplitRun::resetRunner() {
    steering_.clearSlots();
    for (Sprite* runner : {runner1_, runner2_}) {
        runner->stopAllActions();
        runner->setTag(kStillInPlay);
        runner->setScale(scale_);
        runner->setOpacity(255);
    }
    runner1_->setPosition(-boxWidth(runner1_) / 2, runnerY_);
    runner2_->setPosition(window_.width + boxWidth(runner2_) / 2, runnerY_);
    for (auto [trail, runner] : {std::pair{trail1_, runner1_}, std::pair{trail2_, runner2_}}) {
        trail->stopAllActions();
        trail->setPosition(runner->position());
        trail->setVisible(true);
    }
    // Both sides held: the next steering update brings the pair in to the middle.
    steering_.setState(true, true);
}

void LayerGameSplitRun::touchesBegan(const std::vector<Touch*>& touches) {
    if (kind_ == SplitRunKind::Play) return;
    // Counted before the check for a running round, because touchesEnded needs a tap made in the
    // menu to start the game.
    ++taps_;
    if (!playing_ || failed_) return;
    handleGamePlayTouches(touches, Steering::Began);
    playSetting("TOUCH_SOUND_FILENAME", "fly.mp3");
    // The older timer is dropped first, or it would clear the count too early; during play the
    // count falls to 0 when 0.3 seconds pass without a new touch.
    stopActionByTag(kTapResetTag);
    Action* reset = runAction(sequence(delay(kTapReset), call([this] { taps_ = 0; })));
    reset->setTag(kTapResetTag);
}

void LayerGameSplitRun::touchesMoved(const std::vector<Touch*>& touches) {
    if (kind_ == SplitRunKind::Play || !playing_ || failed_) return;
    handleGamePlayTouches(touches, Steering::Moved);
}

void LayerGameSplitRun::touchesEnded(const std::vector<Touch*>& touches) {
    if (kind_ == SplitRunKind::Play) return;
    // Asking for an enabled button keeps a second tap from starting the game again, since
    // playPressed disables it.
    if (settings().boolForKey(key("TAP_ANYWHERE_TO_PLAY")) && taps_ >= 1 && !playing_ && play_ && play_->isEnabled()) {
        playPressed();
        return;
    }
    if (playing_ && !failed_) handleGamePlayTouches(touches, Steering::Ended);
}

void LayerGameSplitRun::handleGamePlayTouches(const std::vector<Touch*>& touches, Steering::Mode mode) {
    for (Touch* touch : touches) steering_.touch(touch->id(), touch->location().x, mode, window_.width);
    // Without a change in the steering nothing below runs, so a finger sliding within its side
    // neither restarts the moves nor the wait of a learn step.
    if (!steering_.update()) return;
    // Only the steps that ask for a pose wait for it; the closing steps advance on their own time.
    if (learnStep_ >= 1 && learnStep_ <= 4) {
        // A change of pose cancels the wait, so the pose has to be held for the whole time: let go
        // after 1.5 of 2 seconds, and the next try starts again from 0.
        stopActionByTag(kLearnAdvanceTag);
        const bool l = steering_.left(), r = steering_.right();
        const bool pose = (learnStep_ == 1 && l && !r) || (learnStep_ == 2 && r && !l) || (learnStep_ == 3 && l && r) ||
                          (learnStep_ == 4 && !l && !r);
        if (pose) {
            Action* advance = runAction(sequence(delay(settings().floatForKey(key("LEARN_TOUCH_DURATION"), 2)),
                                                 call([this] { nextLearnMode(); })));
            advance->setTag(kLearnAdvanceTag);
        }
    }
    steer();
}

// Turns the two held sides into targets. Both sides split the pair, one to each side; one side
// sends both runners there, next to each other; no side brings them back to the centre.
void LayerGameSplitRun::steer() {
    const RunnerPoints p = runnerPoints();
    Vec2 to1 = p.centre1, to2 = p.centre2;
    if (steering_.left() && steering_.right())
        to1 = p.left1, to2 = p.right2;
    else if (steering_.left())
        to1 = p.left1, to2 = p.left2;
    else if (steering_.right())
        to1 = p.right1, to2 = p.right2;
    // The move is scaled by the level's ratio, so steering keeps step with the fall: 0.2 seconds
    // at a ratio of 0.5 takes 0.1.
    const float d = course_.runnerMoveDuration * timings_.ratio();
    for (auto [node, to] : {std::pair<Node*, Vec2>{runner1_, to1}, std::pair<Node*, Vec2>{runner2_, to2},
                            std::pair<Node*, Vec2>{trail1_, to1}, std::pair<Node*, Vec2>{trail2_, to2}}) {
        // A new target replaces the old move from wherever the node is now. Trails get the same
        // target and time as their runners, which keeps the two together without further updates.
        node->stopAllActions();
        node->runAction(moveTo(d, to));
    }
}

// The learn mode

void LayerGameSplitRun::startLearnMode() {
    reorderChild(learnLeft_, learnLeft_->zOrder());
    reorderChild(learnRight_, learnRight_->zOrder());
    // nextLearnModeStart counts up before it chooses, so starting from 0 makes step 1 the first
    // one shown.
    learnStep_ = 0;
    nextLearnMode();
}

void LayerGameSplitRun::nextLearnMode() {
    const float d = settings().floatForKey(key("LEARN_TOUCH_OPACITY_DURATION"), 1);
    // Stopping the label first drops a fade still under way together with its call, which would
    // otherwise advance the steps twice.
    learnLabel_->stopAllActions();
    learnLabel_->runAction(sequence(fadeTo(d, 0), call([this] { nextLearnModeStart(); })));
    learnLeft_->runAction(fadeTo(d, 0));
    learnRight_->runAction(fadeTo(d, 0));
}

// Shows the step after the current one, called when the old text has faded out. Steps 1 to 4 ask
// for a pose and are ended by handleGamePlayTouches, steps 5 and 6 end by themselves, and the last
// one hands over to startLevel.
void LayerGameSplitRun::nextLearnModeStart() {
    const ZUBSettings& s = settings();
    ++learnStep_;
    // The blinking repeats without end, so it has to be stopped here before the next step chooses
    // its own areas.
    for (Sprite* area : {learnLeft_, learnRight_}) {
        area->stopAllActions();
        area->setOpacity(0);
    }
    const float hold = s.floatForKey(key("LEARN_TOUCH_DURATION"), 2);
    const float d = s.floatForKey(key("LEARN_TOUCH_OPACITY_DURATION"), 1);
    const auto blink = [&](Sprite* area) {
        area->runAction(repeatForever(
            sequence(fadeTo(d, byteOpacity(framework::wholeNumber(s.floatForKey(key("LEARN_TOUCH_OPACITY1"), 150)))),
                     fadeTo(d, byteOpacity(framework::wholeNumber(s.floatForKey(key("LEARN_TOUCH_OPACITY2"), 30)))))));
    };
    const auto advanceAfter = [&](float seconds) {
        stopActionByTag(kLearnAdvanceTag);
        Action* advance = runAction(sequence(delay(seconds), call([this] { nextLearnMode(); })));
        advance->setTag(kLearnAdvanceTag);
    };
    stopActionByTag(kLearnAdvanceTag);
    std::string text;
    switch (learnStep_) {
        case 1:
            text = s.valueForKey(key("LEARN_TOUCH_LEFT"));
            blink(learnLeft_);
            break;
        case 2:
            text = s.valueForKey(key("LEARN_TOUCH_RIGHT"));
            blink(learnRight_);
            break;
        case 3:
            text = s.valueForKey(key("LEARN_TOUCH_SPLIT"));
            blink(learnLeft_);
            blink(learnRight_);
            break;
        case 4:
            text = s.valueForKey(key("LEARN_TOUCH_CENTER"));
            // This step asks for no touch. If the player is already holding nothing, no steering
            // change will come to start the wait, so it is started here.
            if (!steering_.left() && !steering_.right()) advanceAfter(hold);
            break;
        case 5:
        case 6:
            text = s.valueForKey(key(learnStep_ == 5 ? "LEARN_TOUCH_FINISH" : "LEARN_TOUCH_INSTRUCTIONS"));
            // Stored as soon as step 5 begins, so a player who leaves during the closing texts is
            // not taught again. By default these texts stay 2 x 2 = 4 seconds each before they
            // fade.
            ZUBUserData::sharedZUBUserData()->setBoolForKey(ArcadeScores::key("LEARN_MODE_OFF"), true);
            advanceAfter(2 * hold);
            break;
        case kLearnFirstLevel:
            // The step is switched off before the level starts, and the return leaves the label
            // empty of new text, as it was faded out by nextLearnMode.
            learnStep_ = kLearnOff;
            startLevel();
            return;
        default: break;
    }
    learnLabel_->setString(withLevel(text, timings_.level));
    learnLabel_->runAction(fadeTo(1, 255));
}

// Levels

void LayerGameSplitRun::startLevel() {
    if (scoreLabel_) scoreLabel_->runAction(fadeTo(kScoreLabelIn, 255));
    // Restarting the road makes it take up the new level's duration at once instead of after its
    // current step.
    stopRoad();
    animateRoad();
    for (Node* node : {static_cast<Node*>(line_), static_cast<Node*>(runner1_), static_cast<Node*>(runner2_)})
        reorderChild(node, node->zOrder());
    // Besides the old fades this drops a call to createObstaclesLevel that has not run yet, so a
    // level is not built twice.
    levelLabel_->stopAllActions();
    levelLabel_->setString("Level " + std::to_string(timings_.level));
    // The obstacles are created when the label is fully shown, after 1 second, and begin to fall
    // while it fades for 3 more.
    levelLabel_->runAction(
        sequence(fadeTo(kLevelLabelIn, 255), call([this] { createObstaclesLevel(); }), fadeTo(kLevelLabelOut, 0)));
}

// Starts two endless actions, one for scale and one for opacity, under the same tag.
// stopActionByTag therefore has to be called twice to end a pulse.
void LayerGameSplitRun::pulse(Sprite* node, float lowScale, float highScale, float duration, int fade1, int fade2,
                              float fadeDuration) {
    node->runAction(repeatForever(sequence(scaleTo(duration, lowScale), scaleTo(duration, highScale))))
        ->setTag(kPulseTag);
    node->runAction(
            repeatForever(sequence(fadeTo(fadeDuration, byteOpacity(fade1)), fadeTo(fadeDuration, byteOpacity(fade2)))))
        ->setTag(kPulseTag);
}

// Builds one obstacle, or a mirrored pair, with its bottom at y, and sets it falling. The height
// goes back through h for the caller's stacking. x is read as well as written: an orientation
// unknown here keeps the x of the obstacle before.
void LayerGameSplitRun::addObstacle(const ObstacleType& type, float& x, float y, float& h) {
    const ZUBSettings& s = settings();
    const bool tint = s.boolForKey(key("OBSTACLES_ENABLE_COLOR_OVERLAY"));
    const Color3B overlay = s.colorForKey(key("OBSTACLES_COLOR_OVERLAY"), Color3B::white());
    const float w = window_.width, c = course_.heightScalar, d = timings_.duration, r = timings_.ratio();
    const float small = scale_ * course_.scalePercent;
    const std::string image =
        ZUBUtils::getFilePath(ZUBUtils::fileImgExt(type.image)).value_or(ZUBUtils::fileImgExt(type.image));

    const auto make = [&] {
        Sprite* sprite = Sprite::create(image);
        sprite->setTag(kStillInPlay);
        addChild(sprite);
        if (tint) sprite->setColor(overlay);
        obstacles_.push_back(sprite);
        sprite->setScale(small);
        return sprite;
    };
    const auto fallAndPulse = [&](Sprite* sprite) {
        // The factor c lengthens path and time alike, so the speed stays one window height per
        // duration: with height 1000, d = 2 and c = 20, 20000 points take 40 seconds, 500 a
        // second. The line uses the same formula, which keeps the gaps constant.
        sprite->runAction(moveBy(c * d, Vec2(0, -window_.height * c)))->setTag(kFallTag);
        const float b = course_.blinkSpeed;
        if (b > 0) pulse(sprite, small, scale_, b * r, course_.blinkFade1, course_.blinkFade2, b * r);
    };

    Sprite* first = make();
    const float sw = boxWidth(first);
    h = boxHeight(first);
    const std::string& o = type.orientation;
    if (o == "RIGHT" || o == "RIGHTANDLEFT" || o == "LEFTANDRIGHT") {
        // Flush with the right edge: an obstacle 200 wide in a window of 1000 stands at 900, or at
        // 1000 when half of it is to stick out.
        x = w - sw / 2;
        if (o == "LEFTANDRIGHT") first->setFlippedX(true);
        if (type.halfOut) x += sw / 2;
        // The two moves cancel out and are sideways, so they combine with the fall without
        // drifting.
        if (type.inAndOut)
            first->runAction(repeatForever(
                sequence(moveBy(type.inAndOutSpeed, Vec2(sw, 0)), moveBy(type.inAndOutSpeed, Vec2(-sw, 0)))));
    } else if (o == "LEFT") {
        x = sw / 2;
        if (type.halfOut) x -= sw / 2;
        if (type.inAndOut)
            first->runAction(repeatForever(
                sequence(moveBy(type.inAndOutSpeed, Vec2(-sw, 0)), moveBy(type.inAndOutSpeed, Vec2(sw, 0)))));
    } else if (o == "CENTER") {
        x = w / 2;
    }
    first->setPosition(x, y + h / 2);
    if (type.rotatePerSecond != 0) first->runAction(repeatForever(rotateBy(1, type.rotatePerSecond)));
    fallAndPulse(first);

    if (!type.isPair()) return;
    // A pair scores once, through its second sprite.
    first->setTag(kDone);
    Sprite* second = make();
    // Mirrored about the middle, so a first sprite at 900 puts its partner at 100; the partner
    // also turns the other way.
    second->setPosition(w - x, y + h / 2);
    second->setFlippedX(o == "RIGHTANDLEFT");
    if (type.rotatePerSecond != 0) second->runAction(repeatForever(rotateBy(1, -type.rotatePerSecond)));
    fallAndPulse(second);
}

void LayerGameSplitRun::createObstaclesLevel() {
    removeAllObstacles();
    // Set after removeAllObstacles, which clears the flag; the other way round gameCheck would
    // ignore the new obstacles.
    obstaclesActive_ = true;
    types_ = SplitRunCourse::readTypes(settings(), style_.prefix);
    const int n =
        SplitRunCourse::typesOfLevel(settings(), style_.prefix, timings_.level, static_cast<int>(types_.size()));
    // The stack begins at the window's top edge and grows upward. With height 1000, a gap of 0.3
    // and obstacles 100 high, the bottoms lie at 1000, 1400 and 1800.
    float y = window_.height;
    const float gap = timings_.gap * window_.height;
    // A level's first obstacle of no known orientation stands in the middle.
    float x = window_.width / 2;
    int previous = -1;
    // A limit under 2 leaves the first type alone, so there is something to draw whenever a type exists.
    if (!types_.empty()) {
        int k = 0;
        for (; SplitRunCourse::moreObstacles(course_, timings_.level, k); ++k) {
            const int i = SplitRunCourse::drawType(types_, n, previous, SplitRunCourse::thousandths);
            float h = 0;
            addObstacle(types_[static_cast<std::size_t>(i)], x, y, h);
            // The height comes back from addObstacle, so the gap is the free space between two
            // obstacles, not the distance of their middles.
            y += gap + h;
            previous = i;
        }
        if (k >= SplitRunCourse::kMostObstacles)
            logWarning("split run: level {} asks for more than {} obstacles; it gets {}", timings_.level,
                       SplitRunCourse::kMostObstacles, SplitRunCourse::kMostObstacles);
    } else {
        logWarning("split run: level {} has no obstacle to draw", timings_.level);
    }

    const float d = timings_.duration, c = course_.heightScalar;
    line_->stopAllActions();
    // Back in play, the line can trigger the next level again. It stands one gap above the last
    // obstacle, so the player passes that one first.
    line_->setTag(kStillInPlay);
    line_->setOpacity(255);
    line_->setScale(scale_);
    line_->setPosition(window_.width / 2, y + boxHeight(line_) / 2);
    line_->runAction(moveBy(c * d, Vec2(0, -window_.height * c)))->setTag(kFallTag);
    // The share is divided out to get a larger size, with 0 guarded: a scale of 1.5 and a share of
    // 0.75 swell the line to 2.
    const float high = course_.scalePercent > 0 ? scale_ / course_.scalePercent : scale_;
    const float b = course_.blinkSpeed * timings_.ratio();
    line_->runAction(
        repeatForever(sequence(scaleTo(course_.lineBlinkSpeed, high), scaleTo(course_.lineBlinkSpeed, scale_))));
    line_
        ->runAction(repeatForever(
            sequence(fadeTo(b, byteOpacity(course_.blinkFade1)), fadeTo(b, byteOpacity(course_.blinkFade2)))))
        ->setTag(kPulseTag);
}

void LayerGameSplitRun::nextLevel() {
    ZUBRenderTexture::sharedZUBRenderTexture()->refreshRenderTexture();
    // The timings move on first, because startLevel reads the level number and the duration from
    // them.
    SplitRunCourse::nextLevel(course_, timings_);
    startLevel();
}

void LayerGameSplitRun::gameCheck() {
    if (kind_ != SplitRunKind::SplitRun || failed_ || !playing_) return;
    const float d = timings_.duration;
    // Middles are compared, and the kDone tag set below lets a crossing count once, although the
    // line stays under the runners for further checks.
    if (line_->tag() < 0 && line_->position().y <= runner1_->position().y) {
        line_->setTag(kDone);
        playSetting("GAME_NEXT_LEVEL_SOUND_FILENAME", "next_level.mp3");
        // This also stops the line and makes it invisible, so the line's closing actions have to
        // be started afterwards.
        removeAllObstacles();
        const float high = course_.scalePercent > 0 ? scale_ / course_.scalePercent : scale_;
        const float b = course_.lineBlinkSpeed;
        // d x runnerPosition is about the time the rest of the way takes at falling speed, and
        // levelSpeedUp scales it: 2 x 0.3 x 0.5 = 0.3 seconds. The next level starts when the line
        // has left the window.
        line_->runAction(sequence(
            moveTo(d * course_.runnerPosition * course_.levelSpeedUp, Vec2(line_->position().x, -boxHeight(line_))),
            call([this] { nextLevel(); })));
        line_->runAction(repeatForever(sequence(scaleTo(b, high), scaleTo(b, scale_))));
        line_->runAction(repeatForever(
            sequence(fadeTo(b, byteOpacity(course_.lineFade1)), fadeTo(b, byteOpacity(course_.lineFade2)))));
    }
    if (obstacles_.empty() || !obstaclesActive_ || runner1_->tag() >= 1 || runner2_->tag() >= 1) return;

    // The lower edge of the lower runner counts, so an obstacle scores after it has passed both.
    // With that edge at 245, an obstacle at 200 and 60 high has its top at 230 and earns its
    // point.
    const float runnersBottom =
        std::min(runner1_->position().y - boxHeight(runner1_) / 2, runner2_->position().y - boxHeight(runner2_) / 2);
    for (Sprite* obstacle : obstacles_) {
        if (obstacle->tag() == kDone) continue;
        if (obstacle->position().y + boxHeight(obstacle) / 2 >= runnersBottom) continue;
        obstacle->setTag(kDone);
        addPoint();
        // Two calls for the two actions of pulse; an opacity pulse left running would work against
        // the fade out below.
        obstacle->stopActionByTag(kPulseTag);
        obstacle->stopActionByTag(kPulseTag);
        obstacle->runAction(fadeTo(d * 0.25f, 0));
    }
    // One hit ends the round, so the second runner is tested when the first is clear, and hit is
    // not called twice in one check.
    if (checkCollision(runner1_))
        hit(runner1_);
    else if (checkCollision(runner2_))
        hit(runner2_);
}

bool LayerGameSplitRun::checkCollision(Sprite* runner) {
    return PixelCollision::check(runner, obstacles_);
}

void LayerGameSplitRun::hit(Sprite* runner) {
    disableTouches();
    // Set at once, so gameCheck and the touch handlers stand still during the half second before
    // gameFailed is called.
    failed_ = true;
    updateLastScore();
    stopAllObstacles();
    Sprite* other = runner == runner1_ ? runner2_ : runner1_;
    reorderChild(runner1_, runner1_->zOrder());
    reorderChild(other, other->zOrder());
    // The runner that was hit is reordered last, so that it is drawn over the other one while it
    // grows.
    reorderChild(runner, runner->zOrder());
    playSoundEffectGameOver();
    runner1_->setTag(kDone);
    runner2_->setTag(kDone);
    runner->stopAllActions();
    other->stopAllActions();
    const float unscaled = runner->contentSize().height;
    // The picture grows to twice the window's height: 100 points in a window of 1000 need a scale
    // of 20. A picture without height keeps its scale instead of dividing by 0.
    const float grown = unscaled > 0 ? 2 * window_.height / unscaled : runner->scaleX();
    runner->runAction(
        sequence(together(moveTo(kHitMove, Vec2(window_.width / 2, window_.height / 2)), scaleTo(kHitMove, grown)),
                 call([this] { gameFailed(); }), fadeTo(kHitFade, 0)));
    other->runAction(fadeTo(kOtherFade, 0));
    trail1_->setVisible(false);
    trail2_->setVisible(false);
}

void LayerGameSplitRun::gameFailed() {
    ArcadeScreen::gameFailed();
}

void LayerGameSplitRun::showSplashScreen() {
    const ZUBSettings& s = settings();
    splash_->stopAllActions();
    splash_->setVisible(true);
    splash_->setOpacity(0);
    reorderChild(splash_, splash_->zOrder());
    // With the default times the splash appears and begins to fade at once, a flash of 0.3
    // seconds.
    splash_->runAction(sequence(fadeTo(s.floatForKey(key("FAILURE_SPLASH_SCREEN_FADE_IN_DURATION"), 0), 255),
                                delay(s.floatForKey(key("FAILURE_SPLASH_SCREEN_DELAY_DURATION"), 0)),
                                fadeTo(s.floatForKey(key("FAILURE_SPLASH_SCREEN_FADE_OUT_DURATION"), 0.3f), 0)));
}

// The list is emptied together with the nodes, so later checks do not reach removed sprites. The
// line is kept and just hidden; createObstaclesLevel makes it visible again.
void LayerGameSplitRun::removeAllObstacles() {
    for (Sprite* obstacle : obstacles_) {
        obstacle->stopAllActions();
        obstacle->removeFromParent(true);
    }
    obstacles_.clear();
    line_->stopAllActions();
    line_->setOpacity(0);
    obstaclesActive_ = false;
}

void LayerGameSplitRun::stopAllObstacles() {
    // The fall alone is stopped, so after a hit the obstacles stay in place but go on pulsing.
    for (Sprite* obstacle : obstacles_) obstacle->stopActionByTag(kFallTag);
    line_->stopAllActions();
}

void LayerGameSplitRun::removeAllObstaclesOnFailure(bool continuing) {
    // continueGame clears failed_ right away while the old obstacles are still falling; this flag
    // keeps gameCheck from scoring them or finding new hits until the next level is built.
    obstaclesActive_ = false;
    const float c = course_.heightScalar, d = timings_.duration;
    for (Sprite* obstacle : obstacles_) {
        obstacle->stopActionByTag(kFallTag);
        obstacle->stopActionByTag(kPulseTag);
        obstacle->stopActionByTag(kPulseTag);
        obstacle->runAction(moveBy(c * d, Vec2(0, -window_.height * c)));
        obstacle->runAction(scaleTo(c * d, 2 * scale_));
        obstacle->runAction(fadeTo(kClearedFade, 0));
    }
    // The line falls again below and may pass the runners before it is removed; marked as done, it
    // does not start the next level.
    line_->setTag(kDone);
    line_->stopAllActions();
    line_->runAction(moveBy(c * d, Vec2(0, -window_.height * c)));
    if (course_.lineFadeWhenCross) line_->runAction(fadeTo(kClearedFade, 0));
    // The wait is as long as the fade, so the sprites are removed when they can no longer be seen.
    // Touches, which hit disabled, come back at the same moment, whether the round goes on or not.
    runAction(sequence(delay(kClearedFade), call([this, continuing] {
                           removeAllObstacles();
                           enableTouches();
                           if (continuing) continueGamePlay();
                       })));
}

void LayerGameSplitRun::continueGamePlay() {
    // Neither the score nor the timings are touched, so the player goes on with the points earned
    // and repeats the level that was lost.
    initGameData();
    resetRunner();
    handleGamePlayTouches({}, Steering::Recompute);
    startLevel();
}

void LayerGameSplitRun::continueGame() {
    removeAllObstaclesOnFailure(true);
    // The road rests while the field is cleared; startLevel sets it going again.
    stopRoad();
    failed_ = false;
    ZUBUtils::setIsGamePlayOn(true);
}

void LayerGameSplitRun::giveUpGame() {
    // Clears the field as for a continued round but starts no level; once the obstacles are gone,
    // playPressed accepts a new press.
    removeAllObstaclesOnFailure(false);
}

// The road

void LayerGameSplitRun::animateRoad() {
    // Moves the road in steps. In a step the whole stack sinks by the part of the lowest tile that
    // is above the bottom edge; then this method runs again, puts that tile on top and plans the
    // next step. It can be called at any moment, since it starts from where the tiles are.
    if (road_.empty() || kind_ != SplitRunKind::SplitRun) return;
    const auto bottom = [](const Sprite* t) { return t->position().y - boxHeight(t) / 2; };
    const auto top = [](const Sprite* t) { return t->position().y + boxHeight(t) / 2; };
    for (int i = 0; i < kMostTiles; ++i) {
        Sprite* lowest =
            *std::min_element(road_.begin(), road_.end(), [&](auto* a, auto* b) { return bottom(a) < bottom(b); });
        // A tile whose top has reached the bottom edge goes on top: so no step is ever of zero length.
        if (top(lowest) > 0) break;
        Sprite* highest =
            *std::max_element(road_.begin(), road_.end(), [&](auto* a, auto* b) { return top(a) < top(b); });
        lowest->setPosition(window_.width / 2, top(highest) + boxHeight(lowest) / 2);
    }
    Sprite* lowest =
        *std::min_element(road_.begin(), road_.end(), [&](auto* a, auto* b) { return bottom(a) < bottom(b); });
    const float t = top(lowest);
    // The road runs at half the obstacles' speed: with a window of 1000, a duration of 2 and 300
    // to go it takes 1.2 seconds, 250 a second against their 500.
    const float seconds = 2 * timings_.duration * t / window_.height;
    for (std::size_t i = 0; i < road_.size(); ++i) {
        road_[i]->stopAllActions();
        // A single tile carries the call, so the next step is planned once and not once for each
        // tile.
        if (i == 0)
            road_[i]->runAction(sequence(moveBy(seconds, Vec2(0, -t)), call([this] { animateRoad(); })));
        else
            road_[i]->runAction(moveBy(seconds, Vec2(0, -t)));
    }
}

void LayerGameSplitRun::stopRoad() {
    // This drops the call that plans the next step too, so the road rests until animateRoad is
    // called again.
    for (Sprite* tile : road_) tile->stopAllActions();
}
