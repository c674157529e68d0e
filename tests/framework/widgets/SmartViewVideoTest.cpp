#include <gtest/gtest.h>

#include <vector>

#include "framework/app/Hooks.h"
#include "framework/services/ZUBYouTubePlayer.h"
#include "framework/widgets/ZUBSmartViewItem.h"
#include "tests/framework/widgets/WidgetFixture.h"

using namespace engine;

namespace {

// The platform's view as far as the smart view can reach it: where it was put, how opaque, whether it was let go.
class StandInVideoView : public ZUBYouTubePlayerProtocol {
public:
    bool init() { return true; }
    void setPosition(Vec2 point) override { place = point; }
    Size getContentSize() const override { return {120, 90}; }
    void setOpacity(std::uint8_t value) override { opacity = value; }
    void releaseOwner() override { ++releases; }

    Vec2 place;
    int opacity = -1, releases = 0;
};

class SmartViewVideoTest : public widgets_testing::WidgetTest {
protected:
    static constexpr Size kArea{640, 400};
    static constexpr Vec2 kCentre{320, 480};

    SmartViewVideoTest() {
        framework::Hooks::shared().makeVideoView = [this](const std::string& id, float scale, Node*) {
            auto* view = make<StandInVideoView>();
            view->ZUBYouTubePlayerProtocol::init(id, scale);
            views.push_back(Ref<StandInVideoView>(view));
            return view;
        };
    }
    ~SmartViewVideoTest() override { framework::Hooks::shared().makeVideoView = nullptr; }

    static StandInVideoView* viewOf(const ZUBYouTubePlayer* video) {
        return static_cast<StandInVideoView*>(video->view());
    }

    // A paged container with the scroll indicator, a picture page and two video pages, and a video that sits one
    // level deeper, inside a page: only the container's own children are its video nodes.
    struct Pages {
        ZUBSmartViewItem* view;
        ZUBYouTubePlayer *first, *second, *nested;
        Sprite* picture;
    };
    Pages pages() {
        Pages p{};
        p.view = ZUBSmartViewItem::createPage(kArea);
        p.view->setStyle(ZUBSmartViewItem::kStylePaged);
        p.view->enableScrollIndicator();
        p.picture = Sprite::create((folders.resources() / "box@hd.png").string());
        p.view->addChild(p.picture);
        p.first = ZUBSmartViewItem::createWithVideo("clipOne");
        p.second = ZUBSmartViewItem::createWithVideo("clipTwo");
        p.view->addChild(p.first);
        p.view->addChild(p.second);
        ZUBSmartViewItem* page = ZUBSmartViewItem::createPage(kArea);
        p.nested = ZUBSmartViewItem::createWithVideo("clipInside");
        page->addChild(p.nested);
        p.view->addChild(page);
        p.view->setPosition(kCentre);
        layer->addChild(p.view);
        step();
        return p;
    }

    // Held here too, so that a view the node let go can still be asked what happened to it.
    std::vector<Ref<StandInVideoView>> views;
};

}  // namespace

TEST_F(SmartViewVideoTest, AVideoPageIsPlacedLikeAnyPageAndItsViewFollows) {
    Pages p = pages();
    ASSERT_NE(p.first, nullptr);
    ASSERT_EQ(views.size(), 3u);
    EXPECT_EQ(views[0]->videoId(), "clipOne");
    EXPECT_EQ(p.first->contentSize(), (Size{120, 90}));
    EXPECT_EQ(p.view->itemsCount(), 4);
    EXPECT_EQ(p.first->position(), (Vec2{640, 0}));
    EXPECT_EQ(p.second->position(), (Vec2{1280, 0}));

    // Selecting the video page moves the node, and the view is told the node's place at the top of its tree.
    p.view->setSelection(2);
    EXPECT_EQ(p.first->position(), (Vec2{0, 0}));
    EXPECT_EQ(viewOf(p.first)->place, kCentre);

    framework::Hooks::shared().makeVideoView = nullptr;
    EXPECT_EQ(ZUBSmartViewItem::createWithVideo("clipOne"), nullptr);
}

TEST_F(SmartViewVideoTest, RefreshDrivesTheDirectVideoChildrenByMode) {
    struct Case {
        int mode;
        float duration;
        float dy;            // the nodes' move
        int opacity;         // the nodes' and their views' opacity afterwards
        bool viewsReleased;  // the platform's views let go
    } cases[] = {
        {ZUBSmartViewItem::kVideoFollow, 0.5f, 0.1f, 255, false},
        {ZUBSmartViewItem::kVideoFollow, 0, 0.1f, 255, false},
        {ZUBSmartViewItem::kVideoRelease, 0.5f, 0, 255, true},
        {ZUBSmartViewItem::kVideoFadeOut, 0.5f, 0, 0, false},
        {ZUBSmartViewItem::kVideoFadeIn, 0.5f, 0, 255, false},
        {ZUBSmartViewItem::kVideoCover, 0, 0, 255, false},
        {ZUBSmartViewItem::kVideoUncover, 0, 0, 255, false},
        {4, 0.5f, 0, 255, false},
        {5, 0.5f, 0, 255, false},
        {8, 0.5f, 0, 255, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        views.clear();
        Pages p = pages();
        // A fade in starts from nothing.
        if (c.mode == ZUBSmartViewItem::kVideoFadeIn)
            for (ZUBYouTubePlayer* video : {p.first, p.second}) video->setOpacity(0);
        const Vec2 firstAt = p.first->position(), secondAt = p.second->position();
        const Vec2 nestedAt = p.nested->position();
        StandInVideoView *firstView = viewOf(p.first), *secondView = viewOf(p.second);
        const Vec2 firstViewAt = firstView->place;

        p.view->refresh(c.duration, c.mode);
        // Halfway nothing has landed yet, so a fade or a move that jumped to its end shows here.
        if (c.duration > 0) {
            seconds(c.duration / 2);
            if (c.opacity != 255 || c.mode == ZUBSmartViewItem::kVideoFadeIn) {
                EXPECT_GT(p.first->opacity(), 0);
                EXPECT_LT(p.first->opacity(), 255);
            }
        }
        seconds(c.duration + 0.1f);

        EXPECT_NEAR(p.first->position().y - firstAt.y, c.dy, 1e-4f);
        EXPECT_NEAR(p.second->position().y - secondAt.y, c.dy, 1e-4f);
        EXPECT_FLOAT_EQ(p.first->position().x, firstAt.x);
        for (ZUBYouTubePlayer* video : {p.first, p.second}) {
            EXPECT_EQ(video->opacity(), c.opacity);
            EXPECT_EQ(video->view() == nullptr, c.viewsReleased);
        }
        EXPECT_EQ(firstView->releases, c.viewsReleased ? 1 : 0);
        EXPECT_EQ(secondView->releases, c.viewsReleased ? 1 : 0);
        if (!c.viewsReleased) {
            EXPECT_EQ(firstView->opacity,
                      c.mode == ZUBSmartViewItem::kVideoFadeIn || c.opacity != 255 ? c.opacity : -1);
            // The nudge is what tells the view where its node now sits in the screen's coordinates.
            const Vec2 expected = c.dy != 0 ? kCentre + p.first->position() : firstViewAt;
            EXPECT_NEAR(firstView->place.x, expected.x, 1e-3f);
            EXPECT_NEAR(firstView->place.y, expected.y, 1e-3f);
        }
        // Neither the picture page nor the video inside a page are touched.
        EXPECT_EQ(p.picture->opacity(), 255);
        EXPECT_EQ(p.nested->position(), nestedAt);
        EXPECT_NE(p.nested->view(), nullptr);
        EXPECT_EQ(p.nested->opacity(), 255);

        // Letting the views go a second time finds nothing to release.
        if (c.viewsReleased) {
            p.view->refresh(0, ZUBSmartViewItem::kVideoRelease);
            EXPECT_EQ(firstView->releases, 1);
        }
        p.view->removeFromParent(true);
        step();
    }
}

TEST_F(SmartViewVideoTest, ASingleItemWithoutIndicatorDoesNotFollowADrag) {
    ZUBSmartViewItem* row = ZUBSmartViewItem::createPage(kArea);
    row->setStyle(0);
    ZUBYouTubePlayer* video = ZUBSmartViewItem::createWithVideo("clipOne");
    row->addChild(video);
    row->setPosition(kCentre);
    layer->addChild(row);
    step();
    swipe({400, 480}, {200, 480});
    seconds(0.4f);
    EXPECT_EQ(video->position(), (Vec2{0, 0}));
    EXPECT_EQ(row->getSelectionIdx(), 0);
    EXPECT_TRUE(row->isTouchEnabled());
}
