/*
 * Builds the grid of squares for a level, spreads a colour through a region and reports when the
 * last fold is over. changeColor searches the region and gives each square a delayed fill; when
 * the delay ends the square calls beginFold, which swaps in a new square, and the old one calls
 * endFold after its animation. The grid vector holds the square that counts in each cell, while
 * squares still folding are kept in a second list. resetLevel cuts all of this short and tints the
 * existing squares back.
 */
#include "games/puzzle/origami/QVNPuzzleLayer.h"

#include <algorithm>
#include <deque>

#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/scene/Animation.h"
#include "framework/settings/ZUBSettings.h"
#include "framework/utils/ZUBUtils.h"
#include "games/puzzle/origami/QVNDictLevels.h"
#include "games/puzzle/origami/QVNPaperCube.h"

using namespace engine;

namespace {

ZUBSettings& settings() {
    return *ZUBSettings::sharedZUBSettings();
}

// The fold's frames: "ORIKAMI_SPRITE_FRAME" numbered from 1 to "ORIKAMI_COUNT_SPRITE_FRAME".
std::vector<std::string> foldFrames() {
    const std::string stem = settings().valueForKey("ORIKAMI_SPRITE_FRAME", "paper_cube");
    int count = settings().integerForKey("ORIKAMI_COUNT_SPRITE_FRAME", 4);
    // A fold of more frames than this is a mistake in the settings, not an animation.
    constexpr int kMostFrames = 64;
    if (count < 0 || count > kMostFrames) {
        logWarning("origami: a fold of {} frames is not shown", count);
        count = 0;
    }
    std::vector<std::string> files;
    for (int i = 1; i <= count; ++i) {
        // Frame numbers follow the stem directly: the defaults give paper_cube1 to paper_cube4,
        // each completed by fileImgExt.
        const std::string file = ZUBUtils::fileImgExt(stem + std::to_string(i));
        files.push_back(ZUBUtils::getFilePath(file).value_or(file));
    }
    return files;
}

}  // namespace

QVNPuzzleLayer* QVNPuzzleLayer::create(int level, Size size) {
    auto* grid = new QVNPuzzleLayer();
    if (grid->init(level, size)) {
        grid->autorelease();
        return grid;
    }
    delete grid;
    return nullptr;
}

bool QVNPuzzleLayer::init(int level, Size size) {
    if (!Sprite::init()) return false;
    actionTime_ = settings().floatForKey("ORIKAMI_DELAY_TIME_FOR_CHANGE_COLOR", 0.3f);
    // Written as a negation so that NaN is refused too, as every comparison with it is false.
    if (!(actionTime_ >= 0) || actionTime_ > 60) {
        logWarning("origami: a ring time of {} s is out of range; 0.3 s is used", actionTime_);
        actionTime_ = 0.3f;
    }
    QVNPaperCube::setActionTime(actionTime_);
    setContentSize(size);
    QVNDataLevel data;
    if (!QVNDictLevels::getInstance()->initPuzzle(data, level)) return false;
    rows_ = data.rows();
    cols_ = data.cols();
    maxSteps_ = data.maxSteps();
    // The cell size must be in place before createLevel, because each square scales its picture to
    // it in init. A 320 by 200 layer with 16 columns and 10 rows has cells of 20 by 20.
    QVNPaperCube::setSize({size.width / static_cast<float>(cols_), size.height / static_cast<float>(rows_)});
    createLevel(data);
    // createLevel empties the grid when a square cannot be made, so a size of 0 here means failure
    // and create deletes the layer.
    return static_cast<int>(grid_.size()) == rows_ * cols_;
}

void QVNPuzzleLayer::createLevel(const QVNDataLevel& data) {
    grid_.assign(static_cast<std::size_t>(rows_ * cols_), nullptr);
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < cols_; ++c) {
            // Squares are made row by row, left to right, because tileSquare reads the square to
            // the left or, in column 0, the one above.
            QVNPaperCube* square = QVNPaperCube::create(r, c, data.getDataColor(r, c));
            if (!square) {
                grid_.clear();
                return;
            }
            addChild(square);
            tileSquare(square, r, c);
            *getPointerToPaper(r, c) = square;
        }
}

void QVNPuzzleLayer::tileSquare(QVNPaperCube* square, int row, int col) {
    // Squares are laid edge to edge from their real bounding boxes, with y growing upwards. In a
    // layer 100 high with cells 50 high, row 0 has its centre at 75 and its lower edge at 50, so
    // row 1 has its centre at 25.
    const Rect box = square->boundingBox();
    const float halfW = box.size.width / 2, halfH = box.size.height / 2;
    if (col == 0) {
        const float top = row == 0 ? contentSize().height : getPaper(row - 1, 0)->boundingBox().origin.y;
        square->setPosition(halfW, top - halfH);
    } else {
        const QVNPaperCube* before = getPaper(row, col - 1);
        const Rect left = before->boundingBox();
        square->setPosition(left.origin.x + left.size.width + halfW, before->position().y);
    }
}

QVNPaperCube* QVNPuzzleLayer::getPaper(int row, int col) const {
    if (row < 0 || col < 0 || row >= rows_ || col >= cols_ || grid_.empty()) return nullptr;
    // Row-major: with 16 columns, row 2, column 3 is element 35.
    return grid_[static_cast<std::size_t>(row * cols_ + col)];
}

// Gives the cell itself rather than its square, so that beginFold can replace the square in the
// grid. The pointer holds only while the grid vector keeps its storage.
QVNPaperCube** QVNPuzzleLayer::getPointerToPaper(int row, int col) {
    if (row < 0 || col < 0 || row >= rows_ || col >= cols_ || grid_.empty()) return nullptr;
    return &grid_[static_cast<std::size_t>(row * cols_ + col)];
}

bool QVNPuzzleLayer::isPaperInColor(int colour, int row, int col) const {
    const QVNPaperCube* square = getPaper(row, col);
    return square && square->isColor(colour);
}

bool QVNPuzzleLayer::onClick(Vec2 worldPoint, int& row, int& col) const {
    const Vec2 point = convertToNodeSpace(worldPoint);
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < cols_; ++c)
            if (const QVNPaperCube* square = getPaper(r, c); square && square->boundingBox().contains(point)) {
                row = r;
                col = c;
                return true;
            }
    row = -1;
    return false;
}

void QVNPuzzleLayer::changeColor(int colour, int row, int col) {
    QVNPaperCube* square = getPaper(row, col);
    // A square that already has the colour starts nothing; otherwise the region would be filled
    // with its own colour.
    if (!square || square->isColor(colour)) return;
    BFSFillColor(square, square->colour(), colour);
}

void QVNPuzzleLayer::BFSFillColor(QVNPaperCube* start, int source, int target) {
    // The marks live on the squares and remain from the last search, so they are cleared before
    // each one.
    for (QVNPaperCube* square : grid_) square->visited = false, square->distance = 0;
    // The distance starts at 1, so the tapped square waits too. With a ring time of 0.3 s it folds
    // after 0.3 s, its neighbours after 0.6 s and the next ring after 0.9 s.
    start->distance = 1;
    start->visited = true;
    std::deque<QVNPaperCube*> queue{start};
    // Above, below, left, right.
    constexpr int kSteps[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    while (!queue.empty()) {
        QVNPaperCube* taken = queue.front();
        queue.pop_front();
        for (const auto& step : kSteps) {
            QVNPaperCube* next = getPaper(taken->row() + step[0], taken->col() + step[1]);
            if (!next || next->visited) continue;
            // Marked before the colour test, so a square of another colour is looked at only once
            // and a matching one is queued only once.
            next->visited = true;
            if (!next->isColor(source)) continue;
            next->distance = taken->distance + 1;
            queue.push_back(next);
        }
        // This only queues the fill. The square keeps its source colour until it folds, so the
        // search still sees the region as it was.
        taken->fillColor(target, static_cast<float>(taken->distance) * actionTime_);
    }
}

void QVNPuzzleLayer::beginFold(QVNPaperCube* old, int colour) {
    QVNPaperCube** slot = getPointerToPaper(old->row(), old->col());
    // Only the square that holds the cell may start a fold; one that was already replaced is
    // ignored.
    if (!slot || *slot != old) return;
    QVNPaperCube* fresh = QVNPaperCube::create(old->row(), old->col(), colour);
    // Without a new square the old one stays in its cell and keeps its colour.
    if (!fresh) return;
    fresh->setPosition(old->position());
    // One level below the old square, so that the fold plays above it. Successive folds of a cell
    // give 0, -1, -2 and so on.
    addChild(fresh, old->zOrder() - 1);
    *slot = fresh;
    folding_.push_back(old);
    ++runningFolds_;

    // The old square folds away over the new one, in its own colour.
    const std::vector<std::string> frames = foldFrames();
    // The whole fold lasts one ring time: 4 frames in 0.3 s are 0.075 s each. Without frames a
    // plain delay takes the same time, so endFold still comes.
    const float perFrame = frames.empty() ? 0 : actionTime_ / static_cast<float>(frames.size());
    Animation* animation = Animation::createWithFiles(frames, Rect({0, 0}, old->contentSize()), perFrame);
    FiniteAction* fold = animation->frames().empty() ? static_cast<FiniteAction*>(engine::delay(actionTime_))
                                                     : Animate::create(animation);
    old->runAction(sequence(fold, call([this, old] { endFold(old); })));
}

void QVNPuzzleLayer::endFold(QVNPaperCube* old) {
    const auto it = std::find(folding_.begin(), folding_.end(), old);
    // A square no longer in the list was dropped by a reset; counting it again would take the
    // number of running folds below zero.
    if (it == folding_.end()) return;
    folding_.erase(it);
    --runningFolds_;
    // The check may leave the screen, so the old square goes first.
    old->removeFromParent();
    if (runningFolds_ == 0 && onFoldsEnded) onFoldsEnded();
}

// Queues are looked for only on squares in the grid, since actionFill empties a square's queue
// before it starts to fold.
bool QVNPuzzleLayer::hasFillsInFlight() const {
    return runningFolds_ > 0 ||
           std::any_of(grid_.begin(), grid_.end(), [](const QVNPaperCube* s) { return s->hasQueuedFills(); });
}

bool QVNPuzzleLayer::isPuzzleComplete() const {
    const QVNPaperCube* first = getPaper(0, 0);
    if (!first) return false;
    // Colours change when a fold begins, not when a fill is queued, so during a spread the answer
    // is about the squares replaced so far.
    return std::all_of(grid_.begin(), grid_.end(), [&](const QVNPaperCube* s) { return s->isColor(first->colour()); });
}

void QVNPuzzleLayer::resetLevel(int level) {
    // Fills in flight end here: queued ones are dropped and folding squares leave at once.
    for (QVNPaperCube* square : grid_) square->cancelFills();
    // The list is taken over and emptied before the squares leave, so an endFold for one of them
    // finds nothing and onFoldsEnded is not called by a reset.
    const std::vector<QVNPaperCube*> folding = std::move(folding_);
    folding_.clear();
    runningFolds_ = 0;
    for (QVNPaperCube* old : folding) old->removeFromParent();

    QVNDataLevel data;
    // The squares are reused, not rebuilt, so the level must have the same rows and columns as the
    // grid.
    if (QVNDictLevels::getInstance()->initPuzzle(data, level) && data.rows() == rows_ && data.cols() == cols_) {
        for (int r = 0; r < rows_; ++r)
            for (int c = 0; c < cols_; ++c) getPaper(r, c)->fillColor(data.getDataColor(r, c), 0, actionTime_);
    } else {
        logWarning("origami: level {} cannot be read again, so the grid stays as it is", level);
    }
    // Called as soon as the tints have started, not when they end, and also when the level could
    // not be read.
    if (onResetDone) onResetDone();
}
