// The coin popups that the screens show, drawn with the common art in a tall, a small, a wide and a tablet window:
// the panel holds its title and lines, and the coin row sits inside it, clear of the text and above the buttons.
// With WINDLEHARBOR_WIDGET_SHOTS naming a folder, each popup is left there to be looked at.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/io/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "framework/utils/ZUBUtils.h"
#include "framework/widgets/ZUBPopUp.h"
#include "tests/framework/CommonArtShot.h"

using namespace engine;
using testing_support::describe;
using testing_support::Window;

namespace {

// One popup as a screen shows it, with the system's own texts.
struct CoinPopup {
    const char* name;
    const char* title;
    const char* text;
    int buttons;
    int amount, coins;
    Vec2 offset;
};

const CoinPopup kPopups[] = {
    {"daily_reward",
     "Daily Rewards!",
     "Today you won\n \n\nCome back tomorrow\nfor more rewards!",
     ZUBPopUp::kButtonsOK,
     40,
     10,
     {0, 0.42f}},
    {"watch_video",
     "Watch Video",
     "There are no available videos\n right now. Please try later.\n\nRemember:\nEvery video you watch you get:\n\n\n",
     ZUBPopUp::kButtonsOK,
     25,
     10,
     {0, 0}},
    {"share_reward",
     "Sharing on Facebook",
     "Thank you for sharing\nwith friends on facebook\n\nYou've earned:\n\n\n",
     ZUBPopUp::kButtonsOK,
     50,
     10,
     {0, 0}},
    {"unlock",
     "Show correct letters",
     "Do you want to reveal\nsome correct letters for",
     ZUBPopUp::kButtonsBoth,
     120,
     1,
     {0, 0}},
};

class PopUpLayout : public testing_support::CommonArtShot {
protected:
    PopUpLayout() : CommonArtShot("WINDLEHARBOR_WIDGET_SHOTS", "popup@hd.png") {}
};

Rect worldRect(const Node* node) {
    return ZUBUtils::nodeWorldSpaceRect(node);
}

// A spinning coin's own square, without the corners that its turn adds to its bounding box.
Rect coinRect(const Sprite* coin) {
    const Vec2 centre = coin->parent()->convertToWorldSpace(coin->position());
    const Size size = worldRect(coin->parent()).size;
    const float scale = size.width / std::max(1.f, coin->parent()->contentSize().width);
    const float side = coin->contentSize().width * scale;
    return {centre.x - side / 2, centre.y - side / 2, side, side};
}

// A line's letters: its box without the gap that the font keeps above and below them.
Rect letters(const Label* label) {
    const Rect box = worldRect(label);
    const float scale = box.size.height / std::max(1.f, label->contentSize().height);
    const float tall = label->fontSize() * scale;
    return {box.minX(), box.midY() - tall / 2, box.size.width, tall};
}

bool within(const Rect& inner, const Rect& outer) {
    return inner.minX() >= outer.minX() - 0.5f && inner.maxX() <= outer.maxX() + 0.5f &&
           inner.minY() >= outer.minY() - 0.5f && inner.maxY() <= outer.maxY() + 0.5f;
}

TEST_P(PopUpLayout, TheCoinRowSitsInThePanelClearOfTextAndButtons) {
    const Rect screen(0, 0, static_cast<float>(window.width), static_cast<float>(window.height));
    Scene* scene = Scene::create();
    Layer* layer = Layer::create();
    layer->addChild(GradientLayer::create(Color4B(250, 243, 227, 255), Color4B(233, 196, 106, 255)), -1);
    scene->addChild(layer);
    Director::shared().runWithScene(scene);
    for (const CoinPopup& c : kPopups) {
        SCOPED_TRACE(c.name);
        ZUBPopUp* popup = ZUBPopUp::showPopupWithCoins(0, layer, Color3B{42, 157, 143}, c.title, c.text, c.buttons,
                                                       ZUBPopUp::kAlignCentre, c.amount, c.coins, c.offset);
        for (int i = 0; i < 72; ++i) Director::shared().mainLoop(1.f / 60);
        shot(c.name);

        const Rect frame = worldRect(popup->getPopupFrame());
        EXPECT_TRUE(within(frame, screen)) << describe(frame);
        float buttonsTop = frame.minY();
        for (MenuItem* button : {popup->buttonOK(), popup->buttonClose()}) {
            if (!button->isVisible()) continue;
            const Rect box = worldRect(button);
            EXPECT_TRUE(within(box, screen)) << describe(box);
            // Big enough for a thumb: 72 points where the @hd pictures show, 36 in the small window.
            EXPECT_GE(box.size.height, window.width > 360 && window.height > 360 ? 72.f : 36.f) << describe(box);
            buttonsTop = std::max(buttonsTop, box.maxY());
        }
        std::vector<Rect> text{letters(popup->titleLabel())};
        for (const Label* line : popup->lines())
            if (line->string() != " ") text.push_back(letters(line));
        for (const Rect& box : text) EXPECT_TRUE(within(box, frame)) << describe(box) << " in " << describe(frame);

        // The amount's letters and every coin, as one box.
        Rect row = letters(popup->getCoinLabel());
        int coins = 0;
        for (Node* child : popup->getPopupFrame()->children())
            if (auto* coin = dynamic_cast<Sprite*>(child); coin && !dynamic_cast<Label*>(coin)) {
                row = row.united(coinRect(coin));
                ++coins;
            }
        ASSERT_EQ(coins, c.coins);
        EXPECT_TRUE(within(row, frame)) << describe(row) << " in " << describe(frame);
        EXPECT_GE(row.minY(), buttonsTop) << describe(row);
        for (const Rect& words : text)
            EXPECT_FALSE(row.intersects(words)) << describe(row) << " on " << describe(words);
        popup->removeFromParent(true);
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, PopUpLayout,
                         ::testing::Values(Window{640, 960, "640x960"}, Window{320, 480, "320x480"},
                                           Window{960, 640, "960x640"}, Window{768, 1024, "768x1024"}),
                         testing_support::windowName);

}  // namespace
