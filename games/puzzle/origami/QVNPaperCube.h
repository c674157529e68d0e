#pragma once
// One paper square of the origami grid. A fill waits on the square for its ring's delay, then a new square of the
// new colour takes its place beneath it while this one folds away over it.
#include <vector>

#include "engine/scene/Sprite.h"

class QVNPuzzleLayer;

class QVNPaperCube : public engine::Sprite {
public:
    // A square of the paper picture ("ORIKAMI_TEXTURE_FILE_FOR_PAPER") tinted with its palette colour; null (with a
    // log line) when the picture cannot be loaded.
    static QVNPaperCube* create(int row, int col, int colour);
    QVNPaperCube(int row, int col, int colour) : row_(row), col_(col), colour_(colour) {}
    bool init() override;

    int row() const { return row_; }
    int col() const { return col_; }
    int colour() const { return colour_; }
    bool isColor(int colour) const { return colour_ == colour; }

    // Queues a fill of the colour that folds the square after `delay` seconds; nothing when it has that colour.
    void fillColor(int colour, float delay);
    // Re-colours at once and tints to the new colour over `duration` after `delay`, dropping every queued fill;
    // nothing when it has that colour.
    void fillColor(int colour, float delay, float duration);
    // Drops every queued fill without running it.
    void cancelFills();
    bool hasQueuedFills() const { return !queued_.empty(); }

    // The shared size of a cell and the time of one ring, set by the grid that is being built.
    static void setSize(engine::Size size) { cellSize_ = size; }
    static engine::Size cellSize() { return cellSize_; }
    static void setActionTime(float seconds) { actionTime_ = seconds; }

    // Used by the fill.
    int distance = 0;
    bool visited = false;

    // The action tag of queued fills, so that they can be found and stopped.
    static constexpr int kQueuedFillTag = 4401;

private:
    struct QueuedFill {
        int colour = 0;
        bool due = false;
    };
    // The fold: the first due fill gives the colour; the grid puts the new square in place.
    void actionFill();
    QVNPuzzleLayer* grid() const;

    int row_, col_, colour_;
    std::vector<QueuedFill> queued_;

    static inline engine::Size cellSize_{};
    static inline float actionTime_ = 0.3f;
};
