#include "games/arcade/copter/LayerGameCopter.h"

#include <gtest/gtest.h>

#include <vector>

#include "framework/utils/ZUBUtils.h"
#include "tests/games/arcade/basic/BasicGameFixture.h"

using namespace engine;

namespace {

class Copter : public basic_games::BasicGame {
protected:
    Copter() {
        for (const char* name : {"heli1", "heli2", "heli3"}) both(name, 60, 40);
        both("ground", 320, 60);
        both("girder", 240, 16);
        both("mine", 24, 60);
        both("cloud", 90, 44);
        both("hint", 200, 100);
        both("p", 8, 8);
    }
    static framework::StringTable world(framework::StringTable extra = {}) {
        framework::StringTable table = {
            {"QVN_HELICOPTER_FILE_TEMPLATE", "heli%d"}, {"QVN_GROUND1_IMAGE_FILENAME", "ground"},
            {"QVN_SURFACE_FILENAME", "girder"},         {"QVN_MINE_FILENAME", "mine"},
            {"QVN_CLOUD1_FILENAME", "cloud"},           {"QVN_HINT_FILENAME", "hint"}};
        for (auto& [key, value] : extra) table[key] = value;
        return table;
    }
    // Play pressed and the hint tapped away: the rotor starts and the world begins to move.
    LayerGameCopter* flying(framework::StringTable extra = {}) {
        use(world(std::move(extra)));
        auto* game = show<LayerGameCopter>();
        seconds(3);
        game->playButton(nullptr);
        step();
        EXPECT_TRUE(game->hint().isShown());
        tap(Vec2(320, 700));
        EXPECT_FALSE(game->hint().isShown());
        return game;
    }
};

TEST_F(Copter, WithoutATapItDriftsIntoTheRightWallAndTheCrashIsHandledOnce) {
    LayerGameCopter* game = flying();
    seconds(2);
    EXPECT_FALSE(game->copterMoved());
    // Full speed comes after about twenty steps of a tenth of a second; the drift takes a second more.
    seconds(2);
    EXPECT_TRUE(game->copterMoved());
    seconds(1);
    ASSERT_TRUE(game->hasFailed());
    // Every frame's drift reports the wall: one loss, one popup.
    EXPECT_EQ(game->failures(), 1);
    const float w = game->copterFrames()[0]->boundingBox().size.width;
    EXPECT_NEAR(game->copterFrames()[0]->position().x, 640 - w * 0.25f, 1);
    seconds(3);
    EXPECT_EQ(popups(game).size(), 1u);
    EXPECT_EQ(popupId(game), ArcadeScreen::kPopupGameOver);
    answer(game, true);
    EXPECT_FALSE(game->isPlaying());
}

TEST_F(Copter, ACrashWhileGatheringSpeedOnlyRisesAndAContinueStartsTheWorldStill) {
    LayerGameCopter* game = flying({{"QVN_SURFACES_COUNT_ON_SCREEN", "2"}});
    // The world has begun to gather speed when the player turns into the left wall.
    seconds(1.4f);
    tap(Vec2(320, 700));
    for (int frame = 0; frame < 120 && !game->hasFailed(); ++frame) step();
    ASSERT_TRUE(game->hasFailed());
    ASSERT_LT(game->speed(), game->baseSpeed());
    // From the crash on the world only rushes upwards.
    std::vector<float> was;
    for (Sprite* platform : game->surfaces()) was.push_back(platform->position().y);
    for (int frame = 0; frame < 20; ++frame) {
        step();
        for (std::size_t i = 0; i < was.size(); ++i) {
            const float y = game->surfaces()[i]->position().y;
            ASSERT_GE(y, was[i] - 0.01f) << "platform " << i << " moved down " << frame << " frames after the crash";
            was[i] = y;
        }
    }
    // A new start in the middle of the rush puts the world back, and nothing left of the fall moves it while the
    // hint waits.
    game->startGame();
    std::vector<float> placed;
    for (Sprite* platform : game->surfaces()) placed.push_back(platform->position().y);
    seconds(1);
    ASSERT_TRUE(game->hint().isShown());
    for (std::size_t i = 0; i < placed.size(); ++i)
        EXPECT_FLOAT_EQ(game->surfaces()[i]->position().y, placed[i]) << "platform " << i;
}

TEST_F(Copter, CountsOfOneAndASpeedUpOfOneStillFallAndEnd) {
    LayerGameCopter* game = flying({{"QVN_SURFACES_COUNT_ON_SCREEN", "1"},
                                    {"QVN_CLOUDS_COUNT_ON_SCREEN", "1"},
                                    {"QVN_HELICOPTER_FLY_SPEEDUP", "1"},
                                    {"QVN_HELICOPTER_FRAMES", "1"}});
    EXPECT_FLOAT_EQ(game->surfaceSpacing(), 960);
    EXPECT_FLOAT_EQ(game->cloudSpacing(), 960);
    EXPECT_EQ(game->surfaces().size(), 4u);
    EXPECT_EQ(game->copterFrames().size(), 1u);
    // Full speed at once, and so the drift; the fall reaches the ground and the game is over.
    seconds(8);
    EXPECT_EQ(game->failures(), 1);
    EXPECT_EQ(popupId(game), ArcadeScreen::kPopupGameOver);
}

TEST_F(Copter, WithoutFramesOrPicturesNothingBreaks) {
    use({{"QVN_HELICOPTER_FRAMES", "0"}, {"QVN_SURFACES_COUNT_ON_SCREEN", "2"}, {"QVN_CLOUDS_COUNT_ON_SCREEN", "3"}});
    auto* game = show<LayerGameCopter>();
    EXPECT_TRUE(game->copterFrames().empty());
    EXPECT_TRUE(game->clouds().empty());
    game->playButton(nullptr);
    tap(Vec2(320, 700));
    tap(Vec2(320, 700));
    seconds(5);
    EXPECT_FALSE(game->hasFailed());
}

TEST_F(Copter, OnePointAPairOnceTheHelicopterIsAboveIt) {
    LayerGameCopter* game = flying({{"QVN_SURFACES_COUNT_ON_SCREEN", "2"}, {"QVN_MINE_ANGLE", "0"}});
    seconds(1);
    ASSERT_TRUE(game->isPlaying());
    ASSERT_FALSE(game->hasFailed());
    Sprite* left = game->surfaces()[0];
    Sprite* right = game->surfaces()[1];
    // The lowest pair is shown just under the helicopter's bottom.
    const Rect copter = game->copterFrames()[0]->boundingBox();
    for (Sprite* platform : {left, right}) {
        platform->stopAllActions();
        platform->setOpacity(255);
        platform->setPosition(platform->position().x, copter.minY() - 20);
    }
    left->setTag(LayerGameCopter::kUnscored);
    // The other pairs stay out of it.
    for (std::size_t i = 2; i < game->surfaces().size(); ++i) game->surfaces()[i]->setOpacity(0);
    const int before = game->score();
    game->checkGame();
    EXPECT_EQ(game->score(), before + 1);
    EXPECT_EQ(left->tag(), LayerGameCopter::kScored);
    game->checkGame();
    EXPECT_EQ(game->score(), before + 1);
    // A wrap of any pair makes every left platform scoreable again, so a pair still under the helicopter then
    // scores a second time: the pairs of a world must lie further apart than the helicopter's bottom is high.
    game->rearrangeSurfacePosition();
    EXPECT_EQ(left->tag(), LayerGameCopter::kUnscored);
    game->checkGame();
    EXPECT_EQ(game->score(), before + 2);
    // Without a swing the mine's box stays on the mine's centre line.
    const Vec2 mine = ZUBUtils::nodeWorldSpacePosition(right->children().front());
    EXPECT_FLOAT_EQ(game->mineProxy()->position().x, mine.x);
    EXPECT_LT(game->mineProxy()->position().y, mine.y);
}

}  // namespace
