/*
 * Plays the basic game screen from start to loss and checks what each answer to the popups leaves
 * behind in scores, coins, music and state. A test installs its settings, shows a CountingGame,
 * presses play, adds points by hand and calls lose(), so no real game rules take part. The
 * fixture's answer() then presses a button on the newest popup and steps a second for it to leave.
 * Coins and stored scores carry over from one screen to the next within a test, and later steps
 * count on that.
 */
#include "games/arcade/basic/LayerGameBasicClass.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <set>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/io/FileUtils.h"
#include "framework/widgets/ZUBCoins.h"
#include "tests/games/arcade/basic/BasicGameFixture.h"

using namespace engine;
using basic_games::BasicGame;

namespace {

// The bare screen with a game that fails on demand and counts its starts.
class CountingGame : public LayerGameBasicClass {
public:
    // The layer has to be the scene's first child, because the fixture's show() casts that child
    // back to the screen type.
    static Scene* scene() {
        auto* layer = new CountingGame();
        layer->init();
        layer->autorelease();
        Scene* scene = Scene::create();
        scene->addChild(layer);
        return scene;
    }
    void startGame() override { ++starts; }
    void checkGame() override { ++checks; }
    // Marks the loss and puts up its popup in one call, so a test can read the popup's id without
    // stepping a frame.
    void lose() {
        gameFailed();
        showGameFailedOffers();
    }
    int starts = 0;
    int checks = 0;
};

using BasicScreen = BasicGame;

TEST_F(BasicScreen, TheLastAndBestScoresAreStoredAndReadAtTheNextStart) {
    use({});
    auto* game = show<CountingGame>();
    game->playButton(nullptr);
    for (int i = 0; i < 3; ++i) game->increaseScore();
    // The best score is stored as soon as the running score passes it; the last one only when the game ends.
    EXPECT_EQ(stored("BEST_SCORE"), 3);
    // The -1 is the fallback that stored() passes, so it means that nothing is stored under the
    // key yet.
    EXPECT_EQ(stored("LAST_SCORE"), -1);
    game->lose();
    ASSERT_EQ(popupId(game), ArcadeScreen::kPopupContinueOffer);
    // Declining the continue is what ends this game, and with it the last score gets written.
    answer(game, false);
    EXPECT_FALSE(game->isPlaying());
    EXPECT_EQ(stored("LAST_SCORE"), 3);

    auto* again = show<CountingGame>();
    EXPECT_EQ(again->scores().last, 3);
    EXPECT_EQ(again->scores().best, 3);
    EXPECT_EQ(again->lastScoreLabel()->string(), "3");
    // A later game of fewer points is the last score, not the best.
    again->playButton(nullptr);
    again->increaseScore();
    again->lose();
    answer(again, false);
    EXPECT_EQ(stored("LAST_SCORE"), 1);
    EXPECT_EQ(stored("BEST_SCORE"), 3);
}

TEST_F(BasicScreen, MusicPausesAtALossResumesOnlyWithAPaidContinueAndStaysPausedAfterTheGameOver) {
    // The final 0 keeps a driver that the environment already names. It is set before the audio
    // device is opened, since OpenAL Soft reads it while starting up.
    setenv("ALSOFT_DRIVERS", "null", 0);
    AudioEngine& audio = AudioEngine::shared();
    audio.useLoopbackDevice(22050);
    audio.setPathResolver([](const std::string& name) { return FileUtils::shared().fullPathForFilename(name); });
    const std::string tune = (folders.resources() / "tune.mp3").string();
    // Five seconds of a 440 Hz tone, mono and at the loopback device's own rate. The file must
    // exist before the screen is shown, as the music is expected to play right after show().
    const std::string sox = "sox -n -r 22050 -c 1 '" + tune + "' synth 5 sine 440 vol 0.3";
    ASSERT_EQ(std::system(sox.c_str()), 0);
    use({{"APP_BACKGROUND_MUSIC_ENABLED", "YES"},
         {"APP_BACKGROUND_MUSIC_FILENAME", "tune.mp3"},
         {"APP_BACKGROUND_MUSIC_LOOP", "YES"}});
    auto* game = show<CountingGame>();
    EXPECT_TRUE(audio.isMusicPlaying());
    game->playButton(nullptr);
    game->increaseScore();
    game->lose();
    EXPECT_FALSE(audio.isMusicPlaying());
    answer(game, true);
    EXPECT_TRUE(audio.isMusicPlaying());
    // The one continue is used up, so this popup is the game over and its OK leaves the game
    // instead of resuming it.
    game->lose();
    answer(game, true);
    EXPECT_FALSE(game->isPlaying());
    EXPECT_FALSE(audio.isMusicPlaying());
    // The next game goes on in silence.
    game->playButton(nullptr);
    seconds(1);
    EXPECT_FALSE(audio.isMusicPlaying());
    // The screen goes first, while the audio engine still runs. The fixture's destructor calls
    // end() on the Director again, so a second call must do no harm.
    Director::shared().end();
    audio.end();
}

TEST_F(BasicScreen, AContinueIsOfferedOnlyForPointsAndWithinTheLimit) {
    // An offer needs both a limit above zero and at least one point; each of the last two rows
    // takes one of them away.
    struct Case {
        const char* limit;
        int points;
        int popup;
    } cases[] = {{"1", 2, ArcadeScreen::kPopupContinueOffer},
                 {"0", 2, ArcadeScreen::kPopupGameOver},
                 {"1", 0, ArcadeScreen::kPopupGameOver}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("limit ") + c.limit + ", points " + std::to_string(c.points));
        use({{"QVN_ALLOW_CONTINUTATION_LIMIT", c.limit}});
        auto* game = show<CountingGame>();
        game->playButton(nullptr);
        for (int i = 0; i < c.points; ++i) game->increaseScore();
        game->lose();
        EXPECT_EQ(popupId(game), c.popup);
        EXPECT_TRUE(game->hasFailed());
        answer(game, false);
    }
}

TEST_F(BasicScreen, APaidContinueKeepsTheScoreAndTheNextLossEndsTheGame) {
    use({});
    auto* game = show<CountingGame>();
    game->playButton(nullptr);
    game->increaseScore();
    game->increaseScore();
    game->lose();
    answer(game, true);
    // The fixture starts with 150 coins and a continue costs 100.
    EXPECT_EQ(ZUBCoins::getCoinsAmount(), 50);
    EXPECT_EQ(game->offer().used, 1);
    // A continue goes on with the game at hand, so startGame() is not called a second time.
    EXPECT_EQ(game->starts, 1);
    EXPECT_EQ(game->score(), 2);
    EXPECT_FALSE(game->hasFailed());
    game->lose();
    EXPECT_EQ(popupId(game), ArcadeScreen::kPopupGameOver);
    answer(game, true);
    EXPECT_FALSE(game->isPlaying());

    // Too few coins for the next game's continue: the not-enough-coins popup, whose close offers it again.
    game->playButton(nullptr);
    // A new game may be continued again, but only 50 coins are left against the price of 100.
    game->increaseScore();
    game->lose();
    answer(game, true);
    EXPECT_EQ(popupId(game), ArcadeScreen::kPopupNotEnoughCoins);
    answer(game, false);
    EXPECT_EQ(popupId(game), ArcadeScreen::kPopupContinueOffer);
}

TEST_F(BasicScreen, TheCheckRunsThirtyTimesASecondAndATapAnywhereStartsAGame) {
    use({{"QVN_TAP_ANYWHERE_TO_PLAY", "YES"}});
    auto* game = show<CountingGame>();
    game->setCheckGameTimer(LayerGameBasicClass::kCheckInterval);
    // Drops any checks made before the measured second, in which 60 frames should give 30 checks,
    // one more or less depending on where the first falls.
    game->checks = 0;
    seconds(1);
    EXPECT_NEAR(game->checks, 30, 1);
    seconds(2);
    tap(Vec2(320, 300));
    EXPECT_TRUE(game->isPlaying());
    EXPECT_EQ(game->level(), 0);
}

TEST_F(BasicScreen, TheBackKeyAsksToLeaveAtTheRootAndAnOpenPopupKeepsTapsFromStartingAGame) {
    use({{"QVN_TAP_ANYWHERE_TO_PLAY", "YES"}});
    auto* game = show<CountingGame>();
    seconds(2);
    game->keyBackClicked();
    EXPECT_EQ(popupId(game), ArcadeScreen::kPopupLeave);
    // The same point is tapped with the popup open and again after it has closed, so only the
    // popup can account for the different result.
    tap(Vec2(320, 300));
    EXPECT_FALSE(game->isPlaying());
    answer(game, false);
    tap(Vec2(320, 300));
    EXPECT_TRUE(game->isPlaying());
}

TEST_F(BasicScreen, AShakeOfAbsurdRepeatsEndsInItsTimeAndLeavesTheScreenAtItsSize) {
    use({{"QVN_FAILURE_SHAKE_SCREEN_ENABLED", "YES"}, {"QVN_SHAKE_SCREEN_REPEAT_TIMES", "2000000000"}});
    auto* game = show<CountingGame>();
    game->shakeScreen();
    // Real time is measured here, not the stepped clock: 60 frames must not take long to compute,
    // however many repeats are asked for.
    const auto start = std::chrono::steady_clock::now();
    seconds(1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_FLOAT_EQ(game->scale(), 1);
}

TEST_F(BasicScreen, NoBackgroundKeyLeavesAnEmptyBackgroundAndSeveralAreDrawnAmong) {
    // The empty value is needed because use() would otherwise fill this key with "sky".
    use({{"QVN_BACKGROUND1_IMAGE_FILENAME", ""}});
    auto* bare = show<CountingGame>();
    ASSERT_NE(bare->background(), nullptr);
    EXPECT_EQ(bare->backgroundCount(), 0);
    EXPECT_FLOAT_EQ(bare->backgroundScale(), 1);

    both("sky2", 160, 480);
    // Key 1 keeps the fixture's "sky" and key 3 is absent, so the count stops at 2 and key 4 is
    // not reached.
    use({{"QVN_BACKGROUND2_IMAGE_FILENAME", "sky2"}, {"QVN_BACKGROUND4_IMAGE_FILENAME", "sky"}});
    auto* game = show<CountingGame>();
    // Counted up to the first empty key; each is scaled to cover the window.
    EXPECT_EQ(game->backgroundCount(), 2);
    std::set<std::string> seen;
    // If both pictures are equally likely, 20 draws miss one of them about twice in a million
    // runs.
    for (int i = 0; i < 20; ++i) {
        game->changeBackground();
        seen.insert(game->background()->pictureName());
    }
    EXPECT_EQ(seen, (std::set<std::string>{"sky", "sky2"}));
    EXPECT_GE(game->background()->boundingBox().size.height, 960 - 0.5f);
    EXPECT_GE(game->background()->boundingBox().size.width, 640 - 0.5f);
}

TEST(BasicScreenNames, OnlyTheFirstNumberMarkIsFilled) {
    EXPECT_EQ(LayerGameBasicClass::numbered("helicopter%d", 3), "helicopter3");
    // What follows the first mark stays as plain text, so the "%s" is not taken as a request for
    // another argument.
    EXPECT_EQ(LayerGameBasicClass::numbered("a%d_%d%s", 12), "a12_%d%s");
    EXPECT_EQ(LayerGameBasicClass::numbered("plain", 1), "plain");
    // With nothing to choose from the result is 0, which cannot be mistaken for a draw, since
    // those run from 1 to n.
    EXPECT_EQ(LayerGameBasicClass::randomNumber(0), 0);
    for (int i = 0; i < 50; ++i) {
        const int n = LayerGameBasicClass::randomNumber(3);
        EXPECT_GE(n, 1);
        EXPECT_LE(n, 3);
    }
}

}  // namespace
