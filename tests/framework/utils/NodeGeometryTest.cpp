#include "framework/utils/NodeGeometry.h"

#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Node.h"
#include "framework/utils/ZUBUtils.h"

using engine::Node;
using engine::Ref;
using engine::Vec2;

namespace {
Ref<Node> box(float x, float y, float w, float h) {
    Ref<Node> node = Node::create();
    node->setContentSize({w, h});
    node->setPosition(x, y);
    return node;
}
}  // namespace

TEST(NodeGeometry, HitTestsUseABoxCentredOnThePositionWidenedByTheGap) {
    Ref<Node> node = box(100, 100, 40, 20);  // half-sides 20 and 10
    struct Case {
        Vec2 point;
        float gap;
        bool hit;
    };
    const Case cases[] = {
        {{100, 100}, 0, true},       {{120, 110}, 0, true},  // edges count
        {{121, 100}, 0, false},      {{130, 100}, 0.25f, true},  {{131, 100}, 0.25f, false}, {{110, 100}, -0.25f, true},
        {{111, 100}, -0.25f, false}, {{100, 100}, -0.5f, false},  // a box of no size holds nothing
        {{100, 100}, -0.6f, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZUBUtils::isPointOnSprite(c.point, node.get(), c.gap), c.hit)
            << c.point.x << "," << c.point.y << " gap " << c.gap;

    Ref<Node> touching = box(140, 100, 40, 20);  // its left edge is the first one's right edge
    EXPECT_TRUE(ZUBUtils::isSpriteOverlapSprite(node.get(), touching.get()));
    EXPECT_FALSE(ZUBUtils::isSpriteOverlapSpriteWithGap(node.get(), touching.get(), -0.1f));
    Ref<Node> apart = box(100, 131, 40, 20);
    EXPECT_FALSE(ZUBUtils::isSpriteOverlapSprite(node.get(), apart.get()));
    EXPECT_TRUE(ZUBUtils::isSpriteOverlapSpriteWithGap(node.get(), apart.get(), 0.3f));
}

TEST(NodeGeometry, WorldMeasuresTakeTheAncestorsScalesButNotTheNodesOwn) {
    Ref<Node> outer = box(10, 20, 0, 0);
    outer->setScale(2);
    Ref<Node> inner = box(5, 5, 0, 0);
    inner->setScaleX(3);
    Ref<Node> leaf = box(4, 2, 10, 10);
    leaf->setScale(7);
    outer->addChild(inner.get());
    inner->addChild(leaf.get());

    EXPECT_FLOAT_EQ(ZUBUtils::nodeWorldSpaceRealScale(leaf.get()), 6);
    EXPECT_EQ(ZUBUtils::nodeWorldSpaceRealScaleXY(leaf.get()), Vec2(6, 2));
    Vec2 world = ZUBUtils::nodeWorldSpacePosition(leaf.get());
    EXPECT_FLOAT_EQ(world.x, 10 + 2 * (5 + 3 * 4));
    EXPECT_FLOAT_EQ(world.y, 20 + 2 * (5 + 2));
    engine::Rect rect = ZUBUtils::nodeWorldSpaceRect(leaf.get());
    EXPECT_FLOAT_EQ(rect.size.width, 60);
    EXPECT_FLOAT_EQ(rect.size.height, 20);
    EXPECT_FLOAT_EQ(rect.origin.x, world.x - 30);

    Vec2 right{world.x + 30 + 6, world.y};  // a tenth of the width beyond the right edge
    EXPECT_FALSE(ZUBUtils::isPointOnSpriteWorldSpace(right, leaf.get(), 0));
    EXPECT_TRUE(ZUBUtils::isPointOnSpriteWorldSpace(right, leaf.get(), 0.1f));
}

TEST(NodeGeometry, ThePressedImageIsDarkenedFromTheItemsColour) {
    Ref<Node> normal = Node::create(), pressed = Node::create();
    Ref<engine::MenuItemSprite> item = engine::MenuItemSprite::create(normal.get(), pressed.get());
    item->setColor({30, 100, 255});
    framework::geometry::darkenPressedImage(*item, 45);
    EXPECT_EQ(pressed->color(), (engine::Color3B{0, 55, 210}));
}
