/*
 * Runs the milk game from its tip texts to the end of a round: tapped teats let drops fall into
 * products on a belt, and an unfilled product at the glass or a lost drop loses the game.
 * playing() starts a round, onBelt() leaves a single motionless product on the belt and teat()
 * gives the point to tap, so a test decides what a drop meets. Then either time passes until the
 * drop has landed, or checkGame() is called directly to judge the belt. Whether a loss leads to a
 * tip, a continue offer or the game-over popup depends on the settings and the score.
 */
#include "games/arcade/milk/LayerGameMilkFactory.h"

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "framework/utils/ZUBUtils.h"
#include "tests/games/arcade/basic/BasicGameFixture.h"

using namespace engine;

namespace {

class Milk : public basic_games::BasicGame {
protected:
    Milk() {
        // The default picture names of the dairy.
        both("track", 320, 36);
        both("meter", 8, 50);
        both("trackglass", 56, 110);
        for (const char* name : {"stamp_ok", "stamp_fail", "tap"}) both(name, 40, 40);
        both("cowbk", 220, 150);
        both("cowbody", 220, 150);
        both("cowbelly", 70, 40);
        both("cownip", 12, 18);
        both("cowhead1", 70, 60);
        both("cowhead2", 70, 60);
        both("milkdrop", 12, 17);
        both("prod1", 40, 40);  // short
        both("prod2", 30, 66);  // tall
        both("qrod1", 40, 40);
        for (const char* name : {"progress1", "progress2", "progress3"}) both(name, 30, 10);
        both("product_drop", 12, 17);
        both("dropsmash1", 50, 24);
        both("tip_background", 280, 220);
        both("hint", 200, 100);
    }
    static framework::StringTable dairy(framework::StringTable extra = {}) {
        framework::StringTable table = {{"QVN_FOOD_PRODUCTS_COUNT", "2"},
                                        {"QVN_WRONG_PRODUCTS_COUNT", "1"},
                                        {"QVN_DROP_SMASHES_COUNT", "1"},
                                        {"QVN_GETREADY1_IMAGE_FILENAME", "hint"},
                                        {"QVN_EN_TIP1", "Fill the tall ones twice."},
                                        {"QVN_EN_TIP_ADDON", "Again!"},
                                        {"QVN_DE_TIP1", "Die hohen zweimal."}};
        for (auto& [key, value] : extra) table[key] = value;
        return table;
    }
    LayerGameMilkFactory* playing(framework::StringTable extra = {}) {
        use(dairy(std::move(extra)));
        auto* game = show<LayerGameMilkFactory>();
        seconds(2);
        game->playButton(nullptr);
        step();
        tap(Vec2(320, 900));
        seconds(0.7f);
        // The belt keeps its speed; the test moves the products itself.
        game->stopActionByTag(LayerGameMilkFactory::kSpeedUpTag);
        return game;
    }
    // A product of the kind, held still on the belt at x.
    static Sprite* onBelt(LayerGameMilkFactory* game, bool tall, float x) {
        // Products the game itself has sent could catch the drop or reach the glass, so all are
        // taken off the belt before one is chosen.
        for (Sprite* product : game->products()) product->setTag(LayerGameMilkFactory::kOffBelt);
        Sprite* chosen = nullptr;
        // The first foodCount() entries of the pool are the food products, and only these have
        // marks to fill. One of the wanted height must exist, or chosen stays null. With the
        // pictures here, prod1 at 40 high is the short one and prod2 at 66 the tall one.
        for (int k = 0; k < game->foodCount() && !chosen; ++k)
            if (game->isTall(game->products()[static_cast<std::size_t>(k)]) == tall)
                chosen = game->products()[static_cast<std::size_t>(k)];
        chosen->setTag(LayerGameMilkFactory::kOnBelt);
        chosen->stopAllActions();
        chosen->setPosition(x, chosen->position().y);
        // Puts back the marks that an earlier filling may have changed. Child 0 is the waiting
        // mark, child 1 shows a tall product after its first drop and child 2 a finished product.
        for (std::size_t i = 0; i < 3; ++i) {
            chosen->children()[i]->setVisible(i == 0);
            chosen->children()[i]->setTag(i == 0 ? LayerGameMilkFactory::kWaitingMark
                                                 : LayerGameMilkFactory::kIdleMark);
        }
        return chosen;
    }
    static Vec2 teat(LayerGameMilkFactory* game, int n) {
        // The middle of the teat in world coordinates is its corner plus half its size: a teat
        // drawn at 12 by 18 adds (6, 9). The x also serves to place a product straight below.
        return ZUBUtils::nodeWorldSpaceRect(game->teats()[static_cast<std::size_t>(n)]).origin +
               Vec2(ZUBUtils::nodeWorldSpaceRect(game->teats()[static_cast<std::size_t>(n)]).size.width / 2,
                    ZUBUtils::nodeWorldSpaceRect(game->teats()[static_cast<std::size_t>(n)]).size.height / 2);
    }
};

TEST(MilkTips, TheScoreFillsTheFirstNumberMarkOnlyWhenThereIsOne) {
    const struct {
        const char* tip;
        const char* addon;
        int score;
        const char* shown;
    } table[] = {{"Two drops.", "You scored %d.", 0, "Two drops. You scored %d."},
                 {"Two drops.", "You scored %d.", 7, "Two drops. You scored 7."},
                 {"%d of 100%%", "then %d", 5, "5 of 100% then %d"},
                 {"No marks", "", 3, "No marks "}};
    // Tip and addon are joined by one space and count as one text. A score of 0 leaves the mark
    // standing, while 7 fills it even in the addon. Of two marks only the first takes the score,
    // so 5 gives "5 of 100% then %d", with the doubled percent sign reduced to one.
    for (const auto& row : table) EXPECT_EQ(LayerGameMilkFactory::tipText(row.tip, row.addon, row.score), row.shown);
}

TEST_F(Milk, TipsInTheDevicesLanguage) {
    // Set before the layer is shown, because the tips are already chosen when show() returns. The
    // code "de" leads to the keys with DE, of which dairy() has one.
    Application::setDeviceLanguage("de");
    use(dairy());
    auto* game = show<LayerGameMilkFactory>();
    EXPECT_EQ(game->language(), "DE");
    ASSERT_EQ(game->tips().size(), 1u);
    EXPECT_EQ(game->tips()[0], "Die hohen zweimal.");
}

TEST_F(Milk, ALanguageWithoutTipsFallsBackToEnglish) {
    // dairy() has no tip under FR, so the language itself changes to EN along with the tips.
    Application::setDeviceLanguage("fr");
    use(dairy());
    auto* game = show<LayerGameMilkFactory>();
    EXPECT_EQ(game->language(), "EN");
    ASSERT_EQ(game->tips().size(), 1u);
    EXPECT_EQ(game->tipLabel()->string(), "Fill the tall ones twice.");
}

TEST_F(Milk, AShortProductTakesOneDropAndATallOneTwo) {
    LayerGameMilkFactory* game = playing();
    // The cup stands still straight under the teat, so the drop has to meet it; the 1.5 seconds
    // cover the fall and the filling.
    Sprite* cup = onBelt(game, false, teat(game, 0).x);
    tap(teat(game, 0));
    seconds(1.5f);
    EXPECT_EQ(game->score(), 1);
    EXPECT_TRUE(cup->children()[2]->isVisible());
    EXPECT_FALSE(game->hasFailed());

    // onBelt() also takes the filled cup away. The second teat is used because the first was
    // tapped only about 1.5 seconds ago; when its turn comes again below, about 6.5 seconds have
    // passed.
    Sprite* bottle = onBelt(game, true, teat(game, 1).x);
    tap(teat(game, 1));
    seconds(1.5f);
    // Points count drops caught, not products finished: the bottle brings one now, with its last
    // mark still hidden, and another when it is full.
    EXPECT_EQ(game->score(), 2);
    EXPECT_TRUE(bottle->children()[1]->isVisible());
    EXPECT_FALSE(bottle->children()[2]->isVisible());
    // The first teat is full again by now; its drop finishes the bottle.
    seconds(3.5f);
    bottle->setPosition(teat(game, 0).x, bottle->position().y);
    tap(teat(game, 0));
    seconds(1.5f);
    EXPECT_EQ(game->score(), 3);
    EXPECT_TRUE(bottle->children()[2]->isVisible());
}

TEST_F(Milk, AnUnfilledProductAtTheGlassEndsTheGameOnce) {
    LayerGameMilkFactory* game = playing({{"QVN_ALLOW_CONTINUTATION_LIMIT", "0"}});
    Sprite* cup = onBelt(game, false, game->glass()->position().x);
    game->checkGame();
    EXPECT_TRUE(game->hasFailed());
    game->checkGame();
    // Putting the cup back on the belt renews the condition that lost the game, so a count of 1
    // shows that the loss is held to one by more than the cup's tag.
    cup->setTag(LayerGameMilkFactory::kOnBelt);
    game->checkGame();
    EXPECT_EQ(game->losses(), 1);
    // With a score of 0 the tip comes instead of a continue; its OK ends the game.
    seconds(1);
    ASSERT_TRUE(game->tipPanel()->isVisible());
    EXPECT_TRUE(game->tipsShown());
    // The tip is a panel of the layer and not a popup, so the popup id stays 0 while it is shown.
    EXPECT_EQ(popupId(game), 0);
    seconds(1);
    game->tipOkButton()->activate();
    seconds(1.5f);
    EXPECT_FALSE(game->isPlaying());
    EXPECT_EQ(popupId(game), 0);
}

TEST_F(Milk, WithoutTipsALostGameEndsWithTheGameOverPopup) {
    for (const char* switchOff : {"QVN_TIPS_ENABLED", "QVN_EN_TIP1"}) {
        SCOPED_TRACE(switchOff);
        // The fifth character picks the value: QVN_TIPS_ENABLED has a T there and gets NO,
        // QVN_EN_TIP1 has an E and gets the other string. The German tip is overridden in both
        // rounds.
        LayerGameMilkFactory* game = playing({{switchOff, switchOff[4] == 'T' ? "NO" : ""}, {"QVN_DE_TIP1", ""}});
        onBelt(game, false, game->glass()->position().x);
        game->checkGame();
        seconds(1);
        EXPECT_FALSE(game->tipsShown());
        EXPECT_EQ(popupId(game), ArcadeScreen::kPopupGameOver);
        answer(game, true);
        EXPECT_FALSE(game->isPlaying());
    }
}

TEST_F(Milk, WithoutProductsOrSplashesALostDropStillEndsTheGameOnce) {
    LayerGameMilkFactory* game = playing({{"QVN_FOOD_PRODUCTS_COUNT", "0"},
                                          {"QVN_WRONG_PRODUCTS_COUNT", "0"},
                                          {"QVN_DROP_SMASHES_COUNT", "0"},
                                          {"QVN_TIPS_ENABLED", "NO"}});
    EXPECT_TRUE(game->products().empty());
    // With an empty pool there is nothing to choose, and the call has to return without picking.
    // The drop tapped next then has no product to land in.
    game->addFoodProduct();
    tap(teat(game, 0));
    seconds(4);
    EXPECT_TRUE(game->hasFailed());
    EXPECT_EQ(game->losses(), 1);
    EXPECT_EQ(popupId(game), ArcadeScreen::kPopupGameOver);
    answer(game, true);
    EXPECT_FALSE(game->isPlaying());
}

TEST_F(Milk, OnlyShortProductsComeFirstAndWrongOnesFromTheirScore) {
    // A rate of 1 takes chance out of the choice between food and wrong products, so the score
    // alone decides when wrong ones come.
    LayerGameMilkFactory* game = playing({{"QVN_WRONG_PRODUCTS_RATE", "1"}});
    // Clears the belt, lets one product on and returns it, or null if none came. The cast gives
    // both returns the same type, which a lambda without a declared return type needs.
    const auto entering = [&] {
        for (Sprite* product : game->products()) product->setTag(LayerGameMilkFactory::kOffBelt);
        game->addFoodProduct();
        for (Sprite* product : game->products())
            if (product->tag() == LayerGameMilkFactory::kOnBelt) return product;
        return static_cast<Sprite*>(nullptr);
    };
    // Ten entries are tried at score 0, as one short product alone could be chance. The number of
    // children tells the kinds apart: five for food, none for a wrong product.
    for (int i = 0; i < 10; ++i) {
        Sprite* next = entering();
        ASSERT_NE(next, nullptr);
        EXPECT_FALSE(game->isTall(next));
        EXPECT_EQ(next->children().size(), 5u);
    }
    // A score of 5 is enough for wrong products to come. It also makes the loss further down lead
    // to a continue offer, which a score of 0 does not.
    for (int i = 0; i < 5; ++i) game->increaseScore();
    Sprite* wrong = entering();
    ASSERT_NE(wrong, nullptr);
    EXPECT_TRUE(wrong->children().empty());

    // The game ends with that score; the menu's belt still takes wrong products.
    onBelt(game, false, game->glass()->position().x);
    game->checkGame();
    seconds(1);
    ASSERT_EQ(popupId(game), ArcadeScreen::kPopupContinueOffer);
    answer(game, false);
    ASSERT_FALSE(game->isPlaying());
    Sprite* inMenu = entering();
    ASSERT_NE(inMenu, nullptr);
    EXPECT_TRUE(inMenu->children().empty());
}

}  // namespace
