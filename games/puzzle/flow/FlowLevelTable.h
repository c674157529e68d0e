#pragma once
// The 800 flow levels that ship with the app: 8 packs of 100 levels, one record per level, read in place.
//
// A record is 16 rows of 15 signed 32-bit entries. Row 0 is the header (rows, columns, then zeros); rows 1 to 15
// hold the solution, the colour number (1 to 15) of every board cell, 0 outside the board. Record row 1 is the
// bottom row on screen, column 0 the left column.
#include <cstdint>

namespace flow {

constexpr int kPacks = 8;
constexpr int kLevelsPerPack = 100;
constexpr int kRecordRows = 16;
constexpr int kRecordColumns = 15;
constexpr int kRecordEntries = kRecordRows * kRecordColumns;
constexpr int kPackEntries = kLevelsPerPack * kRecordEntries;
constexpr int kTableEntries = kPacks * kPackEntries;
// The most colours a level has, and the most cells of a board.
constexpr int kMaxColour = 15;
constexpr int kMaxCells = kRecordColumns * kRecordColumns;

// Made by the build from the committed level file.
extern const std::int32_t flowLevelTable[kTableEntries];

// Entry (row, column) of the record of a pack (1 to 8) and level (1 to 100); 0 for a pack, level, row or column
// outside the table, so that such a level reads as an empty board.
std::int32_t levelCell(int pack, int level, int row, int column);

}  // namespace flow
