/*
 * Keeps the play state of a level in step across three stores: board says which colour owns a
 * cell, paths lists each colour's cells in order, and looks_ holds the segments and glow to show.
 * A drag goes through startFrom, moveTo for each cell and touchEnded, with currentColour and tail
 * carrying it between calls. Joining two dots sets currentColour to 0, so later moves do nothing
 * until the next startFrom. The tip uses startFrom and moveTo as well, so it cuts other paths just
 * as a drag would.
 */
#include "games/puzzle/flow/FlowBoard.h"

#include <cstdlib>

namespace flow {

namespace {
// Segment turns, the engine's way (clockwise positive), from a cell toward each neighbour.
constexpr float kTowardRight = 0, kTowardLeft = 180, kTowardBelow = 90, kTowardAbove = -90;
}  // namespace

void FlowBoard::reset() {
    // Only the length is cleared; readers stop at the count in entry 0, so old indices behind it
    // do not matter. The board and looks stay as they are: loadRecord replaces those but leaves
    // paths alone, so a fresh level needs both calls.
    for (auto& path : paths) path[0] = 0;
    currentColour = 0;
    tail = 0;
}

void FlowBoard::load(int pack, int level) {
    Record record{};
    for (int r = 0; r < kRecordRows; ++r)
        for (int c = 0; c < kRecordColumns; ++c) record[r][c] = levelCell(pack, level, r, c);
    loadRecord(record);
}

void FlowBoard::loadRecord(const Record& record) {
    solution = record;
    board = Record{};
    board[0] = record[0];
    // A header that does not fit the record gives the empty board.
    if (rows() < 0 || rows() >= kRecordRows || columns() < 0 || columns() > kRecordColumns) board[0][0] = 0;
    if (rows() == 0 || columns() == 0) board[0][0] = board[0][1] = 0;
    for (int r = 1; r < kRecordRows; ++r) {
        for (int c = 0; c < kRecordColumns; ++c) {
            const std::int32_t v = record[r][c];
            // The header row is never compared: a dot in the bottom row looks only up and sideways.
            int same = 0;
            if (r >= 2 && record[r - 1][c] == v) ++same;
            if (r <= kRecordRows - 2 && record[r + 1][c] == v) ++same;
            if (c >= 1 && record[r][c - 1] == v) ++same;
            if (c <= kRecordColumns - 2 && record[r][c + 1] == v) ++same;
            // In a solved line of 3 3 3 with no other 3 beside it, the outer cells have one equal
            // neighbour and the middle has two, so just the ends become dots.
            board[r][c] = same == 1 ? v : 0;
        }
    }
    looks_ = {};
    for (int i = 0; i < cellCount(); ++i) looks_[i].dot = at(i) > 0;
}

bool FlowBoard::adjacent(int a, int b) const {
    if (!isCell(a) || !isCell(b)) return false;
    // Rows and columns are compared because plain indices wrap: with 5 columns, 4 and 5 are
    // consecutive but lie at opposite ends of two rows.
    const int ra = rowOf(a), rb = rowOf(b), ca = columnOf(a), cb = columnOf(b);
    return (ra == rb && std::abs(ca - cb) == 1) || (ca == cb && std::abs(ra - rb) == 1);
}

float FlowBoard::angleToward(int from, int to) const {
    if (rowOf(to) == rowOf(from)) return columnOf(to) > columnOf(from) ? kTowardRight : kTowardLeft;
    // Record rows rise up the screen, so the smaller row number lies below: going from row 2 to
    // row 1 gives 90.
    return rowOf(to) < rowOf(from) ? kTowardBelow : kTowardAbove;
}

bool FlowBoard::isIndexOnPath(int index) const {
    const auto& path = paths[currentColour];
    for (int k = 1; k <= path[0]; ++k)
        if (path[k] == index) return true;
    return false;
}

bool FlowBoard::isNeighbourToPath(int index) const {
    return adjacent(index, tail);
}

void FlowBoard::startFrom(int index) {
    if (!isCell(index)) return;
    currentColour = std::abs(at(index));
    removeCurGlow();
    if (at(index) > 0) {
        // The old path is cleared while its length is still known; setting the length to 1 first
        // would leave its other cells marked.
        removeCurPath();
        paths[currentColour][0] = 1;
        paths[currentColour][1] = index;
    } else if (at(index) < 0) {
        removeTail(index);
    }
    tail = index;
}

FlowBoard::Move FlowBoard::moveTo(int index) {
    if (currentColour == 0 || !isCell(index)) return Move::Ignored;
    if (index == tail || isIndexOnPath(index) || !isNeighbourToPath(index)) return Move::Ignored;
    const std::int32_t g = at(index);
    if (g > 0 && g != currentColour) return Move::Ignored;
    // Another colour's path gives way from this cell on. That empties the cell, so the test below
    // can claim it, while g keeps the old value for the join test.
    if (g < 0) removeTail(index, -g, true);

    auto& path = paths[currentColour];
    path[++path[0]] = index;
    if (at(index) == 0) at(index) = -currentColour;
    CellLook& from = looks_[tail];
    from.outgoing = true;
    from.outgoingAngle = angleToward(tail, index);
    from.outgoingColour = currentColour;
    CellLook& to = looks_[index];
    to.incoming = true;
    to.incomingAngle = angleToward(index, tail);
    to.incomingColour = currentColour;
    to.glow = false;
    tail = index;
    // g equals the current colour only at its other dot, as the start dot is on the path and was
    // refused above.
    if (g != currentColour) return Move::Extended;

    to.outgoing = false;
    // Must come before currentColour is cleared, since addCurGlow does nothing at 0; onCheck
    // therefore runs with the drag's colour still set.
    addCurGlow();
    currentColour = 0;
    return Move::Joined;
}

void FlowBoard::removeTail(int index, int colour, bool inclusive) {
    if (colour < 1 || colour > kMaxColour) return;
    auto& path = paths[colour];
    int at_ = 0;
    for (int k = 1; k <= path[0]; ++k)
        if (path[k] == index) at_ = k;
    if (at_ == 0) return;
    // Cutting a path of five at its third cell keeps three cells, or two when inclusive.
    const int keep = inclusive ? at_ - 1 : at_;
    for (int k = path[0]; k > keep; --k) {
        if (at(path[k]) < 0) at(path[k]) = 0;
        CellLook& look = looks_[path[k]];
        look.incoming = look.outgoing = look.glow = false;
    }
    path[0] = keep;
    if (keep >= 1) looks_[path[keep]].outgoing = false;
    if (keep <= 1) {
        // Only the start dot is left: the colour is cleared but counts as started.
        path[0] = 1;
        removePathForColor(colour);
    }
}

void FlowBoard::removePathForColor(int colour) {
    if (colour < 1 || colour > kMaxColour) return;
    const auto& path = paths[colour];
    for (int k = 1; k <= path[0]; ++k) {
        if (at(path[k]) < 0) at(path[k]) = 0;
        CellLook& look = looks_[path[k]];
        look.incoming = look.outgoing = look.glow = false;
    }
}

void FlowBoard::setColourOnPath(int colour) {
    const auto& path = paths[colour];
    for (int k = 1; k <= path[0]; ++k) {
        looks_[path[k]].glow = colour != 0;
        looks_[path[k]].glowColour = colour;
    }
}

void FlowBoard::addCurGlow() {
    if (currentColour == 0) return;
    setColourOnPath(currentColour);
    if (onCheck) onCheck();
}

void FlowBoard::removeCurGlow() {
    const auto& path = paths[currentColour];
    for (int k = 1; k <= path[0]; ++k) looks_[path[k]].glow = false;
}

void FlowBoard::touchEnded() {
    // After a join currentColour is already 0, so addCurGlow returns at once and onCheck is not
    // run a second time.
    if (currentColour != 0 && pathLength(currentColour) == 1)
        removePathForColor(currentColour);
    else
        addCurGlow();
}

bool FlowBoard::isComplete() const {
    if (cellCount() == 0) return false;
    for (int i = 0; i < cellCount(); ++i) {
        const CellLook& look = looks_[i];
        // A dot with one segment or a middle cell with two reaches 2; a loose tail has just its
        // incoming segment and fails.
        if (int(look.incoming) + int(look.outgoing) + int(look.dot) < 2) return false;
    }
    return true;
}

int FlowBoard::tipColour() const {
    for (int colour = 1; colour <= kMaxColour; ++colour) {
        if (pathLength(colour) != 0) continue;
        // A number that the level leaves out has no dot: no tip, whatever follows it.
        for (int i = 0; i < cellCount(); ++i)
            if (at(i) == colour) return colour;
        return 0;
    }
    return 0;
}

bool FlowBoard::showTip() {
    const int colour = tipColour();
    if (colour == 0) return false;
    int start = 0;
    while (at(start) != colour) ++start;
    startFrom(start);
    showTipFromRow(rowOf(start), columnOf(start));
    return true;
}

bool FlowBoard::qualifies(int row, int column, int colour) const {
    if (solution[row][column] != colour) return false;
    const std::int32_t b = board[row][column];
    // Cells already on this colour's path are refused; another colour's path cell is accepted,
    // because moveTo will cut that path.
    return b == 0 || b == colour || (b < 0 && b != -colour);
}

void FlowBoard::showTipFromRow(int row, int column) {
    if (row < 1 || row > rows() || column < 0 || column >= columns()) return;
    // The walk ends with the drag, when the colour's other dot is reached.
    while (currentColour != 0) {
        const int colour = solution[row][column];
        const int neighbours[3][2] = {{row - 1, column}, {row + 1, column}, {row, column - 1}};
        const bool inside[3] = {row > 1, row<rows(), column> 0};
        // Neighbours in other rows and to the left are walked by recursion, a step right by the
        // outer loop. A join in an inner walk sets currentColour to 0, which ends the walks around
        // it too.
        for (int k = 0; k < 3 && currentColour != 0; ++k) {
            const auto [r, c] = neighbours[k];
            if (!inside[k] || !qualifies(r, c, colour) || isIndexOnPath(indexOf(r, c))) continue;
            // Only a cell that the path took is walked on from: a cell it could not take is never a step.
            if (moveTo(indexOf(r, c)) == Move::Ignored) continue;
            showTipFromRow(r, c);
        }
        if (currentColour == 0 || column >= columns() - 1) return;
        if (!qualifies(row, column + 1, colour) || isIndexOnPath(indexOf(row, column + 1))) return;
        if (moveTo(indexOf(row, column + 1)) == Move::Ignored) return;
        ++column;
    }
}

}  // namespace flow
