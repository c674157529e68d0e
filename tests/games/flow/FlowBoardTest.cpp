// Drawing paths on a small board of our own, cutting them, the completion test and the tip.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/puzzle/flow/FlowBoard.h"

using namespace flow;

namespace {

// A board from its rows as seen on screen, the top row first; digits of base 16 are colours.
Record recordOf(const std::vector<std::string>& rows) {
    // Starts from all zeros, so whatever the rows don't fill reads as empty.
    Record record{};
    const int n = static_cast<int>(rows.size());
    // Row 0 of a record is a header that holds the number of rows and then of columns; the cells
    // begin at row 1.
    record[0][0] = n;
    record[0][1] = static_cast<int>(rows[0].size());
    // Turns the picture upside down: of five rows, the top one goes to record row 5 and the last
    // to row 1. A digit such as f becomes colour 15.
    for (int y = 0; y < n; ++y)
        for (std::size_t c = 0; c < rows[y].size(); ++c)
            record[n - y][c] = std::stoi(std::string(1, rows[y][c]), 0, 16);
    return record;
}

// Colour 1 runs along the top, 2 down the right, 3 around the rest; 4 and 5 short bends in the middle.
const std::vector<std::string> kBoard = {
    "11112",  //
    "33332",  //
    "34552",  //
    "34452",  //
    "33332",  //
};

// Loads kBoard afresh before each test. Tests name cells by column and row from the top, and
// cell() turns that into the board's own index, which counts rows from the bottom.
struct Board : testing::Test {
    FlowBoard board;
    // Counts the calls of onCheck that found the board complete, not all calls, since isComplete()
    // adds 0 or 1.
    int checks = 0;
    void SetUp() override {
        board.reset();
        board.loadRecord(recordOf(kBoard));
        board.onCheck = [this] { checks += board.isComplete(); };
    }
    // The cell at a column and a row counted from the top, as the picture above shows it.
    int cell(int column, int rowFromTop) const { return board.indexOf(board.rows() - rowFromTop, column); }
    // One whole gesture: touch the first cell, move through the rest, lift. The results of the
    // moves are ignored, so a refused step doesn't fail by itself. The list must hold at least one
    // cell.
    void drag(const std::vector<std::pair<int, int>>& cells) {
        board.startFrom(cell(cells[0].first, cells[0].second));
        for (std::size_t k = 1; k < cells.size(); ++k) board.moveTo(cell(cells[k].first, cells[k].second));
        board.touchEnded();
    }
};

}  // namespace

// at() gives the colour on a dot and 0 on an empty inner cell. Colour 5 runs through (2,2), (3,2)
// and (3,3), so the first is a dot and the second isn't.
TEST_F(Board, DotsAreTheEndsOfEachChain) {
    EXPECT_EQ(board.at(cell(0, 0)), 1);
    EXPECT_EQ(board.at(cell(3, 0)), 1);
    EXPECT_EQ(board.at(cell(1, 0)), 0);
    EXPECT_EQ(board.at(cell(4, 0)), 2);
    EXPECT_EQ(board.at(cell(4, 4)), 2);
    EXPECT_TRUE(board.isDot(cell(2, 2)));
    EXPECT_FALSE(board.isDot(cell(3, 2)));
    EXPECT_FALSE(board.isDot(cell(0, 2)));
}

TEST_F(Board, AStepFromADotDrawsTwoHalvesTurnedTowardEachOther) {
    board.startFrom(cell(0, 0));
    EXPECT_EQ(board.moveTo(cell(1, 0)), FlowBoard::Move::Extended);
    const CellLook& dot = board.look(cell(0, 0));
    const CellLook& next = board.look(cell(1, 0));
    EXPECT_TRUE(dot.outgoing);
    EXPECT_EQ(dot.outgoingAngle, 0);  // toward the right
    EXPECT_EQ(dot.outgoingColour, 1);
    EXPECT_TRUE(next.incoming);
    EXPECT_EQ(next.incomingAngle, 180);
    // A path drawn over an inner cell shows as the negative colour, which keeps it apart from a
    // dot of that colour.
    EXPECT_EQ(board.at(cell(1, 0)), -1);

    board.startFrom(cell(4, 0));
    board.moveTo(cell(4, 1));
    EXPECT_EQ(board.look(cell(4, 0)).outgoingAngle, 90);  // toward the row below
    // The two halves of a step always differ by 180 degrees: 0 and 180 to the right, 90 and -90
    // downward.
    EXPECT_EQ(board.look(cell(4, 1)).incomingAngle, -90);
}

TEST_F(Board, RefusedMovesLeaveTheDragGoing) {
    board.startFrom(cell(0, 0));
    board.moveTo(cell(1, 0));
    board.moveTo(cell(2, 0));
    // Back over its own path, a jump past the tail, another colour's dot: each is ignored.
    EXPECT_EQ(board.moveTo(cell(1, 0)), FlowBoard::Move::Ignored);
    // The tail is at (2,0), so (2,2) is two rows away. Lengths count the starting dot, hence 3 for
    // two drawn steps.
    EXPECT_EQ(board.moveTo(cell(2, 2)), FlowBoard::Move::Ignored);
    EXPECT_EQ(board.pathLength(1), 3);
    // This cell belongs to colour 3 in the solution, yet colour 1 may enter: only what is drawn
    // and the dots matter, not the solution.
    EXPECT_EQ(board.moveTo(cell(2, 1)), FlowBoard::Move::Extended);
    EXPECT_EQ(board.moveTo(cell(3, 1)), FlowBoard::Move::Ignored) << "a dot of colour 3";
    EXPECT_EQ(board.pathLength(1), 4);
    board.touchEnded();

    // Touching a cell of the path cuts what follows it.
    board.startFrom(cell(1, 0));
    EXPECT_EQ(board.pathLength(1), 2);
    EXPECT_EQ(board.tail, cell(1, 0));
    EXPECT_FALSE(board.look(cell(1, 0)).outgoing);
    // Cells cut from the path go back to 0 and lose their drawn halves, while the touched cell
    // stays as the new tail.
    EXPECT_EQ(board.at(cell(2, 0)), 0);
    EXPECT_FALSE(board.look(cell(2, 1)).incoming);
}

TEST_F(Board, ReachingTheOtherDotEndsTheDragAndEitherDotStartsAfresh) {
    board.startFrom(cell(0, 0));
    board.moveTo(cell(1, 0));
    board.moveTo(cell(2, 0));
    EXPECT_EQ(board.moveTo(cell(3, 0)), FlowBoard::Move::Joined);
    // Colour 0 means that no drag is going on. Joining sets it without waiting for the finger to
    // lift, so the next move is refused.
    EXPECT_EQ(board.currentColour, 0);
    EXPECT_TRUE(board.look(cell(2, 0)).glow);
    EXPECT_EQ(board.moveTo(cell(3, 1)), FlowBoard::Move::Ignored);

    board.startFrom(cell(3, 0));
    // Starting from the far dot throws the joined path away and leaves only that dot, so the path
    // can now grow the other way.
    EXPECT_EQ(board.pathLength(1), 1);
    EXPECT_EQ(board.at(cell(1, 0)), 0);
    EXPECT_FALSE(board.look(cell(0, 0)).outgoing);
    EXPECT_FALSE(board.look(cell(2, 0)).glow);
    EXPECT_EQ(board.moveTo(cell(2, 0)), FlowBoard::Move::Extended);
}

TEST_F(Board, CrossingAPathCutsIt) {
    drag({{3, 1}, {2, 1}, {1, 1}, {0, 1}});
    drag({{0, 0}, {1, 0}, {2, 0}});
    // Touching the tail itself cuts nothing; it only picks the path up again.
    board.startFrom(cell(2, 0));
    EXPECT_EQ(board.moveTo(cell(1, 1)), FlowBoard::Move::Ignored) << "not next to the tail";
    EXPECT_EQ(board.moveTo(cell(2, 1)), FlowBoard::Move::Extended);
    // Colour 3 ran (3,1), (2,1), (1,1), (0,1). Taking (2,1) drops that cell and all that follow,
    // which leaves its first dot.
    EXPECT_EQ(board.pathLength(3), 1) << "only the start dot of colour 3 is left";
    EXPECT_EQ(board.at(cell(2, 1)), -1);
    EXPECT_EQ(board.at(cell(1, 1)), 0);
    EXPECT_FALSE(board.look(cell(3, 1)).outgoing) << "colour 3 is cleared";
    EXPECT_FALSE(board.look(cell(0, 1)).incoming);
}

TEST_F(Board, ATapOnADotClearsItsColourWhichThenCountsAsStarted) {
    drag({{0, 0}, {1, 0}, {2, 0}});
    board.startFrom(cell(0, 0));
    board.touchEnded();
    EXPECT_EQ(board.pathLength(1), 1);
    EXPECT_FALSE(board.look(cell(0, 0)).outgoing);
    // The path of length 1 is enough for colour 1 to count as started, so the tip goes on to
    // colour 2.
    EXPECT_EQ(board.tipColour(), 2);
}

TEST(FlowBoardTip, ASkippedNumberStopsTheTip) {
    FlowBoard board;
    board.reset();
    board.loadRecord(recordOf({"11112", "44442", "45552", "45562", "66662"}));
    EXPECT_EQ(board.tipColour(), 1);
    ASSERT_TRUE(board.showTip());
    EXPECT_EQ(board.pathLength(1), 4);
    EXPECT_TRUE(board.showTip());
    // The search goes up from 1 and ends at the first number without dots, so here the tips stop
    // after colours 1 and 2.
    EXPECT_EQ(board.tipColour(), 0) << "no dot numbered 3, although 4, 5 and 6 are untouched";
    EXPECT_FALSE(board.showTip());
}

TEST_F(Board, TheTipCutsThroughOtherPathsAndCompletesLikeADrag) {
    // Colours 1 and 2 count as started: each was tapped on a dot.
    board.paths[1] = {1, cell(0, 0)};
    // Entry 0 of a path is its length and the cell indices follow, so this is a path of a single
    // dot.
    board.paths[2] = {1, cell(4, 0)};
    drag({{1, 2}, {1, 1}});  // colour 4 strays onto a cell of colour 3
    EXPECT_EQ(board.tipColour(), 3);
    ASSERT_TRUE(board.showTip());
    // Four cells in the second row, two down the left side and four along the bottom.
    EXPECT_EQ(board.pathLength(3), 10);
    // Indices grow from the bottom row upward, so the dot at (3,4) comes first and the walk ends
    // at (3,1).
    EXPECT_EQ(board.tail, cell(3, 1)) << "from the first dot in index order to the other";
    EXPECT_EQ(board.currentColour, 0);
    EXPECT_EQ(board.pathLength(4), 1);
    EXPECT_EQ(board.at(cell(1, 1)), -3);
    EXPECT_TRUE(board.look(cell(0, 4)).glow);
    drag({{0, 0}, {1, 0}, {2, 0}, {3, 0}});
    drag({{4, 0}, {4, 1}, {4, 2}, {4, 3}, {4, 4}});
    drag({{1, 2}, {1, 3}, {2, 3}});
    // Four colours are joined by now, but the cells of colour 5 are still open, so no check has
    // found the board complete.
    EXPECT_EQ(checks, 0);
    drag({{2, 2}, {3, 2}, {3, 3}});
    EXPECT_EQ(checks, 1);
}

TEST(FlowBoardTip, ColourFifteenGetsATipAndIsEmptyAfterAReset) {
    FlowBoard board;
    int pack = 8, level = 0;
    for (int n = 1; n <= kLevelsPerPack && !level; ++n) {
        board.reset();
        board.load(pack, n);
        for (int i = 0; i < board.cellCount(); ++i)
            if (board.at(i) == 15) level = n;
    }
    ASSERT_NE(level, 0);
    // Marks colours 1 to 14 as started without drawing them, so the search for a tip has to go as
    // far as 15.
    for (int c = 1; c <= 14; ++c) board.paths[c][0] = 1;
    EXPECT_EQ(board.tipColour(), 15);
    ASSERT_TRUE(board.showTip());
    EXPECT_GT(board.pathLength(15), 2);
    board.reset();
    board.load(pack, 1);
    // Colour 15 sits at the upper end of the range, where a loop that stops one short would leave
    // the old path behind.
    EXPECT_EQ(board.pathLength(15), 0);
}

TEST(FlowBoardTable, OutsideTheTableIsTheEmptyBoard) {
    // Packs 0, 9 and -3 and levels 0 and 101 all fall outside the eight packs of a hundred levels.
    for (auto [pack, level] : {std::pair{0, 1}, {9, 1}, {-3, 5}, {1, 0}, {1, 101}}) {
        EXPECT_EQ(levelCell(pack, level, 0, 0), 0);
        FlowBoard board;
        board.reset();
        board.load(pack, level);
        EXPECT_EQ(board.cellCount(), 0);
        // A board without cells has nothing left to fill, yet it must not count as complete.
        EXPECT_FALSE(board.isComplete());
        EXPECT_EQ(board.tipColour(), 0);
        board.startFrom(0);
        EXPECT_EQ(board.moveTo(1), FlowBoard::Move::Ignored);
        // Nothing on a board without columns divides by them or reads past the record.
        EXPECT_FALSE(board.isNeighbourToPath(1));
        EXPECT_FALSE(board.adjacent(0, 1));
        EXPECT_EQ(board.rowOf(7), 1);
        EXPECT_EQ(board.columnOf(7), 0);
        // Set by hand, since startFrom() found nothing to start; the calls below then run with a
        // colour on a board that has no cells.
        board.currentColour = 1;
        board.showTipFromRow(1, 0);
        board.showTipFromRow(16, 15);
        board.removeTail(0, 1, true);
        EXPECT_EQ(board.pathLength(1), 0);
    }
    // The level exists here; row 16 and column 15 are each one past the end of its record.
    EXPECT_EQ(levelCell(1, 1, 16, 0), 0);
    EXPECT_EQ(levelCell(1, 1, 0, 15), 0);
}

TEST(FlowBoardTable, TheHeaderIsNeverComparedWithTheBottomRow) {
    // A bottom-row cell whose colour equals the header's row count below it stays an inner cell.
    FlowBoard board;
    board.loadRecord(recordOf({"3333", "2112", "2112", "5555"}));
    EXPECT_EQ(board.rows(), 4);
    Record record = board.solution;
    // Puts a 5 in the header directly under the third cell of the bottom row. Colour 5 fills that
    // row, so its dots must still be at columns 0 and 3.
    record[0][2] = 5;
    board.loadRecord(record);
    EXPECT_EQ(board.at(board.indexOf(1, 0)), 5);
    EXPECT_EQ(board.at(board.indexOf(1, 1)), 0);
    EXPECT_EQ(board.at(board.indexOf(1, 3)), 5);
}
