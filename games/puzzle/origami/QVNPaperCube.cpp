/*
 * Draws one square of the grid and times its change of colour. A fill waits in the square's queue
 * beside a delayed action; when the delay ends the square drops its queue and asks the parent grid
 * to put a new square in its place. The cell size is shared by all squares and must be set before
 * one is created.
 */
#include "games/puzzle/origami/QVNPaperCube.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/render/TextureCache.h"
#include "framework/settings/ZUBSettings.h"
#include "framework/utils/ZUBUtils.h"
#include "games/puzzle/origami/QVNDictLevels.h"
#include "games/puzzle/origami/QVNPuzzleLayer.h"

using namespace engine;

namespace {

std::string picturePath(const std::string& name) {
    const std::string file = ZUBUtils::fileImgExt(name);
    // A file that is not found keeps its bare name, so the failure shows when the texture is
    // loaded.
    return ZUBUtils::getFilePath(file).value_or(file);
}

}  // namespace

QVNPaperCube* QVNPaperCube::create(int row, int col, int colour) {
    return make<QVNPaperCube>(row, col, colour);
}

bool QVNPaperCube::init() {
    if (!Sprite::init()) return false;
    const std::string name =
        ZUBSettings::sharedZUBSettings()->valueForKey("ORIKAMI_TEXTURE_FILE_FOR_PAPER", "paper_cube");
    Texture* texture = TextureCache::shared().addImage(picturePath(name));
    if (!texture) {
        logWarning("origami: the paper picture {} is missing", name);
        return false;
    }
    setTexture(texture);
    setPictureName(Sprite::pictureNameOf(name));
    const Size image = contentSize();
    // Neighbours are turned and mirrored against each other, so that the paper's grain makes a weave.
    const bool oddRow = row_ % 2 != 0, oddCol = col_ % 2 != 0;
    setFlippedX(oddRow);
    setFlippedY(oddCol);
    // Even rows are never turned. In an odd row the even columns get a quarter turn and a mirror
    // in x, the odd columns both mirrors and no turn.
    const bool turned = oddRow && !oddCol;
    setRotation(turned ? 90.f : 0.f);
    if (image.width > 0 && image.height > 0) {
        // A quarter turn lays the picture's x axis along the cell's height. For a 40 by 60 cell
        // and a 20 by 20 picture, x is scaled by 3 and y by 2.
        if (turned) {
            setScaleX(cellSize_.height / image.height);
            setScaleY(cellSize_.width / image.width);
        } else {
            setScaleX(cellSize_.width / image.width);
            setScaleY(cellSize_.height / image.height);
        }
    }
    setColor(QVNDictLevels::getInstance()->getColor(colour_));
    return true;
}

QVNPuzzleLayer* QVNPaperCube::grid() const {
    return dynamic_cast<QVNPuzzleLayer*>(parent());
}

void QVNPaperCube::fillColor(int colour, float delay) {
    if (isColor(colour)) return;
    queued_.push_back({.colour = colour});
    // The action keeps an index, not a pointer, because a later push_back may move the queue's
    // elements.
    const std::size_t index = queued_.size() - 1;
    // The parameter hides the function of the same name, so the call is qualified.
    Action* fold = sequence(engine::delay(delay), call([this, index] {
                                if (index < queued_.size()) queued_[index].due = true;
                                actionFill();
                            }));
    fold->setTag(kQueuedFillTag);
    runAction(fold);
}

void QVNPaperCube::actionFill() {
    const auto due = std::find_if(queued_.begin(), queued_.end(), [](const QueuedFill& f) { return f.due; });
    if (due == queued_.end()) return;
    // Copied first: cancelFills empties the queue and with it the element that due points to.
    const int colour = due->colour;
    cancelFills();
    if (QVNPuzzleLayer* layer = grid()) layer->beginFold(this, colour);
}

void QVNPaperCube::cancelFills() {
    while (actionByTag(kQueuedFillTag)) stopActionByTag(kQueuedFillTag);
    queued_.clear();
}

void QVNPaperCube::fillColor(int colour, float delay, float duration) {
    if (isColor(colour)) return;
    stopAllActions();
    queued_.clear();
    // The colour number changes at once and only the tint takes time, so isColor already answers
    // for the new colour.
    colour_ = colour;
    runAction(sequence(engine::delay(delay), tintTo(duration, QVNDictLevels::getInstance()->getColor(colour))));
}
