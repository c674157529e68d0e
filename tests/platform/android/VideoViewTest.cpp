// The video button on real GL: one play request at a time for the whole app, the shared spinner over the node
// that asked, and nothing left that reaches a node or a view that has gone.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Object.h"
#include "engine/io/FileUtils.h"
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

}  // namespace
