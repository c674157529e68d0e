#pragma once
// The play of one flow level, apart from its pictures: the board records, the coloured paths drawn from the dots,
// cutting and restarting them, the completion test and the tip that draws one colour's solution. The screen shows
// what `look` says of every cell and plays the sounds that the operations report.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "games/puzzle/flow/FlowLevelTable.h"

namespace flow {

using Record = std::array<std::array<std::int32_t, kRecordColumns>, kRecordRows>;

// What a cell shows: the half-segments toward the cells before and after it on its path, its glow, and its dot.
struct CellLook {
    bool incoming = false, outgoing = false, glow = false;
    float incomingAngle = 0, outgoingAngle = 0;
    int incomingColour = 0, outgoingColour = 0, glowColour = 0;
    bool dot = false;
};

class FlowBoard {
public:
    // Play state of every cell (row 0: the header): 0 empty, k a dot of colour k, -k on colour k's path.
    Record board{};
    // Per colour 0 to 15: entry 0 the path length, then the cell indices from the start dot to the tail.
    std::array<std::array<std::int32_t, kMaxCells + 1>, kMaxColour + 1> paths{};
    // The level's record as loaded.
    Record solution{};

    // The drag in progress (0: none) and the tail of its path.
    int currentColour = 0;
    int tail = 0;

    // Run by the completion test's caller whenever a path is joined or a drag ends (checkLevel).
    std::function<void()> onCheck;

    // Every path emptied, no drag.
    void reset();
    // The level's record, and its dots: the cells with exactly one same-coloured neighbour.
    void load(int pack, int level);
    // The same from a record of one's own (tests, and the empty board).
    void loadRecord(const Record& record);

    int rows() const { return board[0][0]; }
    int columns() const { return board[0][1]; }
    int cellCount() const { return rows() * columns(); }
    // The cell index of record row r (from 1) and column c, and back; a board without columns maps every index to
    // its first record row and column.
    int indexOf(int row, int column) const { return (row - 1) * columns() + column; }
    int rowOf(int index) const { return columns() > 0 ? index / columns() + 1 : 1; }
    int columnOf(int index) const { return columns() > 0 ? index % columns() : 0; }
    bool isCell(int index) const { return index >= 0 && index < cellCount(); }
    std::int32_t& at(int index) { return board[rowOf(index)][columnOf(index)]; }
    std::int32_t at(int index) const { return board[rowOf(index)][columnOf(index)]; }
    const CellLook& look(int index) const { return looks_[index]; }
    bool isDot(int index) const { return looks_[index].dot; }
    int pathLength(int colour) const { return paths[colour][0]; }

    // A drag begins on a cell: a dot restarts its colour from itself, a path cell cuts its path after itself, an
    // empty cell starts nothing.
    void startFrom(int index);
    enum class Move { Ignored, Extended, Joined };
    // The current path grows into a cell next to its tail; reaching the colour's other dot ends the drag.
    Move moveTo(int index);
    // Cuts colour k's path at a cell: after it, or from it on when inclusive.
    void removeTail(int index, int colour, bool inclusive);
    void removeTail(int index) { removeTail(index, currentColour, false); }
    // Every segment and glow of the colour's path hidden and its cells emptied; its length stays.
    void removePathForColor(int colour);
    void removeCurPath() { removePathForColor(currentColour); }
    bool isIndexOnPath(int index) const;
    bool isNeighbourToPath(int index) const;
    bool adjacent(int a, int b) const;
    void addCurGlow();
    void removeCurGlow();
    // A touch lifted: a path of one cell is cleared, any other gets its glow (and the completion test).
    void touchEnded();

    // Every cell shows at least two of its incoming segment, its outgoing segment and a dot.
    bool isComplete() const;

    // The tip's colour: the lowest never touched, provided the level has a dot of that number; 0 without one.
    int tipColour() const;
    // Draws the tip: its colour's solution from its first dot. False when there is no tip.
    bool showTip();
    // The walk along the solution from a record row and column.
    void showTipFromRow(int row, int column);

private:
    void setColourOnPath(int colour);
    bool qualifies(int row, int column, int colour) const;
    float angleToward(int from, int to) const;

    std::array<CellLook, kMaxCells> looks_{};
};

}  // namespace flow
