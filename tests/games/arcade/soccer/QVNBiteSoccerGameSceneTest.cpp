/*
 * Plays whole rounds of the biting game in a real scene, driven by stepped time, touches and
 * popups. A test shows the scene with a table of settings, lets the countdown run out, then moves
 * victims onto the biter or lets the clock expire, and reads the result from the scene, its clock
 * and its popups. Coins and scores live in stores outside the scene, so they are read there after
 * a popup is answered. Play must have begun before bites are fed, which is why most tests start
 * through the same helper.
 */
#include <cmath>

#include "framework/data/ZUBUserData.h"
#include "framework/widgets/ZUBCoins.h"
#include "games/arcade/common/ArcadeScores.h"
#include "games/arcade/soccer/QVNBiteSoccerGameScene.h"
#include "tests/games/arcade/ArcadeSceneFixture.h"

using namespace engine;

namespace {

// The constructor registers a picture for each image name that the settings use, so these names
// and the ones in the table have to stay in step. The field picture is 640 x 960, and its height
// enters the speed check below.
class Soccer : public ArcadeSceneTest {
protected:
    Soccer() {
        picture("field", 640, 960);
        for (const char* name :
             {"biter1", "biter2", "victim1", "victim2", "cry1", "cry2", "jaw", "shut1", "shut2", "shut3"})
            picture(name, 40, 40);
        picture("watch", 30, 30);
        picture("tooth", 30, 30);
    }
    static framework::StringTable settings(framework::StringTable extra = {}) {
        framework::StringTable table = {{"APP_TYPE", "BITESOCCER"},
                                        {"COINS_INIT", "150"},
                                        {"SOCCERBITE_BACKGROUND_IMAGE_FILENAME", "field"},
                                        {"SOCCERBITE_BITER_PLAYER_IMAGE_FILENAME1", "biter1"},
                                        {"SOCCERBITE_BITER_PLAYER_IMAGE_FILENAME2", "biter2"},
                                        {"SOCCERBITE_VICTIM_PLAYER_IMAGE_FILENAME1", "victim1"},
                                        {"SOCCERBITE_VICTIM_PLAYER_IMAGE_FILENAME2", "victim2"},
                                        {"SOCCERBITE_VICTIM_PLAYER_CRAY_IMAGE_FILENAME1", "cry1"},
                                        {"SOCCERBITE_VICTIM_PLAYER_CRAY_IMAGE_FILENAME2", "cry2"},
                                        {"SOCCERBITE_JEW_OPEN_IMAGE_FILENAME", "jaw"},
                                        {"SOCCERBITE_JEW_CLOSE_IMAGE_FILENAME1", "shut1"},
                                        {"SOCCERBITE_JEW_CLOSE_IMAGE_FILENAME2", "shut2"},
                                        {"SOCCERBITE_JEW_CLOSE_IMAGE_FILENAME", "shut3"},
                                        {"SOCCERBITE_TIMER_IMAGE_FILENAME", "watch"},
                                        {"SOCCERBITE_SCORE_IMAGE_FILENAME", "tooth"},
                                        {"SOCCERBITE_CONTINUE_GAME_PRICE", "100"}};
        // Entries of the caller replace defaults with the same key, so a test names just the
        // settings it changes.
        for (auto& [key, value] : extra) table[key] = value;
        return table;
    }
    // Shown, and through the countdown of 3, 2, 1.
    QVNBiteSoccerGameScene* play(framework::StringTable extra = {}) {
        QVNBiteSoccerGameScene* game = show<QVNBiteSoccerGameScene>(settings(std::move(extra)));
        EXPECT_FALSE(game->isPlaying());
        // Three counts of one second need 3 seconds; the extra 0.1 keeps the check off the exact
        // boundary.
        step(3.1f);
        EXPECT_TRUE(game->isPlaying());
        return game;
    }
    // The victim walks into the biter's jaws.
    static void feed(QVNBiteSoccerGameScene* game, QVNSoccerVictim* victim) {
        // A running action would move the victim away from the jaws again, so it is stopped before
        // the position is set. Clearing the bitten mark lets the same victim score again without
        // waiting for its next crossing.
        victim->stopAllActions();
        victim->setBitten(false);
        victim->setPosition(game->biter()->position());
        step(2.f / 60);
    }
};

TEST_F(Soccer, ABiteScoresOnceAndEveryTenthAddsTimeWhileTheCountdownWaits) {
    QVNBiteSoccerGameScene* game = play({{"SOCCERBITE_COUNT_PLAYERS", "1"}});
    QVNSoccerVictim* victim = game->victims().front();
    feed(game, victim);
    EXPECT_EQ(game->bites(), 1);
    EXPECT_TRUE(victim->isBitten());
    EXPECT_EQ(game->scoreLabel()->string(), "1");
    // Bitten, it runs off: touching it again scores nothing until its next crossing.
    victim->setPosition(game->biter()->position());
    step(0.2f);
    EXPECT_EQ(game->bites(), 1);
    for (int i = 2; i <= 10; ++i) feed(game, victim);
    EXPECT_EQ(game->bites(), 10);
    EXPECT_TRUE(game->clock().adding());
    const float before = game->clock().timeLeft();
    step(1);
    // One clock tick of 0.9 falls into this second, and the reward is not in the time yet.
    EXPECT_NEAR(game->clock().timeLeft(), before - 0.9f, 0.02f);
    step(0.5f);
    EXPECT_FALSE(game->clock().adding());
    // A reward of 10 less two ticks of 0.9 leaves 8.2, so the bound of 8 holds whether one or two
    // ticks fall into the 1.5 seconds.
    EXPECT_GT(game->clock().timeLeft(), before + 8);
    // 0.3 of the field height of 960 is 288, and the ten bites have raised it by 0.07.
    EXPECT_NEAR(victim->speed(), 0.3f * 960 + 0.07f, 0.01f);
}

TEST_F(Soccer, TheBiterFollowsTheFingerAndIsAimedAgainAtMostEveryTenthOfASecond) {
    QVNBiteSoccerGameScene* game = play({{"SOCCERBITE_COUNT_PLAYERS", "0"}});
    InputDispatcher& input = InputDispatcher::shared();
    input.dispatchTouches(InputDispatcher::Phase::Began, {{0, Vec2(100, 100)}});
    step(1.f / 60);
    // A drag re-aims at once, and then not again for a tenth of a second.
    input.dispatchTouches(InputDispatcher::Phase::Moved, {{0, Vec2(600, 900)}});
    step(1.f / 60);
    // This drag comes one frame, about 0.017 seconds, after the last aim and is dropped, so the
    // biter still ends at (600, 900). The same drag sent again after the 2 seconds is accepted.
    input.dispatchTouches(InputDispatcher::Phase::Moved, {{0, Vec2(100, 900)}});
    step(2);
    EXPECT_LT(game->biter()->position().distance(Vec2(600, 900)), 3);
    input.dispatchTouches(InputDispatcher::Phase::Moved, {{0, Vec2(100, 900)}});
    step(1.5f);
    EXPECT_LT(game->biter()->position().distance(Vec2(100, 900)), 3);
    // The dispatcher is shared, so the finger is lifted to leave no open touch behind.
    input.dispatchTouches(InputDispatcher::Phase::Ended, {{0, Vec2(600, 900)}});
}

TEST_F(Soccer, AGameWithoutBitesEndsWithoutAnOffer) {
    // The old score of 7 proves that the lost round writes its 0; without it, a score that was
    // never saved could read the same. The 150 coins would cover the price of 100, so it is the
    // lack of bites that rules out the offer.
    ZUBUserData::sharedZUBUserData()->setIntegerForKey(ArcadeScores::key("LAST_SCORE"), 7);
    play({{"SOCCERBITE_TIME_START_FOR_LEVEL", "1"}, {"SOCCERBITE_COUNT_PLAYERS", "0"}});
    ZUBPopUp* over = waitForPopup(4);
    ASSERT_NE(over, nullptr);
    EXPECT_EQ(over->popupId(), ArcadeScreen::kPopupGameOver);
    over->callBackButtonOK(nullptr);
    step(0.1f);
    EXPECT_EQ(ArcadeScores::load().last, 0);
}

TEST_F(Soccer, ComingBackDuringTheCountdownStartsItAfreshAndOnce) {
    QVNBiteSoccerGameScene* game = show<QVNBiteSoccerGameScene>(settings());
    step(1.5f);
    awayAndBack();
    // 4 seconds have passed since the scene was shown but 2.5 since the return, so a countdown
    // that had merely carried on would be over by now.
    step(2.5f);
    EXPECT_FALSE(game->isPlaying());
    step(0.7f);
    EXPECT_TRUE(game->isPlaying());
    // One countdown ran out: no second one pauses or restarts play later.
    step(3);
    EXPECT_TRUE(game->isPlaying());
}

TEST_F(Soccer, ComingBackBeforeTheOffersDoesNotRestartALostRound) {
    QVNBiteSoccerGameScene* game = play({{"SOCCERBITE_TIME_START_FOR_LEVEL", "1"}, {"SOCCERBITE_COUNT_PLAYERS", "0"}});
    // Stepping by single frames stops right at the loss, before the popup is awaited; 240 frames
    // are 4 seconds for a round of one.
    for (int i = 0; i < 240 && !game->hasFailed(); ++i) step(1.f / 60);
    ASSERT_TRUE(game->hasFailed());
    awayAndBack();
    ZUBPopUp* over = waitForPopup(4);
    ASSERT_NE(over, nullptr);
    EXPECT_EQ(over->popupId(), ArcadeScreen::kPopupGameOver);
    // Coming back with the popup open leaves the round stopped too.
    awayAndBack();
    // Longer than the 3 second countdown, so a round wrongly started again would be playing by
    // now.
    step(3.5f);
    EXPECT_FALSE(game->isPlaying());
}

TEST_F(Soccer, APaidContinueGivesTheContinueTimeAndKeepsBitesAndSpeeds) {
    QVNBiteSoccerGameScene* game = play({{"SOCCERBITE_TIME_START_FOR_LEVEL", "2"},
                                         {"SOCCERBITE_COUNT_PLAYERS", "1"},
                                         {"SOCCERBITE_VICTIM_PLAYER_SPEED_PERCENT", "0"},
                                         {"SOCCERBITE_COUNT_BITES_FOR_REWARD", "1"},
                                         {"SOCCERBITE_TIME_REWARD_FOR_BITES", "0"},
                                         {"SOCCERBITE_SPEED_INCREASE_SPEED", "5"}});
    feed(game, game->victims().front());
    step(1.5f);
    const float speed = game->victims().front()->speed();
    // The base speed is 0 percent, so the whole 5 comes from the one increase that the bite
    // earned.
    EXPECT_EQ(speed, 5);
    ZUBPopUp* offer = waitForPopup(6);
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->popupId(), ArcadeScreen::kPopupContinueOffer);
    EXPECT_FALSE(game->isPlaying());
    offer->callBackButtonOK(nullptr);
    step(0.1f);
    EXPECT_EQ(ZUBCoins::getCoinsAmount(), 50);
    // Exactly 20, because the clock stands still while the new countdown runs.
    EXPECT_EQ(game->clock().timeLeft(), 20);
    step(3.1f);
    EXPECT_TRUE(game->isPlaying());
    EXPECT_EQ(game->bites(), 1);
    EXPECT_EQ(game->victims().front()->speed(), speed);

    // The second loss of the game ends it; the scores are kept.
    ZUBPopUp* over = waitForPopup(25);
    ASSERT_NE(over, nullptr);
    EXPECT_EQ(over->popupId(), ArcadeScreen::kPopupGameOver);
    over->callBackButtonOK(nullptr);
    step(0.1f);
    EXPECT_EQ(ArcadeScores::load().best, 1);
}

TEST_F(Soccer, SpeedsAndCountsThatAreZeroOrAbsurdPlayWithoutBreaking) {
    QVNBiteSoccerGameScene* game = play({{"SOCCERBITE_COUNT_BITES_FOR_REWARD", "0"},
                                         {"SOCCERBITE_BITER_PLAYER_SPEED_PERCENT", "0"},
                                         {"SOCCERBITE_VICTIM_PLAYER_SPEED_PERCENT", "-1"},
                                         {"SOCCERBITE_COUNT_PLAYERS", "100000"}});
    EXPECT_EQ(game->victims().size(), static_cast<std::size_t>(QVNBiteSoccerGameScene::kMostPlayers));
    tap(Vec2(500, 500));
    // Twelve different victims are indexed here, so kMostPlayers must not drop below 12. Twelve
    // bites also pass the usual reward at ten, which a count of 0 switches off.
    for (int i = 0; i < 12; ++i) feed(game, game->victims()[static_cast<std::size_t>(i)]);
    EXPECT_EQ(game->bites(), 12);
    EXPECT_FALSE(game->clock().adding());
    step(2);
    for (QVNSoccerVictim* victim : game->victims()) {
        // A speed of zero or less used as a divisor could yield an infinite or undefined position,
        // which this would catch.
        EXPECT_TRUE(std::isfinite(victim->position().x));
        EXPECT_TRUE(std::isfinite(victim->position().y));
    }
    // A negative count gives an empty field.
    EXPECT_EQ(show<QVNBiteSoccerGameScene>(settings({{"SOCCERBITE_COUNT_PLAYERS", "-4"}}))->victims().size(), 0u);
}

}  // namespace
