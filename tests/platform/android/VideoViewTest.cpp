// The video button on real GL: one play request at a time for the whole app, the shared spinner over the node
// that asked, and nothing left that reaches a node or a view that has gone.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>

#include "engine/core/MainQueue.h"
#include "engine/core/Object.h"
#include "engine/io/FileUtils.h"
#include "engine/io/HttpClient.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "platform/android/QVNYouTubeAndroid.h"
#include "tests/platform/android/TemporaryWritable.h"
#include "tests/support/GLContext.h"

namespace {

class VideoViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(gl_.ok());
        engine::FileUtils::shared().setResourceFolders({std::string(WINDLEHARBOR_COMMON_ASSETS_DIR) + "/"});
        engine::TextureCache::shared().setResolver(
            [](const std::string& name) { return engine::FileUtils::shared().fullPathForFilename(name); });
        // Nothing listens here: thumbnails fail at once.
        QVNYouTubeAndroid::setThumbnailHost("http://127.0.0.1:1");
    }
    void TearDown() override {
        engine::AutoreleasePool::current().drain();
        engine::TextureCache::shared().removeAllTextures();
    }

    testing_support::TemporaryWritable folder_;
    testing_support::GLContext gl_{640, 960};
};

TEST_F(VideoViewTest, OneRequestAtATimeAndTheSpinnerOutlivesNoNode) {
    engine::Ref<engine::Node> first = engine::Node::create(), second = engine::Node::create();
    engine::Ref<QVNYouTubeAndroid> a = QVNYouTubeAndroid::create("first_id", 0.4f, first.get());
    engine::Ref<QVNYouTubeAndroid> b = QVNYouTubeAndroid::create("second-id", 0.4f, second.get());
    ASSERT_TRUE(a && b);
    EXPECT_EQ(QVNYouTubeAndroid::liveInstances(), 2);
    // The button fills the set share of the screen's shorter side; a failed thumbnail leaves only the icon.
    EXPECT_NEAR(a->button()->contentSize().height * a->getScale(), 640 * 0.4f, 0.5f);
    EXPECT_EQ(a->button()->normalImage()->children().size(), 1u);
    engine::Ref<engine::Sprite> spinner = QVNYouTubeAndroid::spinner();
    ASSERT_TRUE(spinner);

    a->playVideo();
    EXPECT_TRUE(QVNYouTubeAndroid::isRequestPending());
    EXPECT_EQ(spinner->parent(), first.get());
    b->playVideo();
    EXPECT_EQ(spinner->parent(), first.get()) << "a second request started while one was pending";

    // The node that asked goes before the player reports: the report must not reach it.
    a.reset();
    first.reset();
    engine::AutoreleasePool::current().drain();
    EXPECT_EQ(spinner->parent(), nullptr);
    QVNYouTubeAndroid::played();
    EXPECT_FALSE(QVNYouTubeAndroid::isRequestPending());

    b->playVideo();
    EXPECT_EQ(spinner->parent(), second.get());
    EXPECT_EQ(spinner->runningActionCount(), 1);
    QVNYouTubeAndroid::played();
    EXPECT_EQ(spinner->parent(), nullptr);
    EXPECT_EQ(spinner->runningActionCount(), 0);

    // The last view lets the spinner go.
    b.reset();
    engine::AutoreleasePool::current().drain();
    EXPECT_EQ(QVNYouTubeAndroid::liveInstances(), 0);
    EXPECT_EQ(QVNYouTubeAndroid::spinner(), nullptr);
    EXPECT_TRUE(second->children().empty());
}

// A thumbnail server that holds its answer until it is let go.
class HeldThumbnails {
public:
    HeldThumbnails() {
        std::ifstream in(std::string(WINDLEHARBOR_COMMON_ASSETS_DIR) + "/coin.png", std::ios::binary);
        picture_.assign(std::istreambuf_iterator<char>(in), {});
        server_.Get(R"(/vi/([A-Za-z0-9_-]+)/0\.jpg)", [this](const httplib::Request&, httplib::Response& response) {
            std::unique_lock lock(mutex_);
            ++asked_;
            released_.wait(lock, [this] { return open_; });
            response.set_content(picture_, "image/jpeg");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        QVNYouTubeAndroid::setThumbnailHost("http://127.0.0.1:" + std::to_string(port_));
    }
    ~HeldThumbnails() {
        release();
        engine::HttpClient::shared().shutdown();
        server_.stop();
        thread_.join();
    }
    void release() {
        {
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        released_.notify_all();
    }
    int asked() {
        std::lock_guard lock(mutex_);
        return asked_;
    }
    bool hasPicture() const { return picture_.size() > 8; }

private:
    std::string picture_;
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::condition_variable released_;
    bool open_ = false;
    int asked_ = 0;
};

// Drains the render thread's queue until the condition holds or five seconds pass.
template <class Condition>
bool drainUntil(Condition condition) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < end) {
        engine::drainMainThreadQueue();
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

TEST_F(VideoViewTest, TheThumbnailComesInTheBackgroundAndIsKept) {
    HeldThumbnails server;
    ASSERT_TRUE(server.hasPicture());
    const std::string saved = engine::FileUtils::shared().writablePath() + "held_id.jpg";

    // The view is made while the server still holds its answer: no frame waits for the network.
    engine::Ref<engine::Node> owner = engine::Node::create();
    engine::Ref<QVNYouTubeAndroid> view = QVNYouTubeAndroid::create("held_id", 0.4f, owner.get());
    ASSERT_TRUE(view);
    ASSERT_TRUE(drainUntil([&] { return server.asked() == 1; }));
    EXPECT_EQ(view->button()->normalImage()->children().size(), 1u) << "only the play icon before the answer";

    server.release();
    ASSERT_TRUE(drainUntil([&] { return view->button()->normalImage()->children().size() == 2u; }))
        << "the thumbnail never came onto the button";
    EXPECT_TRUE(engine::FileUtils::shared().isFileExist(saved));

    // A second view of the same video takes the saved picture at once, without asking again.
    engine::Ref<QVNYouTubeAndroid> again = QVNYouTubeAndroid::create("held_id", 0.4f, owner.get());
    EXPECT_EQ(again->button()->normalImage()->children().size(), 2u);
    EXPECT_EQ(server.asked(), 1);
    again.reset();
    view.reset();
    owner.reset();
    engine::AutoreleasePool::current().drain();
}

TEST_F(VideoViewTest, AViewThatGoesBeforeItsThumbnailIsNeverCalledBack) {
    HeldThumbnails server;
    engine::Ref<engine::Node> owner = engine::Node::create();
    engine::Ref<QVNYouTubeAndroid> view = QVNYouTubeAndroid::create("gone_id", 0.4f, owner.get());
    ASSERT_TRUE(drainUntil([&] { return server.asked() == 1; }));
    view.reset();
    owner.reset();
    engine::AutoreleasePool::current().drain();
    server.release();
    EXPECT_TRUE(drainUntil([] { return engine::HttpClient::shared().inFlight() == 0; }));
    EXPECT_FALSE(engine::FileUtils::shared().isFileExist(engine::FileUtils::shared().writablePath() + "gone_id.jpg"));
}

}  // namespace
