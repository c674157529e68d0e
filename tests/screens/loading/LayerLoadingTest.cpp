/*
 * Plays the loading screen frame by frame against an HTTP server on the loopback address, then
 * checks how often each file was requested, what the screen showed and which scene followed. A
 * test first puts settings on disk or leaves them to be fetched, queues the file list and fills
 * the server, and only then starts the scene. The server answers on its own threads, so the maps
 * it shares with the test are kept under one mutex. Answers reach the screen through the main
 * queue, which the stepping helper drains on the test's thread.
 */
#include "screens/loading/LayerLoading.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "engine/core/MainQueue.h"
#include "engine/core/Runtime.h"
#include "engine/io/HttpClient.h"
#include "engine/io/PropertyList.h"
#include "engine/scene/Director.h"
#include "engine/scene/transitions/FadeTransition.h"
#include "framework/app/Hooks.h"
#include "framework/content/Downloads.h"
#include "framework/data/ZUBUserData.h"
#include "framework/routing/ZUBFilesList.h"
#include "framework/widgets/ZUBButton.h"
#include "tests/framework/AppFolders.h"
#include "tests/support/GLContext.h"
#include "tests/support/LogCapture.h"

using namespace engine;

namespace {

// The root configuration's files on a loopback server: each may answer 404 a number of times first, or hold
// its answer until the test lets it go.
class ContentServer {
public:
    ContentServer() {
        // One request per connection: a connection kept open would occupy a server thread while
        // idle and delay the stop in the destructor.
        server_.set_keep_alive_max_count(1);
        // The group takes slashes too, so a file in a folder, such as ITEM1/ITEM3.xml, is one name
        // in the maps.
        server_.Get("/Partners/VUD/WINDLEHARBOR/(.+)",
                    [this](const httplib::Request& request, httplib::Response& response) {
                        const std::string name = request.matches[1].str();
                        std::unique_lock lock(mutex_);
                        // Counted before any holding back, so a test can see that a held request
                        // has arrived. Names that are not served are counted as well.
                        ++requests_[name];
                        // Waiting gives up the mutex, so the test can still call release() or
                        // requests() and other requests can be answered. The predicate also looks
                        // at ending_, or a file never released would keep this thread from
                        // finishing.
                        if (held_.count(name)) released_.wait(lock, [&] { return ending_ || !held_.count(name); });
                        auto file = files_.find(name);
                        // With failuresFirst at 2, the first two requests take the counter from 2
                        // to 0 and get 404, and the third gets the content. A name never served
                        // has no counter to use up and answers 404 for good.
                        if (file == files_.end() || failures_[name] > 0) {
                            if (failures_[name] > 0) --failures_[name];
                            response.status = 404;
                            return;
                        }
                        response.set_content(file->second, "application/octet-stream");
                    });
        // The port is bound before the thread starts, because the base URL below needs its number.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        framework::content::setContentBaseUrl("http://127.0.0.1:" + std::to_string(port_) + "/Partners/");
    }
    // The order matters: the client is shut down first, then held handlers are woken, then the
    // server stops, and the thread is joined last. A std::thread destroyed while still joinable
    // ends the process.
    ~ContentServer() {
        HttpClient::shared().shutdown();
        {
            std::lock_guard lock(mutex_);
            // Set under the mutex, so a handler cannot test its condition, miss the change and
            // then sleep through the notification.
            ending_ = true;
        }
        released_.notify_all();
        server_.stop();
        thread_.join();
    }
    // Serving a name again replaces its content and its count of failures, but leaves the number
    // of requests seen so far.
    void serve(const std::string& name, std::string content, int failuresFirst = 0) {
        std::lock_guard lock(mutex_);
        files_[name] = std::move(content);
        failures_[name] = failuresFirst;
    }
    void hold(const std::string& name) {
        std::lock_guard lock(mutex_);
        // The map serves as a set: only the presence of the key is looked at, not its value.
        held_.insert({name, true});
    }
    void release(const std::string& name) {
        {
            std::lock_guard lock(mutex_);
            held_.erase(name);
        }
        released_.notify_all();
    }
    int requests(const std::string& name) {
        std::lock_guard lock(mutex_);
        // A name that was never requested gets a fresh entry and reads as 0.
        return requests_[name];
    }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable released_;
    bool ending_ = false;
    std::map<std::string, std::string> files_;
    std::map<std::string, int> failures_, requests_;
    std::map<std::string, bool> held_;
};

// Stands in for whatever follows the loading screen. It has no children, so screen() gives null
// once it runs.
class MenuScene : public Scene {
public:
    std::string screenName() const override { return "Menu"; }
};

std::string pictureBytes() {
    // Four pixels of four bytes, all 255. The picture goes through a file because the server needs
    // the encoded PNG, not the raw pixels.
    Image image{2, 2, std::vector<std::uint8_t>(16, 255)};
    // A name of this process's own: tests run side by side, and a shared file can be read while another writes it.
    std::string path = ::testing::TempDir() + "/loading-picture-" + std::to_string(getpid()) + ".png";
    image.savePng(path);
    return FileUtils::shared().getStringFromFile(path);
}

// The members are built before the constructor's body, which already needs the folders, and are
// destroyed in reverse order after the destructor's body. The server therefore goes before the
// folders and the GL context.
class Loading : public ::testing::Test {
protected:
    Loading() {
        for (const char* name : {"pixel.png", "progress_light_indicator@hd.png"}) folders.picture(name, 1, 1);
        // The progress bar test relies on this width: half of 400 is the 200 it expects.
        folders.picture("progress@hd.png", 400, 40);
        folders.picture("btn_retry@hd.png", 120, 120);
        auto& hooks = framework::Hooks::shared();
        hooks.loadingScene = [] { return LayerLoading::scene(); };
        hooks.screens[{ZUBFilesListManager::kMenu, "*"}] = [] { return make<MenuScene>(); };
        // As the runtime does at start-up, so that a step waits for the downloads in flight.
        runtime::addPendingWorkSource([] { return HttpClient::shared().inFlight(); });
    }
    // The scenes go while the GL context, the folders and the server still exist.
    ~Loading() override { Director::shared().end(); }

    // Local settings, as a start finds them; the main menu's files are queued.
    void settingsOnDisk(const framework::StringTable& table) {
        // The run's first load has made its daily refresh; a second load on the same day only reads.
        ZUBSettings::sharedZUBSettings();
        // The file has to be on disk before loadSettings() reads it, and the list is prepared last
        // so that it is built from the new table.
        testing_support::AppFolders::downloaded("settings.xml", testing_support::AppFolders::settingsText(table));
        ZUBSettings::sharedZUBSettings()->loadSettings();
        ZUBFilesListManager::SharedZUBFilesListManager()->prepareFilesListForSettings();
    }
    void start() { Director::shared().runWithScene(LayerLoading::scene()); }

    // Null when nothing runs, when the scene is empty or when its first child is another kind of
    // node. Conditions that run across a scene change therefore test the pointer first.
    LayerLoading* screen() const {
        Scene* running = Director::shared().runningScene();
        if (!running || running->children().empty()) return nullptr;
        return dynamic_cast<LayerLoading*>(running->children().front());
    }
    std::string screenName() const { return runtime::screenName(); }

    // Steps frames of 1/60 s; a step waits for the downloads in flight, as the host's script does.
    bool stepUntil(const std::function<bool()>& done, float seconds = 20, bool waitForDownloads = true) {
        // The limit is in stepped time, not real time: 20 seconds are 1200 frames, however long
        // the downloads take. The condition is looked at after each frame, so at least one frame
        // runs before it can end the loop.
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            // Each frame may wait up to ten real seconds. With no waiting the deadline is already
            // reached, and the loop below does not run.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(waitForDownloads ? 10 : 0);
            // A finished download counts until its answer has run on this thread.
            while (runtime::pendingWork() > 0 && std::chrono::steady_clock::now() < deadline) {
                // Without this the answers would stay queued, the pending count would not fall and
                // the loop would spin until its deadline.
                drainMainThreadQueue();
                std::this_thread::yield();
            }
            Director::shared().mainLoop(1.0f / 60, false);
            if (done()) return true;
        }
        return false;
    }
    bool retryShown() const {
        // Full opacity is required, so a button still fading in does not count as shown.
        return screen() && screen()->retryButton()->isEnabled() && screen()->retryButton()->opacity() == 255;
    }

    testing_support::GLContext gl;
    testing_support::AppFolders folders;
    ContentServer server;
};

// Each TEST_P runs twice, with the synchronous download setting on and off, and has to give the
// same result in both.
class LoadingModes : public Loading, public ::testing::WithParamInterface<bool> {
protected:
    const char* sync() const { return GetParam() ? "YES" : "NO"; }
};

}  // namespace

TEST_F(Loading, ACleanStartFetchesTheSettingsThenEveryFileTheyNameAndOpensTheMenu) {
    server.serve("settings.xml", testing_support::AppFolders::settingsText(
                                     {{"APP_BG_FILENAME", "harbour"}, {"APP_TAP_FILENAME", "tap.mp3"}}));
    server.serve("harbour@hd.png", pictureBytes());
    server.serve("tap.mp3", "ID3");
    ZUBFilesListManager::SharedZUBFilesListManager()->prepareFilesListForSettings();
    start();
    ASSERT_TRUE(stepUntil([&] { return screenName() == "Menu"; }));
    for (const char* name : {"settings.xml", "harbour@hd.png", "tap.mp3"})
        EXPECT_TRUE(testing_support::AppFolders::isDownloaded(name)) << name;
    EXPECT_EQ(LayerLoading::getDownloadStatus(), LayerLoading::kDone);
    EXPECT_EQ(ZUBFilesListManager::SharedZUBFilesListManager()->getFilesListCount(), 0);
    EXPECT_EQ(ZUBFilesListManager::SharedZUBFilesListManager()->getCurrentState(), ZUBFilesListManager::kMenu);
}

TEST_P(LoadingModes, ThirdFailureInARowShowsTheRetryButtonAndItStartsAfresh) {
    settingsOnDisk({{"APP_LOADING_SYNC_DOWNLOAD", sync()}, {"APP_BG_FILENAME", "harbour"}});
    // Six failures fill two runs of three: requests 1 to 3 bring the button, 4 to 6 bring it
    // again, and the seventh gets the picture.
    server.serve("harbour@hd.png", pictureBytes(), 6);
    start();
    ASSERT_TRUE(stepUntil([&] { return retryShown(); }));
    EXPECT_EQ(server.requests("harbour@hd.png"), 3);
    EXPECT_EQ(screen()->statusLabel()->string(), "Connection failed!");
    EXPECT_EQ(LayerLoading::getDownloadStatus(), LayerLoading::kFailed);
    // Nothing more is tried until the button is pressed.
    stepUntil([] { return false; }, 2);
    EXPECT_EQ(server.requests("harbour@hd.png"), 3);

    screen()->retryButton()->activate();
    EXPECT_EQ(screen()->statusLabel()->string(), "Connecting to server...");
    // If the count stayed at three, the second run would not have three tries of its own.
    EXPECT_EQ(screen()->failuresInRow(), 0);
    // Two more failures, then the third of the new run shows the button again.
    ASSERT_TRUE(stepUntil([&] { return retryShown(); }));
    EXPECT_EQ(server.requests("harbour@hd.png"), 6);
    screen()->retryButton()->activate();
    ASSERT_TRUE(stepUntil([&] { return screenName() == "Menu"; }));
    EXPECT_EQ(server.requests("harbour@hd.png"), 7);
    EXPECT_EQ(LayerLoading::getDownloadStatus(), LayerLoading::kDone);
}

TEST_P(LoadingModes, ASuccessEndsTheRunOfFailures) {
    settingsOnDisk({{"APP_LOADING_SYNC_DOWNLOAD", sync()}, {"APP_A_FILENAME", "a"}, {"APP_B_FILENAME", "b"}});
    // Two files with two failures each make four in all, but never three in a row. Whichever comes
    // first, its success has to clear the count, or the other's first failure would be the third
    // and show the button.
    server.serve("a@hd.png", pictureBytes(), 2);
    server.serve("b@hd.png", pictureBytes(), 2);
    start();
    // Either outcome ends the wait, so a wrong one is reported at once and not after all the
    // frames.
    ASSERT_TRUE(stepUntil([&] { return screenName() == "Menu" || retryShown(); }));
    EXPECT_EQ(screenName(), "Menu");
    EXPECT_EQ(server.requests("b@hd.png"), 3);
}

TEST_P(LoadingModes, ALevelFileIsFetchedAfreshAndItsStepPicturesWithIt) {
    framework::Hooks::shared().screens[{ZUBFilesListManager::kLevel, "*"}] = [] { return make<MenuScene>(); };
    settingsOnDisk({{"APP_LOADING_SYNC_DOWNLOAD", sync()}, {"APP_LEVEL_INFORMATION_IN_SEPERATED_XML", "YES"}});
    ZUBSettings::sharedZUBSettings()->addkeyitem("ITEM1");
    ZUBSettings::sharedZUBSettings()->addkeyitem("ITEM3");
    // settingsOnDisk() has queued the main menu's files; they are dropped so that only the level's
    // files are loaded.
    ZUBFilesListManager::SharedZUBFilesListManager()->clearFilesList();
    // A stale copy of the level: without the cache it is never read.
    testing_support::AppFolders::downloaded("ITEM1/ITEM3.xml", "stale");
    ZUBFilesListManager::SharedZUBFilesListManager()->prepareFilesListForLevel();
    // The two keys give the path ITEM1/ITEM3.xml, and a STEPS_COUNT of 1 adds the single picture
    // ITEM1/ITEM3_STEP1.png to the work.
    server.serve("ITEM1/ITEM3.xml", PropertyList::serialize(Value(ValueDictionary{{"STEPS_COUNT", "1"}})));
    server.serve("ITEM1/ITEM3_STEP1.png", pictureBytes());
    start();
    ASSERT_TRUE(stepUntil([&] { return screenName() == "Menu"; }));
    EXPECT_EQ(server.requests("ITEM1/ITEM3.xml"), 1);
    EXPECT_TRUE(testing_support::AppFolders::isDownloaded("ITEM1/ITEM3_STEP1.png"));
    EXPECT_EQ(ZUBFilesListManager::SharedZUBFilesListManager()->getCurrentState(), ZUBFilesListManager::kLevel);
}

TEST_P(LoadingModes, ABrokenCachedLevelFileIsFetchedAgainOnTheRetry) {
    framework::Hooks::shared().screens[{ZUBFilesListManager::kLevel, "*"}] = [] { return make<MenuScene>(); };
    settingsOnDisk({{"APP_LOADING_SYNC_DOWNLOAD", sync()},
                    {"APP_LEVEL_INFORMATION_IN_SEPERATED_XML", "YES"},
                    {"APP_LEVEL_USE_CACHE", "YES"}});
    ZUBSettings::sharedZUBSettings()->addkeyitem("ITEM1");
    ZUBSettings::sharedZUBSettings()->addkeyitem("ITEM3");
    ZUBFilesListManager::SharedZUBFilesListManager()->clearFilesList();
    testing_support::AppFolders::downloaded("ITEM1/ITEM3.xml", "broken");
    ZUBFilesListManager::SharedZUBFilesListManager()->prepareFilesListForLevel();
    server.serve("ITEM1/ITEM3.xml", PropertyList::serialize(Value(ValueDictionary{{"STEPS_COUNT", "1"}})));
    server.serve("ITEM1/ITEM3_STEP1.png", pictureBytes());
    start();
    // The broken copy fails once and goes; the retry downloads a good one.
    ASSERT_TRUE(stepUntil([&] { return screenName() == "Menu"; }));
    // One request, not two: the first attempt used the copy on disk and did not ask the server.
    EXPECT_EQ(server.requests("ITEM1/ITEM3.xml"), 1);
}

INSTANTIATE_TEST_SUITE_P(BothModes, LoadingModes, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Blocking" : "Asynchronous"; });

TEST_F(Loading, TheBarAdvancesOnlyForPlainFilesAndTheStatusFollows) {
    settingsOnDisk({{"APP_A_FILENAME", "a"}, {"APP_B_FILENAME", "b"}});
    server.serve("a@hd.png", pictureBytes());
    server.serve("b@hd.png", pictureBytes());
    // Held before the start, so the screen stays at one file of two long enough to be examined.
    server.hold("b@hd.png");
    start();
    ASSERT_TRUE(stepUntil([&] { return screen() && screen()->fileIndex() == 1; }));
    EXPECT_EQ(screen()->statusLabel()->string(), "Downloading data...");
    // Half of the list: the overlay's left edge stands at half the frame's width.
    Node* frame = screen()->progressBar()->children().front();
    // One file of two on a bar 400 wide puts the edge at 200. The overlay covers what is still to
    // come, so its width is 0 at the end.
    EXPECT_NEAR(frame->children().front()->boundingBox().origin.x, 200, 0.5f);
    server.release("b@hd.png");
    ASSERT_TRUE(stepUntil([&] { return screen() && screen()->statusLabel()->string() == "Download Completed."; }));
    EXPECT_NEAR(frame->children().front()->boundingBox().size.width, 0, 0.01f);
}

TEST_F(Loading, AnEmptyListCompletesAtOnceAndFadesToTheNextScreen) {
    settingsOnDisk({{"APP_TYPE", "GUIDE"}});
    start();
    // The limits are stepped frames, here 60, then 30 and 72, so a slow machine does not exceed
    // them.
    ASSERT_TRUE(stepUntil([&] { return LayerLoading::getDownloadStatus() == LayerLoading::kDone; }, 1));
    // During the fade no screen is named.
    ASSERT_TRUE(stepUntil([&] { return screenName().empty(); }, 0.5f));
    ASSERT_TRUE(stepUntil([&] { return screenName() == "Menu"; }, 1.2f));
}

TEST_F(Loading, AStartAfterARunThatDiedDownloadingFetchesEverythingAgain) {
    settingsOnDisk({{"APP_A_FILENAME", "a"}});
    testing_support::AppFolders::downloaded("stale.png");
    // The status left by a run that stopped in the middle of its downloads. No list names
    // stale.png, so its absence at the end shows that old downloads were removed and not merely
    // overwritten.
    ZUBUserData::sharedZUBUserData()->setIntegerForKey("ZUBDLSTAT", LayerLoading::kRunning);
    server.serve("a@hd.png", pictureBytes());
    start();
    ASSERT_TRUE(stepUntil([&] { return screenName() == "Menu"; }));
    EXPECT_FALSE(testing_support::AppFolders::isDownloaded("stale.png"));
    EXPECT_TRUE(testing_support::AppFolders::isDownloaded("a@hd.png"));
}

TEST_F(Loading, AFailedSettingsDownloadFallsBackToThePreviousSettings) {
    testing_support::AppFolders::downloaded("settings1.xml",
                                            testing_support::AppFolders::settingsText({{"APP_OLD_FILENAME", "old"}}));
    server.serve("old@hd.png", pictureBytes());
    ZUBFilesListManager::SharedZUBFilesListManager()->prepareFilesListForSettings();
    ASSERT_EQ(ZUBFilesListManager::SharedZUBFilesListManager()->getFilesList(),
              std::vector<std::string>{"settings.xml"});
    start();
    ASSERT_TRUE(stepUntil([&] { return screenName() == "Menu"; }));
    // The server has no settings.xml to give, so the one now on disk comes from the earlier copy,
    // settings1.xml. The single request shows that the fallback comes at the first failure,
    // without using up three tries.
    EXPECT_TRUE(testing_support::AppFolders::isDownloaded("settings.xml"));
    EXPECT_TRUE(testing_support::AppFolders::isDownloaded("old@hd.png"));
    EXPECT_EQ(server.requests("settings.xml"), 1);
}

TEST_F(Loading, AFailedSettingsDownloadWithNoSettingsLeftIsAFailure) {
    ZUBFilesListManager::SharedZUBFilesListManager()->prepareFilesListForSettings();
    start();
    ASSERT_TRUE(stepUntil([&] { return retryShown(); }));
    // With no earlier copy to turn to, the settings file gets the same three tries as other files.
    EXPECT_EQ(server.requests("settings.xml"), 3);
}

TEST_F(Loading, ADownloadThatEndsAfterTheScreenIsGoneCallsNobody) {
    settingsOnDisk({{"APP_A_FILENAME", "a"}});
    server.serve("a@hd.png", pictureBytes());
    server.hold("a@hd.png");
    start();
    // No waiting for downloads here: the answer is held, and each frame would otherwise last until
    // its ten-second deadline.
    stepUntil([] { return false; }, 0.5f, false);
    // The request is on its way; the server holds its answer.
    for (int i = 0; i < 500 && server.requests("a@hd.png") == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(server.requests("a@hd.png"), 1);
    Director::shared().replaceScene(make<MenuScene>());
    // The screen is destroyed with the frame's pool; only then does the answer come.
    std::thread([&] { server.release("a@hd.png"); }).detach();
    // The pending count reaches 0 only when the late answer has been handled on this thread. The
    // frames after it let anything still queued run; a call into the destroyed screen would touch
    // freed memory there.
    EXPECT_TRUE(stepUntil([&] { return screenName() == "Menu" && runtime::pendingWork() == 0; }, 2));
    stepUntil([] { return false; }, 0.2f);
}
