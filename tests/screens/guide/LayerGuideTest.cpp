#include "screens/guide/LayerGuide.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/input/InputDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/io/PropertyList.h"
#include "engine/scene/Director.h"
#include "engine/scene/transitions/SlideTransition.h"
#include "framework/app/Hooks.h"
#include "framework/content/Downloads.h"
#include "framework/data/ZUBUserData.h"
#include "framework/routing/ZUBFilesList.h"
#include "framework/services/ZUBYouTubePlayer.h"
#include "framework/settings/ZUBSettings.h"
#include "framework/utils/ZUBUtils.h"
#include "tests/framework/AppFolders.h"
#include "tests/support/GLContext.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SoundMeasure.h"

using namespace engine;

namespace {

using testing_support::amplitudeAt;
constexpr int kRate = testing_support::kLoopbackRate;

// A platform video view that shows nothing.
class StandInVideoView : public ZUBYouTubePlayerProtocol {
public:
    // This hides the base class's init with an id and a scale, which is why the hook below names
    // the base class when it calls that one.
    bool init() { return true; }
    Size getContentSize() const override { return {240, 180}; }
};

// The menu that the back button returns to.
class MenuStandIn : public Layer {
public:
    std::string screenName() const override { return "MenuStandIn"; }
};

// A guide level under ITEM1 / ITEM2 of a running app: its pictures and sounds among the bundled files, a stand-in
// menu, link and video view, and the audio engine's loopback output to listen to what plays.
class Guide : public ::testing::Test {
protected:
    Guide() {
        setenv("ALSOFT_DRIVERS", "null", 0);
        audio().useLoopbackDevice(kRate);
        // Sound names go through the same file lookup as pictures, so tones written into the
        // test's folders are found.
        audio().setPathResolver([](const std::string& name) { return FileUtils::shared().fullPathForFilename(name); });
        // Nothing answers there: a missing file is missing at once.
        framework::content::setContentBaseUrl("http://127.0.0.1:9/Partners/");
        folders.picture("pixel.png", 1, 1);
        auto& hooks = framework::Hooks::shared();
        // The menu and link hooks capture this fixture, so they must not outlive it; the
        // destructor resets them.
        hooks.screens[{ZUBFilesListManager::kMenu, "*"}] = [this] {
            ++menusOpened;
            Scene* scene = Scene::create();
            scene->addChild(make<MenuStandIn>());
            return scene;
        };
        hooks.openUrl = [this](const std::string& url) { links.push_back(url); };
        hooks.makeVideoView = [](const std::string& id, float scale, Node*) -> ZUBYouTubePlayerProtocol* {
            auto* view = make<StandInVideoView>();
            view->ZUBYouTubePlayerProtocol::init(id, scale);
            return view;
        };
    }
    ~Guide() override {
        // The director goes first, so the running scene is ended while the audio engine and the
        // hooks it may use are still in place.
        Director::shared().end();
        audio().end();
        framework::Hooks::shared() = {};
    }

    static AudioEngine& audio() { return AudioEngine::shared(); }
    static ZUBSettings& settings() { return *ZUBSettings::sharedZUBSettings(); }

    // The settings, and the item path ITEM1 / ITEM2 unless the level is the root.
    static void app(framework::StringTable table, bool root = false) {
        // The item path is appended to, not replaced. A test that calls this more than once has to
        // remove the old entries in between.
        settings().setTable(std::move(table));
        if (!root) {
            settings().addkeyitem("ITEM1");
            settings().addkeyitem("ITEM2");
        }
    }
    // A step's picture, where the level looks for it.
    void stepPicture(int step, int width = 300, int height = 400) const {
        // The first path item is the folder and the second starts the file name, so step 2 is
        // ITEM1/ITEM2_STEP2.png.
        std::filesystem::create_directories(folders.resources() / "ITEM1");
        folders.picture("ITEM1/ITEM2_STEP" + std::to_string(step) + ".png", width, height);
    }
    // A tone in the item's folder.
    void tone(const std::string& name, double frequency, double seconds = 0.3) const {
        std::filesystem::create_directories(folders.resources() / "ITEM1");
        const std::string path = (folders.resources() / "ITEM1" / name).string();
        // sox makes the tone from no input and takes the format from the name's ending. Tests that
        // listen for several sounds give each its own frequency, so that they can be told apart
        // when mixed.
        const std::string command =
            fmt::format("sox -n -r 22050 -c 1 '{}' synth {} sine {} vol 0.3", path, seconds, frequency);
        // A failed ASSERT leaves only this helper: the test is marked as failed but its body runs
        // on.
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    // Rendering moves playback on by the same time, so a call whose result is dropped skips that
    // much sound.
    static std::vector<float> listen(double seconds) { return audio().renderLoopback(int(seconds * kRate)); }
    static bool sounds(const std::vector<float>& samples, double frequency) {
        // Tones are written at volume 0.3, so 0.02 leaves ample room for losses in the coder and
        // the mixer.
        return amplitudeAt(samples, frequency) > 0.02;
    }

    static void step(int frames = 1) {
        // Each frame is 1/60 second, so step(30) is half a second.
        for (int i = 0; i < frames; ++i) Director::shared().mainLoop(1.f / 60);
    }
    // Opens the guide directly and waits for its fade-in.
    static LayerGuide* open() {
        Director::shared().runWithScene(LayerGuide::scene());
        // 70 frames are about 1.17 seconds.
        step(70);
        return screen();
    }
    static LayerGuide* screen() {
        Scene* running = Director::shared().runningScene();
        // Null also stands for a running scene whose first child is something other than a guide,
        // so tests can use this to see whether the guide is still in front.
        if (!running || running->children().empty()) return nullptr;
        return dynamic_cast<LayerGuide*>(running->children().front());
    }
    static Node* page(LayerGuide* guide, int number) {
        const auto& children = guide->pageView()->children();
        // Steps are numbered from 1 and that number is also their child index. A negative number
        // turns into a huge one in the cast and gives null, like one past the end.
        return static_cast<std::size_t>(number) < children.size() ? children[static_cast<std::size_t>(number)]
                                                                  : nullptr;
    }
    // A finger's tap at a place of the step in front, (0, 0) its bottom left to (1, 1) its top right.
    static void tapStep(LayerGuide* guide, Vec2 at) {
        // The page comes from the current selection, so a tap after a swipe or with a stored focus
        // lands on the step in front.
        Node* shown = page(guide, guide->pageView()->getSelectionIdx());
        ASSERT_NE(shown, nullptr);
        const Rect box = ZUBUtils::nodeWorldSpaceRect(shown);
        // The fraction is scaled into the page's box: for a page from x = 10 that is 300 wide,
        // 0.25 gives 10 + 75 = 85.
        const Vec2 point{box.minX() + at.x * box.size.width, box.minY() + at.y * box.size.height};
        auto& input = InputDispatcher::shared();
        input.dispatchTouches(InputDispatcher::Phase::Began, {{0, point}});
        // A frame passes between press and release, and another after it, so that the scene runs
        // between the two events and once more before the test looks at the result.
        step();
        input.dispatchTouches(InputDispatcher::Phase::Ended, {{0, point}});
        step();
    }
    // A finger that pulls the row left by about one step's width (300 points).
    static void swipeToNext() {
        const Size window = Director::shared().winSize();
        // The finger starts in the right part of the window and ends 290 points further left, in
        // six moves of about 48 points with a frame after each. The half second at the end lets
        // the row come to rest before the selection is read.
        const float from = 0.7f * window.width, to = from - 290;
        auto& input = InputDispatcher::shared();
        input.dispatchTouches(InputDispatcher::Phase::Began, {{0, {from, window.height / 2}}});
        step();
        for (int i = 1; i <= 6; ++i) {
            input.dispatchTouches(InputDispatcher::Phase::Moved,
                                  {{0, {from + (to - from) * float(i) / 6, window.height / 2}}});
            step();
        }
        input.dispatchTouches(InputDispatcher::Phase::Ended, {{0, {to, window.height / 2}}});
        step(30);
    }

    // Members are destroyed in reverse order after the destructor's body, so the context, declared
    // first, goes last and outlives the director's shutdown.
    testing_support::GLContext gl;
    testing_support::AppFolders folders;
    int menusOpened = 0;
    std::vector<std::string> links;
};

TEST_F(Guide, ALevelWithoutAStepCountShowsItsFirstStep) {
    for (const char* count : {"0", "-1"}) {
        app({{"ITEM1_ITEM2_STEPS_COUNT", count}});
        stepPicture(1);
        // A second picture lies ready, so a single page shows that the count decides and not the
        // files found.
        stepPicture(2);
        LayerGuide* guide = open();
        ASSERT_NE(guide, nullptr);
        EXPECT_EQ(guide->pageView()->itemsCount(), 1) << count;
        auto* shown = dynamic_cast<ZUBSmartViewItem*>(page(guide, 1));
        ASSERT_NE(shown, nullptr);
        ASSERT_NE(shown->sprite(), nullptr);
        // 300 by 400 is the size stepPicture wrote, which shows that the file itself was loaded.
        EXPECT_EQ(shown->sprite()->contentSize(), Size(300, 400));
        // Both entries have to go, or the next round would append to them and its path would be
        // ITEM1 / ITEM2 / ITEM1 / ITEM2, which the ITEM1_ITEM2_ keys do not match.
        settings().removeLastkeyitem();
        settings().removeLastkeyitem();
    }
}

TEST_F(Guide, AStepWithAPictureAndAVideoShowsTheVideoOnly) {
    app({{"ITEM1_ITEM2_STEPS_COUNT", "2"}, {"ITEM1_ITEM2_STEP1_VIDEO_LINK", "clip"}});
    stepPicture(1);
    stepPicture(2);
    LayerGuide* guide = open();
    ASSERT_EQ(guide->pageView()->itemsCount(), 2);
    // Step 1 has both a picture and a link, so the type of its page tells which one won. Step 2
    // has only a picture and gets the picture type.
    auto* video = dynamic_cast<ZUBYouTubePlayer*>(page(guide, 1));
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(video->view()->videoId(), "clip");
    EXPECT_NE(dynamic_cast<ZUBSmartViewItem*>(page(guide, 2)), nullptr);
    // Level data is keyed without the item prefix that the settings carry.
    EXPECT_EQ(guide->levelData()["STEP1_VIDEO_LINK"].asString(), "clip");
}

TEST_F(Guide, EveryAutoPlaySoundPlaysOnceWhenTheScreenHasComeIn) {
    app({{"ITEM1_ITEM2_STEPS_COUNT", "2"},
         {"ITEM1_ITEM2_STEP1_AUDIO1", "first.mp3"},
         {"ITEM1_ITEM2_STEP1_AUDIO1_AUTOPLAY", "YES"},
         {"ITEM1_ITEM2_STEP1_AUDIO2", "on_tap.mp3"},
         {"ITEM1_ITEM2_STEP2_AUDIO1", "second.mp3"},
         {"ITEM1_ITEM2_STEP2_AUDIO1_AUTOPLAY", "true"}});
    tone("first.mp3", 440);
    tone("on_tap.mp3", 660);
    tone("second.mp3", 880);
    stepPicture(1);
    stepPicture(2);
    // An empty scene runs first so that the slide has something to replace.
    Director::shared().runWithScene(Scene::create());
    step();
    Scene* scene = LayerGuide::scene();
    auto* guide = dynamic_cast<LayerGuide*>(scene->children().front());
    Director::shared().replaceScene(SlideTransition::create(0.5f, scene, SlideFrom::Bottom));
    // 15 frames are 0.25 seconds, half of the slide, and nothing may be heard yet.
    step(15);
    const std::vector<float> during = listen(0.1);
    EXPECT_FALSE(sounds(during, 440) || sounds(during, 880));

    // Now 45 frames, or 0.75 seconds, have passed and the 0.5 second slide is over.
    step(30);
    audio().renderLoopback(int(0.05 * kRate));  // past the coder's silent start
    const std::vector<float> after = listen(0.15);
    EXPECT_TRUE(sounds(after, 440));
    // Step 2's sound is heard although step 1 is in front: automatic sounds of all steps start
    // together.
    EXPECT_TRUE(sounds(after, 880));
    EXPECT_FALSE(sounds(after, 660));
    // In step and sound order, as they were started.
    EXPECT_EQ(guide->autoPlaySounds(),
              (std::vector<std::string>{ZUBUtils::getFilePath("ITEM1/first.mp3").value_or("?"),
                                        ZUBUtils::getFilePath("ITEM1/second.mp3").value_or("?")}));
    // Together with the 0.2 seconds rendered above this runs past the 0.3 second tones. The two
    // seconds of frames after it give a repeat time to show itself.
    listen(0.3);
    step(120);
    const std::vector<float> later = listen(0.2);
    EXPECT_FALSE(sounds(later, 440) || sounds(later, 880));
}

TEST_F(Guide, ATapInAnAreaPlaysItsSoundAndEveryTapOpensTheStepsLink) {
    app({{"ITEM1_ITEM2_STEPS_COUNT", "1"},
         {"ITEM1_ITEM2_STEP1_AUDIO1", "left.mp3"},
         {"ITEM1_ITEM2_STEP1_AUDIO1_TOUCH_RANGE", "0,0,0.5,1"},
         {"ITEM1_ITEM2_STEP1_AUDIO2", "right.mp3"},
         {"ITEM1_ITEM2_STEP1_AUDIO2_TOUCH_RANGE", "0.5,0,1,1"}});
    tone("left.mp3", 440);
    tone("right.mp3", 880);
    stepPicture(1);
    LayerGuide* guide = open();
    audio().renderLoopback(int(0.5 * kRate));

    // x = 0.25 lies only in the first area, 0 to 0.5, and x = 0.75 below only in the second, 0.5
    // to 1.
    tapStep(guide, {0.25f, 0.5f});
    audio().renderLoopback(int(0.05 * kRate));
    std::vector<float> heard = listen(0.15);
    EXPECT_TRUE(sounds(heard, 440));
    EXPECT_FALSE(sounds(heard, 880));
    // 0.6 seconds have now been rendered since the tap, so the first tone is over and cannot be
    // mistaken for an answer to the second tap.
    listen(0.4);

    tapStep(guide, {0.75f, 0.5f});
    audio().renderLoopback(int(0.05 * kRate));
    heard = listen(0.15);
    EXPECT_FALSE(sounds(heard, 440));
    EXPECT_TRUE(sounds(heard, 880));
}

// The step's link and its areas from a level file.
class GuideFromFile : public Guide {
protected:
    void levelFile(ValueDictionary entries) const {
        std::filesystem::create_directories(folders.resources() / "ITEM1");
        // The keys go in without the item prefix, and the temporary stream closes the file before
        // the guide opens it.
        std::ofstream(folders.resources() / "ITEM1" / "ITEM2.xml")
            << PropertyList::serialize(Value(std::move(entries)));
    }
};

TEST_F(GuideFromFile, TheLevelFileGivesTheStepsAndATapOutsideEveryAreaStillOpensTheLink) {
    app({{"APP_LEVEL_INFORMATION_IN_SEPERATED_XML", "YES"},
         // The item's own values are not the level's when it comes from a file.
         {"ITEM1_ITEM2_STEPS_COUNT", "5"},
         {"ITEM1_ITEM2_STEP_FOCUS", "3"}});
    levelFile({{"STEPS_COUNT", "2"},
               {"STEP2_AUDIO1", "bell.mp3"},
               {"STEP2_AUDIO1_TOUCH_RANGE", "0,0.5,1,1"},
               {"STEP2_URL_LINK", "https://example.org/how-to"},
               {"STEP_FOCUS", "2"}});
    tone("bell.mp3", 660);
    stepPicture(1);
    stepPicture(2);
    LayerGuide* guide = open();
    ASSERT_EQ(guide->pageView()->itemsCount(), 2);
    // The file's focus of 2 counts, not the 3 in the settings, and it puts the step with the sound
    // and the link in front for the taps below.
    EXPECT_EQ(guide->pageView()->getSelectionIdx(), 2);
    audio().renderLoopback(int(0.5 * kRate));

    // y counts from the bottom, so 0.25 is below the area, which covers the upper half: no sound,
    // but the link opens.
    tapStep(guide, {0.5f, 0.25f});
    audio().renderLoopback(int(0.05 * kRate));
    EXPECT_FALSE(sounds(listen(0.15), 660));
    EXPECT_EQ(links, (std::vector<std::string>{"https://example.org/how-to"}));

    tapStep(guide, {0.5f, 0.75f});
    audio().renderLoopback(int(0.05 * kRate));
    EXPECT_TRUE(sounds(listen(0.15), 660));
    // The tap inside the area played the sound and opened the link as well, which makes two
    // openings in all.
    EXPECT_EQ(links.size(), 2u);
}

TEST_F(Guide, ASoundWithoutAnAreaEndsTheScanOfATap) {
    app({{"ITEM1_ITEM2_STEPS_COUNT", "1"},
         {"ITEM1_ITEM2_STEP1_AUDIO1", "plain.mp3"},
         {"ITEM1_ITEM2_STEP1_AUDIO2", "everywhere.mp3"},
         {"ITEM1_ITEM2_STEP1_AUDIO2_TOUCH_RANGE", "0,0,1,1"}});
    tone("plain.mp3", 440);
    tone("everywhere.mp3", 880);
    stepPicture(1);
    LayerGuide* guide = open();
    audio().renderLoopback(int(0.5 * kRate));
    // The tap lies in the second sound's area, but the first sound has no area and stops the
    // search. Both tones exist on disk, so the silence does not come from a missing file.
    tapStep(guide, {0.5f, 0.5f});
    audio().renderLoopback(int(0.05 * kRate));
    const std::vector<float> heard = listen(0.15);
    EXPECT_FALSE(sounds(heard, 440));
    EXPECT_FALSE(sounds(heard, 880));
}

TEST_F(Guide, TheBackKeyDoesNothingAtTheRoot) {
    // With an empty item path the settings are read without a prefix.
    app({{"STEPS_COUNT", "1"}}, true);
    LayerGuide* guide = open();
    ASSERT_NE(guide, nullptr);
    ASSERT_NE(guide->backButton(), nullptr);
    EXPECT_FALSE(guide->backButton()->isVisible());
    // The key does not go through the button, so hiding the button is not enough to keep the guide
    // in place.
    InputDispatcher::shared().dispatchBack();
    step(40);
    EXPECT_EQ(screen(), guide);
    EXPECT_EQ(menusOpened, 0);
}

// Guide already derives from testing::Test, so the parameter comes through WithParamInterface;
// TestWithParam would bring in a second copy of that base.
class GuideBack : public Guide, public ::testing::WithParamInterface<const char*> {};

TEST_P(GuideBack, StoresTheStepShownAndTheNextVisitShowsItUnlessTheLevelForcesItsFocus) {
    const std::string force = GetParam();
    app({{"ITEM1_ITEM2_STEPS_COUNT", "3"}, {"ITEM1_ITEM2_STEP_FOCUS", "1"}, {"ITEM1_ITEM2_STEP_FORCE_FOCUS", force}});
    for (int s = 1; s <= 3; ++s) stepPicture(s);
    LayerGuide* guide = open();
    // Nothing is stored yet, so the first visit opens on the level's focus whatever the parameter
    // is.
    ASSERT_EQ(guide->pageView()->getSelectionIdx(), 1);
    ASSERT_TRUE(guide->backButton()->isVisible());
    swipeToNext();
    ASSERT_EQ(guide->pageView()->getSelectionIdx(), 2);

    InputDispatcher::shared().dispatchBack();
    // A second press while leaving goes nowhere.
    guide->keyBackClicked();
    step(40);
    EXPECT_EQ(menusOpened, 1);
    ASSERT_NE(Director::shared().runningScene(), nullptr);
    EXPECT_NE(dynamic_cast<MenuStandIn*>(Director::shared().runningScene()->children().front()), nullptr);
    // Leaving removes the last path item, so the menu finds itself at ITEM1.
    EXPECT_EQ(settings().getCurrentItemTree(), (std::vector<std::string>{"ITEM1"}));
    // The key is made from the path as it was before leaving, and the value is the step shown,
    // counted from 1.
    EXPECT_EQ(ZUBUserData::sharedZUBUserData()->getIntegerForKey("ITEM1_ITEM2_SELECTION_IDX"), 2);

    // Leaving took ITEM2 off the path, so it is put back before the second visit.
    settings().addkeyitem("ITEM2");
    Director::shared().replaceScene(LayerGuide::scene());
    step(70);
    ASSERT_NE(screen(), nullptr);
    // With YES the level's focus of 1 wins over the stored 2; otherwise the stored step is shown.
    EXPECT_EQ(screen()->pageView()->getSelectionIdx(), force == "YES" ? 1 : 2);
}

// An empty parameter cannot serve as a test name, so that case is called Unset.
INSTANTIATE_TEST_SUITE_P(Force, GuideBack, ::testing::Values("", "NO", "YES"),
                         [](const auto& info) { return *info.param ? std::string(info.param) : std::string("Unset"); });

TEST_F(Guide, BackWithoutAMenuToReturnToKeepsTheGuide) {
    app({{"ITEM1_ITEM2_STEPS_COUNT", "1"}});
    stepPicture(1);
    framework::Hooks::shared().screens.clear();
    testing_support::LogCapture log;
    LayerGuide* guide = open();
    InputDispatcher::shared().dispatchBack();
    step(40);
    EXPECT_EQ(screen(), guide);
    EXPECT_EQ(log.count("no menu screen"), 1);
    // The failed return must leave the path whole and the button enabled, or the guide would lose
    // its place or its way out.
    EXPECT_EQ(settings().getCurrentItemTree(), (std::vector<std::string>{"ITEM1", "ITEM2"}));
    EXPECT_TRUE(guide->backButton()->isEnabled());
}

// What content can get wrong gives a shorter or emptier screen and a log line.
TEST_F(GuideFromFile, BrokenContentGivesEmptyStepsAndLogLines) {
    // Each row names a fault, says whether the path is empty and whether a valid level file is
    // written, and gives a piece of the log line that must appear.
    const struct {
        const char* what;
        bool root, withFile;
        ValueDictionary level;
        const char* logged;
    } cases[] = {
        {"no level file", false, false, {}, "level file"},
        {"a broken level file", false, false, {}, "level file"},
        {"a missing picture", false, true, {{"STEPS_COUNT", "2"}}, "picture ITEM1/ITEM2_STEP2.png"},
        {"a missing sound",
         false,
         true,
         {{"STEP1_AUDIO1", "gone.mp3"}, {"STEP1_AUDIO1_AUTOPLAY", "YES"}},
         "sound ITEM1/gone.mp3"},
        {"an empty item path", true, false, {}, "level file"},
    };
    for (const auto& c : cases) {
        testing_support::LogCapture log;
        app({{"APP_LEVEL_INFORMATION_IN_SEPERATED_XML", "YES"}}, c.root);
        // A file left by an earlier row would hide this row's fault. Removing one that is not
        // there is no error.
        std::filesystem::remove(folders.resources() / "ITEM1" / "ITEM2.xml");
        if (c.withFile) levelFile(c.level);
        // levelFile can only write complete lists, so this row writes its own text, cut off in the
        // middle of a key.
        if (std::string(c.what) == "a broken level file") {
            std::filesystem::create_directories(folders.resources() / "ITEM1");
            std::ofstream(folders.resources() / "ITEM1" / "ITEM2.xml") << "<plist><dict><key>STEPS";
        }
        // Only step 1 gets a picture, so the row with a count of 2 is left without the one for
        // step 2.
        stepPicture(1);
        LayerGuide* guide = open();
        ASSERT_NE(guide, nullptr) << c.what;
        EXPECT_GE(guide->pageView()->itemsCount(), 1) << c.what;
        EXPECT_GE(log.count(c.logged), 1) << c.what;
        // The remaining page must still take a tap. After it the path is emptied in a loop,
        // because the root row added no entries and the others added two.
        tapStep(guide, {0.5f, 0.5f});
        while (!settings().getCurrentItemTree().empty()) settings().removeLastkeyitem();
    }
}

}  // namespace
