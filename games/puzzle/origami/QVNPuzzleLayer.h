#pragma once
// The origami grid: rows × columns paper squares tiling the layer's content, row 0 at the top. A fill spreads
// from the tapped square through its region one ring per action time; every square folds over to show its new
// colour. The grid keeps the count of folds in flight itself, so nothing of a fill outlives the grid.
#include <functional>
#include <vector>

#include "engine/scene/Sprite.h"
#include "games/puzzle/origami/QVNDataLevel.h"

class QVNPaperCube;

class QVNPuzzleLayer : public engine::Sprite {
public:
    // The grid of level `level` of the loaded world in `size`; null (with the reason in the log) when the level
    // cannot be played or its paper picture is missing.
    static QVNPuzzleLayer* create(int level, engine::Size size);
    bool init(int level, engine::Size size);

    // Heard when the last fold in flight ends, and when a reset has put every square back.
    std::function<void()> onFoldsEnded;
    std::function<void()> onResetDone;

    int rows() const { return rows_; }
    int cols() const { return cols_; }
    int maxSteps() const { return maxSteps_; }
    float actionTime() const { return actionTime_; }
    int runningFolds() const { return runningFolds_; }
    // Whether any fill still waits or folds.
    bool hasFillsInFlight() const;

    QVNPaperCube* getPaper(int row, int col) const;
    QVNPaperCube** getPointerToPaper(int row, int col);
    bool isPaperInColor(int colour, int row, int col) const;
    // The square under a point of the world: true with its row and column, else false with the row at −1.
    bool onClick(engine::Vec2 worldPoint, int& row, int& col) const;
    // Re-colours the region of the square with the target colour, ring by ring.
    void changeColor(int colour, int row, int col);
    // Every square has the colour of the top-left square.
    bool isPuzzleComplete() const;
    // Cancels every fill in flight and gives each square its level colour again; then onResetDone.
    void resetLevel(int level);

    // The squares call these as their folds start and end.
    void beginFold(QVNPaperCube* old, int colour);
    void endFold(QVNPaperCube* old);

private:
    void createLevel(const QVNDataLevel& data);
    void BFSFillColor(QVNPaperCube* start, int source, int target);
    void tileSquare(QVNPaperCube* square, int row, int col);

    int rows_ = 10, cols_ = 16, maxSteps_ = 1;
    float actionTime_ = 0.3f;
    int runningFolds_ = 0;
    std::vector<QVNPaperCube*> grid_;
    // Squares folding away, out of the grid but still on the layer until their fold ends.
    std::vector<QVNPaperCube*> folding_;
};
