#pragma once
// One origami level as a grid of colour numbers, read from the level's text: numbers separated by "," or a line
// feed, row by row from the top row, left to right.
#include <cstdint>
#include <string_view>
#include <vector>

class QVNDataLevel {
public:
    // The largest grid a level may ask for; larger sizes are refused as malformed.
    static constexpr int kMaxSide = 64;

    QVNDataLevel() = default;

    void setRows(int rows) { rows_ = rows; }
    void setCols(int cols) { cols_ = cols; }
    void setMaxSteps(int steps) { maxSteps_ = steps; }

    // Frees any previous grid, takes the three numbers and parses the text into a grid of rows × columns. Cells
    // that the text does not reach hold 0. A size below 1 or above kMaxSide gives no grid (and false).
    bool setData(int maxSteps, int rows, int cols, std::string_view text);
    // The colour number at a cell; −1 without data or outside the grid.
    int getDataColor(int row, int col) const;
    void deleteData();

    bool hasData() const { return !data_.empty(); }
    int rows() const { return rows_; }
    int cols() const { return cols_; }
    int maxSteps() const { return maxSteps_; }
    // How many cells the text filled before its values ran out (at most rows × columns).
    int valuesRead() const { return valuesRead_; }

private:
    int rows_ = -1, cols_ = -1, maxSteps_ = 0;
    int valuesRead_ = 0;
    std::vector<std::int32_t> data_;
};
