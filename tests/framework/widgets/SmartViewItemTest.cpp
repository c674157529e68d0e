/*
 * Tests the smart view as a grid page, a captioned item, a paged container and a free row. Touches
 * go through the input dispatcher to the view, which turns pages by itself and reports taps to its
 * delegate as a path of child indices; the listener here records them. Frames must be stepped
 * between a gesture and its checks, because snapping takes time. With a scroll indicator the
 * indicator is child 0, so selections of items count from 1.
 */
#include <gtest/gtest.h>

#include <limits>
#include <set>

#include "framework/widgets/ZUBSmartViewItem.h"
#include "tests/framework/widgets/WidgetFixture.h"

using namespace engine;

namespace {

// Records both forms of the callback. The answer of the form with a point decides what follows:
// false lets the plain form be called as well, true ends the report there.
class TapListener : public Node, public ZUBSmartViewItemDelegate {
public:
    static TapListener* create() { return make<TapListener>(); }
    bool ZUBSmartViewCallBack(const std::vector<int>& path, Vec2 point) override {
        taps.push_back(path);
        points.push_back(point);
        return handleWithPoint;
    }
    bool ZUBSmartViewCallBack(const std::vector<int>& path) override {
        plainTaps.push_back(path);
        return true;
    }
    std::vector<std::vector<int>> taps, plainTaps;
    std::vector<Vec2> points;
    bool handleWithPoint = false;
};

class SmartViewItemTest : public widgets_testing::WidgetTest {
protected:
    static constexpr Size kArea{640, 400};
    static constexpr Vec2 kCentre{320, 480};

    std::string box() const { return (folders.resources() / "box@hd.png").string(); }

    // A page of level boxes laid out as a grid.
    ZUBSmartViewItem* gridPage(int boxes) {
        ZUBSmartViewItem* page = ZUBSmartViewItem::createPage(kArea);
        page->setStyle(ZUBSmartViewItem::kStyleGrid);
        for (int i = 0; i < boxes; ++i) page->addChild(ZUBSmartViewItem::create(box(), std::to_string(i + 1)));
        // Sorted after the last box is in, because the grid's shape depends on the count: six
        // boxes give two rows of three.
        page->sortItems();
        return page;
    }
    // A scrolling container of pages, one per width, with its scroll indicator as child 0 and the first page shown.
    ZUBSmartViewItem* pagedView(int pages) {
        ZUBSmartViewItem* view = ZUBSmartViewItem::createPage(kArea);
        view->setStyle(ZUBSmartViewItem::kStylePaged);
        view->setIsChildrenStaticPosition(false);
        // Enabled before the pages are added, so it takes child 0 and the pages start at 1;
        // setSelection(1) below relies on that.
        view->enableScrollIndicator();
        view->enableItemsIndicator();
        for (int i = 0; i < pages; ++i) view->addChild(gridPage(6));
        view->setPosition(kCentre);
        view->delegate = listener;
        layer->addChild(view);
        view->setSelection(1);
        step();
        return view;
    }
    static float xOf(ZUBSmartViewItem* view, int child) { return view->children()[child]->position().x; }

    void SetUp() override {
        // The base goes first: it creates the layer that the listener is added to.
        WidgetTest::SetUp();
        listener = TapListener::create();
        layer->addChild(listener);
    }
    TapListener* listener = nullptr;
};

}  // namespace

TEST_F(SmartViewItemTest, GridsTakeTheirShapeFromTheCountOrTheSettings) {
    // In each case perRow is the count divided by the rows, rounded up: 13 boxes in 3 rows need 5
    // a row, and 31 in 5 rows need 7.
    struct Case {
        int n, rows, perRow;
    } cases[] = {{1, 1, 1},  {5, 1, 5},  {7, 2, 4},  {10, 2, 5}, {12, 3, 4}, {13, 3, 5},
                 {16, 4, 4}, {17, 4, 5}, {25, 5, 5}, {30, 5, 6}, {31, 5, 7}};
    for (const Case& c : cases) {
        auto grid = ZUBSmartViewItem::automaticGrid(c.n);
        EXPECT_EQ(grid.rows, c.rows) << c.n;
        EXPECT_EQ(grid.perRow, c.perRow) << c.n;
    }

    // Three a row: seven boxes take three rows, placed in cells of a quarter width and a quarter height.
    ZUBSmartViewItem* page = ZUBSmartViewItem::createPage(kArea);
    page->setStyle(ZUBSmartViewItem::kStyleGrid);
    page->setLevelSelectionItemsPerRow(3);
    for (int i = 0; i < 7; ++i) page->addChild(ZUBSmartViewItem::create(box()));
    page->sortItems();
    std::set<float> rows;
    for (Node* child : page->children()) rows.insert(child->position().y);
    EXPECT_EQ(rows.size(), 3u);
    // Cells are 640 / 4 = 160 wide and 400 / 4 = 100 high, and rows fill from the top. Box 4 is
    // second in the second row, so it lands at (0, 0); box 6 opens the third row at (-160, -100).
    EXPECT_EQ(page->children()[0]->position(), (Vec2{-320 + 160, -200 + 3 * 100}));
    EXPECT_EQ(page->children()[4]->position(), (Vec2{-320 + 2 * 160, -200 + 2 * 100}));
    EXPECT_EQ(page->children()[6]->position(), (Vec2{-320 + 160, -200 + 100}));
    // Three rows of 100 come to exactly three quarters of 400, and an exact fit is not shrunk.
    EXPECT_EQ(page->children()[0]->scale(), 1);

    // Boxes wider together than three quarters of the page shrink to fit.
    ZUBSmartViewItem* crowded = ZUBSmartViewItem::createPage(kArea);
    crowded->setStyle(ZUBSmartViewItem::kStyleGrid);
    for (int i = 0; i < 5; ++i) crowded->addChild(ZUBSmartViewItem::create(box()));
    crowded->sortItems();
    // Five boxes take 500 where 480 is allowed, so the scale is 0.96.
    EXPECT_FLOAT_EQ(crowded->children()[0]->scale(), 0.75f * 640 / 500);

    // Rows taller together than three quarters of the page shrink too, counting a last row that ends early.
    ZUBSmartViewItem* tall = ZUBSmartViewItem::createPage(kArea);
    tall->setStyle(ZUBSmartViewItem::kStyleGrid);
    tall->setLevelSelectionItemsPerRow(3);
    for (int i = 0; i < 10; ++i) tall->addChild(ZUBSmartViewItem::create(box()));
    tall->sortItems();
    // Ten boxes at three a row make four rows, 400 high where 300 is allowed. Rounding the rows
    // down to three would give 300 and no shrinking.
    EXPECT_FLOAT_EQ(tall->children()[0]->scale(), 0.75f * 400 / 400);
}

TEST_F(SmartViewItemTest, AHugeRowOrColumnCountPlacesTheBoxesOnOneLineWithoutOverflow) {
    // Adding even one to this count overflows an int, and a grid of n columns is divided into n +
    // 1 parts.
    const int huge = std::numeric_limits<int>::max();
    for (const bool perRow : {true, false}) {
        ZUBSmartViewItem* page = ZUBSmartViewItem::createPage(kArea);
        page->setStyle(ZUBSmartViewItem::kStyleGrid);
        if (perRow)
            page->setLevelSelectionItemsPerRow(huge);
        else
            page->setLevelSelectionMaxRow(huge);
        for (int i = 0; i < 3; ++i) page->addChild(ZUBSmartViewItem::create(box()));
        page->sortItems();
        std::set<float> lines;
        for (Node* child : page->children()) {
            EXPECT_TRUE(std::isfinite(child->position().x) && std::isfinite(child->position().y));
            // One row shares its y and one column its x, so the coordinate collected depends on
            // which setting is huge.
            lines.insert(perRow ? child->position().y : child->position().x);
        }
        EXPECT_EQ(lines.size(), 1u) << perRow;
    }
}
TEST_F(SmartViewItemTest, ItemsShowTheirPictureWithACaptionThatFits) {
    struct Case {
        std::string caption;
        float scale;
    } cases[] = {{std::string(25, 'a'), 0.8f},
                 {std::string(40, 'a'), 1},
                 {std::string(12, 'a') + "\n" + std::string(12, 'b'), 1},
                 {"Level", 1}};
    // The first and third captions are both 25 characters long; only the line break in the third
    // keeps it at full scale.
    for (const Case& c : cases) EXPECT_FLOAT_EQ(ZUBSmartViewItem::captionFontScale(c.caption, 1), c.scale) << c.caption;

    EXPECT_EQ(ZUBSmartViewItem::create("missing.png", "Nothing"), nullptr);
    ZUBSmartViewItem* item =
        ZUBSmartViewItem::create(box(), Color3B{10, 200, 30}, std::string(25, 'W'), Color3B::black());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->contentSize(), (Size{100, 100}));
    EXPECT_EQ(item->sprite()->color(), (Color3B{10, 200, 30}));
    ASSERT_NE(item->label(), nullptr);
    EXPECT_EQ(item->label()->parent(), item->sprite());
    EXPECT_EQ(item->label()->position(), (Vec2{50, 50}));
    // Half the box's height times the 0.8 for 25 letters: 40. The fit to the box's width is
    // checked on the bounding box below, so it must not change the font size.
    EXPECT_FLOAT_EQ(item->label()->fontSize(), 0.5f * 0.8f * 100);
    // Far wider than its box, so it shrinks to nine tenths of the box.
    EXPECT_NEAR(item->label()->boundingBox().size.width, 90, 0.01f);

    // A huge or broken scale from the settings gives letters as tall as the box, not the largest the engine draws.
    for (float scale : {1e10f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        ZUBSmartViewItem* big =
            ZUBSmartViewItem::create(box(), Color3B::white(), "7", Color3B::black(), scale, 0, Color3B::black());
        ASSERT_NE(big, nullptr);
        ASSERT_NE(big->label(), nullptr);
        // NaN compares false with every number, so a bare upper limit would let it through; it has
        // to end at 100 too.
        EXPECT_FLOAT_EQ(big->label()->fontSize(), 100) << scale;
    }
}

TEST_F(SmartViewItemTest, ASwipeTurnsThePageAndATapReportsThePathOfTheBox) {
    ZUBSmartViewItem* view = pagedView(3);
    ASSERT_EQ(view->itemsCount(), 3);
    EXPECT_EQ(view->getSelectionIdx(), 1);
    EXPECT_EQ(xOf(view, 2), 640);

    // A short drag snaps back; one past 4 % of the width turns the page though the first page is still nearer.
    swipe({400, 480}, {380, 480});
    seconds(0.4f);
    EXPECT_EQ(view->getSelectionIdx(), 1);
    EXPECT_EQ(xOf(view, 1), 0);
    // The limit is 0.04 × 640 = 25.6 points: the 20 of the first swipe stay under it and these 60
    // pass it.
    swipe({400, 480}, {340, 480});
    EXPECT_FALSE(view->isTouchEnabled());  // while it snaps
    seconds(0.4f);
    EXPECT_EQ(view->getSelectionIdx(), 2);
    EXPECT_FLOAT_EQ(xOf(view, 2), 0);
    EXPECT_FLOAT_EQ(xOf(view, 1), -640);
    EXPECT_TRUE(view->isTouchEnabled());
    EXPECT_EQ(view->pageDots().size(), 3u);
    // Dots count from 0 and selections from 1 here, so selection 2 lights dot 1.
    EXPECT_EQ(view->pageDots()[1]->color(), Color3B::black());
    EXPECT_TRUE(listener->taps.empty());

    // The fourth box of the second page: the first of the lower row, at (-160, -66.7) on the page.
    const Vec2 boxCentre = kCentre + Vec2(-160, -200 + 400 / 3.f);
    tap(boxCentre + Vec2(25, -25));
    // 2 is the page's child index in the view, after the indicator and the first page; 3 is the
    // fourth box, as a grid page has no indicator.
    ASSERT_EQ(listener->taps, (std::vector<std::vector<int>>{{2, 3}}));
    // The point is a fraction of the box from its lower left corner: (50 + 25) / 100 across and
    // (50 - 25) / 100 up.
    EXPECT_NEAR(listener->points[0].x, 0.75f, 0.01f);
    EXPECT_NEAR(listener->points[0].y, 0.25f, 0.01f);
    EXPECT_EQ(listener->plainTaps, listener->taps);  // the point was not taken, so the plain form follows

    listener->handleWithPoint = true;
    tap(boxCentre);
    EXPECT_EQ(listener->taps.size(), 2u);
    EXPECT_EQ(listener->plainTaps.size(), 1u);
    // Between the boxes nothing is hit below the page: a page alone is not an item.
    tap(kCentre + Vec2(-80, 0));
    EXPECT_EQ(listener->taps.size(), 2u);
}

TEST_F(SmartViewItemTest, AHeldTouchIsNoTap) {
    ZUBSmartViewItem* view = pagedView(2);
    const Vec2 boxCentre = kCentre + Vec2(-160, -200 + 400 / 3.f);
    touch(Phase::Began, boxCentre);
    // Holding is the only difference from the tap below, which hits the same point and is
    // reported.
    seconds(0.3f);
    touch(Phase::Ended, boxCentre);
    step();
    EXPECT_TRUE(listener->taps.empty());
    EXPECT_EQ(view->tapCount(), 0);
    tap(boxCentre);
    EXPECT_EQ(listener->taps.size(), 1u);
}

TEST_F(SmartViewItemTest, WithScreenFillTheEndItemsAreNeverSelected) {
    ZUBSmartViewItem* row = ZUBSmartViewItem::createPage(kArea);
    row->setStyle(0);
    row->enableScrollIndicator();
    row->enableScreenFill();
    row->setSpacingIntervalPercentage(0.05f);
    for (int i = 0; i < 5; ++i) row->addChild(ZUBSmartViewItem::create(box()));
    row->setPosition(kCentre);
    layer->addChild(row);
    step();
    // The gap is 5 % of the view's 640 width, 32, added to the box's own 100.
    EXPECT_FLOAT_EQ(xOf(row, 2) - xOf(row, 1), 100 + 32);

    tap(kCentre);  // the first box is centred
    seconds(0.4f);
    // Boxes are children 1 to 5. The tapped one is an end item, so the selection moves on to its
    // neighbour.
    EXPECT_EQ(row->getSelectionIdx(), 2);
    EXPECT_FLOAT_EQ(xOf(row, 2), 0);
    // More swipes than there are boxes left, so the selection has to stop at 4, one short of the
    // last.
    for (int i = 0; i < 4; ++i) {
        swipe({500, 480}, {300, 480});
        seconds(0.4f);
    }
    EXPECT_EQ(row->getSelectionIdx(), 4);
    EXPECT_FLOAT_EQ(xOf(row, 4), 0);
}

TEST_F(SmartViewItemTest, SelectionRemovalAndOpacityKeepTheirBounds) {
    ZUBSmartViewItem* view = pagedView(3);
    // Too high an index falls back to the last page, and the index really selected is returned. A
    // view without children returns -1.
    EXPECT_EQ(view->setSelection(9), 3);
    EXPECT_FLOAT_EQ(xOf(view, 3), 0);
    EXPECT_EQ(ZUBSmartViewItem::createPage()->setSelection(2), -1);

    Node* second = view->children()[2];
    const Vec2 firstPlace = view->children()[1]->position();
    // This index counts items without the indicator: 0 removes children()[1], and the next page
    // moves into its place.
    view->removeChildAtIndex(0);
    EXPECT_EQ(view->itemsCount(), 2);
    EXPECT_EQ(view->children()[1], second);
    EXPECT_EQ(second->position(), firstPlace);
    // Two items are left, at 0 and 1, so 2 is out of range and removes nothing.
    view->removeChildAtIndex(2);
    EXPECT_EQ(view->itemsCount(), 2);
    EXPECT_EQ(view->pageDots().size(), 2u);

    ZUBSmartViewItem* plain = ZUBSmartViewItem::createPage(kArea);
    Sprite* capped = Sprite::create(box());
    Sprite* own = Sprite::create(box());
    Node* holder = Node::create();
    Sprite* inner = Sprite::create(box());
    holder->addChild(inner);
    // The tag steers how a child takes the parent's opacity: 10050 ends at 50, 99 keeps its own
    // 255, and an untagged holder hands the 200 down to its sprite.
    plain->addChild(capped, 0, 10000 + 50);
    plain->addChild(own, 0, 99);
    plain->addChild(holder);
    plain->setOpacity(200);
    EXPECT_EQ(plain->opacity(), 200);
    EXPECT_EQ(capped->opacity(), 50);
    EXPECT_EQ(own->opacity(), 255);
    EXPECT_EQ(inner->opacity(), 200);
}

TEST_F(SmartViewItemTest, DragsAndReleasesOnAViewWithTooFewChildrenDoNothing) {
    ZUBSmartViewItem* indicatorOnly = ZUBSmartViewItem::createPage(kArea);
    indicatorOnly->setStyle(0);
    indicatorOnly->enableScrollIndicator();
    indicatorOnly->delegate = listener;
    ZUBSmartViewItem* empty = ZUBSmartViewItem::createPage(kArea);
    empty->setStyle(0);
    // Both views lie at the same place, so the gestures below pass over the one with only an
    // indicator and the one with no children.
    for (ZUBSmartViewItem* view : {indicatorOnly, empty}) {
        view->setPosition(kCentre);
        layer->addChild(view);
    }
    step();
    swipe({400, 480}, {200, 480});
    // Swiped both ways, since each direction would turn to a different neighbour and neither
    // exists.
    swipe({200, 480}, {400, 480});
    tap(kCentre);
    seconds(0.4f);
    EXPECT_EQ(indicatorOnly->getSelectionIdx(), 0);
    EXPECT_EQ(empty->getSelectionIdx(), 0);
    EXPECT_EQ(indicatorOnly->childCount(), 1u);
    EXPECT_TRUE(indicatorOnly->isTouchEnabled());
    EXPECT_TRUE(listener->taps.empty());
}
