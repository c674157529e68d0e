// The grid played on the real engine with a stepped clock: the fill spreads one ring per action time, squares
// fold over to their new colour, and a reset or a grid that goes away leaves no fill behind. Every shipped level
// is solved here by the rules of the grid, within its steps.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/scene/Layer.h"
#include "games/puzzle/origami/QVNDictLevels.h"
#include "games/puzzle/origami/QVNPaperCube.h"
#include "games/puzzle/origami/QVNPuzzleLayer.h"
#include "tests/games/origami/OrigamiFixture.h"

using namespace origami_test;
using engine::Scene;

namespace {

class OrigamiGrid : public OrigamiTest {
protected:
    // Level 1 of world 1 in a running scene, with a count of the times its last fold ended.
    QVNPuzzleLayer* show(const std::vector<LevelText>& levels, int level = 1) {
        world(1, levels);
        QVNDictLevels::getInstance()->reload(1);
        QVNPuzzleLayer* grid = QVNPuzzleLayer::create(level, {300, 300});
        if (!grid) return nullptr;
        grid->onFoldsEnded = [this] { ++ended; };
        Scene* scene = Scene::create();
        scene->addChild(grid);
        engine::Director::shared().runWithScene(scene);
        step();
        return grid;
    }
    static int colour(QVNPuzzleLayer* grid, int row, int col) { return grid->getPaper(row, col)->colour(); }
    int ended = 0;
};

// An L of colour 0 round a block of 1: (0,0) (0,1) (0,2) (1,2) (2,2) lie at distances 1 to 5.
const LevelText kL{"3", "3", "2", "0,0,0\n1,1,0\n1,1,0"};

TEST_F(OrigamiGrid, SquaresTileTheContentWithRowZeroAtTheTop) {
    QVNPuzzleLayer* grid = show({{"2", "3", "1", "0,1,2\n2,1,0"}});
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->rows(), 2);
    EXPECT_EQ(grid->cols(), 3);
    const engine::Rect topLeft = grid->getPaper(0, 0)->boundingBox();
    EXPECT_NEAR(topLeft.minX(), 0, 0.01);
    EXPECT_NEAR(topLeft.maxY(), 300, 0.01);
    const engine::Rect bottomRight = grid->getPaper(1, 2)->boundingBox();
    EXPECT_NEAR(bottomRight.maxX(), 300, 0.01);
    EXPECT_NEAR(bottomRight.minY(), 0, 0.01);
    EXPECT_EQ(colour(grid, 1, 0), 2);
    EXPECT_EQ(grid->getPaper(2, 0), nullptr);

    int row = 0, col = 0;
    EXPECT_TRUE(grid->onClick(grid->convertToWorldSpace({250, 40}), row, col));
    EXPECT_EQ(std::pair(row, col), std::pair(1, 2));
    EXPECT_FALSE(grid->onClick(grid->convertToWorldSpace({-20, 40}), row, col));
    EXPECT_EQ(row, -1);
}

TEST_F(OrigamiGrid, AFillSpreadsOneRingPerActionTime) {
    QVNPuzzleLayer* grid = show({kL});
    ASSERT_NE(grid, nullptr);
    grid->changeColor(0, 0, 0);  // the colour it has: nothing
    EXPECT_FALSE(grid->getPaper(0, 0)->hasQueuedFills());

    grid->changeColor(2, 0, 0);
    // The tapped square after one action time (0.3 s), the square three steps along it three action times later.
    seconds(0.27f);
    EXPECT_EQ(colour(grid, 0, 0), 0);
    seconds(0.06f);  // 0.33 s
    EXPECT_EQ(colour(grid, 0, 0), 2);
    seconds(0.83f);  // 1.16 s
    EXPECT_EQ(colour(grid, 1, 2), 0);
    seconds(0.07f);  // 1.23 s
    EXPECT_EQ(colour(grid, 1, 2), 2);
    // The block beside the region is looked at but left alone.
    EXPECT_EQ(colour(grid, 1, 1), 1);
    EXPECT_FALSE(grid->getPaper(1, 1)->hasQueuedFills());
    // The farthest square, at distance 5, starts at 1.5 s and ends its fold at 1.8 s. (One ring's folds may end
    // just as the next ring's begin, so the check can be heard between rings too.)
    seconds(0.52f);  // 1.75 s
    EXPECT_EQ(colour(grid, 2, 2), 2);
    EXPECT_EQ(grid->runningFolds(), 1);
    EXPECT_TRUE(grid->hasFillsInFlight());
    const int before = ended;
    seconds(0.1f);
    EXPECT_EQ(ended, before + 1);
    EXPECT_FALSE(grid->hasFillsInFlight());
    EXPECT_FALSE(grid->isPuzzleComplete());

    grid->changeColor(2, 1, 1);
    seconds(1);
    EXPECT_TRUE(grid->isPuzzleComplete());
    EXPECT_GT(ended, before + 1);
}

TEST_F(OrigamiGrid, ASingleSquareFoldsAfterOneActionTime) {
    use({{"ORIKAMI_DELAY_TIME_FOR_CHANGE_COLOR", "0.5"}});
    QVNPuzzleLayer* grid = show({{"1", "1", "1", "2"}});
    ASSERT_NE(grid, nullptr);
    grid->changeColor(1, 0, 0);
    seconds(0.45f);
    EXPECT_EQ(colour(grid, 0, 0), 2);
    seconds(0.1f);
    EXPECT_EQ(colour(grid, 0, 0), 1);
    EXPECT_EQ(ended, 0);
    seconds(0.5f);
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(grid->isPuzzleComplete());
}

TEST_F(OrigamiGrid, AResetCancelsFillsInFlightAndLaterFillsStillEnd) {
    QVNPuzzleLayer* grid = show({kL});
    ASSERT_NE(grid, nullptr);
    int resets = 0;
    grid->onResetDone = [&] { ++resets; };
    grid->changeColor(2, 0, 0);
    seconds(0.7f);  // the second ring folds, three more wait
    ASSERT_GT(grid->runningFolds(), 0);
    const int before = ended;

    grid->resetLevel(1);
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(grid->runningFolds(), 0);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_FALSE(grid->getPaper(r, c)->hasQueuedFills());
    EXPECT_EQ(colour(grid, 0, 0), 0);
    seconds(2);
    EXPECT_EQ(ended, before);
    EXPECT_EQ(colour(grid, 2, 2), 0);
    // Only the squares of the grid are left on the layer.
    EXPECT_EQ(grid->childCount(), 9u);

    grid->changeColor(1, 0, 0);
    seconds(2);
    EXPECT_GT(ended, before);
    EXPECT_TRUE(grid->isPuzzleComplete());
}

TEST_F(OrigamiGrid, AGridLeftWhileFoldingTakesItsFoldsWithIt) {
    QVNPuzzleLayer* first = show({kL});
    ASSERT_NE(first, nullptr);
    first->changeColor(2, 0, 0);
    seconds(0.7f);
    ASSERT_GT(first->runningFolds(), 0);
    first->removeFromParent();
    step();

    QVNPuzzleLayer* second = QVNPuzzleLayer::create(1, {300, 300});
    ASSERT_NE(second, nullptr);
    int heard = 0;
    second->onFoldsEnded = [&] { ++heard; };
    engine::Director::shared().runningScene()->addChild(second);
    second->changeColor(1, 0, 0);
    seconds(2);
    EXPECT_GE(heard, 1);
    EXPECT_EQ(second->runningFolds(), 0);
    EXPECT_TRUE(second->isPuzzleComplete());
}

TEST_F(OrigamiGrid, NoGridForALevelThatCannotBePlayedOrAMissingPaper) {
    EXPECT_EQ(show({{"2", "2", "1", "0,1,"}}), nullptr);
    std::filesystem::remove(folders.resources() / "paper_cube@hd.png");
    EXPECT_EQ(show({{"1", "1", "1", "0"}}), nullptr);
}

// The shipped worlds and the moves that the level tool found for them.
TEST_F(OrigamiGrid, EveryShippedLevelIsSolvedWithinItsSteps) {
    const std::filesystem::path source = std::getenv("WINDLEHARBOR_SOURCE_DIR");
    for (int w : {1, 2}) {
        const std::string name = "OriKamiLevelsWorld" + std::to_string(w) + ".plist";
        std::filesystem::copy_file(source / "content/origami" / name, folders.resources() / name);
    }
    use({{"ORIKAMI_DELAY_TIME_FOR_CHANGE_COLOR", "0.02"}});
    std::ifstream solutions(source / "tests/games/origami/solutions.txt");
    std::string line;
    int solved = 0;
    Scene* scene = Scene::create();
    engine::Director::shared().runWithScene(scene);
    while (std::getline(solutions, line)) {
        if (line.empty() || line[0] == '#') continue;
        int w = 0, level = 0;
        char colon = 0;
        std::istringstream in(line);
        in >> w >> level >> colon;
        ASSERT_TRUE(QVNDictLevels::getInstance()->reload(w));
        QVNPuzzleLayer* grid = QVNPuzzleLayer::create(level, {640, 870});
        ASSERT_NE(grid, nullptr) << line;
        scene->addChild(grid);
        step();
        int steps = 0;
        std::string move;
        while (in >> move) {
            int r = 0, c = 0, target = 0;
            ASSERT_EQ(std::sscanf(move.c_str(), "%d,%d,%d", &r, &c, &target), 3) << line;
            ASSERT_FALSE(grid->isPaperInColor(target, r, c)) << line;
            grid->changeColor(target, r, c);
            ++steps;
            for (int frame = 0; frame < 6000 && grid->hasFillsInFlight(); ++frame) step();
            ASSERT_FALSE(grid->hasFillsInFlight()) << line;
        }
        EXPECT_TRUE(grid->isPuzzleComplete()) << "world " << w << " level " << level;
        EXPECT_LE(steps, grid->maxSteps()) << "world " << w << " level " << level;
        EXPECT_GE(grid->rows() * grid->cols(), 36) << "world " << w << " level " << level;
        grid->removeFromParent();
        ++solved;
    }
    EXPECT_EQ(solved, QVNDictLevels::getInstance()->levelCount() * 2);
    EXPECT_GE(solved, 24);
}

}  // namespace
