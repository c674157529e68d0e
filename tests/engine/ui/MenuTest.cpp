/*
 * Sends touches at menus and checks who hears them: the item under the finger, or the counter
 * layer that lies behind everything. Each test builds its items from plain coloured squares or
 * text, adds them through addMenu, runs a frame and then touches the centre or the corner of the
 * window. Tap counters and the layer's began count together show whether a touch was claimed,
 * passed on or dropped. The last test leaves touches aside and checks the positions that the
 * alignment methods give.
 */
#include <functional>

#include "engine/render/TextureCache.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;
using namespace ui_testing;
using Phase = InputDispatcher::Phase;

namespace {

const Vec2 kCentre(kWidth / 2.f, kHeight / 2.f);

class MenuTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        below_ = TouchCounter::create();
        below_->setTouchEnabled(true);
        // Order -1 puts the counter behind layer_, so it hears only what the menus let through. It
        // hangs from the scene and not from layer_, which lets a test hide layer_ without
        // silencing it.
        scene_->addChild(below_, -1);
    }

    Sprite* square(Color3B color, float side = 40) {
        return Sprite::createWithTexture(
            Texture::fromImage(solid(static_cast<int>(side), static_cast<int>(side), color)));
    }
    // The item keeps the pointer, so the counter must outlive every tap that can still reach the
    // item.
    MenuItem* spriteItem(int* taps) {
        return MenuItemSprite::create(square({200, 0, 0}), square({0, 200, 0}), nullptr,
                                      [taps](MenuItem*) { ++*taps; });
    }
    // Runs no frame itself; the touch tests step after it before they touch.
    Menu* addMenu(std::vector<MenuItem*> items) {
        Menu* menu = Menu::create(items);
        layer_->addChild(menu);
        return menu;
    }

    TouchCounter* below_ = nullptr;
};

}  // namespace

// Every kind of item swallows a touch that hits it and lets one that misses through to the layers.
TEST_F(MenuTest, EveryItemKindSwallowsATouchOnItAndPassesAMiss) {
    const std::string picture = save(solid(40, 40, {0, 0, 200}), "button.png");
    // The table holds factories and not finished items, because each item must be tied to the
    // counter of its own round.
    const std::vector<std::pair<std::string, std::function<MenuItem*(int*)>>> kinds = {
        {"sprite", [&](int* taps) { return spriteItem(taps); }},
        {"image", [&](int* taps) { return MenuItemImage::create(picture, picture, [taps](MenuItem*) { ++*taps; }); }},
        {"font", [](int* taps) { return MenuItemFont::create("Play", "Arial", 40, [taps](MenuItem*) { ++*taps; }); }},
        {"label",
         [](int* taps) {
             return MenuItemLabel::create(Label::create("Shop", "Arial", 40), [taps](MenuItem*) { ++*taps; });
         }},
    };
    for (const auto& [kind, make] : kinds) {
        SCOPED_TRACE(kind);
        // below_ is shared by all rounds, so its count starts again for each kind.
        below_->began = 0;
        int taps = 0;
        MenuItem* item = make(&taps);
        // An item without a size could not be hit, and the failure would then look like a fault in
        // the touch handling.
        ASSERT_GT(item->contentSize().width, 10);
        Menu* menu = addMenu({item});
        step();
        tap(kCentre);  // a new menu stands at the window's centre, so does its item at (0, 0)
        EXPECT_EQ(taps, 1);
        EXPECT_EQ(below_->began, 0);
        tap({5, 5});
        EXPECT_EQ(taps, 1);
        EXPECT_EQ(below_->began, 1);
        // The menu must go before the next round, or it would still stand at the centre and could
        // claim the tap.
        menu->removeFromParent();
        step();
    }
}

TEST_F(MenuTest, HiddenOrDisabledItemsAndMenusLetTouchesThrough) {
    const std::vector<std::pair<std::string, std::function<void(Menu*, MenuItem*)>>> cases = {
        {"disabled item", [](Menu*, MenuItem* item) { item->setEnabled(false); }},
        {"hidden item", [](Menu*, MenuItem* item) { item->setVisible(false); }},
        {"disabled menu", [](Menu* menu, MenuItem*) { menu->setEnabled(false); }},
        {"hidden menu", [](Menu* menu, MenuItem*) { menu->setVisible(false); }},
        {"hidden parent", [](Menu* menu, MenuItem*) { menu->parent()->setVisible(false); }},
    };
    for (const auto& [name, change] : cases) {
        SCOPED_TRACE(name);
        below_->began = 0;
        // The "hidden parent" case hides layer_ itself, so each round first shows it again.
        layer_->setVisible(true);
        int taps = 0;
        MenuItem* item = spriteItem(&taps);
        Menu* menu = addMenu({item});
        change(menu, item);
        step();
        tap(kCentre);
        EXPECT_EQ(taps, 0);
        EXPECT_EQ(below_->began, 1);
        menu->removeFromParent();
    }
}

TEST_F(MenuTest, TheNewestMenuHearsFirst) {
    int older = 0, newer = 0;
    // Both menus stand at the same place under the same parent, so only the order in which they
    // were added can decide who hears the tap.
    addMenu({spriteItem(&older)});
    step();
    Menu* latest = addMenu({spriteItem(&newer)});
    step();
    tap(kCentre);
    EXPECT_EQ(older, 0);
    EXPECT_EQ(newer, 1);
    // Once it is gone the older one hears again.
    latest->removeFromParent();
    // No step comes between the removal and this tap: a removed menu must stop hearing touches at
    // once.
    tap(kCentre);
    EXPECT_EQ(older, 1);
    EXPECT_EQ(newer, 1);
}

TEST_F(MenuTest, AnItemActivatesOnlyWhenTheFingerLiftsOnIt) {
    int taps = 0;
    MenuItem* item = spriteItem(&taps);
    addMenu({item});
    step();

    touch(Phase::Began, kCentre);
    EXPECT_TRUE(item->isSelected());
    EXPECT_EQ(taps, 0);
    // Sliding off only takes the selection away; the touch stays with the menu, so sliding back on
    // can select the item again.
    touch(Phase::Moved, {5, 5});
    EXPECT_FALSE(item->isSelected());
    touch(Phase::Ended, {5, 5});
    EXPECT_EQ(taps, 0);
    EXPECT_EQ(below_->began, 0);  // the menu kept the touch it claimed

    touch(Phase::Began, kCentre);
    touch(Phase::Moved, {5, 5});
    // The square is 40 wide and reaches 20 from its centre, so an offset of 10 is still on the
    // item.
    touch(Phase::Moved, kCentre + Vec2(10, 10));
    EXPECT_TRUE(item->isSelected());
    touch(Phase::Ended, kCentre + Vec2(10, 10));
    EXPECT_EQ(taps, 1);
    EXPECT_FALSE(item->isSelected());
}

TEST_F(MenuTest, ASpriteItemShowsItsPressedAndDisabledImagesInItsOwnColour) {
    auto* item = MenuItemSprite::create(square({255, 255, 255}), square({0, 255, 0}), square({0, 0, 255}));
    // The children stand in the order normal, pressed, disabled.
    ASSERT_EQ(item->children().size(), 3u);
    EXPECT_EQ(item->children()[0], item->normalImage());
    EXPECT_EQ(item->children()[1], item->pressedImage());
    addMenu({item});
    item->setColor({255, 0, 0});
    step();
    // Each call reads the frame afresh, so a step must come between a change and the next look.
    auto centre = [&] { return at(frame(), kWidth / 2, kHeight / 2); };
    EXPECT_EQ(centre()[0], 255);  // the white normal image, tinted red
    EXPECT_EQ(centre()[1], 0);

    touch(Phase::Began, kCentre);
    step();
    EXPECT_EQ(centre()[0], 0);  // the green pressed image, tinted red: dark
    EXPECT_EQ(centre()[1], 0);
    // Ends the press without a tap, so that the item is no longer held when it is disabled below.
    touch(Phase::Cancelled, kCentre);

    // The red tint has to go first: it would turn the blue disabled image black.
    item->setColor({255, 255, 255});
    item->setOpacity(128);
    item->setEnabled(false);
    step();
    auto pixel = centre();
    EXPECT_NEAR(pixel[2], 128, 3);  // the blue disabled image at half opacity
    EXPECT_EQ(pixel[0], 0);
}

TEST_F(MenuTest, ACallbackMayRemoveItsMenuOrChangeTheScene) {
    // Declared ahead of the item because the callback captures it by reference; it gets its value
    // before the first tap.
    Menu* menu = nullptr;
    int taps = 0;
    auto* item = MenuItemSprite::create(square({200, 0, 0}), nullptr, nullptr, [&](MenuItem* self) {
        ++taps;
        menu->removeFromParent();
        self->setEnabled(false);  // the item is still there to touch while its callback runs
    });
    menu = addMenu({item});
    step();
    tap(kCentre);
    EXPECT_EQ(taps, 1);
    // Checked without a step: the menu is out of the layer as soon as the tap returns.
    EXPECT_EQ(layer_->childCount(), 0u);
    // After two more frames a tap at the same place must find nothing left of the removed item.
    step(2);
    tap(kCentre);
    EXPECT_EQ(taps, 1);

    // This callback replaces the very scene whose touch is being handled, so the item and its menu
    // must last until the call returns. The steps after the tap let the change take place.
    auto* leave = MenuItemSprite::create(square({200, 0, 0}), nullptr, nullptr, [&](MenuItem*) {
        ++taps;
        Director::shared().replaceScene(Scene::create());
    });
    addMenu({leave});
    step();
    tap(kCentre);
    step(2);
    EXPECT_EQ(taps, 2);
    EXPECT_NE(Director::shared().runningScene(), scene_);
}

TEST_F(MenuTest, AlignmentLaysItemsOutWithTheirPadding) {
    // Bare items with nothing but a size, so the expected positions follow from arithmetic alone.
    auto sized = [&](float w, float h) {
        MenuItem* item = MenuItem::create();
        item->setContentSize({w, h});
        return item;
    };
    Menu* menu = addMenu({sized(30, 20), sized(60, 40), sized(30, 20)});
    menu->children()[1]->setScale(0.5f);  // counts as 30 by 20

    menu->alignItemsVertically(10);
    std::vector<float> ys;
    for (Node* item : menu->children()) ys.push_back(item->position().y);
    // Three heights of 20 and two gaps of 10 make 80. The top edge is at 40, so the first centre
    // is at 40 - 10 = 30, and each next one is 30 lower.
    EXPECT_EQ(ys, (std::vector<float>{30, 0, -30}));  // 80 tall in all, centred on the menu
    for (Node* item : menu->children()) EXPECT_EQ(item->position().x, 0);

    menu->alignItemsHorizontally(6);
    std::vector<float> xs;
    for (Node* item : menu->children()) xs.push_back(item->position().x);
    // Three widths of 30 and two gaps of 6 make 102. The left edge is at -51, so the first centre
    // is at -51 + 15 = -36.
    EXPECT_EQ(xs, (std::vector<float>{-36, 0, 36}));

    // Two rows: two items spread across the window's width, then one in the middle.
    menu->alignItemsInColumns({2, 1});
    const auto& items = menu->children();
    // Two items cut the window's width into thirds and stand on the cuts. Positions are relative
    // to the menu at the window's centre, hence the half width taken off.
    EXPECT_FLOAT_EQ(items[0]->position().x, kWidth / 3.f - kWidth / 2.f);
    EXPECT_FLOAT_EQ(items[1]->position().x, 2 * kWidth / 3.f - kWidth / 2.f);
    EXPECT_FLOAT_EQ(items[2]->position().x, 0);
    EXPECT_FLOAT_EQ(items[0]->position().y, items[1]->position().y);
    // Every row is 20 tall, the second item counting with its scale, so the centres are one height
    // and one padding apart.
    EXPECT_FLOAT_EQ(items[0]->position().y - items[2]->position().y, 20 + Menu::kDefaultPadding);

    // Two columns: one item in the middle of the height, then two spread down it.
    menu->alignItemsInRows({1, 2});
    EXPECT_FLOAT_EQ(items[0]->position().y, 0);
    // Counted down from the top edge, so the second item stands a third of the way down and the
    // third one two thirds.
    EXPECT_FLOAT_EQ(items[1]->position().y, kHeight / 2.f - kHeight / 3.f);
    EXPECT_FLOAT_EQ(items[2]->position().y, kHeight / 2.f - 2 * kHeight / 3.f);
    EXPECT_FLOAT_EQ(items[1]->position().x - items[0]->position().x, 30 + Menu::kDefaultPadding);
}
