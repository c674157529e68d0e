/*
 * Follows popups from creation through layout, showing and answering to removal, and checks the
 * shared count of active sessions on the way. A popup is built with invisible parts; showing it
 * takes a session and animates it in. A button press hides it, ends its session, tells the
 * delegate and lets the popup remove itself once it has faded. Asker is that delegate and notes
 * the session count during the call, which makes the order visible. Tests let 0.4 seconds pass
 * after showing or answering, so that the animations are over before the next check.
 */
#include <gtest/gtest.h>

#include "engine/actions/Actions.h"
#include "framework/widgets/ZUBPopUp.h"
#include "tests/framework/widgets/WidgetFixture.h"

using namespace engine;

namespace {

// A screen that asks questions: it records each answer and the sessions still open while it hears it.
class Asker : public Layer, public ZUBPopUpProtocol {
public:
    static Asker* create() { return make<Asker>(); }
    ~Asker() override {
        // The flag belongs to the test and must outlive the owner; tests that do not watch for the
        // end leave it null.
        if (destroyed) *destroyed = true;
    }
    void CallBackZUBPopup(int popupId, int button) override {
        // The count is read inside the call, because afterwards it would look the same whether the
        // session ended before or after the answer.
        answers.push_back({popupId, button, ZUBPopUp::activeSessions()});
    }
    struct Answer {
        int id, button, sessions;
        // Comparing whole answers lets one check cover the popup, the button and the session
        // count.
        bool operator==(const Answer&) const = default;
    };
    std::vector<Answer> answers;
    bool* destroyed = nullptr;
};

class PopUpTest : public widgets_testing::WidgetTest {
protected:
    // The popup's frame is 400 × 300 points.
    static constexpr float kFrameWidth = 400, kFrameHeight = 300;
};

}  // namespace

TEST_F(PopUpTest, LinesAreSizedByTheirCountAndPlacedDownTheFrame) {
    // Four lines take a tenth of the 300-point frame each, 30 points. Five share 0.7 of it in
    // eighths, 26.25 points, so longer texts are set smaller. A final newline opens no extra line:
    // "Words\n\n" makes two.
    struct Case {
        std::string text;
        int lines;
        float fontSize;
        int lastUsedLine;  // 0: none
    } cases[] = {
        {"", 0, 0, 0},
        {"one\ntwo\nthree\nfour", 4, 0.1f * kFrameHeight, 4},
        {"1\n2\n3\n4\n5", 5, 0.7f * kFrameHeight / 8, 5},
        // Empty lines survive as a blank; the last used line is the last with words.
        {"Today you won\n \n\nCome back tomorrow\nfor more rewards!", 5, 0.7f * kFrameHeight / 8, 5},
        {"Words\n\n", 2, 0.1f * kFrameHeight, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ZUBPopUp* popup = ZUBPopUp::create(5, Color3B::white(), "Title", c.text, 0, 1);
        ASSERT_EQ(popup->getLinesCount(), c.lines);
        ASSERT_EQ(popup->lines().size(), static_cast<std::size_t>(c.lines));
        // An empty text makes no labels at all, so there is no first line to measure below.
        if (c.lines == 0) {
            EXPECT_EQ(popup->getLastUsedLineYPosition(), 0);
            continue;
        }
        const float h1 = popup->lines()[0]->contentSize().height;
        for (int i = 1; i <= c.lines; ++i) {
            Label* line = popup->lines()[static_cast<std::size_t>(i - 1)];
            EXPECT_FLOAT_EQ(line->fontSize(), c.fontSize);
            EXPECT_EQ(line->opacity(), 0);
            EXPECT_FLOAT_EQ(line->position().x, kFrameWidth / 2);
            // With equal heights h, line i has its centre at 225 - i x h, so the first one already
            // sits a full line below three quarters of the frame.
            EXPECT_NEAR(line->position().y, 0.75f * kFrameHeight - i * (line->contentSize().height / 2 + h1 / 2),
                        0.01f);
        }
        // lastUsedLine counts from 1 and the list from 0.
        EXPECT_FLOAT_EQ(popup->getLastUsedLineYPosition(),
                        popup->lines()[static_cast<std::size_t>(c.lastUsedLine - 1)]->position().y);
    }
    ZUBPopUp* reward = ZUBPopUp::create(2, Color3B::white(), "Daily",
                                        "Today you won\n \n\nCome back tomorrow\nfor more rewards!", 0, 1);
    // The line that held a space and the one that held nothing both end up as a single blank, and
    // both still take up a row.
    EXPECT_EQ(reward->lines()[1]->string(), " ");
    EXPECT_EQ(reward->lines()[2]->string(), " ");
}

TEST_F(PopUpTest, LeftAndRightBlocksLineUpOnTheWidestLine) {
    ZUBPopUp* left = ZUBPopUp::create(1, Color3B::white(), "", "a much longer line\nshort", 0, ZUBPopUp::kAlignLeft);
    ZUBPopUp* right = ZUBPopUp::create(1, Color3B::white(), "", "a much longer line\nshort", 0, ZUBPopUp::kAlignRight);
    // Labels are placed by their centres, so an edge is half a width away.
    auto leftEdge = [](Label* l) { return l->position().x - l->contentSize().width / 2; };
    auto rightEdge = [](Label* l) { return l->position().x + l->contentSize().width / 2; };
    ASSERT_EQ(left->getLinesCount(), 2);
    // If the widths were 200 and 80, the widest line would span 100 to 300, and the short one
    // would be centred at 140 in the left block and at 260 in the right one.
    EXPECT_NEAR(leftEdge(left->lines()[0]), leftEdge(left->lines()[1]), 0.01f);
    EXPECT_NEAR(rightEdge(right->lines()[0]), rightEdge(right->lines()[1]), 0.01f);
    // The widest line is centred either way.
    EXPECT_FLOAT_EQ(left->lines()[0]->position().x, kFrameWidth / 2);
    EXPECT_LT(left->lines()[1]->position().x, kFrameWidth / 2);
    EXPECT_GT(right->lines()[1]->position().x, kFrameWidth / 2);
}

TEST_F(PopUpTest, TheFrameTitleAndButtonsFollowTheButtonsTypeAndColour) {
    ZUBPopUp* popup = ZUBPopUp::create(3, Color3B{200, 100, 0}, "Title", "Text", ZUBPopUp::kButtonsBoth, 1);
    EXPECT_EQ(popup->getPopupFrame()->color(), (Color3B{200, 100, 0}));
    // Buttons are the popup's colour with 70 added to each channel and capped at 255: 200 becomes
    // 255, 100 becomes 170 and 0 becomes 70.
    EXPECT_EQ(popup->buttonOK()->color(), (Color3B{255, 170, 70}));
    EXPECT_EQ(popup->buttonClose()->color(), (Color3B{255, 170, 70}));
    EXPECT_EQ(popup->position(), (Vec2{320, 480}));
    // The dimming covers the whole window from the start, but it is transparent until the popup is
    // shown.
    EXPECT_EQ(popup->dimming()->opacity(), 0);
    EXPECT_EQ(popup->dimming()->color(), Color3B::black());
    EXPECT_EQ(popup->dimming()->boundingBox().size, (Size{640, 960}));

    // Type 2 shows both buttons, at x 120 and 280 of the 400-point frame. Type 1 shows only the
    // close button and type 0 only OK, each in the middle, and type 3 shows neither. An unknown
    // type such as 7 behaves like 0.
    struct Case {
        int type;
        float ok, close;  // x in frame widths; < 0 hidden and disabled
    } cases[] = {{2, 0.3f, 0.7f}, {1, -1, 0.5f}, {3, -1, -1}, {0, 0.5f, -1}, {7, 0.5f, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        ZUBPopUp* p = ZUBPopUp::create(3, Color3B::white(), "", "", c.type, 1);
        for (auto [button, x] : {std::pair{p->buttonOK(), c.ok}, std::pair{p->buttonClose(), c.close}}) {
            EXPECT_EQ(button->isVisible(), x >= 0);
            // Hidden buttons must be disabled as well, so that both states always agree.
            EXPECT_EQ(button->isEnabled(), x >= 0);
            EXPECT_EQ(button->opacity(), 0);
            if (x >= 0) {
                EXPECT_EQ(button->position(), (Vec2{x * kFrameWidth, 0}));
            }
        }
    }
}

TEST_F(PopUpTest, AFrameWiderThanFourFifthsOfTheWindowShowsAtFourFifths) {
    Asker* owner = Asker::create();
    layer->addChild(owner);
    ZUBPopUp* narrow = ZUBPopUp::showPopup(1, owner, Color3B::white(), "", "", 0, 1);
    // The narrow popup exists already and keeps its picture; only popups made after this change
    // use the wide one.
    settings({{"APP_POPUP_BACKGROUND_FILENAME", "popup_wide"}});
    ZUBPopUp* wide = ZUBPopUp::showPopup(1, owner, Color3B::white(), "", "", 0, 1);
    EXPECT_EQ(narrow->getPopupFrame()->scale(), 0);  // grows from nothing
    seconds(0.4f);
    EXPECT_FLOAT_EQ(narrow->getPopupFrame()->boundingBox().size.width, kFrameWidth);
    // Four fifths of 640 is 512. The 400-point frame stays below that and keeps its own width.
    EXPECT_FLOAT_EQ(wide->getPopupFrame()->boundingBox().size.width, 0.8f * 640);
    // The frame and the dimming stop short of 255 and stay slightly transparent; the buttons
    // become fully opaque.
    EXPECT_EQ(narrow->getPopupFrame()->opacity(), 200);
    EXPECT_EQ(narrow->dimming()->opacity(), 180);
    EXPECT_EQ(narrow->buttonOK()->opacity(), 255);
}

TEST_F(PopUpTest, TappingOkHidesThePopupFirstThenTellsTheOwnerAndFreesThePopup) {
    Asker* owner = Asker::create();
    layer->addChild(owner);
    ZUBPopUp* first = ZUBPopUp::showPopup(17, owner, Color3B::white(), "Leave?", "Sure?", ZUBPopUp::kButtonsBoth, 1);
    ZUBPopUp* second = ZUBPopUp::showPopup(20, owner, Color3B::white(), "Done", "Well done", ZUBPopUp::kButtonsOK, 1);
    EXPECT_EQ(ZUBPopUp::activeSessions(), 2);
    seconds(0.4f);
    // Counted after both popups are up, so the later drop can only come from parts being freed.
    const std::int64_t nodesBefore = Node::liveNodes();

    // The newest popup's menu hears first.
    tap(onScreen(second->buttonOK()));
    // The session count of 1 shows that the tapped popup had already given up its own session when
    // the owner was told; the one left belongs to the first popup.
    EXPECT_EQ(owner->answers, (std::vector<Asker::Answer>{{20, ZUBPopUp::kButtonOK, 1}}));
    // The popup is still on the screen while it fades, so its buttons go dead at once and a second
    // tap cannot answer again.
    EXPECT_FALSE(second->buttonOK()->isEnabled());
    EXPECT_FALSE(second->buttonClose()->isEnabled());
    EXPECT_EQ(ZUBPopUp::activeSessions(), 1);
    seconds(0.4f);
    // By now the answered popup has taken itself off its owner, and only the first one is left.
    EXPECT_EQ(owner->childCount(), 1u);
    EXPECT_LT(Node::liveNodes(), nodesBefore);  // the popup and its parts are gone

    tap(onScreen(first->buttonClose()));
    EXPECT_EQ(owner->answers.back(), (Asker::Answer{17, ZUBPopUp::kButtonClose, 0}));
    seconds(0.4f);
    EXPECT_EQ(owner->childCount(), 0u);
    EXPECT_EQ(ZUBPopUp::activeSessions(), 0);
}

TEST_F(PopUpTest, AnOwnerWithoutTheProtocolLeavesThePopupShownWithLiveButtons) {
    // A plain layer does not implement the protocol, so nobody can take the answer. The popup then
    // stays usable and keeps its session instead of closing with the answer lost.
    ZUBPopUp* popup = ZUBPopUp::showPopup(1, layer, Color3B::white(), "", "Text", 0, 1);
    seconds(0.4f);
    tap(onScreen(popup->buttonOK()));
    seconds(0.4f);
    EXPECT_EQ(popup->parent(), layer);
    EXPECT_TRUE(popup->buttonOK()->isEnabled());
    EXPECT_EQ(ZUBPopUp::activeSessions(), 1);
}

TEST_F(PopUpTest, APopupDestroyedWhileShownEndsItsSessionOnce) {
    Asker* owner = Asker::create();
    layer->addChild(owner);
    ZUBPopUp* kept = ZUBPopUp::showPopup(1, owner, Color3B::white(), "", "", 0, 1);
    ZUBPopUp* dropped = ZUBPopUp::showPopup(2, owner, Color3B::white(), "", "", 0, 1);
    ZUBPopUp* another = ZUBPopUp::showPopup(3, owner, Color3B::white(), "", "", 0, 1);
    ASSERT_EQ(ZUBPopUp::activeSessions(), 3);
    // Hiding and removal can each end a session. Together they may take only one off the count,
    // from 3 to 2.
    dropped->hide();
    dropped->removeFromParent();  // hidden, then gone before its own removal
    EXPECT_EQ(ZUBPopUp::activeSessions(), 2);
    // Removal alone, without hiding first, has to end the session too.
    another->removeFromParent();
    EXPECT_EQ(ZUBPopUp::activeSessions(), 1);
    step();

    // A screen leaving with its popup still up gives touches back.
    (void)kept;
    // The remaining popup is a child of the owner and goes with it, which must bring the count
    // down to zero.
    owner->removeFromParent();
    step();
    EXPECT_EQ(ZUBPopUp::activeSessions(), 0);

    // A session released by hand is not released again when its popup goes.
    ZUBPopUp* level = ZUBPopUp::showPopup(4, layer, Color3B::white(), "", "", 3, 1);
    ZUBPopUp* other = ZUBPopUp::showPopup(5, layer, Color3B::white(), "", "", 0, 1);
    // This releases the newest session, so the popup shown last loses its hold and the earlier one
    // keeps it.
    ZUBPopUp::removeActiveSession();
    EXPECT_FALSE(other->holdsSession());
    EXPECT_TRUE(level->holdsSession());
    other->removeFromParent();
    // Had the removed popup released once more, the count would be 0 although the first popup is
    // still up.
    EXPECT_EQ(ZUBPopUp::activeSessions(), 1);
}

TEST_F(PopUpTest, AnOwnerThatLeftBeforeTheAnswerHearsNothingAndIsFreed) {
    bool destroyed = false;
    Asker* owner = Asker::create();
    owner->destroyed = &destroyed;
    layer->addChild(owner);
    // The popup stands on another layer; its owner leaves the screen while it is up.
    ZUBPopUp* popup = ZUBPopUp::create(9, Color3B::white(), "", "Text", 0, 1);
    // showPopup would put the popup on its owner, so it is built step by step here to keep the
    // delegate and the parent apart.
    popup->setDelegate(owner);
    layer->addChild(popup);
    popup->show();
    seconds(0.4f);
    owner->removeFromParent();
    step();

    tap(onScreen(popup->buttonOK()));
    // The owner can still be read here because the popup keeps its delegate alive until it goes
    // itself; only after the fade does the destroyed flag turn true.
    EXPECT_TRUE(owner->answers.empty());
    EXPECT_EQ(ZUBPopUp::activeSessions(), 0);
    seconds(0.4f);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(layer->childCount(), 0u);
}

TEST_F(PopUpTest, TheCoinRowFansSpinningCoinsBelowTheLastLine) {
    Asker* owner = Asker::create();
    layer->addChild(owner);
    // An amount of 0 means no coin row at all, even though five coins are asked for.
    ZUBPopUp* plain = ZUBPopUp::showPopupWithCoins(2, owner, Color3B::white(), "", "Text", 0, 1, 0, 5, {});
    EXPECT_EQ(plain->getCoinSprite(), nullptr);
    EXPECT_EQ(plain->getCoinLabel(), nullptr);

    ZUBPopUp* popup =
        ZUBPopUp::showPopupWithCoins(2, owner, Color3B::white(), "Reward", "You won\ncoins", 0, 1, 1500, 5, {0.1f, 0});
    Label* label = popup->getCoinLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->string(), "1,500 x ");
    EXPECT_FLOAT_EQ(label->fontSize(), 60);  // the big coin's height
    // Each coin shows 9.6 points of itself, so the fan is 30 + 48 = 78 wide. The label's centre is
    // then 200 - 39 + 40 = 201, where the 40 comes from the offset of a tenth of the frame.
    const float step = 0.16f * 60, fan = 30 + 5 * step;
    EXPECT_FLOAT_EQ(label->position().x, kFrameWidth / 2 - fan / 2 + 0.1f * kFrameWidth);
    // At 960 points high the row keeps no gap.
    EXPECT_NEAR(label->position().y,
                popup->getLastUsedLineYPosition() - 0.1f * kFrameHeight / 2 - label->contentSize().height / 2, 0.01f);

    std::vector<Node*> coins;
    for (Node* child : popup->getPopupFrame()->children())
        if (auto* sprite = dynamic_cast<Sprite*>(child); sprite && sprite->contentSize() == Size{60, 60})
            coins.push_back(sprite);
    ASSERT_EQ(coins.size(), 5u);
    // The sprite handed out is the middle one of the five.
    EXPECT_EQ(popup->getCoinSprite(), coins[2]);
    for (std::size_t i = 0; i < coins.size(); ++i) {
        // The first coin lies 6 x 9.6 = 57.6 points past the label's right edge and the last 19.2,
        // so later coins sit further left, each turned 5 degrees more.
        EXPECT_FLOAT_EQ(coins[i]->position().x,
                        label->position().x + label->contentSize().width / 2 + (6 - static_cast<float>(i)) * step);
        EXPECT_FLOAT_EQ(coins[i]->rotation(), 5.f * static_cast<float>(i));
    }
    seconds(1);
    // The second coin starts at 5 degrees and turns about 40 in a second; the tolerance allows for
    // time passing in whole frames.
    EXPECT_NEAR(coins[1]->rotation(), 5 + 40, 1.5f);
    EXPECT_EQ(label->opacity(), 255);

    // There is no gap up to a height of 960. Above that it grows, to 13.333 at 1024, and it stops
    // at 30, so 1280 and 2048 give the same.
    struct Gap {
        float height, gap;
    } gaps[] = {{960, 0}, {800, 0}, {1024, 13.333f}, {1280, 30}, {2048, 30}};
    for (const Gap& g : gaps) EXPECT_NEAR(ZUBPopUp::coinRowGap(g.height), g.gap, 0.01f) << g.height;
}

TEST_F(PopUpTest, PopupsComeToTheFrontOfTheirSiblings) {
    ZUBPopUp* popup = ZUBPopUp::showPopup(1, layer, Color3B::white(), "", "", 0, 1);
    // Never shown and without a parent, this popup must be passed over when the others are moved.
    ZUBPopUp* loose = ZUBPopUp::create(2, Color3B::white(), "", "", 0, 1);
    Node* later = Node::create();
    layer->addChild(later);
    ASSERT_EQ(layer->children().back(), later);
    ZUBPopUp::putactiveSessionsOnTop();
    // Reordering makes the popup the last child again, behind the node that was added after it in
    // the list.
    EXPECT_EQ(layer->children().back(), popup);
    EXPECT_EQ(loose->parent(), nullptr);
}
