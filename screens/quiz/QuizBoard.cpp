/*
 * Carries out the quiz's rules on plain values: text is cut into lines and letters, a keyboard
 * size is fitted, its letters are drawn, and a Board then records which tile sits in which box.
 * Tiles and boxes refer to each other by index, and each move updates both sides of a link
 * together. Chance comes in through the Draw argument, so a caller that supplies its own figures
 * can repeat a result. Moves refuse bad indices by returning kNone instead of failing. The solve
 * only proposes a step, which the caller carries out with the tap and reveal calls.
 */
#include "screens/quiz/QuizBoard.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/Log.h"
#include "framework/utils/ZUBUtils.h"

namespace quiz {

namespace {
constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
// A filler is drawn up to this many times before a letter already on the keyboard is taken anyway.
constexpr int kFillerDraws = 26;

// Scales a figure to an index by cutting the fraction: 0.999 of 14 places is 13.986 and so 13. The
// clamp keeps a Draw that returns 1.0 or more inside the list. The count must be at least 1,
// because std::clamp needs a lower bound that isn't above the upper one.
int drawIndex(const Draw& draw, std::size_t count) {
    const int index = static_cast<int>(draw() * static_cast<double>(count));
    return std::clamp(index, 0, static_cast<int>(count) - 1);
}

// Twice as many swaps as there are places, each of two different places drawn.
template <class Swap>
void swapAtRandom(std::size_t n, const Draw& draw, Swap swap) {
    // With a single place the loop below could never find two different ones.
    if (n < 2) return;
    for (std::size_t round = 0; round < 2 * n; ++round) {
        int a = 0, b = 0;
        // Both places are drawn again after a tie. A Draw that returns the same figure for ever
        // would never leave this loop, so a scripted one must vary.
        while (a == b) {
            a = drawIndex(draw, n);
            b = drawIndex(draw, n);
        }
        swap(static_cast<std::size_t>(a), static_cast<std::size_t>(b));
    }
}
}  // namespace

// lrand48 gives no negative number, so the remainder is 0 to 999: 12345 leaves 345 and gives
// 0.345. The generator's state is shared by the whole process, so other callers of lrand48 shift
// the sequence.
double drawFigure() {
    return static_cast<double>(lrand48() % 1000) / 1000.0;
}

// With a limit of 7, THE RED FOX packs as "THE RED" (3 + 1 + 3 = 7) and "FOX", since 7 + 1 + 3 =
// 11 is too long. A word isn't split, so one longer than the limit still gives an overlong line.
std::vector<std::string> packLines(const std::vector<std::string>& words, int maxPerLine) {
    std::vector<std::string> lines;
    std::string line;
    for (const std::string& word : words) {
        if (line.empty()) {
            line = word;
        } else if (static_cast<int>(line.size() + 1 + word.size()) <= maxPerLine) {
            line += ' ' + word;
        } else {
            // The moved-from string is given a new value straight away, before it is read again.
            lines.push_back(std::move(line));
            line = word;
        }
    }
    if (!line.empty()) lines.push_back(std::move(line));
    return lines;
}

std::size_t longestLine(const std::vector<std::string>& lines) {
    std::size_t longest = 0;
    for (const std::string& line : lines) longest = std::max(longest, line.size());
    return longest;
}

// "Red fox$$$An animal" gives the text "RED FOX", the letters "REDFOX" and the explanation as
// written, without upper case. The lines keep the spaces between words, so boxes must be counted
// from the letters and not from the line lengths.
Answer Answer::parse(std::string_view value, int maxPerLine) {
    Answer answer;
    const std::vector<std::string> parts = ZUBUtils::splitString(value, "$$$");
    if (!parts.empty()) answer.text = ZUBUtils::upperCaseString(parts[0]);
    if (parts.size() > 1) answer.explanation = parts[1];
    for (char c : answer.text)
        if (c != ' ') answer.letters += c;
    answer.lines = packLines(ZUBUtils::splitString(answer.text, " "), maxPerLine);
    return answer;
}

std::optional<KeyboardSize> KeyboardSize::fit(int rows, int columns, int letters) {
    if (letters > kMaxTiles) {
        engine::logWarning("quiz: an answer of {} letters needs more than {} tiles", letters, kMaxTiles);
        return std::nullopt;
    }
    // Raising the rows to at least 1 also keeps the divisions below from dividing by zero.
    KeyboardSize size{std::clamp(rows, 1, kMaxTiles), std::clamp(columns, 1, kMaxTiles)};
    const int wanted = std::max(letters, kMinTiles);
    // Division rounded up: 14 letters on 4 rows need (14 + 3) / 4 = 4 columns. Columns only grow
    // here, so a wider setting stays.
    auto grow = [&] { size.columns = std::max(size.columns, (wanted + size.rows - 1) / size.rows); };
    grow();
    // Checked after growing, so widening a 2 by 6 keyboard to 2 by 7 for 14 letters logs nothing.
    if (size.rows != rows || size.tiles() > kMaxTiles)
        engine::logWarning("quiz: a keyboard of {} rows of {} tiles can't be laid out", rows, columns);
    // Too many tiles: fewer rows, each as long as the answer needs, until the board holds at most the most tiles.
    while (size.tiles() > kMaxTiles && size.rows > 1) {
        // Rounding up can overshoot even with few rows: 100 letters on 3 rows need 34 columns,
        // which is 102 tiles. One row fewer gives 2 rows of 50 and exactly 100.
        --size.rows;
        size.columns = std::min(std::clamp(columns, 1, kMaxTiles), kMaxTiles / size.rows);
        grow();
    }
    size.columns = std::min(size.columns, kMaxTiles / size.rows);
    return size;
}

// Each stored letter strikes out one matching answer letter, so repeats are counted. For the
// answer ABA, the keyboard AABX strikes all three and passes; ABXY leaves an A and fails.
bool Pool::covers(std::string_view stored, std::string_view answerLetters, int tiles) {
    if (static_cast<int>(stored.size()) != tiles) return false;
    std::string left(answerLetters);
    for (char c : stored) {
        if (left.empty()) break;
        if (const auto at = left.find(c); at != std::string::npos) left.erase(at, 1);
    }
    return left.empty();
}

std::string Pool::fill(std::string_view answerLetters, std::string_view allowed, int tiles, const Draw& draw) {
    if (allowed.empty()) {
        engine::logWarning("quiz: no filler letters; the keyboard is filled from the alphabet");
        allowed = kAlphabet;
    }
    std::string pool;
    // A negative count cast to an unsigned size would ask for a huge buffer, hence the floor of 0.
    pool.reserve(static_cast<std::size_t>(std::max(tiles, 0)));
    for (int i = 0; i < tiles; ++i) {
        // If there are fewer tiles than answer letters, the rest of the answer is left out, so the
        // size must come from a fit for the same answer.
        if (i < static_cast<int>(answerLetters.size())) {
            pool += answerLetters[static_cast<std::size_t>(i)];
            continue;
        }
        char letter = 0;
        // The limit makes the loop end when each allowed letter is already on the keyboard, such
        // as with a short list of fillers.
        for (int attempt = 0; attempt < kFillerDraws; ++attempt) {
            letter = allowed[static_cast<std::size_t>(drawIndex(draw, allowed.size()))];
            if (pool.find(letter) == std::string::npos) break;
        }
        pool += letter;
    }
    // The answer still stands in order at the front; shuffle is the separate step that mixes it.
    return pool;
}

void Pool::shuffle(std::string& pool, const Draw& draw) {
    swapAtRandom(pool.size(), draw, [&](std::size_t a, std::size_t b) { std::swap(pool[a], pool[b]); });
}

void shuffleList(std::vector<int>& list, const Draw& draw) {
    // The rounds go by position, not by element, so one value can move twice: in 5, 7, 9 a figure
    // of 0.6 puts the 5 back at index 1, and the next round takes it out again.
    for (std::size_t i = 0; i < list.size(); ++i) {
        const int value = list[i];
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        // The place is drawn among the elements that are left, so the last place is never drawn; a list of one
        // gets its element back where it was.
        std::size_t at = 0;
        // The unused draw keeps the count at one figure per element, and drawIndex can't be asked
        // for a place among none.
        if (list.empty())
            draw();
        else
            at = static_cast<std::size_t>(drawIndex(draw, list.size()));
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), value);
    }
}

// At the start a tile's index and its slot are the same number. Later they part: a shuffle changes
// slots and a removal renumbers both.
Board::Board(std::string_view pool, std::string_view answerLetters) {
    for (std::size_t i = 0; i < pool.size(); ++i) tiles_.push_back({.letter = pool[i], .slot = static_cast<int>(i)});
    for (char c : answerLetters) boxes_.push_back({.letter = c});
    slots_ = static_cast<int>(tiles_.size());
}

// Refusals leave the board unchanged: a tile that is out of range or already in a box, no empty
// box, or a given box that is taken.
int Board::tapTile(int tile, int box) {
    if (tile < 0 || tile >= static_cast<int>(tiles_.size()) || tiles_[static_cast<std::size_t>(tile)].box != kNone)
        return kNone;
    if (box == kNone) {
        const std::vector<int> empty = emptyBoxes();
        if (empty.empty()) return kNone;
        box = empty.front();
    }
    if (box < 0 || box >= static_cast<int>(boxes_.size()) || boxes_[static_cast<std::size_t>(box)].tile != kNone)
        return kNone;
    // Both ends of the link are written together; consistent() fails if one is missing.
    boxes_[static_cast<std::size_t>(box)].tile = tile;
    tiles_[static_cast<std::size_t>(tile)].box = box;
    return box;
}

// The tile's slot is not touched, so its letter returns to the place it came from.
int Board::tapBox(int box) {
    if (box < 0 || box >= static_cast<int>(boxes_.size())) return kNone;
    Box& b = boxes_[static_cast<std::size_t>(box)];
    if (b.tile == kNone || b.revealed) return kNone;
    const int tile = b.tile;
    b.tile = kNone;
    tiles_[static_cast<std::size_t>(tile)].box = kNone;
    return tile;
}

// True for a board without boxes as well, which is why solved() tests for that case first.
bool Board::filled() const {
    return std::all_of(boxes_.begin(), boxes_.end(), [](const Box& b) { return b.tile != kNone; });
}

bool Board::solved() const {
    if (boxes_.empty() || !filled()) return false;
    return incorrectBoxes().empty();
}

std::vector<int> Board::emptyBoxes() const {
    std::vector<int> empty;
    for (std::size_t i = 0; i < boxes_.size(); ++i)
        if (boxes_[i].tile == kNone) empty.push_back(static_cast<int>(i));
    return empty;
}

// Compares letters, not tiles, so either of two tiles with the same letter is right in a box.
// Empty boxes are passed over, so an empty result alone doesn't mean the board is solved.
std::vector<int> Board::incorrectBoxes() const {
    std::vector<int> wrong;
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        const Box& b = boxes_[i];
        if (b.tile != kNone && tiles_[static_cast<std::size_t>(b.tile)].letter != b.letter)
            wrong.push_back(static_cast<int>(i));
    }
    return wrong;
}

// Ignores where the letters sit now. Tiles L, A, X, L and the answer ALL give 1, 0, 3. A letter
// with no tile left is skipped, which makes the result shorter than the boxes.
std::vector<int> Board::answerTiles() const {
    std::vector<int> spelling;
    for (const Box& b : boxes_) {
        for (std::size_t t = 0; t < tiles_.size(); ++t) {
            if (tiles_[t].letter != b.letter) continue;
            if (std::find(spelling.begin(), spelling.end(), static_cast<int>(t)) != spelling.end()) continue;
            spelling.push_back(static_cast<int>(t));
            break;
        }
    }
    return spelling;
}

// The tiles kept are the first match for each letter, so a later duplicate counts as removable
// even while it sits correctly in a box; removing it empties that box.
std::vector<int> Board::lettersToRemove(const Draw& draw) const {
    std::vector<int> removable;
    if (boxes_.size() >= tiles_.size()) return removable;
    const std::vector<int> spelling = answerTiles();
    for (std::size_t t = 0; t < tiles_.size(); ++t)
        if (std::find(spelling.begin(), spelling.end(), static_cast<int>(t)) == spelling.end())
            removable.push_back(static_cast<int>(t));
    shuffleList(removable, draw);
    return removable;
}

std::vector<int> Board::removeTiles(const std::vector<int>& removed) {
    std::vector<bool> gone(tiles_.size(), false);
    for (int t : removed) {
        // Bad and repeated indices are skipped, so the slot count drops once per tile that really
        // leaves.
        if (t < 0 || t >= static_cast<int>(tiles_.size()) || gone[static_cast<std::size_t>(t)]) continue;
        gone[static_cast<std::size_t>(t)] = true;
        Tile& tile = tiles_[static_cast<std::size_t>(t)];
        if (tile.box != kNone) {
            boxes_[static_cast<std::size_t>(tile.box)].tile = kNone;
            // An empty box must not stay marked as revealed, or consistent() fails.
            boxes_[static_cast<std::size_t>(tile.box)].revealed = false;
            tile.box = kNone;
        }
        // The keyboard closes up behind the removed tile.
        for (std::size_t o = 0; o < tiles_.size(); ++o)
            if (!gone[o] && tiles_[o].slot > tile.slot) --tiles_[o].slot;
        --slots_;
    }
    // Removing tiles 1 and 3 of five gives 0, -1, 1, -1, 2. A caller with its own list in tile
    // order needs this table to follow the change.
    std::vector<int> renumber(tiles_.size(), kNone);
    std::vector<Tile> kept;
    for (std::size_t t = 0; t < tiles_.size(); ++t) {
        if (gone[t]) continue;
        renumber[t] = static_cast<int>(kept.size());
        kept.push_back(tiles_[t]);
    }
    tiles_ = std::move(kept);
    // Boxes of removed tiles were emptied above, so each index looked up here belongs to a tile
    // that was kept.
    for (Box& b : boxes_)
        if (b.tile != kNone) b.tile = renumber[static_cast<std::size_t>(b.tile)];
    return renumber;
}

// Changes nothing. An empty box is filled when a free tile has its letter; otherwise a wrong box
// is offered for emptying, which may free that letter. With the answer AB and the only A in the
// second box, the first step empties that box and a later one can place the A.
Board::SolveStep Board::nextSolveStep(const Draw& draw) const {
    std::vector<int> empty = emptyBoxes(), wrong = incorrectBoxes();
    shuffleList(empty, draw);
    shuffleList(wrong, draw);
    if (!empty.empty()) {
        const int box = empty.front();
        const char letter = boxes_[static_cast<std::size_t>(box)].letter;
        for (std::size_t t = 0; t < tiles_.size(); ++t)
            if (tiles_[t].box == kNone && tiles_[t].letter == letter)
                return {.kind = SolveStep::Kind::Place, .box = box, .tile = static_cast<int>(t)};
    }
    if (!wrong.empty()) return {.kind = SolveStep::Kind::Empty, .box = wrong.front()};
    // Nothing is left to do here: no filled box is wrong, and the drawn empty box, if there is
    // one, has no free tile to match.
    return {};
}

// Exchanges slots and leaves the tiles' indices alone, so links to boxes hold and tiles whose
// letters sit in boxes take part too.
void Board::shuffleSlots(const Draw& draw) {
    swapAtRandom(tiles_.size(), draw, [&](std::size_t a, std::size_t b) { std::swap(tiles_[a].slot, tiles_[b].slot); });
}

// Slots that are in range, without repeats and equal in number to the tiles must be exactly 0 to n
// - 1, which is what the last line completes.
bool Board::consistent() const {
    std::vector<bool> used(static_cast<std::size_t>(std::max(slots_, 0)), false);
    for (std::size_t t = 0; t < tiles_.size(); ++t) {
        const Tile& tile = tiles_[t];
        if (tile.slot < 0 || tile.slot >= slots_ || used[static_cast<std::size_t>(tile.slot)]) return false;
        used[static_cast<std::size_t>(tile.slot)] = true;
        if (tile.box != kNone && (tile.box >= static_cast<int>(boxes_.size()) ||
                                  boxes_[static_cast<std::size_t>(tile.box)].tile != static_cast<int>(t)))
            return false;
    }
    for (std::size_t b = 0; b < boxes_.size(); ++b) {
        const Box& box = boxes_[b];
        if (box.tile == kNone) {
            if (box.revealed) return false;
            continue;
        }
        if (box.tile >= static_cast<int>(tiles_.size()) ||
            tiles_[static_cast<std::size_t>(box.tile)].box != static_cast<int>(b))
            return false;
    }
    return slots_ == static_cast<int>(tiles_.size());
}

// The subtraction is done in doubles, so far-apart limits can't overflow an int. With figures
// below 1 the upper limit isn't reached: 10 to 20 at 0.999 gives 19.
int Reward::draw(int min, int max, double r) {
    return static_cast<int>(static_cast<double>(min) + r * (static_cast<double>(max) - static_cast<double>(min)));
}

// Keeps sprites × perSprite + atOnce equal to the amount: 47 gives 20 coins of 2 and 7 at once,
// while 12 gives 12 coins of 1. A negative amount counts as 0 and yields no coins.
Reward Reward::split(int amount) {
    Reward reward{.amount = std::max(amount, 0)};
    if (reward.amount == 0) return reward;
    if (reward.amount <= kMaxSprites) {
        reward.perSprite = 1;
        reward.sprites = reward.amount;
    } else {
        reward.perSprite = reward.amount / kMaxSprites;
        reward.sprites = kMaxSprites;
        reward.atOnce = reward.amount % kMaxSprites;
    }
    return reward;
}

}  // namespace quiz
