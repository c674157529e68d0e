/*
 * Sets up a letter quiz level and turns taps into moves on its board. loadInfo fills config_,
 * which preloadSounds and initLetterBox dereference without a check, so it has to run before them.
 * initLetterBox parses the answer, restores or makes the letter pool and lays out tiles, tools and
 * answer boxes, whose vectors share their indices with board_. A tap goes from touchesBegan to
 * board_, which decides the move; syncTags then copies the outcome to the sprites, a flight starts
 * and a check is scheduled. checkLevel reads the board and either recolours the strip or starts
 * the completion.
 */
#include "screens/quiz/LayerQuiz.h"

#include "engine/actions/Actions.h"
#include "framework/data/ZUBUserData.h"
#include "framework/services/ZUBAudioManager.h"
#include "framework/services/ZUBLinkManager.h"
#include "framework/services/ZUBNotificationManager.h"
#include "framework/utils/Pattern.h"
#include "framework/widgets/ZUBButton.h"
#include "screens/quiz/LayerQuizParts.h"

using namespace engine;
using namespace quiz::screen;
using framework::fillPattern;

namespace {

// "RANDOM" draws one of the ten styles; anything else is a number, and one outside 1 to 9 is style 0.
int readStyle(const ZUBSettings& s, const char* key) {
    const std::string value = s.valueForKey(key, "0");
    const int style = value == "RANDOM" ? static_cast<int>(quiz::drawFigure() * 10) : s.integerForKey(key, 0);
    return style >= 1 && style <= 9 ? style : 0;
}

}  // namespace

LayerQuiz::LayerQuiz() : LevelScreen(LevelStyle{}) {}
// The header only forward-declares QuizSettings, so the unique_ptr that owns it must be destroyed
// here, where the type is complete; a defaulted destructor in the header would not compile for its
// users.
LayerQuiz::~LayerQuiz() = default;

Scene* LayerQuiz::scene() {
    Scene* scene = Scene::create();
    // When create() gives null the scene is still returned, just without a layer.
    if (LayerQuiz* layer = create()) scene->addChild(layer);
    return scene;
}

LayerQuiz* LayerQuiz::create() {
    return make<LayerQuiz>();
}

// An empty name means silence. A name that resolves to no path is passed on as it stands.
void LayerQuiz::playSound(const std::string& name) {
    if (name.empty()) return;
    const auto path = ZUBUtils::getFilePath(name);
    SharedZUBAudioManager()->playSoundEffect(path.value_or(name).c_str());
}

void LayerQuiz::playSetting(const char* key, const char* def) {
    playSound(settings().valueForKey(key, def));
}

std::string LayerQuiz::itemBase() const {
    // ITEM1/ITEM1_3/ → ITEM1/ITEM1_3: the level's files lie in its item's folder.
    std::string base = settings().currentItemPath();
    // The check matters: pop_back on an empty string is undefined behaviour.
    if (!base.empty()) base.pop_back();
    return base;
}

// The frame's hooks

void LayerQuiz::loadInfo() {
    LevelScreen::loadInfo();
    const ZUBSettings& s = settings();
    config_ = std::make_unique<QuizSettings>(QuizSettings::read(s));
    if (progress_.selection()) {
        // Read only with a selection; otherwise rightToLeft_ keeps its initial false. In the next
        // line the item's own value is handed over as the default for the parent menu's.
        rightToLeft_ = s.boolForKey("QUIZ_LANGUAGE_RIGHT_TO_LEFT", false);
        textOnly_ = s.parentMenuBoolForKey("ITEMS_STEPS_TEXT_ONLY", s.boolForKey("ITEMS_STEPS_TEXT_ONLY", false));
    } else {
        textOnly_ = s.boolForKey("ITEMS_STEPS_TEXT_ONLY", false);
    }
    flightStyle_ = readStyle(s, "QUIZ_LETTERS_TOUCH_ANIMATION_STYLE");
    shuffleStyle_ = readStyle(s, "QUIZ_SHUFFLE_ANIMATION_STYLE");
    blastStyle_ = readStyle(s, "QUIZ_BOMB_ANIMATION_STYLE");
    // With the default of -1, or with 0, no closing sound is drawn and complementIndex_ stays 0.
    complementCount_ = s.integerForKey("QUIZ_ANSWER_SOLVED_COMPLEMENT_SOUNDS_COUNT", -1);
    if (complementCount_ > 0) {
        complementDelay_ = s.floatForKey("QUIZ_ANSWER_SOLVED_COMPLEMENT_SOUND_DELAY", 0);
        // The files are numbered from 1, hence the added 1: with a count of 3, a figure of 0.5
        // gives 2.5, cut to 2. Drawing once here lets the sound that gets preloaded be the one the
        // index still names later.
        complementIndex_ = static_cast<int>(quiz::drawFigure() * complementCount_ + 1.0);
        const std::string sound =
            s.valueForKey(fillPattern("QUIZ_ANSWER_SOLVED_COMPLEMENT_SOUND%d_FILENAME", complementIndex_));
        if (!sound.empty()) SharedZUBAudioManager()->preloadEffect(sound.c_str());
    }
}

void LayerQuiz::preloadSounds() {
    const QuizSettings& c = *config_;
    const ZUBSettings& s = settings();
    for (const std::string& name : {c.shuffleSound, c.bombSound, c.solveSound,
                                    s.valueForKey("QUIZ_ANSWER_SOLVED_SOUND_FILENAME", "levelcompleted.mp3"),
                                    s.valueForKey("QUIZ_ANSWER_SOLVED_REWARD_SOUND_FILENAME", "pickup_coin.mp3"),
                                    s.valueForKey("ITEMS_STEPS_IMAGE_TOUCH1_SOUND_FILENAME"),
                                    s.valueForKey("ITEMS_STEPS_IMAGE_TOUCH2_SOUND_FILENAME")}) {
        if (name.empty()) continue;
        // Resolved the same way as in playSound, so the name preloaded is the name played later.
        const auto path = ZUBUtils::getFilePath(name);
        SharedZUBAudioManager()->preloadEffect(path.value_or(name).c_str());
    }
}

// The order matters: initLetterBox, through addBoxes, sets answerTop_, and the pictures and the
// question stand above that height.
void LayerQuiz::buildLevel() {
    initLetterBox();
    loadMenu();
    showTitle();
}

void LayerQuiz::onEnterTransitionDidFinish() {
    LevelScreen::onEnterTransitionDidFinish();
    autoPlaySound();
}

void LayerQuiz::onExit() {
    stopStepSound();
    LevelScreen::onExit();
}

// A tap on an item of the item view: the step's sounds whose areas hold the tap play, then the step's link opens.
bool LayerQuiz::ZUBSmartViewCallBack(const std::vector<int>& path, Vec2 point) {
    if (path.empty()) return true;
    // Steps count from 1, so step 1 reads stepData_[0]. A step of 0 or one past the end is
    // ignored, and the result is true in either case.
    const int step = path.front();
    if (step < 1 || step > static_cast<int>(stepData_.size())) return true;
    const GuideStep& data = stepData_[static_cast<std::size_t>(step - 1)];
    const std::string folder = settings().currentItemFolder();
    for (const std::string& sound : GuideLevel::soundsForTap(data, point)) {
        if (const auto file = ZUBUtils::getFilePath(folder + sound))
            SharedZUBAudioManager()->playSoundEffect(file->c_str());
        else
            logWarning("quiz: the sound {} of step {} is missing", folder + sound, step);
    }
    if (!data.urlLink.empty()) SharedZUBLinkManager()->openURL(data.urlLink);
    return true;
}

void LayerQuiz::touchesBegan(const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    const Vec2 point = touches.front()->location();
    // Only the first touch counts. A letter tap that is taken closes the answer boxes before the
    // next call runs, so one touch can't place a letter and take another back.
    handleLetterBoxTouches(point);
    handleAnswerBoxTouches(point);
    handleStepsTouchesResize(point);
    handleStepsTouchesPlaySound(point);
}

// The board

std::string LayerQuiz::letterText(char letter) const {
    // Right-to-left letters come as single bytes of the Hebrew range; tiles and boxes map them alike.
    return ZUBUtils::getCharString(static_cast<unsigned char>(letter), rightToLeft_ ? 1 : 0);
}

void LayerQuiz::initLetterBox() {
    const QuizSettings& c = *config_;
    const ZUBSettings& s = settings();
    answer_ = quiz::Answer::parse(s.menuValueForKey("ANSWER"), c.maxPerLine);
    ZUBNotificationManager* notifications = SharedZUBNotificationManager();
    // The answer is handed over first and the old alerts are cancelled before new ones are
    // scheduled, so opening level after level doesn't pile them up.
    notifications->setAnswer(answer_.text);
    notifications->cancelAllLocalNotifications();
    notifications->scheduleAlerts();
    completed_ = isLevelCompleted();

    const int letters = static_cast<int>(answer_.letters.size());
    const auto size = quiz::KeyboardSize::fit(c.rows, c.columns, letters);
    // Leaving here keeps tiles_ and boxes_ empty and strip_ null. The touch handlers then find
    // nothing to hit, and checkLevel stops at its test of strip_.
    if (!size) {
        logWarning("quiz: the level {} shows no board", itemBase());
        return;
    }
    rows_ = size->rows;
    columns_ = size->columns;
    const int tiles = size->tiles();

    ZUBUserData* data = ZUBUserData::sharedZUBUserData();
    const std::string poolKey = s.currentItem() + "LETTERS";
    const std::string stored = data->getStringForKey(poolKey, "");
    // A stored pool is used again only while it still fits the answer and the number of tiles, so
    // a level opened again shows the same letters in the same places. After a change to either, a
    // new pool replaces it.
    if (quiz::Pool::covers(stored, answer_.letters, tiles)) {
        pool_ = stored;
    } else {
        bool shuffle = true;
        // QVLFRT counts the new pools left in the order fill gave them. With freeTipLevels at 3,
        // the first three new pools stay unshuffled and the fourth is shuffled. Opening a level
        // whose pool is already stored uses up none of them.
        const int free = data->getIntegerForKey("QVLFRT", 0);
        if (free < c.freeTipLevels) {
            data->setIntegerForKey("QVLFRT", free + 1);
            data->flush();
            shuffle = false;
        }
        pool_ = quiz::Pool::fill(answer_.letters, c.allowed, tiles, quiz::drawFigure);
        if (shuffle) quiz::Pool::shuffle(pool_, quiz::drawFigure);
        data->setStringForKey(poolKey, pool_);
    }
    board_ = quiz::Board(pool_, answer_.letters);

    // Tiles: C tiles and the tool button per row, 96% of the window wide.
    Sprite* probe = Sprite::create(imagePath(c.tileImage));
    const Size tileSize = probe->contentSize();
    float gap = static_cast<float>(roundHalfAway(c.tileGap * tileSize.width));
    // The extra column is the tool button's. With 6 columns, a tile 100 wide and a gap of 0.1, the
    // total is 7 * 1.1 * 100 = 770. In a window 640 wide, t becomes 614.4 / 770, about 0.8, and
    // the gap goes from 10 to 8. A total between 96% and 100% of the window keeps the picture's
    // own size.
    const double total = std::round((columns_ + 1) * (1 + c.tileGap) * tileSize.width);
    float t = 1;
    if (total > 0 && (total > window_.width || total < 0.96 * window_.width)) {
        t = static_cast<float>(0.96 * window_.width / total);
        gap = static_cast<float>(roundHalfAway(gap * t));
    }
    // In a wide window a row as wide as the window would leave no room above the keyboard: the rows then take at
    // most this share of the window's height, and stand in its middle.
    constexpr float kMostKeyboardHeight = 0.42f;
    shift_ = 0;
    const float rowsHeight = rows_ * (1 + c.tileGap) * tileSize.height * t;
    if (rowsHeight > kMostKeyboardHeight * window_.height && rowsHeight > 0) {
        // Scale and gap shrink together: rows 500 high in a window of 1000 may take 420, so cap is
        // 0.84. shift_ then halves the width left over by the tiles, the tool column and the gaps
        // around them; the max keeps it from going negative.
        const float cap = kMostKeyboardHeight * window_.height / rowsHeight;
        t *= cap;
        gap = static_cast<float>(roundHalfAway(gap * cap));
        shift_ = std::max(0.f, (window_.width - (gap * (columns_ + 2) + tileSize.width * t * (columns_ + 1))) / 2);
    }
    const float w = tileSize.width * t, h = tileSize.height * t;
    const float y0 = bannerHeight_ * (1 + c.extraAdSpacing);
    for (int k = 0; k < tiles; ++k) {
        // Tiles run row by row from the top, while y grows upwards. With 2 rows of 6, tile 7 is in
        // row 1, column 1, and its centre lies one gap and half a tile above y0.
        const int r = k / columns_, col = k % columns_;
        const Vec2 at(shift_ + gap * (col + 1) + w * (col + 0.5f), y0 + gap * (rows_ - r) + h * (rows_ - r - 1 + 0.5f));
        // Each tile's resting place, under the same index as tiles_, tileLabels_ and pool_.
        slots_.push_back(at);
        Sprite* tile = Sprite::create(imagePath(c.tileImage));
        tile->setColor(c.tileColour);
        tile->setScale(t);
        tile->setPosition(at);
        tile->setTag(-1);
        const Size content = tile->contentSize();
        Label* label = Label::create(letterText(pool_[static_cast<std::size_t>(k)]), "Nehama", 0.8f * content.height);
        label->setColor(c.tileTextColour);
        label->setPosition(content.width / 2, content.height / 2);
        tile->addChild(label);
        if (completed_) tile->setOpacity(c.disabledTileOpacity);
        addChild(tile);
        tiles_.push_back(tile);
        tileLabels_.push_back(label);
    }
    placeToolButtons(t, gap, w, h, y0, rows_);

    Sprite* boxProbe = Sprite::create(imagePath(c.boxImage));
    // The top edge of the keyboard with its upper gap, plus a share of the box picture's own
    // height. The unscaled height is used because addBoxes settles the box scale only afterwards.
    const float ya = y0 + rows_ * (gap + h) + gap + c.answerGap * boxProbe->contentSize().height;
    addBoxes(ya, t);
    syncTags();
    for (MenuItemSprite* tool : {bomb_, solve_, shuffle_}) {
        // On a keyboard of one or two rows some tools were never made and are null.
        if (!tool) continue;
        if (completed_)
            disableQuizButton(tool, true);
        else
            enableQuizButton(tool);
    }
}

MenuItemSprite* LayerQuiz::toolButton(const std::string& image, float scale, MenuItem::Callback callback) {
    MenuItemSprite* button =
        ZUBButton::createWithCaption(imagePath(image), Color3B::white(), "", ZUBUtils::getDefaultFontName(),
                                     Color3B::white(), 0.8f, std::move(callback));
    ZUBUtils::makeButtonPressedDarker(button);
    button->setScale(scale);
    return button;
}

// Gives the bomb the top row, shuffle the second when there is one, and solve the last when there
// are at least three. With 4 rows the third has no tool. rowY repeats the height formula of the
// tiles in initLetterBox, so the two have to change together.
void LayerQuiz::placeToolButtons(float t, float gap, float w, float h, float y0, int rows) {
    const QuizSettings& c = *config_;
    toolMenu_ = Menu::create();
    toolMenu_->setPosition(0, 0);
    auto rowY = [&](int r) { return y0 + gap * (rows - r) + h * (rows - r - 1 + 0.5f); };
    const float x = shift_ + gap * (columns_ + 1) + w * (columns_ + 0.5f);
    bomb_ = toolButton(c.bombImage, t, [this](MenuItem* sender) { btnBombCallBack(sender); });
    bomb_->setPosition(x, rowY(0));
    toolMenu_->addChild(bomb_);
    if (rows >= 2) {
        shuffle_ = toolButton(c.shuffleImage, t, [this](MenuItem* sender) { btnShuffleCallBack(sender); });
        shuffle_->setPosition(x, rowY(1));
        toolMenu_->addChild(shuffle_);
    }
    if (rows >= 3) {
        solve_ = toolButton(c.solveImage, t, [this](MenuItem* sender) { btnSolveCallBack(sender); });
        solve_->setPosition(x, rowY(rows - 1));
        toolMenu_->addChild(solve_);
    }
    // Lines the buttons up by their right edges, one gap from the keyboard's end, whatever the
    // width of each picture. It relies on the scale toolButton has already set, since boundingBox
    // measures the scaled size.
    for (MenuItemSprite* tool : {bomb_, shuffle_, solve_})
        if (tool)
            tool->setPosition(window_.width - shift_ - gap - tool->boundingBox().size.width / 2, tool->position().y);
    addChild(toolMenu_);
    if (bomb_) animateSpecialButton(bomb_);
    if (solve_) animateSpecialButton(solve_);
}

void LayerQuiz::addBoxes(float ya, float t) {
    const QuizSettings& c = *config_;
    Sprite* probe = Sprite::create(imagePath(c.boxImage));
    const float wb0 = probe->contentSize().width;
    float gb = static_cast<float>(roundHalfAway(c.boxGap * wb0));
    // At least 1, so that an empty answer still gives a usable width.
    const std::size_t longest = std::max<std::size_t>(quiz::longestLine(answer_.lines), 1);
    const double total = std::round(static_cast<double>(longest) * (1 + c.boxGap) * wb0 + gb);
    float u = 1;
    // Ten boxes 60 wide with a gap of 0.1 need 10 * 66 + 6 = 666. In a window of 640 that makes u
    // about 0.94, which includes 2% of spare room.
    if (total > window_.width) {
        u = static_cast<float>(window_.width / total * 0.98);
        gb = static_cast<float>(roundHalfAway(gb * u));
    } else if (total > 0 && total < 0.9 * window_.width) {
        const float f = static_cast<float>(0.9 * window_.width / total);
        gb = static_cast<float>(roundHalfAway(gb * f));
        // Short answers are spread towards 90% of the window, but a box never gets a larger scale
        // than the tiles: with f at 2.1 and t at 0.8, u is 0.8 while the gap still grows by f.
        u = std::min(f, t);
    }
    const int lines = static_cast<int>(answer_.lines.size());
    // Each line beyond the second takes a fifth off boxes that are still large: three lines leave
    // 80% of u, four leave 60%.
    if (lines > 2 && u > 0.8f) {
        u *= 1 - (lines - 2) * 0.2f;
        gb = static_cast<float>(roundHalfAway(gb * u));
    }
    const float wb = probe->contentSize().width * u, hb = probe->contentSize().height * u;

    strip_ = Sprite::create("pixel.png");
    const Size pixel = strip_->contentSize();
    const float stripHeight = std::max(lines, 1) * (gb + hb) + gb;
    // The picture is stretched to the window's width and the height of all lines; the test avoids
    // dividing by a zero size.
    if (pixel.width > 0 && pixel.height > 0) {
        strip_->setScaleX(window_.width / pixel.width);
        strip_->setScaleY(stripHeight / pixel.height);
    }
    strip_->setColor(completed_ ? c.solvedColour : c.answerColour);
    strip_->setOpacity(shareToByte(c.answerOpacity));
    strip_->setPosition(window_.width / 2, ya + stripHeight / 2);
    addChild(strip_);
    answerTop_ = ya + stripHeight;

    // Runs on across the lines and advances only when a box is made, so box n expects letter n of
    // answer_.letters although spaces take up room in the row.
    std::size_t letter = 0;
    for (int i = 0; i < lines; ++i) {
        const std::string& line = answer_.lines[static_cast<std::size_t>(i)];
        const float rowWidth = static_cast<float>(std::round(line.size() * (1 + c.boxGap) * wb));
        const float x0 = window_.width / 2 - rowWidth / 2;
        for (std::size_t k = 0; k < line.size(); ++k) {
            if (line[k] == ' ') continue;  // the gap between words holds no box
            float x = x0 + gb * k + wb * (k + 0.5f);
            // Mirrors the place only: in a window of 640, x = 100 becomes 540. The order of boxes_
            // stays that of the answer, so the board's indices hold in both directions.
            if (rightToLeft_) x = window_.width - x;
            const float y = ya + gb * (lines - i) + hb * (lines - i - 1 + 0.5f);
            Sprite* box = Sprite::create(imagePath(c.boxImage));
            box->setColor(completed_ ? c.solvedBoxColour : c.boxColour);
            box->setScale(u);
            box->setPosition(x, y);
            const Size content = box->contentSize();
            const char expected = answer_.letters[letter++];
            // An unsolved box starts with a blank, fully transparent label; a solved level shows
            // its letters at once.
            Label* label = Label::create(completed_ ? letterText(expected) : " ", ZUBUtils::getDefaultFontNameBold(),
                                         0.8f * content.height);
            label->setColor(completed_ ? c.solvedBoxTextColour : c.boxTextColour);
            label->setOpacity(completed_ ? 255 : 0);
            label->setPosition(content.width / 2, content.height / 2);
            box->addChild(label);
            addChild(box);
            boxes_.push_back(box);
            boxLabels_.push_back(label);
        }
    }
}

// Copies the pairing held by board_ to the sprites: a tile's tag is its box, and a box and its
// label carry their tile. It has to follow each move on the board, or the tags name the pairing
// from before.
void LayerQuiz::syncTags() {
    const auto& tiles = board_.tiles();
    for (std::size_t i = 0; i < tiles_.size() && i < tiles.size(); ++i) tiles_[i]->setTag(tiles[i].box);
    const auto& boxes = board_.boxes();
    for (std::size_t i = 0; i < boxes_.size() && i < boxes.size(); ++i) {
        boxes_[i]->setTag(boxes[i].tile);
        boxLabels_[i]->setTag(boxes[i].tile);
    }
}

bool LayerQuiz::handleLetterBoxTouches(Vec2 point) {
    if (completed_ || !lettersTouchable_) return false;
    int tile = quiz::Board::kNone;
    for (std::size_t i = 0; i < tiles_.size(); ++i) {
        // Tiles already placed in a box are passed over, and the first free one under the point
        // wins.
        if (board_.tiles()[i].box == quiz::Board::kNone && ZUBUtils::isPointOnSprite(point, tiles_[i])) {
            tile = static_cast<int>(i);
            break;
        }
    }
    if (tile == quiz::Board::kNone) return false;
    const int box = board_.tapTile(tile);
    if (box == quiz::Board::kNone) return false;
    const float d = config_->touchDuration * timeScale_;
    lastTapDuration_ = d;
    // Only the answer side closes, so the next letter can be tapped at once. With d at 0.4 the
    // boxes open again after 0.8 seconds, while the check runs after 0.1.
    disableTouchesAnswer(2 * d);
    syncTags();
    animateLetterBox(tile, box, false);
    checkLevelAfterDelay(0.25f * d);
    return true;
}

bool LayerQuiz::handleAnswerBoxTouches(Vec2 point) {
    if (completed_ || !answerTouchable_) return false;
    for (std::size_t b = 0; b < boxes_.size(); ++b) {
        if (board_.boxes()[b].tile == quiz::Board::kNone || !ZUBUtils::isPointOnSprite(point, boxes_[b])) continue;
        const int tile = board_.tapBox(static_cast<int>(b));
        if (tile == quiz::Board::kNone) return false;  // placed by the solve
        const float d = config_->touchDuration * timeScale_;
        lastTapDuration_ = d;
        disableTouchesLetters(2 * d);
        syncTags();
        animateLetterBox(tile, static_cast<int>(b), true);
        // Taking a letter back needs no wait: the check lets the strip return to its neutral
        // colour if the answer had been wrong.
        checkLevelAfterDelay(0);
        return true;
    }
    return false;
}

void LayerQuiz::disableTouchesLetters(float delay) {
    lettersTouchable_ = false;
    toolsOff(false);
    if (!background_) return;
    // Dropping the earlier timer makes a further tap extend the pause instead of letting the old
    // timer end it early.
    background_->stopAllActions();  // which also ends the colour cycle
    // The parameter hides the engine's function of the same name, hence the full qualification.
    // While solving_ is set no timer starts, so the letters stay closed until something else opens
    // them.
    if (!solving_) background_->runAction(sequence(::engine::delay(delay), call([this] { enableTouchesLetters(); })));
}

void LayerQuiz::enableTouchesLetters() {
    lettersTouchable_ = true;
    enableTools();
}

void LayerQuiz::disableTouchesAnswer(float delay) {
    answerTouchable_ = false;
    toolsOff(false);
    // The timer runs on the title, apart from the one on the background, so that stopping either
    // lock's timer leaves the other's alone. Without a title the layer carries it, and its actions
    // are not stopped, because the pending check and the start of the completion run there too.
    Node* carrier = title_ ? static_cast<Node*>(title_) : static_cast<Node*>(this);
    if (title_) title_->stopAllActions();
    if (!solving_) carrier->runAction(sequence(::engine::delay(delay), call([this] { enableTouchesAnswer(); })));
}

void LayerQuiz::enableTouchesAnswer() {
    answerTouchable_ = true;
    enableTools();
}

void LayerQuiz::checkLevelAfterDelay(float delay) {
    // At most one check is pending: a newer tap replaces the older one, so quick taps are judged
    // once, after the last of them.
    stopActionByTag(kCheckTag);
    Action* check = runAction(sequence(::engine::delay(delay), call([this] { checkLevel(); })));
    check->setTag(kCheckTag);
}

void LayerQuiz::checkLevel() {
    if (completed_ || !strip_) return;
    const QuizSettings& c = *config_;
    if (!board_.filled()) {
        strip_->stopAllActions();
        // Reached with an open box, for instance after a letter was taken back from a wrong
        // answer. The tint is skipped when the strip already has the neutral colour.
        if (!(strip_->color() == c.answerColour)) strip_->runAction(tintTo(c.solvedDuration, c.answerColour));
        return;
    }
    if (!board_.solved()) {
        strip_->stopAllActions();
        strip_->runAction(tintTo(c.solvedDuration, c.wrongColour));
        playSound(c.wrongSound);
        return;
    }
    setIsLevelComplete();
    // The completion is marked now and paid when its sequence starts: the way back stays shut until then, so
    // that leaving can't keep the one without the other. The sequence gives touches back.
    disableTouches();
    // After a letter tap with d at 0.4, the check comes at 0.1 seconds and this adds 0.2, so the
    // completion starts 0.3 seconds after the tap.
    runAction(sequence(::engine::delay(0.5f * lastTapDuration_), call([this] { animateLevelComplete(); })));
}
