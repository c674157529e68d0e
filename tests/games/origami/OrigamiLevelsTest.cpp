// The world files and the levels read from them: the level text's format, the palette and its count, and the
// malformed files that must give a level that cannot be played rather than a grid of unknown cells.
#include <gtest/gtest.h>

#include <fstream>
#include <limits>

#include "engine/io/KeyValueStore.h"
#include "games/puzzle/origami/QVNDataLevel.h"
#include "games/puzzle/origami/QVNDictLevels.h"
#include "tests/games/origami/OrigamiFixture.h"
#include "tests/support/LogCapture.h"

using namespace origami_test;

namespace {

std::vector<std::vector<int>> cells(const QVNDataLevel& level) {
    std::vector<std::vector<int>> grid(static_cast<std::size_t>(std::max(level.rows(), 0)));
    for (int r = 0; r < level.rows(); ++r)
        for (int c = 0; c < level.cols(); ++c) grid[static_cast<std::size_t>(r)].push_back(level.getDataColor(r, c));
    return grid;
}

TEST(OrigamiLevelText, ReadsRowsFromTheTopWithOrWithoutAClosingLineFeed) {
    for (const char* text : {"1,0,2\n2,2,1", "1,0,2\n2,2,1\n"}) {
        QVNDataLevel level;
        ASSERT_TRUE(level.setData(4, 2, 3, text));
        EXPECT_EQ(cells(level), (std::vector<std::vector<int>>{{1, 0, 2}, {2, 2, 1}})) << text;
        EXPECT_EQ(level.valuesRead(), 6);
        EXPECT_EQ(level.maxSteps(), 4);
    }
}

TEST(OrigamiLevelText, KeepsEveryReadInsideTheGrid) {
    QVNDataLevel empty;
    EXPECT_EQ(empty.getDataColor(0, 0), -1);

    QVNDataLevel level;
    // Values past the grid are ignored; a short text leaves the rest at 0 and says how much it gave.
    ASSERT_TRUE(level.setData(1, 2, 2, "1,1,1,1,2,2,2\n"));
    EXPECT_EQ(cells(level), (std::vector<std::vector<int>>{{1, 1}, {1, 1}}));
    ASSERT_TRUE(level.setData(1, 2, 2, "2"));
    EXPECT_EQ(cells(level), (std::vector<std::vector<int>>{{0, 0}, {0, 2}}));
    EXPECT_EQ(level.valuesRead(), 1);
    EXPECT_EQ(level.getDataColor(2, 0), -1);
    EXPECT_EQ(level.getDataColor(0, -1), -1);
    // A number too long for a colour is pinned, not wrapped round.
    ASSERT_TRUE(level.setData(1, 1, 1, "99999999999999999999999"));
    EXPECT_EQ(level.getDataColor(0, 0), std::numeric_limits<std::int32_t>::max());
    // A size out of range gives no grid at all.
    for (auto [rows, cols] : {std::pair{0, 3}, {3, -1}, {QVNDataLevel::kMaxSide + 1, 2}}) {
        EXPECT_FALSE(level.setData(1, rows, cols, "0,0,0"));
        EXPECT_FALSE(level.hasData());
        EXPECT_EQ(level.getDataColor(0, 0), -1);
    }
}

class OrigamiWorlds : public OrigamiTest {};

TEST_F(OrigamiWorlds, APaletteIsCountedAndReplacedOnlyByAnotherWorld) {
    world(1, {{"1", "1", "1", "4"}}, {"1,2,3", "10,20,30", "0,0,0", "255,255,255", "300,0,9"});
    world(2, {{"1", "1", "1", "0"}}, {"9,9,9", "8,8,8"});
    QVNDictLevels* levels = QVNDictLevels::getInstance();
    EXPECT_EQ(levels->loadedWorld(), 1);
    EXPECT_EQ(levels->colorCount(), 5);
    EXPECT_EQ(engine::KeyValueStore::shared().getInt("COUNT_COLORS"), 5);
    EXPECT_EQ(levels->getColor(1), (engine::Color3B{10, 20, 30}));
    EXPECT_EQ(levels->getColor(4), (engine::Color3B{255, 0, 9}));

    // The same world again reads nothing: a changed file on disk does not show.
    world(1, {{"1", "1", "1", "0"}}, {"7,7,7"});
    levels->reload(1);
    EXPECT_EQ(levels->colorCount(), 5);

    levels->reload(2);
    EXPECT_EQ(levels->colorCount(), 2);
    EXPECT_EQ(engine::KeyValueStore::shared().getInt("COUNT_COLORS"), 2);
    EXPECT_EQ(levels->getColor(0), (engine::Color3B{9, 9, 9}));
    // Outside the palette: black, never a read past it.
    EXPECT_EQ(levels->getColor(2), engine::Color3B::black());
    EXPECT_EQ(levels->getColor(-1), engine::Color3B::black());
}

TEST_F(OrigamiWorlds, AWorldThatFailedToLoadIsTriedAgain) {
    world(1, {{"1", "1", "1", "0"}});
    QVNDictLevels* levels = QVNDictLevels::getInstance();
    testing_support::LogCapture log;
    std::ofstream(folders.resources() / "OriKamiLevelsWorld3.plist") << "<plist><dict><key>COLORS";
    EXPECT_FALSE(levels->reload(3));
    EXPECT_EQ(levels->loadedWorld(), -1);
    EXPECT_GE(log.count("OriKamiLevelsWorld3.plist"), 1);
    QVNDataLevel level;
    EXPECT_FALSE(levels->initPuzzle(level, 1));

    world(3, {{"1", "2", "1", "2,1"}});
    EXPECT_TRUE(levels->reload(3));
    EXPECT_TRUE(levels->initPuzzle(level, 1));
    EXPECT_EQ(level.getDataColor(0, 0), 2);
}

struct Malformed {
    const char* name;
    LevelText level;
    int number = 1;
};

class OrigamiUnplayable : public OrigamiWorlds, public ::testing::WithParamInterface<Malformed> {};

TEST_P(OrigamiUnplayable, LevelIsRefusedWithTheReason) {
    world(1, {GetParam().level});
    testing_support::LogCapture log;
    QVNDataLevel level;
    EXPECT_FALSE(QVNDictLevels::getInstance()->initPuzzle(level, GetParam().number));
    EXPECT_FALSE(level.hasData());
    EXPECT_GE(log.count("origami: "), 1);
}

INSTANTIATE_TEST_SUITE_P(Files, OrigamiUnplayable,
                         ::testing::Values(Malformed{"ColumnsSpelledWithAU", {"1", "2", "1", "0,0", "COLUMNS"}},
                                           Malformed{"NoRows", {"", "2", "1", "0,0"}},
                                           Malformed{"AbsurdSize", {"100000", "100000", "1", "0"}},
                                           Malformed{"ShortText", {"2", "2", "1", "0,1,"}},
                                           Malformed{"ColourPastThePalette", {"1", "2", "1", "0,3"}},
                                           Malformed{"ASpaceCountsAsADigit", {"1", "2", "1", "0, 1"}},
                                           Malformed{"LevelZero", {"1", "1", "1", "0"}, 0},
                                           Malformed{"LevelPastTheWorld", {"1", "1", "1", "0"}, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
