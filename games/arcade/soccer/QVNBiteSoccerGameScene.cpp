/*
 * Runs a biting game against the clock: the player steers one biter by touch, each frame compares
 * its box with those of the victims, and bites feed both the score and the time. The field is
 * built at once, but play begins only when a countdown ends, both on entering the scene and after
 * a continue. clock_ counts the bites and the time and reports when a bonus is due and when time
 * is up. When it runs out, play stops and the offers follow after a short delay.
 */
#include "games/arcade/soccer/QVNBiteSoccerGameScene.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/input/Touch.h"
#include "engine/scene/Director.h"
#include "framework/services/ZUBAudioManager.h"
#include "framework/settings/ZUBSettings.h"
#include "framework/utils/ZUBUtils.h"
#include "games/arcade/common/NodeBox.h"
#include "games/arcade/splitrun/LayerGameSplitRun.h"

using namespace engine;
using arcade::boxWidth;

namespace {

ZUBSettings& settings() {
    return *ZUBSettings::sharedZUBSettings();
}

constexpr float kCountFade = 1, kCountScale = 6;
constexpr float kBonusFlight = 1.2f, kBonusShrink = 0.24f, kBonusScale = 3;
constexpr float kPulse = 0.3f, kPulseScale = 1.2f;
constexpr float kHurryBlink = 5;
constexpr int kHurryBlinks = 15;
constexpr float kOffersDelay = 1;
// Labels are never drawn smaller than this, whatever size the icon gives them.
constexpr float kSmallestFont = 12;

float right(const Node* node) {
    return node ? node->boundingBox().maxX() : 0;
}

}  // namespace

Scene* QVNBiteSoccerGameScene::scene() {
    Scene* scene = Scene::create();
    if (QVNBiteSoccerGameScene* layer = create()) scene->addChild(layer);
    return scene;
}

QVNBiteSoccerGameScene* QVNBiteSoccerGameScene::create() {
    return make<QVNBiteSoccerGameScene>();
}

QVNBiteSoccerGameScene::QVNBiteSoccerGameScene()
    : ArcadeGameScene("SOCCERBITE_", [] { return QVNBiteSoccerScene::scene(); }) {}

QVNBiteSoccerGameScene::~QVNBiteSoccerGameScene() {
    victims_.clear();
}

bool QVNBiteSoccerGameScene::init() {
    if (!Layer::init()) return false;
    window_ = Director::shared().visibleSize();
    // The settings and the clock must be ready before the players and the head-up display, which
    // read them.
    loadInfo();
    preloadSounds();
    background_ = Sprite::create(imageFor("SOCCERBITE_BACKGROUND_IMAGE_FILENAME"));
    const Size picture = background_->contentSize();
    // A picture without a size would divide by zero; each side is scaled on its own to fill the
    // window.
    if (picture.width > 0 && picture.height > 0) {
        background_->setScaleX(window_.width / picture.width);
        background_->setScaleY(window_.height / picture.height);
    }
    background_->setPosition(window_.width / 2, window_.height / 2);
    addChild(background_);
    loadCoinsMenu();
    initPlayers();
    initHeadUp();
    return true;
}

void QVNBiteSoccerGameScene::loadInfo() {
    settings_ = SoccerSettings::read(settings());
    clock_ = SoccerClock(static_cast<float>(settings_.startTime), settings_.bitesForReward, settings_.timeReward);
    offer_.limit = settings_.continueLimit;
    offer_.setPrice(settings_.continuePrice);
}

void QVNBiteSoccerGameScene::preloadSounds() {
    ZUBAudioManager* audio = SharedZUBAudioManager();
    for (auto [name, fallback] : {std::pair{"SOCCERBITE_SOUND_TIMER", "timer.mp3"},
                                  {"SOCCERBITE_SOUND_START", "whistle_start.mp3"},
                                  {"SOCCERBITE_SOUND_END", "whistle_end.mp3"},
                                  {"SOCCERBITE_SOUND_BITE", "bite.mp3"},
                                  {"SOCCERBITE_SOUND_SCREAM", "man_scream.mp3"}}) {
        const std::string file = soundFor(name, fallback);
        if (!file.empty()) audio->preloadEffect(file.c_str());
    }
}

void QVNBiteSoccerGameScene::initPlayers() {
    const float h = window_.height;
    // Speeds are set as a share of the window's height: 0.5 of a window 600 high gives 300.
    biter_ = QVNSoccerBiter::create(h * settings_.biterSpeedPercent);
    biter_->setPosition(window_.width / 2, h / 2);
    addChild(biter_);
    biter_->pauseTimersAndActions();
    int count = settings_.players;
    // A count outside the range is reported and pulled to the nearer end: -3 becomes 0.
    if (count < 0 || count > kMostPlayers) {
        logWarning("soccer: {} players asked for; the field takes 0 to {}", count, kMostPlayers);
        count = std::clamp(count, 0, kMostPlayers);
    }
    for (int i = 0; i < count; ++i) {
        QVNSoccerVictim* victim = QVNSoccerVictim::create(h * settings_.victimSpeedPercent);
        // Off the field until its first crossing.
        const Size size = victim->contentSize();
        victim->setPosition(-size.width, -size.height);
        addChild(victim);
        victims_.push_back(victim);
        // Separate waits of 0.1 to 1 second keep the victims from all setting off together. The
        // action runs on the victim, so pauseGame holds the wait as well.
        victim->runAction(sequence(delay(randomRange(0.1f, 1)), call([victim] { victim->startMove(); })));
    }
}

void QVNBiteSoccerGameScene::initHeadUp() {
    const ZUBSettings& s = settings();
    gap_ = ZUBUtils::isHD() ? 15 : 7.5f;
    timerIcon_ = Sprite::create(imageFor("SOCCERBITE_TIMER_IMAGE_FILENAME", "timer2"));
    const Size icon = timerIcon_->contentSize();
    timerIcon_->setPosition(0.05f * window_.width + icon.width / 2, window_.height - icon.height / 2);
    addChild(timerIcon_);

    const std::string font = s.valueForKey("SOCCERBITE_SCORE_FONTNAME");
    // An icon 25 high gives 32.5, cut to 32; one 8 high gives 10, which the smallest font raises
    // to 12.
    const float size = std::max(kSmallestFont, static_cast<float>(static_cast<int>(icon.height * 1.3f)));
    const auto makeLabel = [&](const std::string& text, const char* fill, const char* strokeOn, const char* stroke) {
        Label* label = Label::create(text, font, size);
        label->setColor(s.colorForKey(fill, Color3B::white()));
        if (s.boolForKey(strokeOn, false)) label->enableStroke(s.colorForKey(stroke, Color3B(0, 0, 0)), 2);
        addChild(label);
        return label;
    };
    timerLabel_ = makeLabel(std::to_string(clock_.shownSeconds()), "SOCCERBITE_TIMER_COLOR_FILL",
                            "SOCCERBITE_TIMER_STROKE_ENABLE", "SOCCERBITE_TIMER_COLOR_STROKE");
    // showTime compares against this length to see whether the row has to be laid out again.
    timerTextLength_ = timerLabel_->string().size();
    scoreIcon_ = Sprite::create(imageFor("SOCCERBITE_SCORE_IMAGE_FILENAME", "jew_score1"));
    addChild(scoreIcon_);
    scoreLabel_ = makeLabel("0", "SOCCERBITE_SCORE_COLOR_FILL", "SOCCERBITE_SCORE_STROKE_ENABLE",
                            "SOCCERBITE_SCORE_COLOR_STROKE");
    reOrder();
}

// Lays the row out from left to right. Each item is placed from the right edge of the one before
// it, so the order matters: with an edge at 80, a gap of 7.5 and a label 40 wide, the centre comes
// to 107.5.
void QVNBiteSoccerGameScene::reOrder() {
    const float y = timerIcon_->position().y;
    timerLabel_->setPosition(right(timerIcon_) + gap_ + boxWidth(timerLabel_) / 2, y);
    scoreIcon_->setPosition(right(timerLabel_) + gap_ + boxWidth(scoreIcon_) / 2, y);
    scoreLabel_->setPosition(right(scoreIcon_) + gap_ + boxWidth(scoreLabel_) / 2, y);
}

// Pausing and the countdown

void QVNBiteSoccerGameScene::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    pauseGame();
    if (mayResume(failed_)) startCountdown();
}

// Stops the frame update, the timer and the players, but not the actions of the layer itself: the
// countdown and the delayed offers run on it while play is paused.
void QVNBiteSoccerGameScene::pauseGame() {
    setEnableLayer(false);
    unscheduleUpdate();
    unschedule("timer");
    playing_ = false;
    biter_->pauseTimersAndActions();
    for (QVNSoccerVictim* victim : victims_) victim->pauseTimersAndActions();
}

void QVNBiteSoccerGameScene::resumeGame() {
    playSound("SOCCERBITE_SOUND_START", "whistle_start.mp3");
    SharedZUBAudioManager()->resumeBackgroundMusic();
    setEnableLayer(true);
    scheduleUpdate();
    schedule(
        "timer", [this](float dt) { updateTimer(dt); }, kTimerInterval);
    playing_ = true;
    biter_->resumeTimersAndActions();
    for (QVNSoccerVictim* victim : victims_) victim->resumeTimersAndActions();
}

void QVNBiteSoccerGameScene::startCountdown() {
    // A countdown still running is dropped first; two chains would both lower countdown_ and the
    // numbers would skip.
    stopActionByTag(kCountdownTag);
    countdown_ = kCountdownStart;
    startAction();
}

void QVNBiteSoccerGameScene::startAction() {
    // Lowered before it is tested, so the start value itself is not shown: a start of 4 would show
    // 3, 2 and 1. Each number queues the next call one second later, until 0 starts play.
    if (--countdown_ == 0) {
        countdown_ = kCountdownStart;
        resumeGame();
        return;
    }
    playSound("SOCCERBITE_SOUND_TIMER", "timer.mp3");
    Label* count = Label::create(std::to_string(countdown_), "Helvetica", ZUBUtils::isHD() ? 60 : 30);
    count->setPosition(window_.width / 2, window_.height / 2);
    addChild(count);
    count->runAction(sequence(together(scaleTo(kCountFade, kCountScale), fadeTo(kCountFade, 0)), removeSelf()));
    runAction(sequence(delay(1), call([this] { startAction(); })))->setTag(kCountdownTag);
}

// Steering

void QVNBiteSoccerGameScene::touchesBegan(const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    biter_->startWalk("SOCCERBITE_BITER_PLAYER_IMAGE_FILENAME");
    biter_->moveToPoint(convertToNodeSpace(touches.front()->location()));
}

void QVNBiteSoccerGameScene::touchesMoved(const std::vector<Touch*>& touches) {
    // A drag can report many points, so re-aiming waits for kReaimInterval to pass. The time is
    // added up in update, so the wait runs only while play does.
    if (touches.empty() || sinceReaim_ < kReaimInterval) return;
    sinceReaim_ = 0;
    biter_->moveToPoint(convertToNodeSpace(touches.front()->location()));
}

void QVNBiteSoccerGameScene::touchesEnded(const std::vector<Touch*>&) {
    biter_->stopActionByTag(QVNSoccerPlayer::kWalkTag);
}

// Bites and time

bool QVNBiteSoccerGameScene::checkCollition(Rect rect) const {
    return biter_->boundingBox().intersects(rect);
}

void QVNBiteSoccerGameScene::update(float dt) {
    for (QVNSoccerVictim* victim : victims_) {
        // A victim already bitten is passed over, or it would count again in each frame in which
        // the boxes still touch. Several victims may be bitten in one frame.
        if (victim->isBitten() || !checkCollition(victim->boundingBox())) continue;
        increaseBites();
        biter_->reportCollision(victim);
    }
    sinceReaim_ += dt;
}

void QVNBiteSoccerGameScene::increaseBites() {
    const bool bonus = clock_.bite();
    scoreLabel_->setString(std::to_string(clock_.bites()));
    scoreLabel_->setPosition(right(scoreIcon_) + 0.1f * boxWidth(scoreIcon_) + boxWidth(scoreLabel_) / 2,
                             scoreLabel_->position().y);
    if (!bonus) return;
    Label* plus = Label::create("+" + std::to_string(static_cast<int>(clock_.reward())), timerLabel_->fontName(),
                                timerLabel_->fontSize());
    plus->setColor(timerLabel_->color());
    plus->setPosition(window_.width / 2, window_.height / 2);
    plus->setOpacity(255);
    plus->setScale(kBonusScale);
    addChild(plus);
    const Vec2 timer = timerLabel_->position();
    // The time is added when the label lands on the timer after 1.2 seconds, not at the bite. The
    // second control point and the end are both the timer's place; the label shrinks from 3 to 1
    // in the first 0.24 seconds of the flight.
    plus->runAction(
        sequence(together(fadeTo(kBonusFlight, 0),
                          bezierTo(kBonusFlight, Vec2(plus->position().x, 0.9f * window_.height), timer, timer),
                          scaleTo(kBonusShrink, 1)),
                 call([this] { addTime(); }), removeSelf()));
}

void QVNBiteSoccerGameScene::showTime() {
    timerLabel_->setString(std::to_string(clock_.shownSeconds()));
    // Going from 10 to 9 drops a digit and changes the width, so the items to the right have to
    // move. With an equal count of digits the row stays put.
    if (timerLabel_->string().size() != timerTextLength_) {
        timerTextLength_ = timerLabel_->string().size();
        reOrder();
    }
}

void QVNBiteSoccerGameScene::addTime() {
    playSound("SOCCERBITE_SOUND_TIMER", "timer.mp3");
    clock_.addReward();
    // Ends a hurry blink or an earlier pulse. Either may stop midway with the label hidden or
    // enlarged, so its visibility, opacity and scale are set back.
    timerLabel_->stopAllActions();
    timerLabel_->setVisible(true);
    timerLabel_->setOpacity(255);
    timerLabel_->setScale(1);
    showTime();
    timerLabel_->runAction(sequence(scaleTo(kPulse, kPulseScale), scaleTo(kPulse, 1)));
    increaseSpeed();
}

void QVNBiteSoccerGameScene::increaseSpeed() {
    for (QVNSoccerVictim* victim : victims_) {
        const float faster = victim->speed() + settings_.speedIncrease;
        // The increase may be negative. A victim at 20 with an increase of -30 would come to -10,
        // so it keeps its 20.
        if (faster >= 0) victim->setSpeed(faster);
    }
}

void QVNBiteSoccerGameScene::updateTimer(float dt) {
    // Adding returns before the label is touched, and Over leaves through gameFailed; only the
    // other two go on to show the time.
    switch (clock_.tick(dt)) {
        case SoccerClock::Tick::Adding: return;
        case SoccerClock::Tick::Over:
            unschedule("timer");
            gameFailed();
            return;
        case SoccerClock::Tick::Hurry:
            timerLabel_->stopAllActions();
            timerLabel_->runAction(blink(kHurryBlink, kHurryBlinks));
            break;
        case SoccerClock::Tick::Steady:
            timerLabel_->stopAllActions();
            timerLabel_->setOpacity(255);
            break;
    }
    showTime();
}

// The loss

void QVNBiteSoccerGameScene::gameFailed() {
    // Stays set until continueGame clears it; onEnterTransitionDidFinish passes it to mayResume
    // before any countdown.
    failed_ = true;
    playSound("SOCCERBITE_SOUND_END", "whistle_end.mp3");
    shake();
    SharedZUBAudioManager()->pauseBackgroundMusic();
    timerLabel_->stopAllActions();
    timerLabel_->setVisible(true);
    timerLabel_->setOpacity(255);
    pauseGame();
    runAction(sequence(delay(kOffersDelay), call([this] { showGameFailedOffers(); })));
}

void QVNBiteSoccerGameScene::continueGame() {
    // The new time is shown before the countdown, and play and music return only when that ends.
    clock_.continueWith(static_cast<float>(settings_.continueTime));
    showTime();
    failed_ = false;
    startCountdown();
}
