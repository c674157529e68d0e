// Pictures of the widgets as a player sees them, drawn with the common art at 640×960. With
// WINDLEHARBOR_WIDGET_SHOTS naming a folder, each test leaves its picture there to be looked at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/io/FileUtils.h"
#include "framework/widgets/ZUBCoins.h"
#include "framework/widgets/ZUBPopUp.h"
#include "framework/widgets/ZUBSmartViewItem.h"
#include "tests/framework/widgets/WidgetFixture.h"
#include "tests/support/WindowShot.h"

using namespace engine;

namespace {

constexpr int kWidth = 640, kHeight = 960;

class WidgetShowcaseTest : public widgets_testing::WidgetTest {
protected:
    void SetUp() override {
        const char* source = std::getenv("WINDLEHARBOR_SOURCE_DIR");
        ASSERT_NE(source, nullptr);
        common = std::filesystem::path(source) / "build" / "common";
        ASSERT_TRUE(std::filesystem::exists(common / "popup@hd.png")) << common;
        FileUtils::shared().setResourceFolders({common.string()});
        WidgetTest::SetUp();
        GradientLayer* ground = GradientLayer::create(Color4B(38, 70, 83, 255), Color4B(42, 157, 143, 255));
        layer->addChild(ground, -1);
    }

    // Saves the last frame, top row first, when a folder for pictures is given.
    static void shot(const std::string& name) {
        EXPECT_TRUE(testing_support::saveWindowShot("WINDLEHARBOR_WIDGET_SHOTS", name, kWidth, kHeight, false));
    }

    std::filesystem::path common;
};

}  // namespace

TEST_F(WidgetShowcaseTest, APopupWithCoins) {
    ZUBPopUp* popup =
        ZUBPopUp::showPopupWithCoins(0, layer, Color3B{231, 111, 81}, "Unlock", "Open the next pack\nof levels for",
                                     ZUBPopUp::kButtonsBoth, ZUBPopUp::kAlignCentre, 250, 5, {});
    seconds(1.2f);
    ASSERT_NE(popup->getPopupFrame()->texture(), nullptr);
    ASSERT_NE(popup->getCoinSprite()->texture(), nullptr);
    // The coin row stays inside the frame, above its buttons.
    const Rect frame = popup->getPopupFrame()->boundingBox();
    Sprite* coin = popup->getCoinSprite();
    EXPECT_GT(coin->position().y - coin->contentSize().height / 2, popup->buttonOK()->boundingBox().size.height / 2);
    EXPECT_LT(popup->frameScale() * frame.size.width, kWidth);
    shot("popup_with_coins.png");
}

TEST_F(WidgetShowcaseTest, TheCoinCounter) {
    ZUBCoins::provideCoins(12450);
    ZUBCoins* counter = ZUBCoins::create();
    counter->setPosition(0, kHeight - 40);
    layer->addChild(counter);
    counter->resetPosition();
    ZUBCoins* spending = ZUBCoins::create();
    spending->setPosition(0, kHeight - 140);
    layer->addChild(spending);
    spending->resetPosition();
    seconds(0.2f);
    ASSERT_TRUE(spending->reduceAmount(450));
    step(2);
    ASSERT_NE(counter->coins().front()->texture(), nullptr);
    // The strip is centred on the counter's corner and ends at the window's edge.
    EXPECT_NEAR(counter->position().x + counter->contentSize().width / 2, kWidth, 0.5f);
    shot("coin_counter.png");
}

TEST_F(WidgetShowcaseTest, APagedGridOfLevelBoxes) {
    const std::string box = (common / "level_box@hd.png").string();
    ZUBSmartViewItem* view = ZUBSmartViewItem::createPage(Size{kWidth, 720});
    view->setStyle(ZUBSmartViewItem::kStylePaged);
    view->setIsChildrenStaticPosition(false);
    view->enableScrollIndicator();
    view->enableItemsIndicator();
    for (int p = 0; p < 3; ++p) {
        ZUBSmartViewItem* page = ZUBSmartViewItem::createPage(Size{kWidth, 720});
        page->setStyle(ZUBSmartViewItem::kStyleGrid);
        for (int i = 1; i <= 12; ++i) {
            ZUBSmartViewItem* level =
                ZUBSmartViewItem::create(box, Color3B{244, 162, 97}, std::to_string(p * 12 + i), Color3B{38, 70, 83});
            page->addChild(level);
        }
        page->sortItems();
        view->addChild(page);
    }
    view->setPosition(kWidth / 2.f, kHeight / 2.f);
    layer->addChild(view);
    view->setSelection(1);
    view->setOpacity(255);  // as the screen shows it, dots included
    step();
    // A swipe to the second page shows its numbers and the bar.
    swipe({450, 480}, {250, 480});
    seconds(0.35f);
    EXPECT_EQ(view->getSelectionIdx(), 2);
    shot("paged_grid.png");
}
