/*
 * Flies the bird game on a stepped clock, from the title through a scored point and a loss to the
 * popups that follow. A test builds its table with game(), runs the screen with show(), activates
 * the play button directly and sends taps through the input dispatcher. scoreAPoint() steers by
 * the positions of poles, coins and bird; once it stops tapping, the bird falls and waitForPopup()
 * picks up the resulting offer. The Director, settings and coins are shared by the process, so the
 * settings have to be installed before a screen is created.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/InputDispatcher.h"
#include "engine/scene/Director.h"
#include "framework/data/ZUBUserData.h"
#include "framework/settings/ZUBSettings.h"
#include "framework/widgets/ZUBCoins.h"
#include "framework/widgets/ZUBPopUp.h"
#include "games/arcade/bird/LayerGameJumpyBird.h"
#include "games/arcade/common/ArcadeScores.h"
#include "tests/framework/AppFolders.h"
#include "tests/support/GLContext.h"

using namespace engine;

namespace {

// Walks the whole tree, since a popup need not be a direct child of the scene. Those that no
// longer hold their session are passed over.
void collectPopups(Node* node, std::vector<ZUBPopUp*>& found) {
    if (auto* popup = dynamic_cast<ZUBPopUp*>(node); popup && popup->holdsSession()) found.push_back(popup);
    for (Node* child : node->children()) collectPopups(child, found);
}

class Flying : public ::testing::Test {
protected:
    // Some tests count on these sizes: the title's final scale is worked out from its width of 60,
    // and "bush_thin" is a single pixel wide for the case of a bush with next to no width.
    Flying() {
        for (const char* name :
             {"popup", "buttonOK", "buttonX", "coin", "coin_big", "coins_bk", "button7", "btn_shop", "btn_music_on",
              "btn_music_off", "btn_sound_on", "btn_sound_off", "play", "title", "box", "gift"})
            both(name, 60, 60);
        both("sky", 640, 960);
        both("pole", 80, 800);
        both("cap", 100, 40);
        both("bird", 60, 50);
        both("ground", 640, 80);
        both("bush", 60, 30);
        folders.picture("bush_thin.png", 1, 30);
        folders.picture("bush_thin@hd.png", 1, 30);
        both("digits", 200, 100);
        folders.picture("pixel.png", 1, 1);
    }
    // Runs before the members are destroyed, so the screen is taken down while the window and the
    // picture folders still exist.
    ~Flying() override { Director::shared().end(); }
    void both(const std::string& name, int w, int h) {
        folders.picture(name + ".png", w, h);
        folders.picture(name + "@hd.png", w, h);
    }

    // An entry in extra replaces the default of the same key, so a price of "-100" takes the place
    // of "100". An empty value is kept as such and does not bring the default back.
    static framework::StringTable game(framework::StringTable extra = {}) {
        framework::StringTable table = {{"APP_TYPE", "GAMEJUMPYBIRD"},
                                        {"COINS_INIT", "150"},
                                        {"GAMEJB_BACKGROUND_IMAGE_FILENAME", "sky"},
                                        {"GAMEJB_GROUND1_FILENAME", "ground"},
                                        {"GAMEJB_GROUND2_FILENAME", "ground"},
                                        {"GAMEJB_BUSH1_FILENAME", "bush"},
                                        {"GAMEJB_POLE_FILENAME", "pole"},
                                        {"GAMEJB_POLE_END_FILENAME", "cap"},
                                        {"GAMEJB_BIRD1_FILENAME", "bird"},
                                        {"GAMEJB_BIRD2_FILENAME", "bird"},
                                        {"GAMEJB_BUTTON_PLAY_FILENAME", "play"},
                                        {"GAMEJB_TITLE_FILENAME", "title"},
                                        {"GAMEJB_SCORE_FONT_FILENAME", "digits"},
                                        {"GAMEJB_SCORE_TITLE_FILENAME", "box"},
                                        {"GAMEJB_BEST_SCORE_TITLE_FILENAME", "box"},
                                        {"GAMEJB_CONTINUE_GAME_PRICE", "100"}};
        for (auto& [key, value] : extra) table[key] = value;
        return table;
    }
    // The table goes in before create(), so whatever the screen reads while it is built comes from
    // it. Three seconds have passed on return, which the title test relies on.
    LayerGameJumpyBird* show(framework::StringTable table) {
        ZUBSettings::sharedZUBSettings()->setTable(std::move(table));
        Scene* scene = Scene::create();
        LayerGameJumpyBird* screen = LayerGameJumpyBird::create();
        scene->addChild(screen);
        Director::shared().runWithScene(scene);
        step(3);
        return screen;
    }
    // The frame count is cut to a whole number: 0.25 gives 15 frames. The second argument of
    // mainLoop is true on the first frame of a call and on each 30th after it.
    static void step(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) Director::shared().mainLoop(1.f / 60, i % 30 == 0);
    }
    static std::vector<ZUBPopUp*> popups() {
        std::vector<ZUBPopUp*> found;
        if (Scene* scene = Director::shared().runningScene()) collectPopups(scene, found);
        return found;
    }
    // Looks before each frame and gives up after 20 seconds, or 1200 frames, by default. A wrong
    // number of popups fails the test but does not stop it, so callers still check for null.
    static ZUBPopUp* waitForPopup(float seconds = 20) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && popups().empty(); ++i)
            Director::shared().mainLoop(1.f / 60, false);
        const auto shown = popups();
        EXPECT_EQ(shown.size(), 1u);
        return shown.empty() ? nullptr : shown.front();
    }
    // Press and release come with no frame between or after them, so the caller alone decides how
    // much time follows a tap.
    static void tap() {
        InputDispatcher::shared().dispatchTouches(InputDispatcher::Phase::Began, {{0, Vec2(320, 480)}});
        InputDispatcher::shared().dispatchTouches(InputDispatcher::Phase::Ended, {{0, Vec2(320, 480)}});
    }

    // Fly towards the gap of the next pair until it is passed; the character then falls on its own.
    static void scoreAPoint(LayerGameJumpyBird* screen) {
        // Stops at the first point, at a loss, or after 400 rounds of a tenth of a second, so a
        // bird that never scores cannot keep the test running for ever.
        for (int i = 0; i < 400 && screen->score() == 0 && !screen->hasFailed(); ++i) {
            // Half the window's height is the aim as long as no pair lies ahead.
            float target = 480;
            float nearest = 1e9f;
            // Poles are stored two to a pair, the top one at 2 * pair and the bottom one after it,
            // while there is one coin to a pair. The coin's height serves as the middle of the
            // gap.
            for (std::size_t pair = 0; 2 * pair < screen->poles().size(); ++pair) {
                const float x = screen->poles()[2 * pair]->position().x;
                // A pair up to 40 behind the bird still counts, so the aim does not jump to the
                // next gap while the bird is leaving this one.
                if (x > screen->bird()->position().x - 40 && x < nearest) {
                    nearest = x;
                    target = screen->coinSprites()[pair]->position().y;
                }
            }
            // A single tap lifts 38.4, so from 20 below the target the bird ends about 18 above
            // it, and the swing stays roughly even around the gap's middle.
            if (screen->bird()->position().y < target - 20) tap();
            step(0.1f);
        }
    }

    testing_support::GLContext gl;
    testing_support::AppFolders folders;
};

TEST_F(Flying, TheRingHoldsThreePairsAndATapLiftsAFractionOfTheWindow) {
    // Step nothing: the ring as it is built. No fall after the lift, so that the lift alone is measured.
    ZUBSettings::sharedZUBSettings()->setTable(game({{"GAMEJB_BIRD_GRAVITY_DELAY_AFTER_FLY", "1"}}));
    Scene* scene = Scene::create();
    LayerGameJumpyBird* screen = LayerGameJumpyBird::create();
    scene->addChild(screen);
    ASSERT_EQ(screen->poles().size(), 6u);
    // The pairs stand at 160, 608 and 1056, which is 0.7 of a window apart. Only the third lies
    // beyond the right edge at 640, and it alone is visible, so no pole shows on screen at the
    // start.
    const float xs[] = {0.25f * 640, 0.95f * 640, 1.65f * 640};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(screen->poles()[2 * i]->position().x, xs[i], 0.5f);
        EXPECT_EQ(screen->poles()[2 * i]->isVisible(), i == 2);
    }
    // The gap between the bodies of a pair is what the pole scale leaves of the window.
    const Rect top = screen->poles()[4]->boundingBox(), bottom = screen->poles()[5]->boundingBox();
    // The gap is 0.24 of the height, or 230.4 of 960.
    EXPECT_NEAR(top.origin.y - (bottom.origin.y + bottom.size.height), 0.24f * 960, 1);
    // The character is three quarters of a pole wide.
    EXPECT_NEAR(screen->bird()->boundingBox().size.width, 0.75f * top.size.width, 0.5f);

    Director::shared().runWithScene(scene);
    step(3);
    screen->playButton()->activate();
    step(0.5f);
    const float before = screen->bird()->position().y;
    tap();
    // Long enough for the lift to finish, yet within the delay set above, so the bird has not
    // begun to fall. The rise is then 0.04 of 960, or 38.4.
    step(0.3f);
    EXPECT_NEAR(screen->bird()->position().y - before, 0.04f * 960, 1);
    EXPECT_EQ(screen->taps(), 1);
}

TEST_F(Flying, ALossOffersOneContinueThatKeepsTheSpeedAndTheScore) {
    // The short period makes the game speed up during the flight. By the loss the base has dropped
    // below its starting 2.5, so a speed that was kept can be told from one that was reset.
    LayerGameJumpyBird* screen = show(game({{"GAMEJB_SPEED_UP_ONGOING_PERIOD", "0.5"}}));
    screen->playButton()->activate();
    step(0.5f);
    scoreAPoint(screen);
    ASSERT_GT(screen->score(), 0);
    // No more taps are sent, so the bird comes down on its own and the loss brings up the offer.
    ZUBPopUp* offer = waitForPopup();
    ASSERT_NE(offer, nullptr);
    const int score = screen->score();
    EXPECT_EQ(offer->popupId(), ArcadeScreen::kPopupContinueOffer);
    const float base = screen->speed().base;
    EXPECT_LT(base, 2.5f);
    // A second loss call while the first plays shows nothing more.
    screen->lose();
    step(1.5f);
    EXPECT_EQ(popups().size(), 1u);
    offer->callBackButtonOK(nullptr);
    step(0.2f);
    // The price of 100 is taken once from the initial 150.
    EXPECT_EQ(ZUBCoins::getCoinsAmount(), 50);
    EXPECT_FALSE(screen->hasFailed());
    EXPECT_EQ(screen->score(), score);
    EXPECT_FLOAT_EQ(screen->speed().base, base);
    // The count starts afresh after a continue: the bird waits in the air for its next tap.
    EXPECT_EQ(screen->taps(), 0);

    // The next loss ends the game; giving up brings back the configured speed.
    tap();
    // One tap ends the wait and the bird then falls again. The single continue is spent, so this
    // loss leads straight to the game over.
    ZUBPopUp* over = waitForPopup();
    ASSERT_NE(over, nullptr);
    EXPECT_EQ(over->popupId(), ArcadeScreen::kPopupGameOver);
    over->callBackButtonOK(nullptr);
    step(0.2f);
    EXPECT_FALSE(screen->isPlaying());
    EXPECT_FLOAT_EQ(screen->speed().base, 2.5f);
    EXPECT_EQ(ArcadeScores::load().best, score);
}

TEST_F(Flying, AContinuePaidAsSoonAsOfferedWaitsInTheAir) {
    // The offer comes while the spin and drop of the loss still run: paying at once must stop the drop.
    LayerGameJumpyBird* screen = show(game({{"GAMEJB_SPEED_UP_ONGOING_PERIOD", "0.5"}}));
    screen->playButton()->activate();
    step(0.5f);
    scoreAPoint(screen);
    ASSERT_GT(screen->score(), 0);
    ZUBPopUp* offer = waitForPopup();
    ASSERT_NE(offer, nullptr);
    offer->callBackButtonOK(nullptr);
    // A whole second without a tap: had the drop from the loss gone on, the bird would be well
    // below 480, the middle of the window.
    step(1);
    EXPECT_FALSE(screen->hasFailed());
    EXPECT_NEAR(screen->bird()->position().y, 480, 1);
    tap();
    step(0.2f);
    EXPECT_FALSE(screen->hasFailed());
}

TEST_F(Flying, ANegativeContinuePriceMakesTheContinueFreeNotPaid) {
    LayerGameJumpyBird* screen = show(game({{"GAMEJB_CONTINUE_GAME_PRICE", "-100"}}));
    screen->playButton()->activate();
    step(0.5f);
    scoreAPoint(screen);
    ASSERT_GT(screen->score(), 0);
    ZUBPopUp* offer = waitForPopup();
    ASSERT_NE(offer, nullptr);
    // The negative price is raised to 0. Taken as it stands, paying -100 would turn 150 coins into
    // 250, which the coin check below rules out.
    EXPECT_EQ(screen->offer().price, 0);
    offer->callBackButtonOK(nullptr);
    step(0.2f);
    EXPECT_FALSE(screen->hasFailed());
    EXPECT_EQ(ZUBCoins::getCoinsAmount(), 150);
}

TEST_F(Flying, TapsOnTheTitleDoNotSinkTheCharacterBeforePlay) {
    LayerGameJumpyBird* screen = show(game());
    tap();
    step(2);
    screen->playButton()->activate();
    step(0.5f);
    // 80 is the height of the ground picture, so the bird must still be above it half a second
    // after play begins.
    EXPECT_GT(screen->bird()->position().y, 80);
    tap();
    step(0.3f);
    EXPECT_FALSE(screen->hasFailed());
    // Two taps were sent, but the one on the title does not count.
    EXPECT_EQ(screen->taps(), 1);
}

TEST_F(Flying, TheTitleGrowsAndShrinksBeforeItRisesToTheTop) {
    // Two seconds of scaling, then two of rising: three seconds in, the title is on its way up.
    LayerGameJumpyBird* screen = show(game({{"GAMEJB_TITLE_ANIMATION_DURATION", "2"}}));
    // The scale makes the 60 wide title 0.55 of the window, or 352, a factor of about 5.87. The
    // top position is 960 - 0.84 * 352, which is about 664.3.
    const float final = 0.55f * 640 / 60, top = 960 - 0.84f * 60 * final;
    EXPECT_FLOAT_EQ(screen->title()->scale(), final);
    EXPECT_GT(screen->title()->position().y, 480 + 10);
    EXPECT_LT(screen->title()->position().y, top - 10);
    // Brings the time to 4.2 seconds, just past the end of the rise at 4, so the title must have
    // arrived.
    step(1.2f);
    EXPECT_NEAR(screen->title()->position().y, top, 0.5f);
}

TEST_F(Flying, AnOldBestScoreMovesToTheConfigurationsKey) {
    // Written before the screen exists, because the old score is picked up when the screen loads
    // its scores.
    ZUBUserData::sharedZUBUserData()->setIntegerForKey("GAME_BEST_SCORE", 12);
    LayerGameJumpyBird* screen = show(game());
    EXPECT_EQ(screen->scores().best, 12);
    // The fallback of -1 comes back, so the old key is gone and the score was moved rather than
    // copied.
    EXPECT_EQ(ZUBUserData::sharedZUBUserData()->getIntegerForKey("GAME_BEST_SCORE", -1), -1);
    EXPECT_EQ(ZUBUserData::sharedZUBUserData()->getIntegerForKey(ArcadeScores::key("BEST_SCORE")), 12);
}

TEST_F(Flying, DegenerateSettingsGiveAShorterWorldAndNoHang) {
    struct Case {
        const char* what;
        framework::StringTable settings;
        // Counts single poles, two to a pair: 6 is the full ring of three pairs, 2 is one pair and
        // 0 a world without poles.
        std::size_t poles;
    } cases[] = {
        {"a zero gap", {{"GAMEJB_POLE_GAP", "0"}}, 0},
        {"a gap too small for a ring", {{"GAMEJB_POLE_GAP", "0.09"}}, 2},
        {"a negative gap", {{"GAMEJB_POLE_GAP", "-1"}}, 0},
        {"a bush without width", {{"GAMEJB_BUSH1_FILENAME", "bush_thin"}}, 6},
        {"one gift", {{"GAMEJB_GIFT1_FILENAME", "gift"}, {"GAMEJB_GIFT_INTERVAL", "0"}}, 6},
        {"only the shield, shielded", {{"GAMEJB_GIFT1_FILENAME", ""}, {"GAMEJB_START_WITH_SHIELD", "YES"}}, 6},
        {"no pictures at all", {{"GAMEJB_POLE_FILENAME", "missing"}, {"GAMEJB_BIRD1_FILENAME", ""}}, 6},
        {"huge wings and gift interval",
         {{"GAMEJB_BIRD_WINGS_SPEED", "1e30"}, {"GAMEJB_GIFT1_FILENAME", "gift"}, {"GAMEJB_GIFT_INTERVAL", "1e30"}},
         6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LayerGameJumpyBird* screen = show(game(c.settings));
        EXPECT_EQ(screen->poles().size(), c.poles);
        screen->playButton()->activate();
        // Five seconds of steady tapping, then five without any input, so flying, falling and a
        // loss all get time to happen. Beyond the pole count there is nothing to compare: the case
        // passes by coming to its end.
        for (int i = 0; i < 20; ++i) {
            tap();
            step(0.25f);
        }
        step(5);
        // Each case leaves no running scene behind, so the next one starts with its own settings
        // and a new screen.
        Director::shared().end();
    }
}

}  // namespace
