// The shipped levels: their sizes and colours, their dots, and that every one can be played to its end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <vector>

#include "games/puzzle/flow/FlowBoard.h"

using namespace flow;

namespace {

// Reads the raw record without FlowBoard, so the tests can hold the board's behaviour against the
// table itself.
struct Level {
    int pack, number;
    Record record;
    int side() const { return record[0][0]; }
    // Skips the header row: on a side of 5, cell 7 is record[2][2]. Indices run row by row as on
    // the board, so both can share them. The side must not be 0.
    int cell(int i) const { return record[i / side() + 1][i % side()]; }
};

// Levels come out pack by pack in ascending number. The search for repeats and the comparison of
// colour counts both speak of an earlier level and rely on this order.
std::vector<Level> allLevels() {
    std::vector<Level> levels;
    for (int p = 1; p <= kPacks; ++p) {
        for (int n = 1; n <= kLevelsPerPack; ++n) {
            Level level{p, n, {}};
            for (int r = 0; r < kRecordRows; ++r)
                for (int c = 0; c < kRecordColumns; ++c) level.record[r][c] = levelCell(p, n, r, c);
            levels.push_back(level);
        }
    }
    return levels;
}

// Counts neighbours of the same colour in the four directions. One means an end of the chain, two
// an inner cell, three a place where the chain touches itself. The column tests keep the count
// from wrapping: on a side of 5, cells 4 and 5 follow each other but lie in different rows.
int sameNeighbours(const Level& level, int i) {
    const int n = level.side(), r = i / n, c = i % n, v = level.cell(i);
    int same = 0;
    if (r > 0 && level.cell(i - n) == v) ++same;
    if (r < n - 1 && level.cell(i + n) == v) ++same;
    if (c > 0 && level.cell(i - 1) == v) ++same;
    if (c < n - 1 && level.cell(i + 1) == v) ++same;
    return same;
}

// The colour's cells in an order a finger can drag them, from its first dot to the other.
bool chainFrom(const Level& level, int colour, std::vector<int>& chain, int want) {
    // The chain must come in with its first cell. Once it has all want cells, it counts only if it
    // stops on an end, that is, on a cell with one neighbour of its colour.
    if (static_cast<int>(chain.size()) == want) return sameNeighbours(level, chain.back()) == 1;
    const int n = level.side(), i = chain.back(), r = i / n, c = i % n;
    for (int m : {r > 0 ? i - n : -1, r < n - 1 ? i + n : -1, c > 0 ? i - 1 : -1, c < n - 1 ? i + 1 : -1}) {
        if (m < 0 || level.cell(m) != colour || std::find(chain.begin(), chain.end(), m) != chain.end()) continue;
        chain.push_back(m);
        if (chainFrom(level, colour, chain, want)) return true;
        // Where a chain touches itself, the first way tried can strand some cells, so the step is
        // taken back and the next one tried. After a failure the chain is as the caller passed it.
        chain.pop_back();
    }
    return false;
}

// The set makes the list ascending and free of repeats. The last entry is thus the highest colour,
// and it equals the size only when no number from 1 up is left out.
std::vector<int> colours(const Level& level) {
    std::set<int> used;
    for (int i = 0; i < level.side() * level.side(); ++i) used.insert(level.cell(i));
    return {used.begin(), used.end()};
}

// The board under its turns and mirrors, colours renamed in order of appearance: the smallest form.
std::vector<int> canonical(const Level& level) {
    const int n = level.side();
    std::vector<int> best;
    // The three bits swap the axes, flip the rows and flip the columns; together they give the
    // eight turns and mirrors of a square.
    for (int form = 0; form < 8; ++form) {
        std::vector<int> out;
        std::map<int, int> names;
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                int r = y, c = x;
                if (form & 1) std::swap(r, c);
                if (form & 2) r = n - 1 - r;
                if (form & 4) c = n - 1 - c;
                const int v = level.cell(r * n + c);
                // emplace keeps the name a colour already has, so only a new colour takes the next
                // number: 7 7 3 7 becomes 1 1 2 1.
                out.push_back(names.emplace(v, static_cast<int>(names.size()) + 1).first->second);
            }
        }
        if (best.empty() || out < best) best = out;
    }
    return best;
}

}  // namespace

TEST(FlowLevels, PacksHoldTheirSizesColoursAndGaps) {
    // Entry p - 1 belongs to pack p. Here it is the highest colour in the pack, in the next array
    // the number of its levels that leave out a colour number.
    const int highest[kPacks] = {10, 12, 9, 10, 12, 13, 13, 15};
    const int skipping[kPacks] = {2, 6, 5, 3, 6, 8, 1, 1};
    int fifteen = 0;
    std::set<std::vector<int>> seen;
    for (const Level& level : allLevels()) {
        SCOPED_TRACE(testing::Message() << "pack " << level.pack << " level " << level.number);
        int side = level.pack + 4;
        // Packs 1 and 2 grow by one every twenty levels, from 5 for levels 1 to 20 up to 9 for 81
        // to 100, except that the last level of pack 2 has 10. From pack 3 on, the side is the
        // pack number plus 4.
        if (level.pack <= 2) side = level.pack == 2 && level.number == 100 ? 10 : 5 + (level.number - 1) / 20;
        ASSERT_EQ(level.record[0][0], side);
        ASSERT_EQ(level.record[0][1], side);
        for (int c = 2; c < kRecordColumns; ++c) EXPECT_EQ(level.record[0][c], 0);
        // Cells inside the square must have a colour and everything else in the record must be 0.
        for (int r = 1; r < kRecordRows; ++r)
            for (int c = 0; c < kRecordColumns; ++c)
                if (r > side || c >= side)
                    EXPECT_EQ(level.record[r][c], 0);
                else
                    EXPECT_GE(level.record[r][c], 1);
        const std::vector<int> used = colours(level);
        EXPECT_GE(used.size(), 4u);
        EXPECT_LE(used.back(), highest[level.pack - 1]);
        if (used.size() == 15) {
            ++fifteen;
            EXPECT_EQ(level.pack, 8);
        }
        // insert() reports false when the same form is already in the set, so a turned, mirrored
        // or recoloured copy is caught across all packs.
        EXPECT_TRUE(seen.insert(canonical(level)).second) << "repeats an earlier level";
    }
    EXPECT_EQ(fifteen, 2);
    for (int p = 1; p <= kPacks; ++p) {
        int top = 0, gaps = 0;
        for (const Level& level : allLevels()) {
            if (level.pack != p) continue;
            const std::vector<int> used = colours(level);
            top = std::max(top, used.back());
            if (used.back() != static_cast<int>(used.size())) ++gaps;
        }
        // The loop above showed that no level goes beyond this number; here some level must reach
        // it, so the table of highest colours is exact.
        EXPECT_EQ(top, highest[p - 1]) << "pack " << p;
        EXPECT_EQ(gaps, skipping[p - 1]) << "pack " << p;
    }
}

TEST(FlowLevels, EveryColourIsOneChainWithTwoDots) {
    int touching = 0;
    for (const Level& level : allLevels()) {
        SCOPED_TRACE(testing::Message() << "pack " << level.pack << " level " << level.number);
        FlowBoard board;
        board.load(level.pack, level.number);
        const int n = level.side();
        for (int colour = 1; colour <= kMaxColour; ++colour) {
            // Here three counts the cells that have three neighbours of their own colour.
            int cells = 0, dots = 0, three = 0;
            for (int i = 0; i < n * n; ++i) {
                if (level.cell(i) != colour) continue;
                ++cells;
                if (board.at(i) == colour) ++dots;
                const int same = sameNeighbours(level, i);
                EXPECT_GE(same, 1);
                if (same == 3) ++three;
                EXPECT_LE(same, 3);
            }
            if (cells == 0) {
                EXPECT_EQ(dots, 0);
                continue;
            }
            // With three cells or more there is always something to draw between the two dots.
            EXPECT_GE(cells, 3);
            EXPECT_EQ(dots, 2) << "colour " << colour;
            if (three) {
                ++touching;
                // Where a chain touches itself, each of the two cells sees the other as its third
                // neighbour, so they come in a pair.
                EXPECT_EQ(three, 2);
                // Pack, level and colour packed into one number: 7 x 1000 + 96 x 10 + 7 = 7967.
                EXPECT_EQ(level.pack * 1000 + level.number * 10 + colour, 7967) << "only pack 7, level 96, colour 7";
            }
        }
    }
    EXPECT_EQ(touching, 1);
}

TEST(FlowLevels, EveryLevelIsCompletedByDraggingItsSolution) {
    for (const Level& level : allLevels()) {
        SCOPED_TRACE(testing::Message() << "pack " << level.pack << " level " << level.number);
        FlowBoard board;
        board.reset();
        board.load(level.pack, level.number);
        int checks = 0;
        // Adds 1 only when the board is complete at that moment, so the joins before the last
        // leave the count at 0.
        board.onCheck = [&] { checks += board.isComplete(); };
        for (int colour : colours(level)) {
            int first = 0;
            while (board.at(first) != colour) ++first;
            std::vector<int> chain{first};
            int cells = 0;
            for (int i = 0; i < level.side() * level.side(); ++i) cells += level.cell(i) == colour;
            // The number of cells is needed first: it tells the search when the chain has covered
            // its whole colour and not just reached the other dot by a shortcut.
            ASSERT_TRUE(chainFrom(level, colour, chain, cells));
            board.startFrom(chain[0]);
            for (std::size_t k = 1; k < chain.size(); ++k)
                ASSERT_NE(board.moveTo(chain[k]), FlowBoard::Move::Ignored) << "colour " << colour << " step " << k;
            // The last step joined the dots, which ends the drag before touchEnded() is called.
            EXPECT_EQ(board.currentColour, 0);
            board.touchEnded();
        }
        EXPECT_TRUE(board.isComplete());
        EXPECT_EQ(checks, 1) << "completed once, by the last join";
    }
}

TEST(FlowLevels, TheTipWalkReachesTheOtherDotOfEveryColour) {
    for (const Level& level : allLevels()) {
        SCOPED_TRACE(testing::Message() << "pack " << level.pack << " level " << level.number);
        for (int colour : colours(level)) {
            // A new board for each colour, so the walk is tested with no other path in its way.
            FlowBoard board;
            board.reset();
            board.load(level.pack, level.number);
            int start = 0;
            while (board.at(start) != colour) ++start;
            // The walk draws in the current colour, so a drag has to be started on the dot first.
            board.startFrom(start);
            board.showTipFromRow(board.rowOf(start), board.columnOf(start));
            EXPECT_EQ(board.currentColour, 0) << "colour " << colour << " never reached its other dot";
            EXPECT_NE(board.tail, start);
            EXPECT_EQ(board.at(board.tail), colour);
        }
        // Tips one after another draw the whole board unless a number is left out.
        FlowBoard board;
        board.reset();
        board.load(level.pack, level.number);
        // The work is done in the condition: each call draws one colour, until showTip() finds
        // none to draw.
        while (board.showTip()) {
        }
        const std::vector<int> used = colours(level);
        // With colours 1, 2, 4, 5 and 6 the highest is 6 but the count is 5: the tips stop after 2
        // and the board stays unfinished.
        EXPECT_EQ(board.isComplete(), used.back() == static_cast<int>(used.size()));
    }
}

// Worth playing: chains that wind rather than run in stripes, and boards that ask more of the player through each
// board size of a pack (fewer colours, so longer chains).
TEST(FlowLevels, ChainsWindAndPacksGetHarder) {
    std::map<std::pair<int, int>, int> fewestColours;  // (pack, side) -> colours of the last level of that size
    for (const Level& level : allLevels()) {
        SCOPED_TRACE(testing::Message() << "pack " << level.pack << " level " << level.number);
        const int n = level.side();
        int turns = 0;
        for (int colour : colours(level)) {
            // The first end is found in the table itself, as a cell with a single neighbour of its
            // colour, so no board is needed here.
            int first = 0;
            while (level.cell(first) != colour || sameNeighbours(level, first) != 1) ++first;
            int cells = 0;
            for (int i = 0; i < n * n; ++i) cells += level.cell(i) == colour;
            std::vector<int> chain{first};
            ASSERT_TRUE(chainFrom(level, colour, chain, cells));
            int colourTurns = 0, run = 1, longest = 1;
            for (std::size_t k = 1; k + 1 < chain.size(); ++k) {
                // Equal index differences mean the same direction. On a side of 5, the chain 0, 1,
                // 2, 7 has the steps 1, 1 and 5: one turn, and a longest run of two steps.
                const bool straight = chain[k] - chain[k - 1] == chain[k + 1] - chain[k];
                run = straight ? run + 1 : 1;
                longest = std::max(longest, run);
                colourTurns += !straight;
            }
            // A chain of three cells may be straight; from four on it has to bend at least once.
            if (cells >= 4) {
                EXPECT_GT(colourTurns, 0) << "colour " << colour << " is a stripe";
            }
            // A run of steps covers one cell more than its count. The limit is 5 cells on a side
            // of 5 and 8 on a side of 12.
            EXPECT_LE(longest + 1, std::max(5, n / 2 + 2)) << "colour " << colour << " runs straight too long";
            turns += colourTurns;
        }
        // At least one turn for every four cells: a board of 25 cells needs 7.
        EXPECT_GE(4 * turns, n * n) << "too few turns for the board";
        const auto key = std::make_pair(level.pack, n);
        const int count = static_cast<int>(colours(level).size());
        const auto seen = fewestColours.find(key);
        if (seen != fewestColours.end()) {
            // An equal count passes; only a rise within the same pack and size fails.
            EXPECT_LE(count, seen->second) << "easier than the level before it";
        }
        // Keeps the latest count, so each level is compared with the one just before it of that
        // pack and size.
        fewestColours[key] = count;
    }
}

// The copy of the table written beside the built apps holds the same entries, little-endian.
TEST(FlowLevels, TheWrittenTableIsTheSameLittleEndian) {
    const char* source = std::getenv("WINDLEHARBOR_SOURCE_DIR");
    // The test needs this variable to find the table, and fails rather than skips when it is not
    // set.
    ASSERT_NE(source, nullptr);
    std::ifstream in(std::string(source) + "/build/flow_levels.bin", std::ios::binary);
    ASSERT_TRUE(in) << "no build/flow_levels.bin";
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), {}};
    // 768000 bytes are 192000 entries of four bytes. Checking the size first keeps the loop from
    // reading beyond the file's contents.
    ASSERT_EQ(bytes.size(), 768000u);
    for (int k = 0; k < kTableEntries; ++k) {
        // Puts the value together byte by byte, so the result doesn't depend on the byte order of
        // the machine: 01 02 00 00 gives 513. The top byte is made unsigned before the shift, as
        // it can reach the sign bit of an int.
        const std::uint32_t value = bytes[4 * k] | bytes[4 * k + 1] << 8 | bytes[4 * k + 2] << 16 |
                                    static_cast<std::uint32_t>(bytes[4 * k + 3]) << 24;
        ASSERT_EQ(static_cast<std::int32_t>(value), flowLevelTable[k]) << "entry " << k;
    }
}
