// The bomb, the solve and the shuffle: their buttons, their popups and what each does to the board.
#include "engine/actions/Actions.h"
#include "screens/quiz/LayerQuiz.h"
#include "screens/quiz/LayerQuizParts.h"

using namespace engine;
using namespace quiz::screen;

// Passes over a tool that does not exist. With dim the buttons are faded as well as switched off,
// as revealLetters asks for; without it they merely stop answering.
void LayerQuiz::toolsOff(bool dim) {
    for (MenuItemSprite* tool : {bomb_, solve_, shuffle_})
        if (tool) disableQuizButton(tool, dim);
}

void LayerQuiz::enableTools() {
    for (MenuItemSprite* tool : {bomb_, solve_, shuffle_})
        if (tool) enableQuizButton(tool);
}

void LayerQuiz::disableTools() {
    toolsOff(false);
}

// Besides switching the button off, this ends the pulse of the bomb or the solve. The loop may be
// cut at any point of a swing, so size and angle are put back by hand: the size is borrowed from
// shuffle_, which enableQuizButton gives no pulse, and the angle returns to 0. Without dim the
// opacity stays as it was.
void LayerQuiz::disableQuizButton(MenuItemSprite* item, bool dim) {
    if (!item) return;
    item->setEnabled(false);
    if (dim) item->setOpacity(config_->disabledButtonOpacity);
    if (item == bomb_ || item == solve_) {
        item->stopAllActions();
        if (shuffle_) item->setScale(shuffle_->scale());
        item->setRotation(0);
    }
}

// May end by disabling instead: once completed_ is set, or for the bomb while the board has no
// letter to remove, the button is handed to disableQuizButton and dimmed.
void LayerQuiz::enableQuizButton(MenuItemSprite* item) {
    if (!item) return;
    if (completed_ || (item == bomb_ && board_.lettersToRemove(quiz::drawFigure).empty())) {
        disableQuizButton(item, true);
        return;
    }
    if (item == bomb_ || item == solve_) {
        item->stopAllActions();
        if (shuffle_) item->setScale(shuffle_->scale());
        item->setRotation(0);
        if (bomb_) animateSpecialButton(bomb_);
        if (solve_) animateSpecialButton(solve_);
    }
    item->setEnabled(true);
    item->setOpacity(255);
}

// Loops a pause, a swell, a shrink and a second pause, wobbling during both scalings. Five turns
// of 0.1 * a fill exactly the a / 2 of a scaling, so size and angle finish together. The scale
// found at the call becomes the size the pulse returns to, which is why the button being enabled
// has its size restored first.
void LayerQuiz::animateSpecialButton(MenuItemSprite* button) {
    const QuizSettings& c = *config_;
    if (!c.specialActive || !button) return;
    reorderChild(toolMenu_, 0);
    toolMenu_->reorderChild(button, 0);
    button->stopAllActions();
    const float a = c.specialDuration, s = button->scale(), angle = c.specialAngle;
    // Half of the drawn wait, because the pause that ends one round joins the pause that starts
    // the next. With limits of 2 and 4 and a draw of 0.5 the wait is 3, so p is 1.5.
    const float p = static_cast<float>((c.specialMin + (c.specialMax - c.specialMin) * quiz::drawFigure()) * 0.5);
    auto turns = [&] {
        return sequence(rotateTo(0.1f * a, angle), rotateTo(0.1f * a, -angle), rotateTo(0.1f * a, angle),
                        rotateTo(0.1f * a, -angle), rotateTo(0.1f * a, 0));
    };
    button->runAction(repeatForever(sequence(delay(p), together(scaleTo(a / 2, c.specialScale * s), turns()),
                                             together(scaleTo(a / 2, s), turns()), delay(p))));
}

// Asks before acting. The price is kept in pendingPrice_ and shown from there; payment is tried
// later, when answerPopup receives OK.
void LayerQuiz::btnBombCallBack(MenuItem*) {
    disableTouches();
    pendingPrice_ = config_->bombPrice;
    ZUBPopUp::showPopupWithCoins(kPopupBomb, this, config_->unlockColour, "Remove letters",
                                 "Do you want to remove\nsome letters for", ZUBPopUp::kButtonsBoth,
                                 ZUBPopUp::kAlignCentre, pendingPrice_, 1, {0, 0});
}

void LayerQuiz::btnSolveCallBack(MenuItem*) {
    disableTouches();
    pendingPrice_ = config_->solvePrice;
    ZUBPopUp::showPopupWithCoins(kPopupSolve, this, config_->unlockColour, "Show correct letters",
                                 "Do you want to reveal\nsome correct letters for", ZUBPopUp::kButtonsBoth,
                                 ZUBPopUp::kAlignCentre, pendingPrice_, 1, {0, 0});
}

// A button other than OK leaves board and coins alone. For OK the order is check, pay, act, and a
// payment that returns false stops before the board is touched.
void LayerQuiz::answerPopup(int popupId, int button) {
    if (button != ZUBPopUp::kButtonOK) return;
    if (popupId == kPopupBomb) {
        // Nothing is charged when there is nothing left to remove.
        if (board_.lettersToRemove(quiz::drawFigure).empty()) return;
        if (payPendingPrice()) removeLetters();
    } else if (popupId == kPopupSolve) {
        // Nor for a solve that can place nothing.
        if (board_.nextSolveStep(quiz::drawFigure).kind == quiz::Board::SolveStep::Kind::Nothing) return;
        if (payPendingPrice()) revealLetters();
    }
}

void LayerQuiz::removeLetters() {
    const QuizSettings& c = *config_;
    const std::vector<int> candidates = board_.lettersToRemove(quiz::drawFigure);
    if (candidates.empty()) return;
    const int n = static_cast<int>(tiles_.size());
    // With 12 tiles and a share of 0.3 this is 3.6, rounded to 4. The lower bound removes one
    // letter even for a tiny share, and keeps k positive for its conversion to size_t below, where
    // a negative number would become a huge count.
    const int k = std::max(1, roundHalfAway(c.bombShare * n));
    const float d = c.bombDuration;
    playSound(c.bombSound);
    disableTouches();
    // The lock outlasts the closing of the gaps, which takes d: for d = 0.5 the tiles glide for
    // 0.5 seconds and touches return after 0.6.
    runAction(sequence(delay(1.2f * d), call([this] { enableTouches(); })));

    std::vector<int> chosen(candidates.begin(), candidates.begin() + std::min<std::size_t>(candidates.size(), k));
    std::vector<Vec2> saved;
    for (Sprite* tile : tiles_) saved.push_back(tile->position());
    for (int t : chosen) {
        Sprite* tile = tiles_[static_cast<std::size_t>(t)];
        // The box must be read before removeTiles, since t is a tile number from before the
        // removal.
        const int box = board_.tiles()[static_cast<std::size_t>(t)].box;
        if (box != quiz::Board::kNone) {
            // Its letter leaves its box: the blast goes off there, in the box's colour, and the tile is then the
            // keyboard's again.
            Sprite* target = boxes_[static_cast<std::size_t>(box)];
            boxLabels_[static_cast<std::size_t>(box)]->setOpacity(0);
            boxLabels_[static_cast<std::size_t>(box)]->setString(" ");
            const Vec2 home = tile->position();
            tile->setColor(target->color());
            tile->setPosition(target->position());
            animateBombEffect(tile, d);
            tile->setColor(c.tileColour);
            tile->setPosition(home);
        } else {
            animateBombEffect(tile, d);
        }
        // The tile drops out of tiles_ below but is not detached from the layer here, so the tag
        // sets it apart from the tiles still in play.
        tile->setTag(kRemovedTileTag);
    }
    // Indexed by the old tile number, with kNone for a removed tile. Survivors are copied in their
    // old order, because tiles_[i], tileLabels_[i] and board_.tiles()[i] must go on meaning the
    // same letter: when tile 1 of four goes, old 0, 2 and 3 become 0, 1 and 2.
    const std::vector<int> renumber = board_.removeTiles(chosen);
    std::vector<Sprite*> tiles;
    std::vector<Label*> labels;
    std::vector<Vec2> from;
    for (std::size_t i = 0; i < tiles_.size(); ++i) {
        if (renumber[i] == quiz::Board::kNone) continue;
        tiles.push_back(tiles_[i]);
        labels.push_back(tileLabels_[i]);
        from.push_back(saved[i]);
    }
    tiles_ = std::move(tiles);
    tileLabels_ = std::move(labels);
    // The keyboard closes its gaps.
    for (std::size_t i = 0; i < tiles_.size(); ++i) {
        const Vec2 to = slots_[static_cast<std::size_t>(board_.tiles()[i].slot)];
        tiles_[i]->setPosition(from[i]);
        tiles_[i]->runAction(moveTo(d, to));
    }
    syncTags();
}

void LayerQuiz::revealLetters() {
    const QuizSettings& c = *config_;
    const std::vector<int> letters = board_.answerTiles();
    if (letters.empty()) return;
    // At least one letter, whatever the maximum says: a maximum below 1 would make the flights' time scale
    // infinite or negative.
    const int n = std::max(1, std::min(roundHalfAway(c.solveShare * static_cast<double>(letters.size())), c.solveMax));
    // With six letters, a share of 0.5 and a maximum of 2, n is 2 and a flight takes a third of
    // its usual time.
    timeScale_ = 1.0f / static_cast<float>(n + 1);
    lettersLeft_ = n;
    solving_ = true;
    disableTouches();
    safety_ = 100;
    toolsOff(true);
    playSound(c.solveSound);
    revealLettersProcess();
}

// Takes one step and schedules itself for the next until done. A Place step uses up one of
// lettersLeft_; an Empty step takes a tile out of a box and costs none, so clearing boxes does not
// reduce the number of letters revealed.
void LayerQuiz::revealLettersProcess() {
    disableTouches();
    const quiz::Board::SolveStep step = board_.nextSolveStep(quiz::drawFigure);
    if (step.kind == quiz::Board::SolveStep::Kind::Place) {
        const QuizSettings& c = *config_;
        Sprite* box = boxes_[static_cast<std::size_t>(step.box)];
        const float d = c.touchDuration * timeScale_;
        box->runAction(tintTo(d, c.solveBoxColour));
        boxLabels_[static_cast<std::size_t>(step.box)]->runAction(tintTo(d, c.solveTextColour));
        // The board changes first and the picture follows: syncTags and animateLetterBox run when
        // the tile is already in its box.
        board_.tapTile(step.tile, step.box);
        board_.reveal(step.box);
        lastTapDuration_ = d;
        syncTags();
        animateLetterBox(step.tile, step.box, false);
        --lettersLeft_;
    } else if (step.kind == quiz::Board::SolveStep::Kind::Empty) {
        const int tile = board_.tapBox(step.box);
        if (tile != quiz::Board::kNone) {
            lastTapDuration_ = config_->touchDuration * timeScale_;
            syncTags();
            animateLetterBox(tile, step.box, true);
        }
    }
    // Tested before safety_ goes down, so a solve that reaches no other end stops at its 101st
    // step.
    const bool done =
        safety_ <= 0 || lettersLeft_ <= 0 || board_.solved() || step.kind == quiz::Board::SolveStep::Kind::Nothing;
    --safety_;
    if (done) {
        solving_ = false;
        timeScale_ = 1;
        lettersTouchable_ = answerTouchable_ = true;
        enableTouches();
    } else {
        // With a touchDuration of 0.3 and a time scale of a third, the next step comes after 0.2
        // seconds and the level check after 0.05. A step that moved no tile uses the duration left
        // by an earlier one.
        runAction(sequence(delay(2 * lastTapDuration_), call([this] { revealLettersProcess(); })));
    }
    checkLevelAfterDelay(0.5f * lastTapDuration_);
}

void LayerQuiz::btnShuffleCallBack(MenuItem*) {
    const QuizSettings& c = *config_;
    const float d = c.shuffleDuration;
    disableTouches();
    playSound(c.shuffleSound);
    const std::size_t n = tiles_.size();
    // A random drawing order.
    std::vector<std::pair<double, Sprite*>> keys;
    for (Sprite* tile : tiles_) keys.emplace_back(2 * quiz::drawFigure(), tile);
    std::sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // The more tiles there are, the smaller this tends to be, and the pulse below follows it: 0.1
    // is raised to 0.3 and gives 0.75, 0.5 gives 1.25, and from 0.6 upwards the pulse stays at
    // 1.5. Without tiles there is no front to read, hence the 1.0.
    const double smallest = keys.empty() ? 1.0 : keys.front().first;
    for (auto& [key, tile] : keys) reorderChild(tile, 0);
    board_.shuffleSlots(quiz::drawFigure);
    const float spin = spinSign();
    // The pulse shrinks the tiles more when there are many.
    const float pulse = static_cast<float>(std::clamp(2.5 * std::max(smallest, 0.3), 0.5, 1.5));
    for (std::size_t i = 0; i < n; ++i) {
        Sprite* tile = tiles_[i];
        const Vec2 to = slots_[static_cast<std::size_t>(board_.tiles()[i].slot)];
        // A tile whose letter is in a box takes its new slot at once, without a flight.
        if (board_.tiles()[i].box != quiz::Board::kNone) {
            tile->setPosition(to);
            continue;
        }
        // Each flight draws its own length: for d = 1 a draw of 0.5 gives 0.8 and a draw of 1
        // gives the full 1, still within the lock of 1.2 below. Spin and pulse are shared by the
        // whole shuffle.
        shuffleTile(tile, to, static_cast<float>(0.6 * d + 0.4 * d * quiz::drawFigure()), spin, pulse);
    }
    runAction(sequence(delay(1.2f * d), call([this] { enableTouches(); })));
}
