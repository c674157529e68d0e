/*
 * Runs the interception game on two clocks: a repeating timer sends volleys from a pool of reused
 * enemy rockets, and the frame update compares their boxes with those of the interceptors in
 * flight. Each volley adds to the stock of interceptors, and a tap spends one through the
 * launcher. An interception raises the score and, at certain scores, the volley size. Pausing and
 * resuming stop and restart both clocks together with the rockets. A loss resets the rockets and
 * waits for the offers, from which the player may continue.
 */
#include "games/arcade/rockets/LayerIronDome.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/input/Touch.h"
#include "engine/scene/Director.h"
#include "framework/app/GameApplication.h"
#include "framework/services/ZUBAds.h"
#include "framework/services/ZUBAudioManager.h"
#include "framework/settings/LeadingNumber.h"
#include "framework/settings/ZUBSettings.h"
#include "framework/utils/ZUBUtils.h"
#include "games/arcade/splitrun/LayerGameSplitRun.h"

using namespace engine;

namespace {

ZUBSettings& settings() {
    return *ZUBSettings::sharedZUBSettings();
}

constexpr float kOffersDelay = 1;
constexpr float kSmallestFont = 12;
const Color3B kLeaveColor(222, 57, 89);

}  // namespace

Scene* LayerIronDome::scene() {
    Scene* scene = Scene::create();
    if (LayerIronDome* layer = create()) scene->addChild(layer);
    return scene;
}

LayerIronDome* LayerIronDome::create() {
    return make<LayerIronDome>();
}

LayerIronDome::LayerIronDome() : ArcadeGameScene("IRONDOME_", [] { return LayerPlay::scene(); }) {}

LayerIronDome::~LayerIronDome() {
    pool_.clear();
    inFlight_.clear();
}

bool LayerIronDome::init() {
    if (!Layer::init()) return false;
    Director& director = Director::shared();
    window_ = director.visibleSize();
    setPosition(director.visibleOrigin());
    ZUBLoadOnce::sharedZUBLoadOnce();
    banner_ = ZUBAds::sharedZUBAds()->bannerheight();
    loadInfo();
    preloadSounds();
    const float w = window_.width, h = window_.height;

    background_ = Sprite::create(imageFor("IRONDOME_BACKGROUND_IMAGE_FILENAME"));
    const Size picture = background_->contentSize();
    if (picture.width > 0 && picture.height > 0) {
        background_->setScaleX(w / picture.width);
        background_->setScaleY(h / picture.height);
    }
    background_->setPosition(w / 2, h / 2);
    addChild(background_);
    loadCoinsMenu();
    gap_ = ZUBUtils::isHD() ? 15 : 7.5f;

    launcher_ = LQVNIronDome::create();
    launcher_->setPosition(0.7f * w, launcher_->contentSize().height / 2 + banner_);
    addChild(launcher_);
    launcher_->setCountAvailableRockets(available_);
    createQassams();

    city_ = LQVNCity::create();
    city_->setPosition(w - city_->contentSize().width / 2, cityPosition_ * h);
    addChild(city_);
    // Placed while the town has its full scale, as a bar above it is measured against the town's
    // box.
    placeLifeBar();
    // Enemy rockets aim at the lower left of the town: its box at a quarter of its size, a little raised.
    city_->setScale(0.25f);
    cityTarget_ = city_->boundingBox();
    cityTarget_.origin.y += ZUBUtils::isHD() ? 10 : 5;
    // Back to full size, since hits, taps and volleys all measure the town by its bounding box.
    city_->setScale(1);

    const ZUBSettings& s = settings();
    scoreIcon_ = Sprite::create(imageFor("IRONDOME_SCORE_IMAGE_FILENAME", "qassam"));
    const Size icon = scoreIcon_->contentSize();
    scoreIcon_->setPosition(icon.width / 2, h - 1.5f * icon.height);
    addChild(scoreIcon_);
    const float size = std::max(
        kSmallestFont,
        static_cast<float>(framework::wholeNumber(s.floatForKey("IRONDOME_SCORE_FONTSIZE_SCALAR", 3) * icon.height)));
    scoreLabel_ = Label::create("0", s.valueForKey("IRONDOME_SCORE_FONTNAME", "Helvetica"), size);
    scoreLabel_->setColor(s.colorForKey("IRONDOME_SCORE_COLOR_FILL", Color3B::white()));
    if (s.boolForKey("IRONDOME_SCORE_STROKE_ENABLE", false))
        scoreLabel_->enableStroke(s.colorForKey("IRONDOME_SCORE_COLOR_STROKE", Color3B(0, 0, 0)), 2);
    scoreLabel_->setPosition(scoreIcon_->boundingBox().maxX() + gap_ + scoreLabel_->contentSize().width / 2,
                             scoreIcon_->position().y);
    addChild(scoreLabel_);
    return true;
}

void LayerIronDome::loadInfo() {
    const ZUBSettings& s = settings();
    offer_.setPrice(s.integerForKey("IRONDOME_CONTINUE_GAME_PRICE", 1000));
    offer_.limit = s.integerForKey("IRONDOME_ALLOW_CONTINUTATION_LIMIT", 1);
    volleyMax_ = s.integerForKey("IRONDOME_QASSAM_VOLLEY_MAX", 3);
    ladder_ = VolleyLadder(s.integerForKey("IRONDOME_COUNT_ROCKET_HARDER_TO", 10), volleyMax_);
    extraOdds_ = s.integerForKey("IRONDOME_GET_EXTRA_ROCKERT", 6);
    qassamSpeedPercent_ = s.floatForKey("IRONDOME_QASSAM_SPEED_PERCENT", 0.3f);
    cityPosition_ = s.floatForKey("IRONDOME_LIVE_CITY_POSITION", 0.501f);
    lifeAbove_ = s.boolForKey("IRONDOME_LIVE_POWER_POSITION_ABOVE", false);
}

void LayerIronDome::preloadSounds() {
    ZUBAudioManager* audio = SharedZUBAudioManager();
    for (auto [name, fallback] : {std::pair{"IRONDOME_SOUND_QASSAM_LAUNCH_FILENAME", "launch_qassam.mp3"},
                                  {"IRONDOME_SOUND_EXPLOSION_QASSAM_OPEN_FILENAME", "open_expl.mp3"},
                                  {"IRONDOME_SOUND_EXPLOSION_QASSAM_CITY_FILENAME", "city_expl.mp3"},
                                  {"IRONDOME_SOUND_ROCKET_LAUNCH_FILENAME", "rocket_launch.mp3"},
                                  {"IRONDOME_SOUND_EXPLOSION_ROCKET_FILENAME", "air_expl.mp3"},
                                  {"IRONDOME_SOUND_CLICK_FILENAME", "click_false.mp3"}}) {
        const std::string file = soundFor(name, fallback);
        if (!file.empty()) audio->preloadEffect(file.c_str());
    }
}

void LayerIronDome::createQassams() {
    // The setting is a share of the window's width: 0.3 of a window 1000 wide gives 300. A share
    // of 0 or less leaves the rocket the speed it was created with.
    const float speed = window_.width * qassamSpeedPercent_;
    for (int i = 0; i < kPoolSize; ++i) {
        LQVNQassam* rocket = LQVNQassam::create();
        if (!rocket) continue;
        if (qassamSpeedPercent_ > 0) rocket->setSpeed(speed);
        pool_.push_back(rocket);
        addChild(rocket);
    }
}

void LayerIronDome::placeLifeBar() {
    LQVNLifeCity* bar = city_->lifeBar();
    if (!bar) return;
    addChild(bar);
    const Size size = bar->contentSize();
    if (!lifeAbove_) {
        bar->setPosition(size.width / 2, window_.height - size.height / 2);
        return;
    }
    // Above the town, no wider than it.
    const Rect town = city_->boundingBox();
    // A bar 200 wide over a town 150 wide is scaled to 0.75; a narrower bar keeps its size.
    const float scale = size.width > town.size.width && size.width > 0 ? town.size.width / size.width : 1;
    bar->setScale(scale);
    bar->setPosition(town.midX(), town.maxY() + scale * size.height / 2);
}

// Pausing

void LayerIronDome::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    // Stops everything first, so resumeGame starts from a halted state and schedules the timer and
    // the update once.
    pauseGame();
    if (mayResume(failed_)) resumeGame();
}

// Halts the volley timer, the frame update and the listed rockets. The layer's own actions go on,
// which the delayed offers of gameFailed depend on.
void LayerIronDome::pauseGame() {
    setEnableLayer(false);
    unscheduleUpdate();
    unschedule("volley");
    for (LQVNQassam* rocket : pool_) rocket->pauseTimersAndActions();
    for (LQVNDomeRocket* rocket : inFlight_) rocket->pauseTimersAndActions();
}

void LayerIronDome::resumeGame() {
    setEnableLayer(true);
    schedule(
        "volley", [this](float dt) { shotQassam(dt); }, kVolleyInterval);
    scheduleUpdate();
    for (LQVNQassam* rocket : pool_) rocket->resumeTimersAndActions();
    for (LQVNDomeRocket* rocket : inFlight_) rocket->resumeTimersAndActions();
}

// Volleys

void LayerIronDome::shotQassam(float) {
    const int n = VolleyLadder::draw(ladder_.size());
    // Stock is granted for the rockets drawn, before any of them is launched: a draw of 3 adds 3
    // interceptors, or 4 with the extra one.
    available_ += n + (VolleyLadder::extraInterceptor(extraOdds_) ? 1 : 0);
    launcher_->setCountAvailableRockets(available_);

    const bool hd = ZUBUtils::isHD();
    const float w = window_.width, h = window_.height;
    const Rect town = city_->boundingBox();
    const float apexY = town.maxY() + (hd ? 150 : 75);
    // With a window 1000 wide and the town's left edge at 800, the apexes lie between 400 and 500
    // across, and from 75 units above the town (150 on HD) to just under the window's top.
    const Rect apexRegion(0.4f * w, apexY, town.minX() - 0.7f * w, h - (hd ? 5 : 2) - apexY);
    const Rect hitRegion(cityTarget_.origin, Size(0.9f * cityTarget_.size.width, 0.7f * cityTarget_.size.height));
    // Starts 50 units left of the town and is 35 wide, so it ends 15 short of the town's edge; on
    // HD these numbers are twice as large.
    const Rect missRegion(town.minX() - (hd ? 100 : 50), town.minY() + (hd ? 20 : 10), hd ? 70 : 35, hd ? 10 : 5);
    for (int i = 0; i < n && !pool_.empty(); ++i) {
        LQVNQassam* rocket = pool_.front();
        if (rocket->isInFlight()) continue;
        const Vec2 apex = getRandomPointInRect(apexRegion);
        ++fired_;
        // fired_ counts across volleys, so rockets 10, 20, 30 and so on aim beside the town
        // whatever the volley sizes were.
        const Vec2 target = getRandomPointInRect(fired_ % kMissEvery == 0 ? missRegion : hitRegion);
        rocket->shot(apex, target);
        // A launched rocket goes to the back of the queue, which leaves the one launched longest
        // ago in front.
        pool_.pop_front();
        pool_.push_back(rocket);
    }
}

// Taps and interceptions

void LayerIronDome::touchesBegan(const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    const Vec2 world = touches.front()->location();
    const Vec2 at = convertToNodeSpace(world);
    if (available_ <= 0) {
        playSound("IRONDOME_SOUND_CLICK_FILENAME");
        return;
    }
    // Any height from the town's lower edge upwards counts as sky, over the whole width. Below it
    // a tap counts only on the launcher itself, and other taps cost nothing.
    const bool inSky = at.y >= city_->boundingBox().minY();
    if (!inSky && !launcher_->boundingBox().contains(at)) return;
    --available_;
    launcher_->setCountAvailableRockets(available_);
    LQVNDomeRocket* rocket = launcher_->launcheRocket(world);
    // A refilled tube may send off a rocket that is still flying on: it is listed once.
    if (rocket && std::find(inFlight_.begin(), inFlight_.end(), rocket) == inFlight_.end()) inFlight_.push_back(rocket);
}

void LayerIronDome::update(float) {
    // Interceptors back in their tubes, having missed, are in flight no more.
    std::erase_if(inFlight_, [](LQVNDomeRocket* rocket) { return !rocket->isInFlight(); });
    for (auto enemy = pool_.rbegin(); enemy != pool_.rend(); ++enemy) {
        LQVNQassam* rocket = *enemy;
        if (!rocket->isInFlight()) continue;
        const Rect target = rocket->boundingBox();
        for (auto it = inFlight_.begin(); it != inFlight_.end(); ++it) {
            LQVNDomeRocket* interceptor = *it;
            Rect box = interceptor->boundingBox();
            // The interceptor's box is in the launcher's space and the enemy's in the layer's, so
            // the corner goes through world space before the two are compared.
            box.origin = convertToNodeSpace(launcher_->convertToWorldSpace(box.origin));
            if (!box.intersects(target)) continue;
            rocket->interception();
            interceptor->detonation(true);
            // Takes the interceptor out of the search for the other enemy rockets, so it destroys
            // one at most. The iterator is invalid from here on, and the break below leaves the
            // loop before it is used again.
            inFlight_.erase(it);
            increaseScore();
            // The enemy rocket is gone: it scores once.
            break;
        }
    }
}

void LayerIronDome::increaseScore() {
    ++score_;
    // The ladder compares the score with its threshold for equality, so it has to be told of each
    // single point.
    ladder_.scored(score_);
    // The label is placed by its centre, so the left edge is kept and the centre moves: with the
    // edge at 100, a width growing from 20 to 40 shifts it from 110 to 120.
    const float left = scoreLabel_->boundingBox().minX();
    scoreLabel_->setString(std::to_string(score_));
    scoreLabel_->setPosition(left + scoreLabel_->boundingBox().size.width / 2, scoreLabel_->position().y);
}

bool LayerIronDome::damageToCity(Rect box, int damage) {
    // The box has to be in the layer's space, like the town's. False tells the caller that the
    // town was missed and took no damage.
    if (!city_->boundingBox().intersects(box)) return false;
    city_->damageToCity(damage);
    return true;
}

// The loss

void LayerIronDome::resetRockets() {
    for (LQVNQassam* rocket : pool_) rocket->setStartPosition();
    // Has to come before the list is cleared, as the interceptors in flight are found through it.
    for (LQVNDomeRocket* rocket : inFlight_) rocket->charge();
    inFlight_.clear();
    available_ = kStartInterceptors;
    launcher_->setCountAvailableRockets(available_);
}

void LayerIronDome::gameFailed() {
    // A second report of the fall, before the player continues, would shake the screen and queue
    // the offers again.
    if (failed_) return;
    failed_ = true;
    resetRockets();
    shake();
    SharedZUBAudioManager()->pauseBackgroundMusic();
    pauseGame();
    runAction(sequence(delay(kOffersDelay), call([this] { showGameFailedOffers(); })));
}

void LayerIronDome::continueGame() {
    city_->fullRepairCity();
    failed_ = false;
    resumeGame();
}

void LayerIronDome::keyBackClicked() {
    // Play stays halted while the popup is up; answerPopup resumes it unless the player leaves.
    pauseGame();
    ZUBPopUp::showPopup(ArcadeScreen::kPopupLeave, this,
                        settings().colorForKey("APP_MENU_BUTTON_CLOSE_APP_COLOR", kLeaveColor), "Exit Game",
                        "Do you want to\nexit the game?", ZUBPopUp::kButtonsBoth, ZUBPopUp::kAlignCentre);
}

bool LayerIronDome::answerPopup(int popupId, int button) {
    if (popupId != ArcadeScreen::kPopupLeave) return false;
    if (button == ZUBPopUp::kButtonOK)
        leaveToTitle();
    else
        resumeGame();
    return true;
}
