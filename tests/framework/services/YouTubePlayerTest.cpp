#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "framework/app/Hooks.h"
#include "framework/services/ZUBYouTubePlayer.h"
#include "framework/settings/ZUBSettings.h"
#include "tests/framework/AppFolders.h"
#include "tests/support/GLContext.h"

using engine::Vec2;

namespace {

// A platform's view that remembers what its node handed it.
class RecordingView : public ZUBYouTubePlayerProtocol {
public:
    RecordingView(engine::Node* owner) : owner(owner) { ++alive; }
    ~RecordingView() override { --alive; }
    bool init() { return true; }
    void setPosition(Vec2 point) override { positions.push_back(point); }
    engine::Size getContentSize() const override { return {80, 60}; }
    void setOpacity(std::uint8_t value) override { opacity = value; }
    engine::Sprite* getViewImage() override { return image.get(); }
    void setBorder(float width, engine::Color4B) override { border = width; }
    void releaseOwner() override {
        owner = nullptr;
        ++releases;
    }

    engine::Node* owner;
    std::vector<Vec2> positions;
    int opacity = -1, releases = 0;
    float border = 0;
    engine::Ref<engine::Sprite> image = engine::Sprite::create();
    static inline int alive = 0;
};

class YouTubePlayerTest : public ::testing::Test {
protected:
    YouTubePlayerTest() {
        framework::Hooks::shared().makeVideoView = [this](const std::string& id, float scale, engine::Node* owner) {
            asked.push_back({id, scale});
            lastView = engine::make<RecordingView>(owner);
            if (lastView) lastView->ZUBYouTubePlayerProtocol::init(id, scale);
            return lastView;
        };
    }
    static void device(int width, int height) {
        auto& director = engine::Director::shared();
        director.setFrameSize(width, height);
        director.setDesignResolution(width, height, engine::ResolutionPolicy::ShowAll);
    }

    testing_support::GLContext gl;
    testing_support::AppFolders folders;
    std::vector<std::pair<std::string, float>> asked;
    RecordingView* lastView = nullptr;
};

TEST_F(YouTubePlayerTest, TheIconScaleFollowsTheKindOfDevice) {
    struct Case {
        framework::StringTable settings;
        bool tablet;
        float scale;
    };
    const Case cases[] = {
        {{}, false, 0.4f},
        {{}, true, 0.4f},
        {{{"APP_VIDEO_ICON_SIZE_PHONE", "0.5"}}, true, 0.5f},
        {{{"APP_VIDEO_ICON_SIZE_PHONE", "0.5"}, {"APP_VIDEO_ICON_SIZE_TABLET", "0.3"}}, true, 0.3f},
        {{{"APP_VIDEO_ICON_SIZE_PHONE", "0.5"}, {"APP_VIDEO_ICON_SIZE_TABLET", "0.3"}}, false, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.tablet ? "tablet " : "phone ") << c.scale);
        ZUBSettings::sharedZUBSettings()->setTable(c.settings);
        c.tablet ? device(1536, 2048) : device(640, 960);
        asked.clear();
        ASSERT_NE(ZUBYouTubePlayer::create("a1B2c3"), nullptr);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].first, "a1B2c3");
        EXPECT_FLOAT_EQ(asked[0].second, c.scale);
    }
}

TEST_F(YouTubePlayerTest, TheViewIsPlacedInTheTopOfTheTreesCoordinates) {
    auto* top = engine::Node::create();
    auto* page = engine::Node::create();
    auto* player = ZUBYouTubePlayer::create("a1B2c3");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->contentSize().width, 80);
    EXPECT_EQ(player->contentSize().height, 60);
    top->setPosition(5, 5);
    page->setPosition(100, 0);
    top->addChild(page);
    page->addChild(player);
    player->setPosition(10, 0);
    EXPECT_EQ(player->position(), Vec2(10, 0));
    ASSERT_FALSE(lastView->positions.empty());
    EXPECT_EQ(lastView->positions.back(), Vec2(115, 5));

    player->setOpacity(128);
    EXPECT_EQ(player->getOpacity(), 128);
    EXPECT_EQ(lastView->opacity, 128);
    player->setBorder(2, {255, 255, 255, 255});
    EXPECT_EQ(lastView->border, 2);
}

TEST_F(YouTubePlayerTest, CleaningUpLetsTheViewGoOnceAndAGoneNodeIsNeverReached) {
    engine::Ref<ZUBYouTubePlayer> player = ZUBYouTubePlayer::create("a1B2c3");
    ASSERT_NE(player.get(), nullptr);
    engine::Ref<RecordingView> view = lastView;
    EXPECT_EQ(player->getViewCaptureSprite(), view->image.get());

    player->fakeViewWithSpriteAndCleanup();
    EXPECT_EQ(player->view(), nullptr);
    EXPECT_EQ(player->getViewCaptureSprite(), nullptr);
    EXPECT_EQ(view->owner, nullptr);
    player->fakeViewWithSpriteAndCleanup();
    player->setPosition(1, 1);
    player->setOpacity(10);
    EXPECT_EQ(view->releases, 1);
    EXPECT_TRUE(view->positions.empty());

    // A node freed with its view still held elsewhere (a report on its way) leaves the view without an owner.
    engine::Ref<ZUBYouTubePlayer> other = ZUBYouTubePlayer::create("x");
    engine::Ref<RecordingView> held = lastView;
    other.reset();
    engine::AutoreleasePool::current().drain();
    EXPECT_EQ(held->owner, nullptr);
    EXPECT_EQ(held->releases, 1);

    view.reset();
    held.reset();
    EXPECT_EQ(RecordingView::alive, 0);
}

TEST_F(YouTubePlayerTest, WithoutAPlatformViewThereIsNoNode) {
    EXPECT_EQ(ZUBYouTubePlayerProtocol::create("a1B2c3", 1), nullptr);
    framework::Hooks::shared().makeVideoView = [](const std::string&, float, engine::Node*) {
        return static_cast<ZUBYouTubePlayerProtocol*>(nullptr);
    };
    EXPECT_EQ(ZUBYouTubePlayer::create("a1B2c3"), nullptr);
    framework::Hooks::shared().makeVideoView = nullptr;
    EXPECT_EQ(ZUBYouTubePlayer::create("a1B2c3"), nullptr);
}

}  // namespace
