/*
 * Parses a level's text into a flat row-by-row array in a single pass and looks colours up in it.
 * Each setData starts by clearing the old grid, so a refused size leaves no data behind.
 */
#include "games/puzzle/origami/QVNDataLevel.h"

#include <limits>

#include "engine/core/Log.h"

bool QVNDataLevel::setData(int maxSteps, int rows, int cols, std::string_view text) {
    deleteData();
    maxSteps_ = maxSteps;
    rows_ = rows;
    cols_ = cols;
    if (rows < 1 || cols < 1 || rows > kMaxSide || cols > kMaxSide) {
        engine::logWarning("origami: a level of {} × {} squares cannot be built", rows, cols);
        return false;
    }
    data_.assign(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols), 0);

    // A value past the range of a colour number stays pinned there rather than wrapping round.
    constexpr std::int64_t kPinned = std::numeric_limits<std::int32_t>::max();
    std::int64_t value = 0;
    int r = 0, c = 0;
    bool pending = false;
    const auto store = [&](int row, int col) {
        data_[static_cast<std::size_t>(row * cols_ + col)] = static_cast<std::int32_t>(value);
    };
    for (const char ch : text) {
        if (ch == ',' || ch == '\n') {
            // Values beyond the last row are read but dropped, which keeps the writes inside the
            // array.
            if (r < rows_) {
                store(r, c);
                ++valuesRead_;
            }
            value = 0;
            pending = false;
            if (++c >= cols_) c = 0, ++r;
            continue;
        }
        // Every other character counts as a digit, as the level format has always read it.
        value = value * 10 + (static_cast<unsigned char>(ch) - '0');
        if (value > kPinned) value = kPinned;
        if (value < -kPinned) value = -kPinned;
        pending = true;
    }
    // A text need not end with a separator: in 1,2,3,4 for a 2 × 2 grid the 4 is still pending
    // here and goes to the last cell.
    if (pending) {
        store(rows_ - 1, cols_ - 1);
        if (r < rows_) ++valuesRead_;
    }
    return true;
}

int QVNDataLevel::getDataColor(int row, int col) const {
    // After a refused size rows_ and cols_ still hold it, so the empty array must be tested too.
    if (data_.empty() || row < 0 || col < 0 || row >= rows_ || col >= cols_) return -1;
    return data_[static_cast<std::size_t>(row * cols_ + col)];
}

void QVNDataLevel::deleteData() {
    data_.clear();
    valuesRead_ = 0;
}
