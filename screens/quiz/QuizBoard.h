#pragma once
// The rules of the letter quiz without pictures: the answer and its lines, the keyboard's letters (drawn once per
// level and kept), and the board that links keyboard tiles to answer boxes, with the bomb, the solve and the
// shuffle as moves on it. The screen shows what this holds; a test can drive it alone.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quiz {

// A figure from 0 (included) to 1 (excluded), in steps of a thousandth: (lrand48() mod 1000) / 1000.
using Draw = std::function<double()>;
double drawFigure();

// Words packed into lines from the first on: a word joins the line (one space before it) while the line stays at
// most `maxPerLine` long; a longer word makes a line of its own.
std::vector<std::string> packLines(const std::vector<std::string>& words, int maxPerLine);
std::size_t longestLine(const std::vector<std::string>& lines);

struct Answer {
    // Upper case, with its spaces.
    std::string text;
    // Shown with the answer once the level is solved; may be empty.
    std::string explanation;
    // The answer's letters without spaces: one box each.
    std::string letters;
    std::vector<std::string> lines;

    // "ANSWER$$$EXPLANATION" as the level gives it.
    static Answer parse(std::string_view value, int maxPerLine);
};

// The keyboard's rows and tiles per row: the tiles per row grow until the answer fits. A board holds 2 to 100
// tiles; settings outside that are brought inside it, with a log line.
struct KeyboardSize {
    static constexpr int kMinTiles = 2, kMaxTiles = 100;
    int rows = 2, columns = 6;
    int tiles() const { return rows * columns; }
    // Empty, with a log line, when the answer has more letters than any board holds.
    static std::optional<KeyboardSize> fit(int rows, int columns, int letters);
};

// The keyboard's letters, in tile order.
struct Pool {
    // Whether a stored keyboard of the right size still holds every letter of the answer (as often as it occurs).
    static bool covers(std::string_view stored, std::string_view answerLetters, int tiles);
    // The answer's letters first, then fillers that repeat no letter already on the keyboard (after 26 misses the
    // last drawn letter is taken anyway). Without filler letters the alphabet fills in.
    static std::string fill(std::string_view answerLetters, std::string_view allowed, int tiles, const Draw& draw);
    // Exactly twice as many exchanges of two different places as there are tiles; fewer than 2 tiles stay.
    static void shuffle(std::string& pool, const Draw& draw);
};

// For each index from the first, the element is taken out and put back at a drawn place.
void shuffleList(std::vector<int>& list, const Draw& draw);

// Tiles and boxes, linked both ways. A tile stands on a slot of the keyboard (its place there, also while its
// letter sits in a box); removed tiles leave the board.
class Board {
public:
    static constexpr int kNone = -1;
    struct Tile {
        char letter = 0;
        int box = kNone;  // the box holding its letter, or none while on the keyboard
        int slot = 0;
    };
    struct Box {
        char letter = 0;  // the letter it must hold
        int tile = kNone;
        bool revealed = false;  // placed by the solve: a tap can't empty it
    };

    Board() = default;
    Board(std::string_view pool, std::string_view answerLetters);

    const std::vector<Tile>& tiles() const { return tiles_; }
    const std::vector<Box>& boxes() const { return boxes_; }
    int slotsInUse() const { return slots_; }

    // A keyboard tile into the first empty box (or into `box` when given and empty): the box, or none.
    int tapTile(int tile, int box = kNone);
    // A filled box that the solve did not fill gives its letter back: the tile, or none.
    int tapBox(int box);

    bool filled() const;
    // Filled, and every box holds its own letter.
    bool solved() const;
    std::vector<int> emptyBoxes() const;
    // Filled boxes whose letter is not theirs.
    std::vector<int> incorrectBoxes() const;
    // For each box in turn, the first tile with its letter not yet taken.
    std::vector<int> answerTiles() const;
    // The tiles that spell no part of the answer, in drawn order; none while there are no more tiles than boxes.
    std::vector<int> lettersToRemove(const Draw& draw) const;

    // The bomb: these tiles leave (emptying their boxes), the keyboard closes up behind each one, and the
    // remaining tiles and boxes keep their links under the new numbering. Returns, for every old tile, its new
    // index (none for a removed one).
    std::vector<int> removeTiles(const std::vector<int>& tiles);

    // One step of the solve: the box to fill and the keyboard tile that fills it, or a wrong box to empty first.
    struct SolveStep {
        enum class Kind { Place, Empty, Nothing } kind = Kind::Nothing;
        int box = kNone, tile = kNone;
    };
    SolveStep nextSolveStep(const Draw& draw) const;
    void reveal(int box) { boxes_[static_cast<std::size_t>(box)].revealed = true; }

    // The shuffle: every tile takes a drawn slot of those in use (exactly twice as many exchanges as tiles).
    void shuffleSlots(const Draw& draw);

    // Every link runs both ways and no slot holds two tiles; for tests and logs.
    bool consistent() const;

private:
    std::vector<Tile> tiles_;
    std::vector<Box> boxes_;
    int slots_ = 0;
};

// The reward of a solve and how it flies: `sprites` coins of `perSprite` each, and `atOnce` credited straight away.
struct Reward {
    int amount = 0;
    int perSprite = 0, sprites = 0, atOnce = 0;
    static constexpr int kMaxSprites = 20;
    // trunc(min + r × (max − min)).
    static int draw(int min, int max, double r);
    static Reward split(int amount);
};

}  // namespace quiz
