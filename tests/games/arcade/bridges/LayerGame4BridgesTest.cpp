/*
 * Drives the bridge game with taps and simulated time and checks where the bridge lies, who
 * crosses, who falls and how the waves are paced. The fixture supplies pictures under the same
 * names that its settings table hands to the layer. Tests of taps and falls start with playing(),
 * which leaves an empty field without waves; runner() then sets one runner going and freezes it,
 * and a direct call of checkGame() judges its position. The wave tests start the layer themselves,
 * because playing() stops the very waves they watch.
 */
#include "games/arcade/bridges/LayerGame4Bridges.h"

#include <gtest/gtest.h>

#include "tests/games/arcade/basic/BasicGameFixture.h"

using namespace engine;

namespace {

class Bridges : public basic_games::BasicGame {
protected:
    Bridges() {
        both("road", 320, 24);
        both("bridge", 46, 26);
        both("runner1", 26, 34);
        both("runner2", 26, 34);
        both("ground", 320, 70);
        both("hint", 200, 100);
    }
    static framework::StringTable world(framework::StringTable extra = {}) {
        framework::StringTable table = {{"QVN_SURFACE_FILENAME", "road"},
                                        {"QVN_BRIDGE1_FILENAME", "bridge"},
                                        {"QVN_BRIDGE2_FILENAME", "bridge"},
                                        {"QVN_CHARACTER_FRAME1_FILENAME", "runner1"},
                                        {"QVN_CHARACTER_FRAME2_FILENAME", "runner2"},
                                        {"QVN_GROUND1_IMAGE_FILENAME", "ground"},
                                        {"QVN_GETREADY1_IMAGE_FILENAME", "hint"}};
        // Assigning through operator[] lets an extra replace a default as well as add a key:
        // QVN_MAX_SPEED is added, while an entry for QVN_CHARACTER_FRAME1_FILENAME takes the place
        // of runner1.
        for (auto& [key, value] : extra) table[key] = value;
        return table;
    }
    // A game whose hint is gone; the waves are stopped so that a test places its own runners.
    LayerGame4Bridges* playing(framework::StringTable extra = {}) {
        use(world(std::move(extra)));
        auto* game = show<LayerGame4Bridges>();
        seconds(3);
        game->playButton(nullptr);
        step();
        tap(Vec2(320, 700));
        seconds(1);
        // Both calls are needed: stopping the actions keeps further waves from coming, and the
        // reset clears away the runner that the first wave has already sent during the second just
        // played.
        game->stopAllActions();
        game->resetGameObjects();
        return game;
    }
    // A runner of the pool set going on its road, its middle at x.
    static Sprite* runner(LayerGame4Bridges* game, bool right, float x) {
        game->animateRunner(right, 100);
        Sprite* sprite = nullptr;
        // The last match in the pool wins, so no other runner of that direction may still carry
        // its starting tag. If none carried it, the pointer would still be null when it is used
        // below.
        for (Sprite* r : game->runners())
            if (r->tag() == (right ? LayerGame4Bridges::kRight : LayerGame4Bridges::kLeft)) sprite = r;
        sprite->stopAllActions();
        // Only x is replaced; the y that animateRunner() gave the runner keeps it on its road.
        sprite->setPosition(x, sprite->position().y);
        return sprite;
    }
};

TEST(BridgesWaves, SlotsGrowByLevelUpToThePool) {
    // Growth is not one slot a level: levels 3 to 5 share three slots and level 6 has four. Level
    // 27 reaches 20, and level 90 shows that the count stays there.
    const std::pair<int, int> table[] = {{1, 1}, {2, 2}, {3, 3}, {4, 3}, {5, 3}, {6, 4}, {26, 19}, {27, 20}, {90, 20}};
    for (auto [level, slots] : table) EXPECT_EQ(LayerGame4Bridges::slotsOfLevel(level), slots) << "level " << level;
}

TEST_F(Bridges, AQuarterTapLaysTheBridgeInItsGapAndItsOwnQuarterOnlyPulses) {
    LayerGame4Bridges* game = playing();
    EXPECT_EQ(game->bridge()->tag(), LayerGame4Bridges::kLowerRight);
    // The order matters: the bridge starts in the lower right, so the first row already has to
    // move it, and the last row brings it back there for the tap in its own quarter at (600, 50).
    const struct {
        Vec2 at;
        int gap;
        bool left;
        bool lower;
    } taps[] = {{{100, 100}, LayerGame4Bridges::kLowerLeft, true, true},
                {{100, 800}, LayerGame4Bridges::kUpperLeft, true, false},
                {{500, 800}, LayerGame4Bridges::kUpperRight, false, false},
                {{500, 100}, LayerGame4Bridges::kLowerRight, false, true}};
    for (const auto& t : taps) {
        tap(t.at);
        EXPECT_EQ(game->bridge()->tag(), t.gap);
        EXPECT_FLOAT_EQ(game->bridge()->position().x, game->gapX(t.left));
        EXPECT_FLOAT_EQ(game->bridge()->position().y, (t.lower ? game->lowerRoad() : game->upperRoad())->position().y);
    }
    const Vec2 before = game->bridge()->position();
    tap(Vec2(600, 50));
    EXPECT_EQ(game->bridge()->position(), before);
    EXPECT_GT(game->bridge()->runningActionCount(), 0);
}

TEST_F(Bridges, ARunnerCrossesEachGapWithTheBridgeInItAndFallsWithout) {
    LayerGame4Bridges* game = playing();
    const float w = 26 * game->backgroundScale();
    // Upper road, left gap: the bridge is there, even though the runner is already a little past its middle.
    tap(Vec2(100, 800));
    Sprite* r = runner(game, true, game->gapX(true) + 0.2f * w);
    game->checkGame();
    EXPECT_EQ(r->tag(), LayerGame4Bridges::kRightPastLeftGap);
    EXPECT_EQ(game->score(), 1);
    tap(Vec2(500, 800));
    r->setPosition(game->gapX(false), r->position().y);
    game->checkGame();
    EXPECT_EQ(r->tag(), LayerGame4Bridges::kRightPastBoth);
    EXPECT_EQ(game->score(), 2);

    // Lower road, right gap, with the bridge elsewhere: past the forgiveness the runner falls.
    Sprite* l = runner(game, false, game->gapX(false) - 0.2f * w);
    game->checkGame();
    EXPECT_EQ(l->tag(), LayerGame4Bridges::kLeft);
    l->setPosition(game->gapX(false) - 0.3f * w, l->position().y);
    game->checkGame();
    EXPECT_EQ(l->tag(), LayerGame4Bridges::kFalling);
    EXPECT_TRUE(game->hasFailed());
}

TEST_F(Bridges, TwoRunnersFallingTogetherAreOneLoss) {
    LayerGame4Bridges* game = playing();
    // In the lower left the bridge leaves both gaps used here open: the upper left one and the
    // lower right one. A full width past the middle is beyond the forgiveness, so a single
    // checkGame() meets two falls.
    tap(Vec2(100, 100));
    const float w = 26 * game->backgroundScale();
    runner(game, true, game->gapX(true) + w);
    runner(game, false, game->gapX(false) - w);
    game->checkGame();
    seconds(2);
    EXPECT_EQ(game->losses(), 1);
    EXPECT_EQ(popups(game).size(), 1u);
    EXPECT_EQ(popupId(game), ArcadeScreen::kPopupGameOver);
    answer(game, true);
    for (Sprite* r : game->runners()) EXPECT_EQ(r->tag(), LayerGame4Bridges::kIdle);
}

TEST_F(Bridges, WavesQuickenToTheShortestCrossingAndTheFirstTwoAreFixed) {
    use(world({{"QVN_MAX_SPEED", "7"}}));
    auto* game = show<LayerGame4Bridges>();
    const auto count = [&](int tag) {
        int n = 0;
        for (Sprite* r : game->runners()) n += r->tag() == tag;
        return n;
    };
    seconds(3);
    game->playButton(nullptr);
    step();
    tap(Vec2(320, 700));
    seconds(0.6f);
    // The first wave: 0.8 of the configured 10 seconds, and one runner to the right.
    EXPECT_EQ(game->level(), 1);
    EXPECT_FLOAT_EQ(game->crossingDuration(), 8);
    EXPECT_EQ(count(LayerGame4Bridges::kRight), 1);
    EXPECT_EQ(count(LayerGame4Bridges::kLeft), 0);

    // Clears away the first wave's runner, so that the count of 0 to the right at the end speaks
    // for the second wave alone.
    game->stopAllActions();
    game->resetGameObjects();
    game->nextLevel();
    // The setting is a duration, so a smaller number means faster runners: from 8 seconds the
    // crossing drops to the configured 7 and no lower.
    EXPECT_FLOAT_EQ(game->crossingDuration(), 7);
    // The second wave: two runners to the left, the first half a spacing late, none to the right.
    seconds(1.2f);
    EXPECT_EQ(count(LayerGame4Bridges::kLeft), 1);
    seconds(2.3f);
    // After 3.5 seconds in all, the earlier runner may have crossed its first gap and changed its
    // tag, so both tags are counted.
    EXPECT_EQ(count(LayerGame4Bridges::kLeft) + count(LayerGame4Bridges::kLeftPastRightGap), 2);
    EXPECT_EQ(count(LayerGame4Bridges::kRight), 0);
}

TEST_F(Bridges, RunnersWithoutFramesStillRun) {
    use(world({{"QVN_CHARACTER_FRAME1_FILENAME", ""}}));
    auto* game = show<LayerGame4Bridges>();
    game->playButton(nullptr);
    step();
    tap(Vec2(320, 700));
    seconds(1);
    int running = 0;
    for (Sprite* r : game->runners()) running += r->tag() == LayerGame4Bridges::kRight;
    EXPECT_EQ(running, 1);
}

}  // namespace
