/*
 * Lays out the floor-selection strip, scrolls it under a finger and opens the floor that is
 * tapped. `build` creates the rows and their thumbnails as two lists with matching indexes, and
 * later moves treat each pair alike. A touch first stops any motion, then drags the strip, and on
 * release becomes a tap, a glide or a settling move. The glide and the settling are one method
 * that calls itself again, steered by the integer speed kept in the frame's `TouchSpeed`. A tap on
 * an unlocked floor saves it as the current floor and zooms in before the scene is replaced.
 */
#include "games/puzzle/doors/DoorsTower.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "framework/services/ZUBAudioManager.h"
#include "framework/settings/ZUBSettings.h"
#include "framework/utils/ZUBUtils.h"
#include "framework/widgets/ZUBCoins.h"
#include "framework/widgets/ZUBPopUp.h"
#include "games/puzzle/doors/DoorsMainMenu.h"
#include "games/puzzle/doors/DoorsRoom.h"
#include "games/puzzle/doors/LayerGameDoors.h"

using namespace engine;

namespace doors {

namespace {

const ZUBSettings& settings() {
    return *ZUBSettings::sharedZUBSettings();
}

// Serves both as the length of the settling move and as the wait before touches return, so the two
// end together.
constexpr float kSettleDuration = 0.3f;
// A window 640 points wide allows a tap to wander just under 32 points.
constexpr float kTapDistance = 0.05f;  // of the window's width

Label* numberLabel(int number, float size, Color3B color, Color3B stroke) {
    Label* label = Label::create(std::to_string(number), ZUBUtils::getDefaultFontNameBold(), size);
    label->setColor(color);
    label->enableStroke(stroke, 2);
    // `gotoLevelScene` finds a row's number by this tag when it fades it out.
    label->setTag(LayerGameDoors::kNumberLabelTag);
    return label;
}

}  // namespace

Sprite* DoorsTower::rowOf(int tag) const {
    for (Sprite* row : rows_)
        if (row->tag() == tag) return row;
    return nullptr;
}

// Meant to run once, before any touch: the touch methods read the first and last rows without
// testing for an empty list.
void DoorsTower::build() {
    const ZUBSettings& s = settings();
    const Size w = g.window();
    SharedZUBAudioManager()->FadeBackgroundMusicVolumeTo(
        7,
        s.floatForKey("DOORS_LEVEL_SELECTION_MUSIC_VOLUME", 0.15f * s.floatForKey("APP_BACKGROUND_MUSIC_VOLUME", 1)));
    // Has to come before the current and last floors are read below.
    g.loadLevelNumber();
    g.loadLevelWindow(false);
    // The rows cover the whole window, so the level window behind them is drawn only once they fade, when a
    // floor is entered.
    if (g.levelWindow()) g.levelWindow()->setVisible(false);
    const int current = g.currentFloor();
    const int last = g.lastFloor();

    // The rows share a handful of pictures: each is looked up once.
    std::map<std::string, std::string> paths;
    // The result is stored even when the lookup fails, with the plain file name as its path, so a
    // missing picture is logged once and not for each row that uses it.
    auto picture = [&paths](const std::string& name) {
        auto found = paths.find(name);
        if (found == paths.end()) {
            const std::string file = ZUBUtils::fileImgExt(name);
            auto path = ZUBUtils::getFilePath(file);
            if (!path) logWarning("doors: the picture {} is missing", file);
            found = paths.emplace(name, path.value_or(file)).first;
        }
        return Sprite::create(found->second);
    };

    // The top edge of the next row. It starts at the window's top and drops by each row's scaled
    // height, so the rows touch without gaps.
    float y = w.height;
    for (int i = 0; i < kRows; ++i) {
        const bool roof = i == 0, ground = i == kRows - 1;
        // Row 0 is the roof (101), row 1 is floor 100, row 100 is floor 1 and row 101 is the
        // ground (0), so a row's index plus its tag is 101 throughout.
        const int floor = roof ? kRoofTag : ground ? kGroundTag : 101 - i;
        const bool unlocked = !roof && !ground && LayerGameDoors::isLevelUnLocked(floor);
        std::string name;
        if (roof)
            name = s.valueForKey("DOORS_LEVEL_SELECT_ROOF_FILENAME", "roof");
        else if (ground)
            name = s.valueForKey("DOORS_LEVEL_SELECT_FLOORS_BUTTOM_FILENAME", "floors_door");
        else if (floor % 2 == 1)
            name = unlocked ? s.valueForKey("DOORS_LEVEL_SELECT_UNLOCKED_IMAGE_FILENAME", "floors1")
                            : s.valueForKey("DOORS_LEVEL_SELECT_LOCKED_IMAGE_FILENAME", "floors2");
        else
            name = unlocked ? s.valueForKey("DOORS_LEVEL_SELECT_UNLOCKED_IMAGE_A_FILENAME", "floors1a")
                            : s.valueForKey("DOORS_LEVEL_SELECT_LOCKED_IMAGE_A_FILENAME", "floors2a");
        Sprite* row = picture(name);
        row->setCascadeOpacity(true);
        const Size size = row->contentSize();
        // Fits the row to the window's width; the test avoids dividing by zero for an empty
        // picture.
        if (size.width > 0) row->setScale(w.width / size.width);
        const float h = height(row);
        row->setPosition(w.width / 2, y - h / 2);
        y -= h;
        row->setTag(floor);

        // The room behind the row's window; the locked picture where there is none to show.
        const std::string lockedThumb = s.valueForKey("DOORS_LEVEL_SELECT_THUMB_LOCKED_IMAGE_FILENAME", "locked_level");
        std::string thumbName = lockedThumb;
        if (unlocked && floor >= last) {
            // `roomPictureName` takes no floor, so the current floor is switched for the call. The
            // real one is put back after the loop, and leaving that out would change the floor the
            // game believes it is on.
            g.setCurrentFloor(floor);
            const std::string own = g.roomPictureName("thumb");
            if (ZUBUtils::getFilePath(ZUBUtils::fileImgExt(own))) thumbName = own;
        }
        Sprite* thumb = picture(thumbName);
        thumb->setScale(row->scale());
        thumb->setPosition(row->position());
        thumb->setVisible(!roof && !ground);
        // Added before its row so that the row is drawn over it and the room shows through the
        // window.
        g.addChild(thumb);
        g.addChild(row);
        rows_.push_back(row);
        thumbs_.push_back(thumb);

        if (roof) {
            Sprite* flag = LayerGameDoors::picture(s.valueForKey("DOORS_LEVEL_SELECT_ROOF_FLAG_FILENAME", "roof_flag"));
            flag->setPosition(size.width / 2, size.height - 0.52f * flag->contentSize().height);
            row->addChild(flag);
        }
        // The single highlight starts on floor 100 and is handed from row to row by
        // `highlightRow`. Its position is in the row's unscaled units, as it scales with its
        // parent.
        if (floor == 100) {
            highlight_ = LayerGameDoors::picture(s.valueForKey("DOORS_LEVEL_SELECT_TOUCH_IMAGE_FILENAME", "floors3"));
            highlight_->setOpacity(0);
            // Hidden while clear: a row-sized picture costs its whole area even when nothing of it shows.
            highlight_->setVisible(false);
            highlight_->setPosition(size.width / 2, size.height / 2);
            row->addChild(highlight_);
        }
    }
    g.setCurrentFloor(current);

    const float factor = s.floatForKey("APP_SCALE_FACTOR_HEIGHT", 1024);
    // A window 768 high with the default factor of 1024 gives 0.75. A factor of zero or less falls
    // back to the scale of floor 100's row.
    g.setMenuScale(factor > 0 ? w.height / factor : rows_[1]->scale());

    // Shifts the strip so that the row just above the current floor is centred: floor 50 gives
    // index 50, which is floor 51. Floors 1 and 2 are treated as 3, which centres floor 4. Above
    // floor 96 the strip stays with the roof at the window's top.
    if (current <= 96) {
        const int index = std::clamp(100 - std::max(current, 3), 0, kRows - 1);
        const float dy = w.height / 2 - rows_[static_cast<std::size_t>(index)]->position().y;
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            rows_[i]->setPosition(rows_[i]->position().x, rows_[i]->position().y + dy);
            thumbs_[i]->setPosition(rows_[i]->position());
        }
    }

    // Must be sized before the first `cull`, which indexes it by row. That direct call also sets
    // visibility and labels without waiting for the schedule.
    labelled_.assign(rows_.size(), false);
    cull();
    g.schedule("doors_cull", [this](float) { cull(); });

    layer_ = Node::create();
    Helicopter heli = loadHelicopter(layer_, 1);
    // The rope is not shown, but its box still gives the place where the title hangs.
    heli.rope->setVisible(false);
    Sprite* title = LayerGameDoors::picture(s.valueForKey("DOORS_LEVEL_SELECTION_TITLE", "selectlevel"));
    const float ropeTop = top(heli.rope);
    title->setPosition(heli.rope->position().x, ropeTop - height(title) / 2);
    layer_->addChild(title, 0);
    layer_->setScale(g.menuScale());
    // The layer starts beyond the window's lower left corner and flies to the upper left part; the
    // sway begins after both the move and the turn are over.
    layer_->setPosition(-w.width / 2, -w.height / 2);
    g.addChild(layer_);
    const float d = s.floatForKey("DOORS_LEVEL_SELECTION_TITLE_DURATION", 7);
    const float to = s.floatForKey("DOORS_LEVEL_SELECTION_TITLE_SCALE", 0.45f);
    const float titleH = title->contentSize().height;
    layer_->runAction(sequence(together(moveTo(d, {0.2f * w.width, 0.8f * w.height}),
                                        rotateTo(d, s.floatForKey("DOORS_LEVEL_SELECTION_TITLE_ROTATE", 3))),
                               call([this] { animateLevelSelectTitle(); })));
    // Shrinking happens about the title's centre, so the centre has to rise to keep the top edge
    // at the rope's top. A title 200 high that ends at 0.45 has its centre 45 below that edge.
    title->runAction(together(scaleTo(d, to), moveTo(d, {title->position().x, ropeTop - to * titleH / 2})));
}

void DoorsTower::animateLevelSelectTitle() {
    swayFromSettings(layer_, g.window(), "DOORS_LEVEL_SELECTION_ANIMATION", {.duration = 5, .x = 0.06f, .y = 0.3f});
}

// Sizes and positions are in the row's unscaled units. A row 200 high gets a large number of size
// 50 and a small one of 42.5. The roof and ground get labels too, but hidden, since their tags are
// not floor numbers.
void DoorsTower::addNumberLabels(Sprite* row) {
    const Size size = row->contentSize();
    const int floor = row->tag();
    const bool shown = floor != kRoofTag && floor != kGroundTag;
    Label* big = numberLabel(floor, 0.25f * size.height, Color3B::white(), Color3B::black());
    big->setPosition(0.89f * size.width, size.height / 2);
    Label* small = numberLabel(floor, 0.85f * 0.25f * size.height, Color3B::black(), {166, 166, 166});
    small->setPosition(0.11f * size.width, size.height / 2);
    small->setRotation(-18);
    big->setVisible(shown);
    small->setVisible(shown);
    row->addChild(big);
    row->addChild(small);
}

void DoorsTower::cull() {
    const float h = g.window().height;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        Sprite* row = rows_[i];
        // A row that only touches the window's edge still counts as on screen.
        const bool onScreen = top(row) >= 0 && bottom(row) <= h;
        row->setVisible(onScreen);
        // A row's numbers are drawn into pictures the first time the row comes into the window: a tower seen
        // from the top never pays for the floors far below.
        if (onScreen && !labelled_[i]) {
            labelled_[i] = true;
            addNumberLabels(row);
        }
        const bool roofOrGround = row->tag() == kRoofTag || row->tag() == kGroundTag;
        thumbs_[i]->setVisible(onScreen && !roofOrGround);
    }
}

// Leaving out the roof and ground means a tap can never ask whether tag 101 or 0 is an unlocked
// floor.
Sprite* DoorsTower::rowAt(Vec2 point) const {
    for (Sprite* row : rows_)
        if (row->tag() != kRoofTag && row->tag() != kGroundTag && hit(point, row)) return row;
    return nullptr;
}

// With no row under the finger the highlight stays where it was.
void DoorsTower::highlightRow(Sprite* row) {
    if (!row || !highlight_) return;
    if (highlight_->parent() != row) {
        // The old parent may hold the last reference, so the extra one keeps the highlight alive
        // until the new row has taken it.
        highlight_->retain();
        highlight_->removeFromParent(false);
        row->addChild(highlight_);
        highlight_->release();
    }
    // A fade still running from an earlier release would otherwise dim and then hide the
    // highlight.
    highlight_->stopAllActions();
    highlight_->setVisible(true);
    highlight_->setOpacity(255);
    // Reordering with an unchanged z-order moves a node to the front of its equals. The row goes
    // first so that the helicopter layer, the menu and the coins end up above it again.
    g.reorderChild(row, row->zOrder());
    if (layer_) g.reorderChild(layer_, layer_->zOrder());
    if (g.topMenu()) g.reorderChild(g.topMenu(), g.topMenu()->zOrder());
    if (g.coins()) g.reorderChild(g.coins(), g.coins()->zOrder());
}

void DoorsTower::stopAll() {
    for (Sprite* row : rows_) row->stopAllActions();
    for (Sprite* thumb : thumbs_) thumb->stopAllActions();
}

void DoorsTower::touchesBegan(Vec2 point) {
    // A new finger ends the glide, and with it the settling that was to follow it.
    g.unschedule("doors_glide");
    glideWasRunning_ = false;
    // This has to be read before `stopAll`, which removes the tagged actions it looks for.
    // `touchesEnded` uses the answer to tell a tap that halts a glide from one that picks a floor.
    for (Sprite* row : rows_)
        if (Action* glide = row->actionByTag(kGlideTag); glide && !glide->isDone()) glideWasRunning_ = true;
    stopAll();
    highlightRow(rowAt(point));
}

void DoorsTower::moveAll(float dy) {
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        rows_[i]->setPosition(rows_[i]->position().x, rows_[i]->position().y + dy);
        // Copying the row's position, rather than adding `dy` again, keeps the pair from drifting
        // apart.
        thumbs_[i]->setPosition(rows_[i]->position());
    }
}

void DoorsTower::moveAllOver(float duration, float dy, bool glide) {
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        // `moveBy` is relative, so an older move left running would add its own distance to the
        // new one.
        rows_[i]->stopAllActions();
        thumbs_[i]->stopAllActions();
        Action* move = rows_[i]->runAction(moveBy(duration, {0, dy}));
        if (glide) move->setTag(kGlideTag);
        thumbs_[i]->runAction(moveBy(duration, {0, dy}));
    }
}

void DoorsTower::touchesMoved(Vec2 point) {
    const Size w = g.window();
    TouchSpeed& speed = g.speed();
    // The step is measured from the last sample, so it must be taken before the samples are
    // shifted.
    float dy = g.touchCurrent().y - speed.last().y;
    speed.shiftSamples(g.touchCurrent());
    Sprite* roof = rows_.front();
    Sprite* ground = rows_.back();
    // Keeps the roof's top from sinking below the window's top and the ground's bottom from rising
    // above the window's bottom. In a window 1000 high with the roof's top at 1020, a drag of -50
    // is cut to -20.
    if (top(roof) + dy < w.height) dy = w.height - top(roof);
    if (bottom(ground) + dy > 0) dy = -bottom(ground);
    stopAll();
    moveAll(dy);
    highlightRow(rowAt(point));
}

void DoorsTower::touchesEnded(Vec2 point) {
    const Size w = g.window();
    g.calcTouchSpeed(point);
    if (highlight_) highlight_->runAction(sequence(fadeTo(0.3f, 0), hide()));
    const bool tap = g.tapCounter() > 0 && g.touchStart().distance(point) < kTapDistance * w.width;
    Sprite* row = tap ? rowAt(point) : nullptr;
    // Drags end here, and so do taps on the roof, on the ground or beside the rows.
    if (!row) {
        rearrangeLevelSelectionTouchesEnded();
        return;
    }
    if (glideWasRunning_) {
        // The tap only stops the glide.
        glideWasRunning_ = false;
        g.resetTapCounter();
        stopAll();
        for (Sprite* r : rows_)
            for (Node* child : r->children()) child->stopAllActions();
        return;
    }
    const int floor = row->tag();
    if (LayerGameDoors::isLevelUnLocked(floor)) {
        if (layer_) {
            g.reorderChild(layer_, layer_->zOrder());
            layer_->stopAllActions();
            layer_->runAction(moveBy(1.5f, {1.5f * w.width, 0}));
        }
        g.playSoundEffectLevelSelect();
        // The floor is set and saved before `gotoLevelScene`, which loads the level scene without
        // being told a floor.
        g.setCurrentFloor(floor);
        g.saveLevelNumber();
        chosen_ = row;
        gotoLevelScene();
        return;
    }
    const ZUBSettings& s = settings();
    g.playSoundEffectLevelSelectedLocked();
    g.showPopupWith(
        LayerGameDoors::kPopupLockedFloor, {57, 128, 222},
        s.valueForKey("DOORS_LEVEL_IS_LOCKED_TITLE", "Level is locked!"),
        s.valueForKey("DOORS_LEVEL_IS_LOCKED_MESSAGE", "You'll have to pass preious\nlevels to unlock this level."),
        ZUBPopUp::kButtonsOK);
}

// A speed above 0 starts a glide, 0 settles the strip against an end, and -1 does nothing. The
// glide sets the speed to 0 and schedules this method again, so the second pass can only settle.
void DoorsTower::rearrangeLevelSelectionTouchesEnded() {
    const Size w = g.window();
    TouchSpeed& speed = g.speed();
    if (speed.integerSpeed() == -1) return;
    Sprite* roof = rows_.front();
    Sprite* ground = rows_.back();

    if (speed.integerSpeed() > 0) {
        // The top visible row: the one with the highest centre among those on screen.
        Sprite* topRow = nullptr;
        for (Sprite* row : rows_)
            if (bottom(row) < w.height && top(row) >= 0 && (!topRow || row->position().y > topRow->position().y))
                topRow = row;
        if (!topRow) topRow = roof;
        // The strip already shows a gap at one end, so the glide is skipped and the direct call
        // settles it at once.
        if ((topRow->tag() == kRoofTag && top(roof) < w.height) || bottom(ground) > 0) {
            speed.setIntegerSpeed(0);
            rearrangeLevelSelectionTouchesEnded();
            return;
        }
        // The y axis points up, so a falling y is a downward swipe, which brings in higher floors.
        const bool down = speed.secondToLast().y > speed.last().y;
        float glide = std::min(speed.totalDistance(), height(topRow));
        if (down) glide = -glide;
        const int tag = topRow->tag();
        // Roughly the number of floors to travel, at most 15 and no more than remain in that
        // direction. With floor 95 on top, a fast downward swipe is cut from 15 to 5. The roof's
        // tag gives 100 - 101 = -1, which becomes 1. Speeds of 1 and 2 give 0, so the strip stays
        // still until the settling pass.
        int k = std::min(speed.integerSpeed() / 3, 15);
        if (down && tag + k > 100) k = 100 - tag;
        if (!down && tag < k) k = tag;
        if (k < 0) k = 1;
        const float duration = std::max(0.3f, static_cast<float>(k) * 0.09f);
        // For a speed of 30 and a swipe of 80 points, shorter than a row, `k` is 10: the strip
        // moves 10 * 80 * 0.3 = 240 points in 0.9 seconds.
        float shift = static_cast<float>(k) * glide * 0.3f;
        if (bottom(ground) + shift > 0) shift = -bottom(ground);
        // Testing the roof is enough when it is the top row: from any lower row the shift is at
        // most 0.3 of that row's height for each floor left above.
        if (topRow == roof && top(roof) + shift < w.height) shift = w.height - top(roof);
        moveAllOver(duration, shift, true);
        speed.setIntegerSpeed(0);
        g.scheduleOnce(
            "doors_glide", [this](float) { rearrangeLevelSelectionTouchesEnded(); }, duration);
        return;
    }

    float shift = 0;
    if (bottom(ground) > 0) {
        shift = -bottom(ground);
    } else {
        Sprite* topRow = nullptr;
        for (Sprite* row : rows_)
            if (bottom(row) < w.height && top(row) >= 0 && (!topRow || row->position().y > topRow->position().y))
                topRow = row;
        // Rows touch, so the highest visible row ends below the window's top only when it is the
        // roof.
        if (topRow && top(topRow) < w.height) shift = w.height - top(topRow);
    }
    // Nothing to close, so touches are not switched off.
    if (shift == 0) return;
    g.disableTouches();
    moveAllOver(kSettleDuration, shift, false);
    // The callback holds the frame, on which the action runs, and not the tower.
    LayerGameDoors* game = &g;
    Action* back = g.runAction(sequence(delay(kSettleDuration), call([game] { game->enableTouches(); })));
    back->setTag(kGlideTag);
}

void DoorsTower::gotoLevelScene() {
    const ZUBSettings& s = settings();
    const Size w = g.window();
    g.disableTouches();
    // Without a tapped row the current floor's row is used. If there is none either, the strip
    // does not move and every row fades.
    Sprite* row = chosen_ ? chosen_ : rowOf(g.currentFloor());
    const float d = row ? w.height / 2 - row->position().y : 0;
    const float t = s.floatForKey("DOORS_LEVEL_SELECTION_MOVE_DURATION", 1.5f);
    // `build` hid the level window; it has to show now because the fading rows uncover it.
    if (g.levelWindow()) g.levelWindow()->setVisible(true);
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        Sprite* r = rows_[i];
        Sprite* thumb = thumbs_[i];
        r->stopAllActions();
        thumb->stopAllActions();
        r->runAction(moveBy(t, {0, d}));
        thumb->runAction(moveBy(t, {0, d}));
        if (r == row) {
            r->runAction(scaleTo(t, 2.5f * r->scale()));
            thumb->runAction(scaleTo(t, 2.5f * thumb->scale()));
        } else {
            r->runAction(fadeTo(t, 0));
            thumb->runAction(fadeTo(t, 0));
        }
        for (Node* child : r->children())
            if (child->tag() == LayerGameDoors::kNumberLabelTag) {
                child->runAction(fadeTo(t, 0));
                // Stops at the first tagged child, the large number, which `addNumberLabels` adds
                // before the small one. A row that never came on screen has neither.
                break;
            }
    }
    g.setTransitionDuration(t);
    LayerGameDoors::setGameMenuStatus(GAME_MENU_LEVEL);
    g.loadLevelScene();
    LayerGameDoors* game = &g;
    // Waits for the zoom and fade to finish before the scene is replaced; touches stay off
    // meanwhile.
    g.runAction(sequence(delay(t), call([game] {
                             game->playSoundEffectLevelEnter();
                             game->replaceScene();
                         })));
}

}  // namespace doors
