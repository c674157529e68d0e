// The quiz's rules without a screen: answers and their lines, the keyboard's size and letters, the links between
// tiles and boxes through taps and tools.
#include "screens/quiz/QuizBoard.h"

#include <gtest/gtest.h>

#include <random>

using namespace quiz;

namespace {
// Figures in thousandths from a seeded generator, as the app draws them.
Draw seeded(unsigned seed) {
    auto engine = std::make_shared<std::mt19937>(seed);
    return [engine] { return static_cast<double>((*engine)() % 1000) / 1000.0; };
}
}  // namespace

TEST(QuizAnswer, LinesPackWordsAndKeepTheExplanation) {
    const Answer one = Answer::parse("new york$$$A city by the sea", 14);
    EXPECT_EQ(one.text, "NEW YORK");
    EXPECT_EQ(one.letters, "NEWYORK");
    EXPECT_EQ(one.explanation, "A city by the sea");
    EXPECT_EQ(one.lines, (std::vector<std::string>{"NEW YORK"}));
    EXPECT_EQ(Answer::parse("new york", 5).lines, (std::vector<std::string>{"NEW", "YORK"}));
    // A word longer than a line makes a line of its own.
    EXPECT_EQ(Answer::parse("a lighthouse b", 5).lines, (std::vector<std::string>{"A", "LIGHTHOUSE", "B"}));
    const Answer empty = Answer::parse("", 14);
    EXPECT_TRUE(empty.letters.empty());
    EXPECT_TRUE(empty.lines.empty());
}

TEST(QuizKeyboard, SizeGrowsToTheAnswerAndStaysBetweenTwoAndAHundredTiles) {
    struct Case {
        int rows, columns, letters;
        int wantRows, wantColumns;
    };
    for (const Case c : {Case{2, 6, 3, 2, 6}, Case{2, 6, 15, 2, 8}, Case{1, 1, 0, 1, 2}, Case{0, 0, 1, 1, 2},
                         Case{3, 40, 5, 2, 40}, Case{3, 6, 100, 2, 50}, Case{-4, 6, 7, 1, 7}}) {
        const auto size = KeyboardSize::fit(c.rows, c.columns, c.letters);
        ASSERT_TRUE(size) << c.rows << "x" << c.columns;
        EXPECT_EQ(size->rows, c.wantRows) << c.rows << "x" << c.columns << " for " << c.letters;
        EXPECT_EQ(size->columns, c.wantColumns) << c.rows << "x" << c.columns << " for " << c.letters;
        EXPECT_GE(size->tiles(), std::max(c.letters, 2));
        EXPECT_LE(size->tiles(), 100);
    }
    EXPECT_FALSE(KeyboardSize::fit(2, 6, 101));
}

TEST(QuizKeyboard, FillersRepeatNoLetterAndAStoredKeyboardCountsOnlyWhenItCoversTheAnswer) {
    for (unsigned seed = 0; seed < 20; ++seed) {
        const std::string pool = Pool::fill("CAT", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", 12, seeded(seed));
        ASSERT_EQ(pool.size(), 12u);
        EXPECT_EQ(pool.substr(0, 3), "CAT");
        for (std::size_t i = 0; i < pool.size(); ++i) EXPECT_EQ(pool.find(pool[i]), i) << pool;
    }
    // Two filler letters for nine places: repeats are taken after the draws fail; no filler letters at all still
    // fill the keyboard.
    EXPECT_EQ(Pool::fill("CAT", "XY", 12, seeded(1)).find_first_not_of("CATXY"), std::string::npos);
    EXPECT_EQ(Pool::fill("AB", "", 6, seeded(1)).size(), 6u);

    EXPECT_TRUE(Pool::covers("QTACZZ", "CAT", 6));
    EXPECT_TRUE(Pool::covers("AABBXX", "ABBA", 6));
    EXPECT_FALSE(Pool::covers("ABXXXX", "ABBA", 6));
    EXPECT_FALSE(Pool::covers("QTACZZ", "CAT", 8));
    EXPECT_TRUE(Pool::covers("QWERTY", "", 6));

    std::string pool = "ABCDEF";
    Pool::shuffle(pool, seeded(3));
    std::string sorted = pool;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, "ABCDEF");
    std::string one = "A";
    Pool::shuffle(one, seeded(3));
    EXPECT_EQ(one, "A");
}

TEST(QuizBoard, TapsFillTheFirstEmptyBoxAndGiveLettersBack) {
    Board board("TACXYZ", "CAT");
    EXPECT_EQ(board.tapTile(1), 0);  // A into the first box
    EXPECT_EQ(board.tapTile(1), Board::kNone);
    EXPECT_EQ(board.tapTile(3), 1);  // X
    EXPECT_EQ(board.tapTile(0), 2);  // T
    EXPECT_TRUE(board.filled());
    EXPECT_FALSE(board.solved());
    EXPECT_EQ(board.incorrectBoxes(), (std::vector<int>{0, 1}));
    EXPECT_EQ(board.tapTile(2), Board::kNone);  // every box full
    EXPECT_EQ(board.tapBox(0), 1);
    EXPECT_EQ(board.tapBox(0), Board::kNone);
    EXPECT_EQ(board.emptyBoxes(), (std::vector<int>{0}));
    EXPECT_EQ(board.answerTiles(), (std::vector<int>{2, 1, 0}));
    EXPECT_TRUE(board.consistent());
}

TEST(QuizBoard, TheBombRemovesOnlyFillersEmptiesTheirBoxesAndClosesTheKeyboard) {
    Board board("CXAYTZ", "CAT");
    ASSERT_EQ(board.tapTile(1), 0);  // X sits in box 0
    ASSERT_EQ(board.tapTile(4), 1);  // T sits in box 1
    const std::vector<int> removable = board.lettersToRemove(seeded(5));
    std::vector<int> sorted = removable;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 3, 5}));

    const std::vector<int> renumber = board.removeTiles({1, 3});
    EXPECT_EQ(renumber, (std::vector<int>{0, Board::kNone, 1, Board::kNone, 2, 3}));
    ASSERT_EQ(board.tiles().size(), 4u);
    EXPECT_EQ(board.boxes()[0].tile, Board::kNone);
    EXPECT_EQ(board.boxes()[1].tile, 2);  // T, renumbered
    std::vector<int> slots;
    for (const auto& tile : board.tiles()) slots.push_back(tile.slot);
    EXPECT_EQ(slots, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_TRUE(board.consistent());
    // Only the answer's tiles and one filler are left; with no more tiles than boxes nothing is removable.
    board.removeTiles({3});
    EXPECT_TRUE(board.lettersToRemove(seeded(5)).empty());
}

TEST(QuizBoard, TheSolveEmptiesAWrongBoxBeforePlacingAndStopsWhenNothingFits) {
    Board board("AXT", "AT");
    board.tapTile(0);
    board.tapTile(1);  // X where T belongs
    auto step = board.nextSolveStep(seeded(2));
    EXPECT_EQ(step.kind, Board::SolveStep::Kind::Empty);
    EXPECT_EQ(step.box, 1);
    board.tapBox(step.box);
    step = board.nextSolveStep(seeded(2));
    ASSERT_EQ(step.kind, Board::SolveStep::Kind::Place);
    EXPECT_EQ(step.tile, 2);
    EXPECT_EQ(board.tapTile(step.tile, step.box), 1);
    board.reveal(1);
    EXPECT_EQ(board.tapBox(1), Board::kNone);  // a solved letter stays
    EXPECT_TRUE(board.solved());
    EXPECT_EQ(board.nextSolveStep(seeded(2)).kind, Board::SolveStep::Kind::Nothing);

    // The letter the answer needs is gone and nothing is wrong: the solve has nothing to do.
    Board short_("AX", "AB");
    short_.tapTile(0);
    EXPECT_EQ(short_.nextSolveStep(seeded(2)).kind, Board::SolveStep::Kind::Nothing);
}

TEST(QuizBoard, AShuffledListPutsEachElementBackAmongThoseLeft) {
    // Each element is taken out and put back at a place drawn among the elements left, so with the highest figure
    // it lands just before the last one, never at the end.
    struct Case {
        double figure;
        std::vector<int> list, want;
    };
    for (const Case& c : {Case{0.999, {0, 1, 2, 3}, {1, 0, 3, 2}}, Case{0.0, {0, 1, 2, 3}, {3, 2, 1, 0}},
                          Case{0.5, {7, 8, 9}, {8, 9, 7}}, Case{0.999, {5}, {5}}}) {
        std::vector<int> list = c.list;
        int draws = 0;
        shuffleList(list, [&] {
            ++draws;
            return c.figure;
        });
        EXPECT_EQ(list, c.want) << "figure " << c.figure;
        // One figure per element, as the bomb's draws are counted in the game's sequence.
        EXPECT_EQ(draws, static_cast<int>(c.list.size()));
    }
}

// Taps, bombs, solves and shuffles in any order keep every link both ways, and the answer can always be finished.
TEST(QuizBoard, RandomPlayKeepsTilesAndBoxesLinkedAndTheLevelSolvable) {
    for (unsigned seed = 0; seed < 200; ++seed) {
        Draw draw = seeded(seed);
        std::mt19937 moves(seed);
        const std::string answer = seed % 2 ? "HARBOUR" : "SEAGULL";
        std::string pool = Pool::fill(answer, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", 14, draw);
        Pool::shuffle(pool, draw);
        Board board(pool, answer);
        for (int move = 0; move < 60; ++move) {
            const int n = static_cast<int>(board.tiles().size());
            switch (moves() % 5) {
                case 0:
                case 1: board.tapTile(static_cast<int>(moves() % static_cast<unsigned>(n))); break;
                case 2: board.tapBox(static_cast<int>(moves() % board.boxes().size())); break;
                case 3: {
                    std::vector<int> removable = board.lettersToRemove(draw);
                    if (removable.size() > 2) removable.resize(2);
                    board.removeTiles(removable);
                    break;
                }
                default: board.shuffleSlots(draw); break;
            }
            ASSERT_TRUE(board.consistent()) << "seed " << seed << " move " << move;
        }
        // The solve finishes what is left, within its hundred steps.
        int steps = 0;
        for (; steps < 100 && !board.solved(); ++steps) {
            const auto step = board.nextSolveStep(draw);
            if (step.kind == Board::SolveStep::Kind::Place) {
                ASSERT_EQ(board.tapTile(step.tile, step.box), step.box);
                board.reveal(step.box);
            } else if (step.kind == Board::SolveStep::Kind::Empty) {
                ASSERT_NE(board.tapBox(step.box), Board::kNone);
            } else {
                break;
            }
        }
        EXPECT_TRUE(board.solved()) << "seed " << seed;
        EXPECT_TRUE(board.consistent());
    }
}

TEST(QuizReward, DrawAndFlight) {
    EXPECT_EQ(Reward::draw(10, 20, 0.999), 19);
    EXPECT_EQ(Reward::draw(20, 10, 0.5), 15);  // a reversed range still lands between them
    EXPECT_EQ(Reward::draw(0, 0, 0.7), 0);
    const Reward seven = Reward::split(7);
    EXPECT_EQ(seven.sprites, 7);
    EXPECT_EQ(seven.perSprite, 1);
    EXPECT_EQ(seven.atOnce, 0);
    const Reward many = Reward::split(45);
    EXPECT_EQ(many.sprites, 20);
    EXPECT_EQ(many.perSprite, 2);
    EXPECT_EQ(many.atOnce, 5);
    EXPECT_EQ(Reward::split(0).sprites, 0);
}
