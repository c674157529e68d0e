/*
 * Gives arcade games their shared pictures, sounds and coin display, and carries a lost game from
 * the popup to a paid continue or back to the title. Popup answers return through one callback,
 * which either pays and resumes or stores the scores and leaves. The pending offer and the flag
 * for a shown popup link these steps, so that a detour through the coin store can lead back to the
 * same offer.
 */
#include "games/arcade/common/ArcadeGameScene.h"

#include <algorithm>
#include <climits>

#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/transitions/FlipTransition.h"
#include "framework/data/ZUBUserData.h"
#include "framework/services/ZUBAds.h"
#include "framework/services/ZUBAudioManager.h"
#include "framework/settings/ZUBSettings.h"
#include "framework/utils/ZUBUtils.h"
#include "games/arcade/common/ArcadeScores.h"

using namespace engine;

namespace {

constexpr float kShakeScale = 1.25f, kShakeStep = 0.075f;
constexpr float kTitleFlip = 0.3f;

ZUBSettings& settings() {
    return *ZUBSettings::sharedZUBSettings();
}

}  // namespace

// The title is passed as a function, so its scene is built only when the game is left.
ArcadeGameScene::ArcadeGameScene(std::string prefix, std::function<Scene*()> titleScene)
    : prefix_(std::move(prefix)), titleScene_(std::move(titleScene)) {}

ArcadeGameScene::~ArcadeGameScene() = default;

// An unset picture gives an empty string; a file that cannot be located gives its bare name, so
// callers can get a result that is not a full path.
std::string ArcadeGameScene::imageFor(const std::string& settingsKey, const std::string& fallback) {
    const std::string value = settings().valueForKey(settingsKey, fallback);
    if (value.empty()) {
        logInfo("arcade: no picture is set for {}", settingsKey);
        return {};
    }
    const std::string file = ZUBUtils::fileImgExt(value);
    return ZUBUtils::getFilePath(file).value_or(file);
}

std::string ArcadeGameScene::soundFor(const std::string& settingsKey, const std::string& fallback) {
    const std::string value = settings().valueForKey(settingsKey, fallback);
    if (value.empty()) return {};
    return ZUBUtils::getFilePath(value).value_or(value);
}

void ArcadeGameScene::playSound(const std::string& settingsKey, const std::string& fallback) {
    const std::string file = soundFor(settingsKey, fallback);
    if (!file.empty()) SharedZUBAudioManager()->playSoundEffect(file.c_str());
}

void ArcadeGameScene::setEnableLayer(bool enabled) {
    setTouchEnabled(enabled);
    setKeypadEnabled(enabled);
}

void ArcadeGameScene::loadCoinsMenu() {
    coins_ = ZUBCoins::create();
    if (!coins_) return;
    const Size size = coins_->contentSize();
    coins_->setPosition(window_.width - size.width / 2, window_.height - size.height / 2);
    // The button is off for taps, but CallBackZUBPopup can still call its action directly.
    coins_->setEnabled(false);
    coins_->setDelegate(this);
    addChild(coins_);
}

void ArcadeGameScene::shake() {
    // Two rounds of two steps take 0.3 s and end at scale 1, so the scene is left at its normal
    // size.
    runAction(repeat(sequence(scaleTo(kShakeStep, kShakeScale), scaleTo(kShakeStep, 1.0f)), 2));
}

void ArcadeGameScene::showGameFailedOffers() {
    ZUBUtils::setIsGamePlayOn(false);
    // One loss, one popup.
    if (offersShown_) return;
    offersShown_ = true;
    const ZUBSettings& s = settings();
    // Touches and keys stay off under the popup until CallBackZUBPopup turns them on again.
    setEnableLayer(false);
    offer_.setPrice(s.integerForKey(key("CONTINUE_GAME_PRICE"), 1000));
    // The popup takes an int, so a negative score is shown as 0 and one too large as INT_MAX.
    const int score = static_cast<int>(std::clamp<long long>(gameScore(), 0, INT_MAX));
    ArcadeScreen::showLossPopup(this, prefix_, offer_, score);
}

void ArcadeGameScene::showNotEnoughCoinsDialog() {
    setEnableLayer(false);
    ArcadeScreen::showNotEnoughCoinsPopup(this);
}

void ArcadeGameScene::payContinue() {
    // When payment does not go through, nothing resumes here; the callback opens the popup about
    // missing coins.
    if (!offer_.pay(coins_, [this] { showNotEnoughCoinsDialog(); })) return;
    ZUBUtils::setIsGamePlayOn(true);
    continueGame();
}

void ArcadeGameScene::giveUp() {
    ZUBAds::sharedZUBAds()->displayAdsRewardsOnGamePlay();
    // The offer is cleared before leaving, so a later return from the store does not bring the
    // popup back.
    offer_.used = 0;
    offer_.pending = false;
    endGame();
}

void ArcadeGameScene::endGame() {
    ArcadeScores scores = ArcadeScores::load();
    const long long score = gameScore();
    // Unlike the popup, the stored score keeps its sign: -5 stays -5, while 3,000,000,000 becomes
    // 2,147,483,647.
    scores.last = static_cast<int>(std::clamp<long long>(score, INT_MIN, INT_MAX));
    scores.storeLast();
    // The best is compared in full before it is stored.
    if (score > scores.best) scores.raiseBest(static_cast<int>(std::min<long long>(score, INT_MAX)));
    leaveToTitle();
}

void ArcadeGameScene::leaveToTitle() {
    setEnableLayer(false);
    // A game left after a paid continue is over: the title has no round to pause.
    ZUBUtils::setIsGamePlayOn(false);
    // Calling an empty std::function throws, so it is tested first.
    Scene* title = titleScene_ ? titleScene_() : nullptr;
    if (!title) {
        logWarning("arcade: no title scene to go back to");
        return;
    }
    Director::shared().replaceScene(
        FlipTransition::create(kTitleFlip, title, FlipAxis::Horizontal, FlipOrientation::RightOver));
}

void ArcadeGameScene::CallBackZUBPopup(int popupId, int button) {
    // Input is restored before the answer is handled, because a branch may open another popup that
    // turns it off again.
    setEnableLayer(true);
    switch (popupId) {
        case ArcadeScreen::kPopupNotEnoughCoins:
            // Closing this popup with an offer pending returns to the offer; otherwise the coins
            // button's action is run as if it had been pressed.
            if (button == ZUBPopUp::kButtonClose && offer_.pending)
                showGameFailedOffers();
            else if (coins_)
                coins_->btnCallBack(nullptr);
            return;
        case ArcadeScreen::kPopupContinueOffer:
            // Must be cleared before payContinue: if coins are missing, the way back goes through
            // showGameFailedOffers, which does nothing while the flag is set.
            offersShown_ = false;
            if (button == ZUBPopUp::kButtonOK)
                payContinue();
            else
                giveUp();
            return;
        case ArcadeScreen::kPopupGameOver:
            offersShown_ = false;
            giveUp();
            return;
        default: answerPopup(popupId, button);
    }
}

void ArcadeGameScene::CallBackZUBCoinsBeforeExitingStore() {
    // The balance may have changed in the store, so it is refreshed before the offer is shown
    // again.
    if (coins_) coins_->refresh();
    if (offer_.pending) showGameFailedOffers();
}
