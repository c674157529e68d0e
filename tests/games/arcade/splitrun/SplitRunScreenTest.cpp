/*
 * Runs the split-run game and its soccer and rocket title screens on the engine's real scene loop,
 * and checks what the player ends up with: points, popups, coins, stored scores and changes of
 * scene. The fixture creates small pictures, builds a settings table and puts a screen on the
 * Director; the tests then press buttons or dispatch touches and step frames until the effect can
 * be read. Settings, user data, coins and the Director are shared objects, so a table must be set
 * before the screen that reads it is created. An effect that takes time, such as a popup or a
 * course of logs, shows only after frames have been stepped.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include <ostream>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/input/InputDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/transitions/FlipTransition.h"
#include "engine/scene/transitions/TurnOffTilesTransition.h"
#include "framework/app/Hooks.h"
#include "framework/data/ZUBUserData.h"
#include "framework/routing/ZUBFilesList.h"
#include "framework/services/ZUBAudioManager.h"
#include "framework/settings/ZUBSettings.h"
#include "framework/widgets/ZUBCoins.h"
#include "framework/widgets/ZUBPopUp.h"
#include "games/arcade/common/ArcadeScores.h"
#include "games/arcade/splitrun/LayerGameSplitRun.h"
#include "platform/android/QVNGameCenter.h"
#include "tests/framework/AppFolders.h"
#include "tests/support/GLContext.h"

using namespace engine;

namespace {

// Walks the tree depth first, so a popup is found however deep it hangs. Popups that no longer
// hold their session are passed over; one that was answered but is still in the tree does not
// count as showing.
void collectPopups(Node* node, std::vector<ZUBPopUp*>& found) {
    if (auto* popup = dynamic_cast<ZUBPopUp*>(node); popup && popup->holdsSession()) found.push_back(popup);
    for (Node* child : node->children()) collectPopups(child, found);
}

// Gives each test its own GL context, app folders and pictures. The Director is ended in the
// destructor's body, which runs before the members are destroyed, so the scenes go while the GL
// context and the folders still exist.
class SplitRun : public ::testing::Test {
protected:
    SplitRun() {
        for (const char* name :
             {"popup", "buttonOK", "buttonX", "coin", "coin_big", "coins_bk", "button7", "btn_shop", "btn_music_on",
              "btn_music_off", "btn_sound_on", "btn_sound_off", "play", "title", "box_last", "box_best"}) {
            // Both the plain and the @hd name are made, so a lookup finds a picture under either
            // one.
            folders.picture(std::string(name) + ".png", 60, 60);
            folders.picture(std::string(name) + "@hd.png", 60, 60);
        }
        const auto both = [&](const std::string& name, int w, int h) {
            folders.picture(name + ".png", w, h);
            folders.picture(name + "@hd.png", w, h);
        };
        both("bg", 640, 960);
        both("runner", 40, 60);
        both("log", 400, 40);
        both("line", 640, 10);
        both("digits", 200, 100);
        folders.picture("pixel.png", 1, 1);
    }
    ~SplitRun() override { Director::shared().end(); }

    // A course of logs from the left bank that fall one window height a second.
    static framework::StringTable course(framework::StringTable extra = {}) {
        // These values carry the sums in the tests: 150 coins less one continue at 100 leaves 50,
        // and two obstacles make a level. A changed default here shifts those expectations.
        framework::StringTable table = {{"APP_TYPE", "GAMESPLITRUN"},
                                        {"COINS_INIT", "150"},
                                        {"GAMESPLT_BACKGROUND_IMAGE_FILENAME", "bg"},
                                        {"GAMESPLT_RUNNER1_IMAGE_FILENAME", "runner"},
                                        {"GAMESPLT_RUNNER2_IMAGE_FILENAME", "runner"},
                                        {"GAMESPLT_NEXT_LEVEL_LINE_IMAGE_FILENAME", "line"},
                                        {"GAMESPLT_BUTTON_PLAY_FILENAME", "play"},
                                        {"GAMESPLT_TITLE_FILENAME", "title"},
                                        {"GAMESPLT_SCORE_FONT_FILENAME", "digits"},
                                        {"GAMESPLT_SCORE_TITLE_FILENAME", "box_last"},
                                        {"GAMESPLT_BEST_SCORE_TITLE_FILENAME", "box_best"},
                                        {"GAMESPLT_OBSTACLE1_IMAGE_FILENAME", "log"},
                                        {"GAMESPLT_OBSTACLE1_ORIENTATION", "LEFT"},
                                        {"GAMESPLT_OBSTACLES_PER_LEVEL", "2"},
                                        {"GAMESPLT_GAME_MOVE_DURATION", "1"},
                                        {"GAMESPLT_OBSTACLES_INTERVAL_SCREEN_PERCENT", "0.5"},
                                        {"GAMESPLT_CONTINUE_GAME_PRICE", "100"}};
        // An extra key replaces the default of the same name or is added, so a test lists only
        // what differs from the plain course.
        for (auto& [key, value] : extra) table[key] = value;
        return table;
    }

    // Puts a split-run screen on the Director and lets three seconds pass before the test acts.
    // With learnOff false the flag stays unset, which the learn mode test needs.
    LayerGameSplitRun* show(framework::StringTable table, bool learnOff = true) {
        ZUBSettings::sharedZUBSettings()->setTable(std::move(table));
        // Stored before the screen is created, so the first game goes straight to the obstacles.
        if (learnOff) ZUBUserData::sharedZUBUserData()->setBoolForKey(ArcadeScores::key("LEARN_MODE_OFF"), true);
        Scene* scene = Scene::create();
        LayerGameSplitRun* screen = LayerGameSplitRun::create();
        scene->addChild(screen);
        Director::shared().runWithScene(scene);
        step(3);
        return screen;
    }
    // Frames of 1/60 s; drawing only now and then keeps the test quick (the collision test draws on its own).
    static void step(float seconds) {
        // The frame count is cut to a whole number: 0.5 seconds gives 30 frames. The first frame
        // and each thirtieth after it are drawn, so a step of 0.1 seconds draws one frame of six.
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) Director::shared().mainLoop(1.f / 60, i % 30 == 0);
    }
    static std::vector<ZUBPopUp*> popups() {
        std::vector<ZUBPopUp*> found;
        if (Scene* scene = Director::shared().runningScene()) collectPopups(scene, found);
        return found;
    }
    // Steps until exactly one popup shows, for at most `seconds`.
    static ZUBPopUp* waitForPopup(float seconds = 20) {
        // The popups are looked up before a frame runs, so a popup that already shows is returned
        // without stepping. The default of 20 seconds allows at most 1200 frames.
        for (int i = 0; i < static_cast<int>(seconds * 60) && popups().empty(); ++i)
            Director::shared().mainLoop(1.f / 60, i % 30 == 0);
        const auto shown = popups();
        // A wrong count is recorded without stopping the test, and the result may still be null,
        // so callers assert on the pointer before they use it.
        EXPECT_EQ(shown.size(), 1u);
        return shown.empty() ? nullptr : shown.front();
    }
    static void finger(InputDispatcher::Phase phase, float x) {
        // The touch always has id 0, so Began, Moved and Ended describe one finger. Only x varies:
        // the tests use 100 for the left side and 600 for the right.
        InputDispatcher::shared().dispatchTouches(phase, {{0, Vec2(x, 500)}});
    }

    testing_support::GLContext gl;
    testing_support::AppFolders folders;
};

TEST_F(SplitRun, ScoresLosesBuysOneContinueAndLosesForGood) {
    LayerGameSplitRun* screen = show(course());
    screen->playButton()->activate();
    EXPECT_TRUE(screen->isPlaying());
    // Steered right, the pair passes the logs on the left bank: a point each, and the line starts level 2.
    finger(InputDispatcher::Phase::Began, 600);
    step(4);
    // Kept to show later that the paid continue resumes with the same score and level.
    const int score = screen->score();
    EXPECT_GE(score, 2);
    EXPECT_GE(screen->timings().level, 2);
    EXPECT_EQ(screen->scores().best, score);
    const int level = screen->timings().level;
    // Let go: the pair meets in the middle, where the next log reaches.
    finger(InputDispatcher::Phase::Ended, 600);
    ZUBPopUp* offer = waitForPopup();
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->popupId(), ArcadeScreen::kPopupContinueOffer);
    EXPECT_TRUE(screen->hasFailed());

    // Asking again, or answering twice, shows one popup and pays once.
    screen->showGameFailedOffers();
    EXPECT_EQ(popups().size(), 1u);
    offer->callBackButtonOK(nullptr);
    step(0.1f);
    // Sends the same answer straight to the screen after the popup has already delivered it. Only
    // one price may be taken: 150 - 100 = 50, with one offer used.
    screen->CallBackZUBPopup(ArcadeScreen::kPopupContinueOffer, ZUBPopUp::kButtonOK);
    EXPECT_EQ(ZUBCoins::getCoinsAmount(), 50);
    EXPECT_EQ(screen->offer().used, 1);
    step(2);
    EXPECT_FALSE(screen->hasFailed());
    EXPECT_EQ(screen->score(), score);
    EXPECT_EQ(screen->timings().level, level);

    // The second loss of the game ends it: game over, then the title again, with the scores flushed.
    ZUBPopUp* over = waitForPopup();
    ASSERT_NE(over, nullptr);
    EXPECT_EQ(over->popupId(), ArcadeScreen::kPopupGameOver);
    over->callBackButtonOK(nullptr);
    step(2);
    EXPECT_FALSE(screen->isPlaying());
    EXPECT_TRUE(screen->obstacles().empty());
    EXPECT_EQ(ZUBCoins::getCoinsAmount(), 50);
    // Read back from storage and not from the screen, which shows that the scores were written
    // out.
    const ArcadeScores stored = ArcadeScores::load();
    EXPECT_EQ(stored.best, score);
    EXPECT_EQ(stored.last, score);
}

TEST_F(SplitRun, AShortBalanceGoesToTheShopAndTheOfferComesBack) {
    LayerGameSplitRun* screen = show(course({{"COINS_INIT", "40"}}));
    screen->playButton()->activate();
    finger(InputDispatcher::Phase::Began, 600);
    // Long enough for a point. Without one the loss would end the game at once and no continue
    // would be offered.
    step(2.2f);
    ASSERT_GT(screen->score(), 0);
    finger(InputDispatcher::Phase::Ended, 600);
    ZUBPopUp* offer = waitForPopup();
    ASSERT_NE(offer, nullptr);
    offer->callBackButtonOK(nullptr);
    // Frames must pass between an answer and the next wait, because waitForPopup returns at once
    // if it still finds the popup just answered.
    step(0.1f);
    ZUBPopUp* short1 = waitForPopup(1);
    ASSERT_NE(short1, nullptr);
    EXPECT_EQ(short1->popupId(), ArcadeScreen::kPopupNotEnoughCoins);
    // Closing it offers again; OK goes to the shop, and leaving the shop offers again.
    short1->callBackButtonCancel(nullptr);
    step(0.1f);
    ZUBPopUp* again = waitForPopup(1);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->popupId(), ArcadeScreen::kPopupContinueOffer);
    again->callBackButtonOK(nullptr);
    step(0.1f);
    ZUBPopUp* short2 = waitForPopup(1);
    ASSERT_NE(short2, nullptr);
    short2->callBackButtonOK(nullptr);
    step(0.1f);
    // On the way to the shop no popup may be left behind, or the wait further down would find the
    // old one.
    EXPECT_TRUE(popups().empty());
    ZUBCoins::provideCoins(100);
    // Calls what the shop reports on leaving. The balance is now 40 + 100 = 140, which covers the
    // price, so the last answer pays and leaves 40.
    screen->CallBackZUBCoinsBeforeExitingStore();
    ZUBPopUp* after = waitForPopup(1);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->popupId(), ArcadeScreen::kPopupContinueOffer);
    after->callBackButtonOK(nullptr);
    EXPECT_EQ(ZUBCoins::getCoinsAmount(), 40);
}

TEST_F(SplitRun, AGameWithoutPointsEndsAtOnceAndKeepsTheLastScore) {
    // Set before the screen exists. A game of zero points must leave this 7 alone, which the last
    // line of the test reads back from storage.
    ZUBUserData::sharedZUBUserData()->setIntegerForKey(ArcadeScores::key("LAST_SCORE"), 7);
    LayerGameSplitRun* screen = show(course());
    screen->playButton()->activate();
    // Nobody steers, so the first log is hit before a point is made, and game over comes without a
    // continue offer.
    ZUBPopUp* over = waitForPopup();
    ASSERT_NE(over, nullptr);
    EXPECT_EQ(over->popupId(), ArcadeScreen::kPopupGameOver);
    over->callBackButtonOK(nullptr);
    step(0.5f);
    // Play while the given-up logs still fly off does nothing.
    screen->playButton()->activate();
    EXPECT_FALSE(screen->isPlaying());
    step(2);
    EXPECT_EQ(ArcadeScores::load().last, 7);
}

TEST_F(SplitRun, ACourseWithoutObstaclesOrPicturesStillRunsItsLevels) {
    // The name "missing" has no picture in the fixture, so the background, the road and the
    // background object all fail to load. The base scale then stays 1, no road tiles are laid, and
    // the levels must still move on by themselves.
    LayerGameSplitRun* screen = show(course({{"GAMESPLT_OBSTACLE1_IMAGE_FILENAME", ""},
                                             {"GAMESPLT_BACKGROUND_IMAGE_FILENAME", "missing"},
                                             {"GAMESPLT_BACKGROUND_ROAD_ACTIVE", "YES"},
                                             {"GAMESPLT_BACKGROUND_ROAD_IMAGE_FILENAME", "missing"},
                                             {"GAMESPLT_BACKGROUND_OBJECTS_ACTIVE", "YES"},
                                             {"GAMESPLT_BACKGROUND_OBJECT1_IMAGE_FILENAME", "missing"}}));
    EXPECT_FLOAT_EQ(screen->baseScale(), 1);
    EXPECT_TRUE(screen->roadTiles().empty());
    screen->playButton()->activate();
    step(6);
    EXPECT_TRUE(screen->obstacles().empty());
    EXPECT_GE(screen->timings().level, 2);
    EXPECT_FALSE(screen->hasFailed());
}

// Each case on a screen of its own process: the first level's obstacles as the settings shape them.
struct LevelCase {
    const char* what;
    framework::StringTable settings;
    std::size_t obstacles;
};

// GoogleTest finds this overload by the argument's type and prints the case's name in place of its
// raw bytes.
void PrintTo(const LevelCase& c, std::ostream* os) {
    *os << c.what;
}

// Joins the fixture's helpers with a parameter, so that each case gets a fresh fixture and reads
// its values through GetParam.
class SplitRunLevel : public SplitRun, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(SplitRunLevel, LimitsAndCountsFromTheSettingsGiveAFullCourse) {
    LayerGameSplitRun* screen = show(course(GetParam().settings));
    screen->playButton()->activate();
    // Stops at the first frame that has obstacles, within 180 frames or three seconds. Stepping a
    // fixed time could let logs leave or a further level add its own before the count is taken.
    for (int i = 0; i < 180 && screen->obstacles().empty(); ++i) Director::shared().mainLoop(1.f / 60, false);
    EXPECT_EQ(screen->obstacles().size(), GetParam().obstacles);
}

// The course asks for two obstacles per level, so a limit of 0 or -3 must still give 2, while a
// count of a thousand million is held to 1000. The names become part of the test names, so they
// may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    SplitRun, SplitRunLevel,
    ::testing::Values(LevelCase{"LimitZeroKeepsTheFirstType", {{"GAMESPLT_LEVEL1_OBSTACLES_LIMIT", "0"}}, 2},
                      LevelCase{"NegativeLimitKeepsTheFirstType", {{"GAMESPLT_LEVEL1_OBSTACLES_LIMIT", "-3"}}, 2},
                      LevelCase{"AbsurdCountIsCapped", {{"GAMESPLT_OBSTACLES_PER_LEVEL", "1000000000"}}, 1000}),
    [](const ::testing::TestParamInfo<LevelCase>& info) { return std::string(info.param.what); });

TEST_F(SplitRun, TheLearnModeAdvancesOnPosesHeldLongEnough) {
    LayerGameSplitRun* screen =
        show(course({{"GAMESPLT_LEARN_TOUCH_LEFT", "LEFT"}, {"GAMESPLT_LEARN_TOUCH_DURATION", "1"}}), false);
    // The step duration is set to one second, which the waits below are measured against: 0.5
    // seconds is too short for a pose and 2.5 seconds is enough.
    screen->playButton()->activate();
    step(1.5f);
    EXPECT_EQ(screen->learnStep(), 1);
    EXPECT_EQ(screen->learnLabel()->string(), "LEFT");
    // Held too briefly, then the wrong way: no advance.
    finger(InputDispatcher::Phase::Began, 100);
    step(0.5f);
    finger(InputDispatcher::Phase::Moved, 600);
    step(1.5f);
    EXPECT_EQ(screen->learnStep(), 1);
    // Left, right, both, neither, each held a second; then the two closing steps and the first level.
    finger(InputDispatcher::Phase::Moved, 100);
    step(2.5f);
    EXPECT_EQ(screen->learnStep(), 2);
    finger(InputDispatcher::Phase::Moved, 600);
    step(2.5f);
    EXPECT_EQ(screen->learnStep(), 3);
    // A second finger with its own id joins on the left while finger 0 stays on the right, which
    // makes the pose with both sides held.
    InputDispatcher::shared().dispatchTouches(InputDispatcher::Phase::Began, {{1, Vec2(100, 500)}});
    step(2.5f);
    EXPECT_EQ(screen->learnStep(), 4);
    // Both ids must be lifted, since either one left down would still count as a pose and the step
    // for no touch would not pass.
    InputDispatcher::shared().dispatchTouches(InputDispatcher::Phase::Ended,
                                              {{0, Vec2(600, 500)}, {1, Vec2(100, 500)}});
    step(2.5f);
    EXPECT_EQ(screen->learnStep(), 5);
    EXPECT_FALSE(screen->isLearnModeOn());
    // The closing steps have no pose to hold: steering through them does not hold the first level back.
    finger(InputDispatcher::Phase::Began, 100);
    step(1);
    finger(InputDispatcher::Phase::Ended, 100);
    step(8);
    EXPECT_EQ(screen->learnStep(), LayerGameSplitRun::kLearnOff);
    EXPECT_FALSE(screen->obstacles().empty());
}

TEST_F(SplitRun, LeavingASubAppReturnsToTheLauncherWithSoundStillOn) {
    // The last argument, 0, keeps a driver the environment already names. The null driver lets
    // OpenAL Soft run on a machine without a sound device, and it has to be set before the audio
    // engine starts.
    setenv("ALSOFT_DRIVERS", "null", 0);
    AudioEngine& audio = AudioEngine::shared();
    // With a loopback device the sound is rendered only when the test asks for it, so the samples
    // can be measured.
    audio.useLoopbackDevice(44100);
    audio.setPathResolver([](const std::string& name) { return FileUtils::shared().fullPathForFilename(name); });
    const std::string beep = (folders.resources() / "beep.mp3").string();
    // Makes half a second of a 440 Hz tone. The quotes keep a path with spaces in one piece, and
    // the test stops here if sox fails, since nothing could be heard later.
    ASSERT_EQ(std::system(("sox -n -r 22050 -c 1 '" + beep + "' synth 0.5 sine 440 vol 0.3").c_str()), 0);
    // The launcher's menu is an empty scene here; the test needs only somewhere to return to.
    framework::Hooks::shared().screens[{ZUBFilesListManager::kMenu, "*"}] = [] { return Scene::create(); };

    // The launcher opens the game as its second box.
    ZUBSettings::sharedZUBSettings()->setTable(
        {{"APP_TYPE", "MULTIAPP"}, {"ITEM2_APP_CONFIG_USER_NAME", "VUD"}, {"ITEM2_APP_CONFIG_APP_NAME", "splitrun"}});
    // Enters the second box while the launcher's table is in force. Only after that does the
    // game's own table replace it, and the app no longer counts as the root.
    ZUBSettings::sharedZUBSettings()->addkeyitem("ITEM2");
    ZUBFilesListManager::SharedZUBFilesListManager()->prepareFilesListForLevel();
    ZUBFilesListManager::SharedZUBFilesListManager()->clearFilesList();
    ASSERT_FALSE(ZUBSettings::isAppRoot());
    ZUBSettings::sharedZUBSettings()->setTable(course());
    Scene* scene = Scene::create();
    LayerGameSplitRun* screen = LayerGameSplitRun::create();
    scene->addChild(screen);
    Director::shared().runWithScene(scene);
    step(3);
    ASSERT_TRUE(screen->backButton()->isVisible());

    screen->keyBackClicked();
    ZUBPopUp* leave = waitForPopup(1);
    ASSERT_NE(leave, nullptr);
    EXPECT_EQ(leave->popupId(), ArcadeScreen::kPopupLeave);
    leave->callBackButtonOK(nullptr);
    // Checked before another frame runs, while the transition is still the Director's next scene.
    EXPECT_TRUE(ZUBSettings::isAppRoot());
    EXPECT_NE(dynamic_cast<TurnOffTilesTransition*>(Director::shared().nextScene()), nullptr);
    step(1);

    // The sound engine was shut down on the way out; the next effect starts it again and is heard.
    EXPECT_NE(SharedZUBAudioManager()->playSoundEffect(beep.c_str()), 0);
    // Skips the first 0.06 seconds, then measures 4410 frames, a tenth of a second at 44100 Hz.
    // The tone lasts half a second, so the measured part lies well inside it.
    audio.renderLoopback(int(0.06 * 44100));
    const std::vector<float> heard = audio.renderLoopback(4410);
    double sum = 0;
    for (float sample : heard) sum += static_cast<double>(sample) * sample;
    // The root mean square ignores the sign of the samples. A sine with a peak of 0.3 has about
    // 0.21, so 0.05 leaves room for a lower volume but not for silence.
    EXPECT_GT(std::sqrt(sum / static_cast<double>(heard.size())), 0.05);
    audio.end();
}

TEST_F(SplitRun, TheSoccerAndRocketTitlesLeaveForTheirGamesAndStartNoRound) {
    // The soccer title under its own prefix: the road stands still and play flips to the game's scene.
    framework::StringTable soccer;
    // rfind with position 0 tests for a prefix. GAMESPLT_ has nine characters, so
    // GAMESPLT_TITLE_FILENAME becomes SOCCERBITE_TITLE_FILENAME, while keys such as COINS_INIT
    // keep their names.
    for (const auto& [key, value] :
         course({{"GAMESPLT_BACKGROUND_ROAD_ACTIVE", "YES"}, {"GAMESPLT_BACKGROUND_ROAD_IMAGE_FILENAME", "line"}}))
        soccer[key.rfind("GAMESPLT_", 0) == 0 ? "SOCCERBITE_" + key.substr(9) : key] = value;
    soccer["APP_TYPE"] = "BITESOCCER";
    ZUBSettings::sharedZUBSettings()->setTable(soccer);
    Scene* scene = Scene::create();
    QVNBiteSoccerScene* title = QVNBiteSoccerScene::create();
    scene->addChild(title);
    Director::shared().runWithScene(scene);
    step(3);
    // Asserted, because front() on an empty list is undefined.
    ASSERT_FALSE(title->roadTiles().empty());
    // A copy, so it can be compared with the tile's position after more frames.
    const Vec2 road = title->roadTiles().front()->position();
    // Without a game to open, play stays on the title.
    title->playButton()->activate();
    step(0.5f);
    EXPECT_EQ(Director::shared().runningScene(), scene);
    EXPECT_FALSE(title->isPlaying());
    EXPECT_EQ(title->roadTiles().front()->position(), road);

    int opened = 0;
    // The accessor hands out a shared slot for the function that makes the game's scene. The
    // lambda holds a reference to a local counter, so the slot must be emptied before the test
    // returns.
    LayerGameSplitRun::soccerGameScene() = [&opened] {
        ++opened;
        return Scene::create();
    };
    title->playButton()->activate();
    // No frame runs in between: the scene is made inside the button's own call.
    EXPECT_EQ(opened, 1);
    EXPECT_NE(dynamic_cast<FlipTransition*>(Director::shared().nextScene()), nullptr);
    LayerGameSplitRun::soccerGameScene() = nullptr;
    step(1);

    // The rocket title hears no touches: a tap anywhere starts nothing even where the setting asks for it.
    framework::StringTable rockets = soccer;
    // Goes over soccer and writes to rockets, so no map changes while it is being walked.
    // SOCCERBITE_ has eleven characters, and the copied SOCCERBITE_ keys stay beside the new ones.
    for (auto& [key, value] : soccer)
        if (key.rfind("SOCCERBITE_", 0) == 0) rockets["IRONDOME_" + key.substr(11)] = value;
    rockets["APP_TYPE"] = "IRONDOME";
    rockets["IRONDOME_TAP_ANYWHERE_TO_PLAY"] = "YES";
    ZUBSettings::sharedZUBSettings()->setTable(rockets);
    Scene* rocketScene = Scene::create();
    LayerPlay* rocket = LayerPlay::create();
    rocketScene->addChild(rocket);
    // The Director already runs a scene from the soccer part, so this one takes its place.
    Director::shared().replaceScene(rocketScene);
    step(3);
    int launched = 0;
    LayerGameSplitRun::rocketGameScene() = [&launched] {
        ++launched;
        return Scene::create();
    };
    InputDispatcher::shared().dispatchTouches(InputDispatcher::Phase::Began, {{0, Vec2(320, 500)}});
    InputDispatcher::shared().dispatchTouches(InputDispatcher::Phase::Ended, {{0, Vec2(320, 500)}});
    step(0.2f);
    EXPECT_EQ(launched, 0);
    // The button does launch the game, which proves that the zero above came from the ignored tap
    // and not from an empty slot.
    rocket->playButton()->activate();
    EXPECT_EQ(launched, 1);
    LayerGameSplitRun::rocketGameScene() = nullptr;
}

TEST_F(SplitRun, TheRocketTitleTakesItsLeaderboardFromThePlatformKeys) {
    // The availability is set on a shared object before any title is created, and destroy at the
    // end keeps it from reaching later tests.
    QVNGameCenter::GetInstance()->setAvailableGameCenter(true);
    framework::StringTable rockets;
    for (const auto& [key, value] : course())
        rockets[key.rfind("GAMESPLT_", 0) == 0 ? "IRONDOME_" + key.substr(9) : key] = value;
    rockets["APP_TYPE"] = "IRONDOME";
    // Like show, but for the rocket title's class. The table is taken by value, so each call
    // leaves the caller's copy as it was.
    const auto title = [](framework::StringTable table) {
        ZUBSettings::sharedZUBSettings()->setTable(std::move(table));
        Scene* scene = Scene::create();
        LayerPlay* screen = LayerPlay::create();
        scene->addChild(screen);
        Director::shared().runWithScene(scene);
        step(1);
        return screen;
    };
    // The plain form is another platform's: it shows nothing here.
    framework::StringTable plain = rockets;
    plain["GAME_CENTER_ENABLED"] = "YES";
    EXPECT_EQ(title(plain)->leaderboardButton(), nullptr);
    // Ends the first title's scene, so that the second starts on a Director with nothing running.
    // The pointer returned for the first title must not be used after this.
    Director::shared().end();

    framework::StringTable own = rockets;
    own["ANDROID_GAME_CENTER_ENABLED"] = "YES";
    own["ANDROID_GAME_CENTER_BUTTON_FILENAME"] = "box_best";
    EXPECT_NE(title(own)->leaderboardButton(), nullptr);
    QVNGameCenter::destroy();
}

}  // namespace
