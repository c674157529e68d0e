/*
 * Checks each coordinate against its range, then folds all four into one flat index: pack 2, level
 * 1, row 1, column 0 gives 24015.
 */
#include "games/puzzle/flow/FlowLevelTable.h"

namespace flow {

std::int32_t levelCell(int pack, int level, int row, int column) {
    if (pack < 1 || pack > kPacks || level < 1 || level > kLevelsPerPack) return 0;
    if (row < 0 || row >= kRecordRows || column < 0 || column >= kRecordColumns) return 0;
    return flowLevelTable[(pack - 1) * kPackEntries + (level - 1) * kRecordEntries + row * kRecordColumns + column];
}

}  // namespace flow
