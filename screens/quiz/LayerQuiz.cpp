#include "screens/quiz/LayerQuiz.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/io/PropertyList.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/particles/ParticlePresets.h"
#include "framework/data/ZUBUserData.h"
#include "framework/routing/ZUBFilesList.h"
#include "framework/services/ZUBAudioManager.h"
#include "framework/services/ZUBLinkManager.h"
#include "framework/services/ZUBNotificationManager.h"
#include "framework/services/ZUBYouTubePlayer.h"
#include "framework/settings/ZUBSettings.h"
#include "framework/utils/Pattern.h"
#include "framework/utils/ZUBUtils.h"
#include "framework/widgets/ZUBButton.h"

using namespace engine;
using framework::fillPattern;

namespace {

ZUBSettings& settings() {
    return *ZUBSettings::sharedZUBSettings();
}

std::uint8_t shareToByte(float share) {
    return static_cast<std::uint8_t>(std::clamp(share, 0.f, 1.f) * 255);
}

int roundHalfAway(double value) {
    return static_cast<int>(std::lround(value));
}

std::string imagePath(const std::string& name) {
    if (name.empty()) return {};
    const std::string file = ZUBUtils::fileImgExt(name);
    auto path = ZUBUtils::getFilePath(file);
    if (!path) logWarning("quiz: the picture {} is missing", file);
    return path.value_or(file);
}

// "RANDOM" draws one of the ten styles; anything else is a number, and one outside 1 to 9 is style 0.
int readStyle(const ZUBSettings& s, const char* key) {
    const std::string value = s.valueForKey(key, "0");
    const int style = value == "RANDOM" ? static_cast<int>(quiz::drawFigure() * 10) : s.integerForKey(key, 0);
    return style >= 1 && style <= 9 ? style : 0;
}

float spinSign() {
    return quiz::drawFigure() < 0.5 ? 360.f : -360.f;
}

constexpr float kQuestionStartDelay = 0.5f;
// The scales a flying tile grows to on its way into a box (style 8 grows by a factor of its own scale instead).
constexpr float kFlightGrowth3 = 3.0f, kFlightGrowth4 = 4.0f;
// Steps beyond this many are cut: a count from a level file or a server can't stall the screen.
constexpr int kMostSteps = 20;
constexpr int kEnlargedTag = 1;
// A picture's flying coin turns this many degrees a second.
constexpr float kCoinTurn = 40;

}  // namespace

// What the screen reads from the settings, once per screen.
struct QuizSettings {
    int rows, columns;
    std::string allowed;
    int freeTipLevels;
    std::string tileImage;
    Color3B tileColour, tileTextColour;
    float tileGap, extraAdSpacing;
    int maxPerLine;
    std::string boxImage;
    Color3B boxColour, boxTextColour;
    float boxGap, answerGap;
    Color3B answerColour, solvedColour, wrongColour, solvedBoxColour, solvedBoxTextColour;
    float answerOpacity;
    std::uint8_t disabledTileOpacity, disabledButtonOpacity;
    float touchDuration;
    std::string wrongSound;

    std::string bombImage, solveImage, shuffleImage;
    int bombPrice, solvePrice;
    Color3B unlockColour;
    float bombShare, solveShare;
    int solveMax;
    Color3B solveBoxColour, solveTextColour;
    float bombDuration, shuffleDuration;
    bool specialActive;
    float specialDuration, specialScale, specialAngle, specialMin, specialMax;
    std::string bombSound, solveSound, shuffleSound, touchSound1, touchSound2, answerSound2;

    float solvedDuration;

    static QuizSettings read(const ZUBSettings& s) {
        const Color3B background = s.colorForKey("QUIZ_BACKGROUND_COLOR", s.colorForKey("APP_BACKGROUND_COLOR"));
        const Color3B answer = s.colorForKey("QUIZ_ANSWER_BACKGROUND_COLOR", background);
        return {
            .rows = s.integerForKey("QUIZ_LETTERS_TOTAL_ROWS_COUNT", 2),
            .columns = s.integerForKey("QUIZ_LETTERS_TOTAL_LETTERS_PER_ROW", 6),
            .allowed = s.valueForKey("QUIZ_KEYBOARD_LETTERS_ALLOWED", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"),
            .freeTipLevels = s.integerForKey("QUIZ_FREE_TIP_LEVEL_TIMES", 0),
            .tileImage = s.valueForKey("QUIZ_LETTERS_BOX_FILENAME", "quiz_letter_box1"),
            .tileColour = s.colorForKey("QUIZ_LETTERS_BOX_COLOR", Color3B::white()),
            .tileTextColour = s.colorForKey("QUIZ_LETTERS_BOX_TEXT_COLOR", Color3B::white()),
            .tileGap = s.floatForKey("QUIZ_LETTERS_BOX_SPACING_SCALAR", 0.08f),
            .extraAdSpacing = s.floatForKey("QUIZ_EXTRA_AD_SPACING", 0.08f),
            .maxPerLine = std::max(1, s.integerForKey("QUIZ_ANSWER_MAX_LETTERS_PER_ROW", 14)),
            .boxImage = s.valueForKey("QUIZ_ANSWER_BOX_FILENAME", "quiz_letter_box2"),
            .boxColour = s.colorForKey("QUIZ_ANSWER_BOX_COLOR", Color3B::white()),
            .boxTextColour = s.colorForKey("QUIZ_ANSWER_BOX_TEXT_COLOR", Color3B::black()),
            .boxGap = s.floatForKey("QUIZ_ANSWER_BOX_SPACING_SCALAR", 0.08f),
            .answerGap = s.floatForKey("QUIZ_ANSWER_AND_LETTERS_SPACING_SCALAR", 0.5f),
            .answerColour = answer,
            .solvedColour = s.colorForKey("QUIZ_ANSWER_SOLVED_BACKGROUND_COLOR", answer),
            .wrongColour = s.colorForKey("QUIZ_ANSWER_WRONG_BACKGROUND_COLOR", answer),
            .solvedBoxColour = s.colorForKey("QUIZ_ANSWER_BOX_SOLVED_COLOR", answer),
            .solvedBoxTextColour = s.colorForKey("QUIZ_ANSWER_BOX_SOLVED_TEXT_COLOR", answer),
            .answerOpacity = s.floatForKey("QUIZ_ANSWER_BACKGROUND_OPACITY", 1.0f),
            .disabledTileOpacity = shareToByte(s.floatForKey("QUIZ_LETTERS_DISABLED_OPACITY", 0.2f)),
            .disabledButtonOpacity = shareToByte(s.floatForKey("QUIZ_BUTTONS_DISABLED_OPACITY", 0.2f)),
            .touchDuration = s.floatForKey("QUIZ_LETTERS_TOUCH_ANIMATION_DURATION", 0.5f),
            .wrongSound = s.valueForKey("QUIZ_ANSWER_WRONG_SOUND_FILENAME", "wronganswer.mp3"),
            .bombImage = s.valueForKey("QUIZ_BOMB_BOX_FILENAME", "quiz_bomb"),
            .solveImage = s.valueForKey("QUIZ_SOLVE_BOX_FILENAME", "quiz_solve"),
            .shuffleImage = s.valueForKey("QUIZ_SHUFFLE_BOX_FILENAME", "quiz_shuffle"),
            .bombPrice = s.integerForKey("QUIZ_BOMB_PRICE", 100),
            .solvePrice = s.integerForKey("QUIZ_SOLVE_PRICE", 150),
            .unlockColour = s.colorForKey("COINS_UNLOCK_POPUP_COLOR", {57, 128, 222}),
            .bombShare = s.floatForKey("QUIZ_BOMB_ELIMINATE_LETTERS_PERCENT", 0),
            .solveShare = s.floatForKey("QUIZ_SOLVE_REVEAL_LETTERS_PERCENT", 0),
            .solveMax = s.integerForKey("QUIZ_SOLVE_REVEAL_LETTERS_MAX_LETTERS", 999),
            .solveBoxColour = s.colorForKey("QUIZ_SOLVE_ANSWER_BOX_COLOR", {255, 255, 100}),
            .solveTextColour = s.colorForKey("QUIZ_SOLVE_ANSWER_BOX_TEXT_COLOR", {80, 80, 200}),
            .bombDuration = s.floatForKey("QUIZ_BOMB_ANIMATION_DURATION", 0.25f),
            .shuffleDuration = s.floatForKey("QUIZ_SHUFFLE_ANIMATION_DURATION", 0.75f),
            .specialActive = s.boolForKey("QUIZ_SPECIAL_BUTTON_ANIMATION_ACTIVE", false),
            .specialDuration = s.floatForKey("QUIZ_SPECIAL_BUTTON_ANIMATION_DURATION", 1.0f),
            .specialScale = s.floatForKey("QUIZ_SPECIAL_BUTTON_ANIMATION_TILT_SCALE", 2.0f),
            .specialAngle = s.floatForKey("QUIZ_SPECIAL_BUTTON_ANIMATION_TILT_ANGLE", 10),
            .specialMin = s.floatForKey("QUIZ_SPECIAL_BUTTON_ANIMATION_SCHEDULE_MIN", 15),
            .specialMax = s.floatForKey("QUIZ_SPECIAL_BUTTON_ANIMATION_SCHEDULE_MAX", 22),
            .bombSound = s.valueForKey("QUIZ_BOMB_SOUND_FILENAME", "bomb.mp3"),
            .solveSound = s.valueForKey("QUIZ_SOLVE_SOUND_FILENAME"),
            .shuffleSound = s.valueForKey("QUIZ_SHUFFLE_SOUND_FILENAME", "shuffle.mp3"),
            .touchSound1 = s.valueForKey("QUIZ_LETTERS_TOUCH_SOUND1_FILENAME", "letters_touch.mp3"),
            .touchSound2 = s.valueForKey("QUIZ_LETTERS_TOUCH_SOUND2_FILENAME"),
            .answerSound2 = s.valueForKey("QUIZ_ANSWER_TOUCH_SOUND2_FILENAME"),
            .solvedDuration = s.floatForKey("QUIZ_ANSWER_SOLVED_ANIMATION_DURATION", 0.5f),
        };
    }
};

LayerQuiz::LayerQuiz() : LevelScreen(LevelStyle{}) {}
LayerQuiz::~LayerQuiz() = default;

Scene* LayerQuiz::scene() {
    Scene* scene = Scene::create();
    if (LayerQuiz* layer = create()) scene->addChild(layer);
    return scene;
}

LayerQuiz* LayerQuiz::create() {
    return make<LayerQuiz>();
}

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
    if (!base.empty()) base.pop_back();
    return base;
}

// The frame's hooks

void LayerQuiz::loadInfo() {
    LevelScreen::loadInfo();
    const ZUBSettings& s = settings();
    config_ = std::make_unique<QuizSettings>(QuizSettings::read(s));
    if (progress_.selection()) {
        rightToLeft_ = s.boolForKey("QUIZ_LANGUAGE_RIGHT_TO_LEFT", false);
        textOnly_ = s.parentMenuBoolForKey("ITEMS_STEPS_TEXT_ONLY", s.boolForKey("ITEMS_STEPS_TEXT_ONLY", false));
    } else {
        textOnly_ = s.boolForKey("ITEMS_STEPS_TEXT_ONLY", false);
    }
    flightStyle_ = readStyle(s, "QUIZ_LETTERS_TOUCH_ANIMATION_STYLE");
    shuffleStyle_ = readStyle(s, "QUIZ_SHUFFLE_ANIMATION_STYLE");
    blastStyle_ = readStyle(s, "QUIZ_BOMB_ANIMATION_STYLE");
    complementCount_ = s.integerForKey("QUIZ_ANSWER_SOLVED_COMPLEMENT_SOUNDS_COUNT", -1);
    if (complementCount_ > 0) {
        complementDelay_ = s.floatForKey("QUIZ_ANSWER_SOLVED_COMPLEMENT_SOUND_DELAY", 0);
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
        const auto path = ZUBUtils::getFilePath(name);
        SharedZUBAudioManager()->preloadEffect(path.value_or(name).c_str());
    }
}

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
    notifications->setAnswer(answer_.text);
    notifications->cancelAllLocalNotifications();
    notifications->scheduleAlerts();
    completed_ = isLevelCompleted();

    const int letters = static_cast<int>(answer_.letters.size());
    const auto size = quiz::KeyboardSize::fit(c.rows, c.columns, letters);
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
    if (quiz::Pool::covers(stored, answer_.letters, tiles)) {
        pool_ = stored;
    } else {
        bool shuffle = true;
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
        const float cap = kMostKeyboardHeight * window_.height / rowsHeight;
        t *= cap;
        gap = static_cast<float>(roundHalfAway(gap * cap));
        shift_ = std::max(0.f, (window_.width - (gap * (columns_ + 2) + tileSize.width * t * (columns_ + 1))) / 2);
    }
    const float w = tileSize.width * t, h = tileSize.height * t;
    const float y0 = bannerHeight_ * (1 + c.extraAdSpacing);
    for (int k = 0; k < tiles; ++k) {
        const int r = k / columns_, col = k % columns_;
        const Vec2 at(shift_ + gap * (col + 1) + w * (col + 0.5f), y0 + gap * (rows_ - r) + h * (rows_ - r - 1 + 0.5f));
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
    const float ya = y0 + rows_ * (gap + h) + gap + c.answerGap * boxProbe->contentSize().height;
    addBoxes(ya, t);
    syncTags();
    for (MenuItemSprite* tool : {bomb_, solve_, shuffle_}) {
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
    const std::size_t longest = std::max<std::size_t>(quiz::longestLine(answer_.lines), 1);
    const double total = std::round(static_cast<double>(longest) * (1 + c.boxGap) * wb0 + gb);
    float u = 1;
    if (total > window_.width) {
        u = static_cast<float>(window_.width / total * 0.98);
        gb = static_cast<float>(roundHalfAway(gb * u));
    } else if (total > 0 && total < 0.9 * window_.width) {
        const float f = static_cast<float>(0.9 * window_.width / total);
        gb = static_cast<float>(roundHalfAway(gb * f));
        u = std::min(f, t);
    }
    const int lines = static_cast<int>(answer_.lines.size());
    if (lines > 2 && u > 0.8f) {
        u *= 1 - (lines - 2) * 0.2f;
        gb = static_cast<float>(roundHalfAway(gb * u));
    }
    const float wb = probe->contentSize().width * u, hb = probe->contentSize().height * u;

    strip_ = Sprite::create("pixel.png");
    const Size pixel = strip_->contentSize();
    const float stripHeight = std::max(lines, 1) * (gb + hb) + gb;
    if (pixel.width > 0 && pixel.height > 0) {
        strip_->setScaleX(window_.width / pixel.width);
        strip_->setScaleY(stripHeight / pixel.height);
    }
    strip_->setColor(completed_ ? c.solvedColour : c.answerColour);
    strip_->setOpacity(shareToByte(c.answerOpacity));
    strip_->setPosition(window_.width / 2, ya + stripHeight / 2);
    addChild(strip_);
    answerTop_ = ya + stripHeight;

    std::size_t letter = 0;
    for (int i = 0; i < lines; ++i) {
        const std::string& line = answer_.lines[static_cast<std::size_t>(i)];
        const float rowWidth = static_cast<float>(std::round(line.size() * (1 + c.boxGap) * wb));
        const float x0 = window_.width / 2 - rowWidth / 2;
        for (std::size_t k = 0; k < line.size(); ++k) {
            if (line[k] == ' ') continue;  // the gap between words holds no box
            float x = x0 + gb * k + wb * (k + 0.5f);
            if (rightToLeft_) x = window_.width - x;
            const float y = ya + gb * (lines - i) + hb * (lines - i - 1 + 0.5f);
            Sprite* box = Sprite::create(imagePath(c.boxImage));
            box->setColor(completed_ ? c.solvedBoxColour : c.boxColour);
            box->setScale(u);
            box->setPosition(x, y);
            const Size content = box->contentSize();
            const char expected = answer_.letters[letter++];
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
        checkLevelAfterDelay(0);
        return true;
    }
    return false;
}

void LayerQuiz::disableTouchesLetters(float delay) {
    lettersTouchable_ = false;
    toolsOff(false);
    if (!background_) return;
    background_->stopAllActions();  // which also ends the colour cycle
    if (!solving_) background_->runAction(sequence(::engine::delay(delay), call([this] { enableTouchesLetters(); })));
}

void LayerQuiz::enableTouchesLetters() {
    lettersTouchable_ = true;
    enableTools();
}

void LayerQuiz::disableTouchesAnswer(float delay) {
    answerTouchable_ = false;
    toolsOff(false);
    Node* carrier = title_ ? static_cast<Node*>(title_) : static_cast<Node*>(this);
    if (title_) title_->stopAllActions();
    if (!solving_) carrier->runAction(sequence(::engine::delay(delay), call([this] { enableTouchesAnswer(); })));
}

void LayerQuiz::enableTouchesAnswer() {
    answerTouchable_ = true;
    enableTools();
}

void LayerQuiz::checkLevelAfterDelay(float delay) {
    stopActionByTag(kCheckTag);
    Action* check = runAction(sequence(::engine::delay(delay), call([this] { checkLevel(); })));
    check->setTag(kCheckTag);
}

void LayerQuiz::checkLevel() {
    if (completed_ || !strip_) return;
    const QuizSettings& c = *config_;
    if (!board_.filled()) {
        strip_->stopAllActions();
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
    runAction(sequence(::engine::delay(0.5f * lastTapDuration_), call([this] { animateLevelComplete(); })));
}

// The tools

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

void LayerQuiz::animateSpecialButton(MenuItemSprite* button) {
    const QuizSettings& c = *config_;
    if (!c.specialActive || !button) return;
    reorderChild(toolMenu_, 0);
    toolMenu_->reorderChild(button, 0);
    button->stopAllActions();
    const float a = c.specialDuration, s = button->scale(), angle = c.specialAngle;
    const float p = static_cast<float>((c.specialMin + (c.specialMax - c.specialMin) * quiz::drawFigure()) * 0.5);
    auto turns = [&] {
        return sequence(rotateTo(0.1f * a, angle), rotateTo(0.1f * a, -angle), rotateTo(0.1f * a, angle),
                        rotateTo(0.1f * a, -angle), rotateTo(0.1f * a, 0));
    };
    button->runAction(repeatForever(sequence(delay(p), together(scaleTo(a / 2, c.specialScale * s), turns()),
                                             together(scaleTo(a / 2, s), turns()), delay(p))));
}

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
    const int k = std::max(1, roundHalfAway(c.bombShare * n));
    const float d = c.bombDuration;
    playSound(c.bombSound);
    disableTouches();
    runAction(sequence(delay(1.2f * d), call([this] { enableTouches(); })));

    std::vector<int> chosen(candidates.begin(), candidates.begin() + std::min<std::size_t>(candidates.size(), k));
    std::vector<Vec2> saved;
    for (Sprite* tile : tiles_) saved.push_back(tile->position());
    for (int t : chosen) {
        Sprite* tile = tiles_[static_cast<std::size_t>(t)];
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
        tile->setTag(kRemovedTileTag);
    }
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

void LayerQuiz::animateBombEffect(Sprite* tile, float d) {
    const std::vector<Node*> children = tile->children();
    for (Node* child : children) child->runAction(fadeTo(d, 0));
    const float m = static_cast<float>(smallerSide_);
    Texture* fire = TextureCache::shared().addImage(imagePath("fire"));
    ParticleSystem* particles = nullptr;
    if (blastStyle_ == 1) {
        reorderChild(tile, 0);
        tile->stopAllActions();
        tile->runAction(together(scaleTo(d, 2.0f), fadeTo(d, 0), rotateBy(d, 360)));
        particles = ParticleSun::create(20);
        particles->setSpeed(10);
        particles->setSpeedVar(5);
        particles->setStartSize(0.16f * m);
        particles->setStartSizeVar(0.16f * m);
        particles->setEndSize(0.03f * m);
        particles->setEndSizeVar(0.03f * m);
        particles->setStartColor({0.196f, 0.196f, 0.196f, 0.502f});
        particles->setStartColorVar({0, 0, 0, 0.039f});
        particles->setEndColor({0, 0, 0, 0});
    } else if (blastStyle_ == 2) {
        tile->stopAllActions();
        tile->runAction(together(scaleTo(d / 2, 0), fadeTo(d / 2, 0)));
        particles = ParticleExplosion::create(20);
        particles->setSpeed(300);
        particles->setSpeedVar(100);
        particles->setStartSize(0.06f * m);
        particles->setStartSizeVar(0.06f * m);
        particles->setEndSize(0.03f * m);
        particles->setEndSizeVar(0.03f * m);
        const Color3B col = tile->color();
        particles->setStartColor({col.r / 255.f, col.g / 255.f, col.b / 255.f, 1.0f});
        particles->setStartColorVar({0, 0, 0, 0.039f});
        particles->setEndColor({col.r / 255.f, col.g / 255.f, col.b / 255.f, 0});
    } else {
        tile->runAction(together(scaleTo(d / 2, 0), fadeTo(d / 2, 0)));
        particles = ParticleSmoke::create(5);
        particles->setSpeed(5);
        particles->setSpeedVar(20);
        particles->setStartSize(150);
        particles->setStartSizeVar(50);
        particles->setEndSize(50);
        particles->setEndSizeVar(20);
        particles->setStartColor({0.196f, 0.196f, 0.196f, 0.392f});
        particles->setStartColorVar({0, 0, 0, 0.039f});
        particles->setEndColor({0, 0, 0, 0});
    }
    particles->setDuration(d);
    if (fire) particles->setTexture(fire);
    particles->setPosition(tile->position());
    particles->setAutoRemoveOnFinish(true);
    addChild(particles);
}

void LayerQuiz::revealLetters() {
    const QuizSettings& c = *config_;
    const std::vector<int> letters = board_.answerTiles();
    if (letters.empty()) return;
    // At least one letter, whatever the maximum says: a maximum below 1 would make the flights' time scale
    // infinite or negative.
    const int n = std::max(1, std::min(roundHalfAway(c.solveShare * static_cast<double>(letters.size())), c.solveMax));
    timeScale_ = 1.0f / static_cast<float>(n + 1);
    lettersLeft_ = n;
    solving_ = true;
    disableTouches();
    safety_ = 100;
    toolsOff(true);
    playSound(c.solveSound);
    revealLettersProcess();
}

void LayerQuiz::revealLettersProcess() {
    disableTouches();
    const quiz::Board::SolveStep step = board_.nextSolveStep(quiz::drawFigure);
    if (step.kind == quiz::Board::SolveStep::Kind::Place) {
        const QuizSettings& c = *config_;
        Sprite* box = boxes_[static_cast<std::size_t>(step.box)];
        const float d = c.touchDuration * timeScale_;
        box->runAction(tintTo(d, c.solveBoxColour));
        boxLabels_[static_cast<std::size_t>(step.box)]->runAction(tintTo(d, c.solveTextColour));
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
    const bool done =
        safety_ <= 0 || lettersLeft_ <= 0 || board_.solved() || step.kind == quiz::Board::SolveStep::Kind::Nothing;
    --safety_;
    if (done) {
        solving_ = false;
        timeScale_ = 1;
        lettersTouchable_ = answerTouchable_ = true;
        enableTouches();
    } else {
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
    const double smallest = keys.empty() ? 1.0 : keys.front().first;
    for (auto& [key, tile] : keys) reorderChild(tile, 0);
    board_.shuffleSlots(quiz::drawFigure);
    const float spin = spinSign();
    // The pulse shrinks the tiles more when there are many.
    const float pulse = static_cast<float>(std::clamp(2.5 * std::max(smallest, 0.3), 0.5, 1.5));
    for (std::size_t i = 0; i < n; ++i) {
        Sprite* tile = tiles_[i];
        const Vec2 to = slots_[static_cast<std::size_t>(board_.tiles()[i].slot)];
        if (board_.tiles()[i].box != quiz::Board::kNone) {
            tile->setPosition(to);
            continue;
        }
        shuffleTile(tile, to, static_cast<float>(0.6 * d + 0.4 * d * quiz::drawFigure()), spin, pulse);
    }
    runAction(sequence(delay(1.2f * d), call([this] { enableTouches(); })));
}

void LayerQuiz::shuffleTile(Sprite* tile, Vec2 to, float t, float spin, float pulse) {
    const float d = config_->shuffleDuration;
    const float s = tile->scale();
    const auto r = [] { return static_cast<float>(quiz::drawFigure()); };
    auto bezier = [&](float time) {
        return bezierTo(time, {window_.width * r(), window_.height / 2}, {window_.width * r(), window_.height / 2}, to);
    };
    auto grow = [&](float a, float b, float c) { return sequence(scaleTo(a, pulse * s), delay(b), scaleTo(c, s)); };
    tile->stopAllActions();
    switch (shuffleStyle_) {
        case 1:
            tile->runAction(together(bezier(t), rotateBy(t, 2 * spin), grow(0.4f * t, 0.1f * t, 0.4f * t),
                                     sequence(fadeTo(0.4f * t, static_cast<std::uint8_t>(r() * 180)), delay(0.1f * t),
                                              fadeTo(0.4f * t, 255))));
            break;
        case 2:
            tile->runAction(sequence(rotateBy(0.4f * t, spin), together(bezier(0.6f * t), rotateBy(0.6f * t, 2 * spin),
                                                                        grow(0.25f * t, 0.1f * t, 0.25f * t))));
            break;
        case 3: tile->runAction(together(bezier(t), grow(0.4f * t, 0.1f * t, 0.4f * t))); break;
        case 4:
        case 5: {
            FiniteAction* first = scaleTo(0.3f * t, pulse * s);
            if (shuffleStyle_ == 5 && shuffle_)
                first = together(scaleTo(0.3f * t, pulse * s), moveTo(0.3f * t, shuffle_->position()));
            tile->runAction(
                together(rotateBy(t, 2 * spin),
                         sequence(first, delay(0.3f * t), together(moveTo(0.3f * t, to), scaleTo(0.3f * t, s)))));
            break;
        }
        case 6: {
            const float wait = r() * 0.5f * d, half = (d - wait) / 2;
            tile->runAction(sequence(delay(wait), fadeTo(half, 0), place(to), fadeTo(half, 255)));
            break;
        }
        case 7:
            tile->runAction(together(rotateBy(t, 2 * spin),
                                     sequence(moveTo(0.3f * t, {window_.width * r(), window_.height / 2 * r()}),
                                              delay(0.4f * t), moveTo(0.3f * t, to))));
            break;
        case 8: tile->runAction(sequence(rotateBy(d / 2, spin), place(to), rotateBy(d / 2, spin))); break;
        case 9:
            tile->runAction(together(moveTo(t, to), rotateBy(t, spinSign()), grow(0.4f * t, 0.2f * t, 0.4f * t)));
            break;
        default: tile->runAction(together(bezier(t), rotateBy(t, 2 * spin), grow(0.4f * t, 0.1f * t, 0.4f * t))); break;
    }
}

void LayerQuiz::playSoundEffectLetters1() {
    playSound(config_->touchSound1);
}

void LayerQuiz::playSoundEffectLetters2() {
    playSound(config_->touchSound2);
}

void LayerQuiz::playSoundEffectAnswer1() {
    playSetting("QUIZ_ANSWER_TOUCH_SOUND1_FILENAME", "letters_touch.mp3");
}

void LayerQuiz::playSoundEffectAnswer2() {
    playSound(config_->answerSound2);
}

// A tile's flight into its box and back.
void LayerQuiz::animateLetterBox(int tileIndex, int boxIndex, bool back) {
    const QuizSettings& c = *config_;
    Sprite* tile = tiles_[static_cast<std::size_t>(tileIndex)];
    Label* tileLabel = tileLabels_[static_cast<std::size_t>(tileIndex)];
    Sprite* box = boxes_[static_cast<std::size_t>(boxIndex)];
    Label* boxLabel = boxLabels_[static_cast<std::size_t>(boxIndex)];
    const float d = c.touchDuration * timeScale_;
    lastTapDuration_ = d;
    const int style = flightStyle_;
    playSoundEffectLetters1();
    reorderChild(tile, 0);
    const float spin = spinSign();
    const Color3B boxColour = box->color(), tileColour = c.tileColour, tileText = c.tileTextColour;
    const Color3B boxText = boxLabel->color();
    const float tileScale = tile->scale(), boxScale = box->scale();
    const Vec2 slot = slots_[static_cast<std::size_t>(board_.tiles()[static_cast<std::size_t>(tileIndex)].slot)];
    const Vec2 boxAt = box->position();
    const bool spinning = style == 0 || style == 3 || style == 4 || style == 8 || style == 9 || style == 2;

    const bool second = !(back ? c.answerSound2 : c.touchSound2).empty();
    const float secondAt = style >= 6 ? 0 : (style >= 2 && style <= 4) ? 0.85f * d : d / 2;
    if (second) {
        runAction(sequence(delay(secondAt), call([this, back] {
                               if (back)
                                   playSoundEffectAnswer2();
                               else
                                   playSoundEffectLetters2();
                           })));
    }

    tile->stopAllActions();
    tileLabel->stopAllActions();
    boxLabel->stopAllActions();
    const float boxWait = style == 2 ? 0.75f * d : d / 2;
    auto boxPop = [&] { return sequence(scaleTo(0.3f * d, 1.5f * boxScale), scaleTo(0.2f * d, boxScale)); };

    if (!back) {
        boxLabel->setString(tileLabel->string());
        boxLabel->setOpacity(0);
        boxLabel->setScale(0);
        boxLabel->setRotation(0);
        // The tile's move towards the box, ending invisible on its slot.
        FiniteAction* move = nullptr;
        switch (style) {
            case 1: move = together(fadeTo(d, 0), tintTo(d, boxColour)); break;
            case 2:
                move = together(
                    bezierTo(d, {window_.width * static_cast<float>(quiz::drawFigure()), window_.height / 2},
                             {window_.width * static_cast<float>(quiz::drawFigure()), window_.height / 2}, boxAt),
                    rotateBy(d, spin), tintTo(d, boxColour),
                    sequence(fadeTo(0.25f * d, 255), delay(0.5f * d), fadeTo(0.25f * d, 0)));
                break;
            case 3:
                move = together(rotateBy(d, spin),
                                sequence(together(scaleTo(d / 2, kFlightGrowth3), moveTo(d / 2, centre_)),
                                         together(moveTo(d / 2, boxAt), fadeTo(d / 2, 0), scaleTo(d / 2, tileScale),
                                                  tintTo(d / 2, boxColour))));
                break;
            case 4:
                move = together(rotateBy(d, spin),
                                sequence(together(scaleTo(d / 2, kFlightGrowth3), moveTo(d / 2, boxAt)),
                                         together(fadeTo(d / 2, 0), scaleTo(d / 2, tileScale))),
                                tintTo(d, boxColour));
                break;
            case 5:
                move =
                    together(sequence(moveTo(d / 2, boxAt), together(fadeTo(d / 2, 0), scaleTo(d / 2, kFlightGrowth4))),
                             tintTo(d, boxColour));
                break;
            case 6:
                move = together(fadeTo(d / 2, 128), fadeTo(d, 0), scaleTo(d, kFlightGrowth4), tintTo(d, boxColour));
                break;
            case 7: move = together(fadeTo(d / 2, 128), fadeTo(d, 0), scaleTo(d, 0), tintTo(d, boxColour)); break;
            case 8:
                move = together(rotateBy(d, spin), scaleTo(d, 4 * tileScale), fadeTo(d, 0), tintTo(d, boxColour));
                break;
            case 9:
                move =
                    together(rotateBy(d, spin),
                             sequence(fadeTo(d / 2, 128), together(fadeTo(d / 2, 0), scaleTo(d / 2, kFlightGrowth4))),
                             tintTo(d, boxColour));
                break;
            default:
                move =
                    together(rotateBy(d, spin), fadeTo(d / 2, 128),
                             sequence(moveTo(d / 2, boxAt), together(fadeTo(d / 2, 0), scaleTo(d / 2, kFlightGrowth4))),
                             tintTo(d, boxColour));
                break;
        }
        tile->runAction(sequence(move, call([tile, slot, tileScale, tileColour] {
                                     tile->setOpacity(0);
                                     tile->setPosition(slot);
                                     tile->setScale(tileScale);
                                     tile->setRotation(0);
                                     tile->setColor(tileColour);
                                 })));
        tileLabel->runAction(sequence(delay(d / 2), together(fadeTo(d / 2, 0), tintTo(d / 2, boxText)),
                                      call([tileLabel, tileText] { tileLabel->setColor(tileText); })));
        FiniteAction* appear = nullptr;
        if (style == 1) {
            appear = together(fadeTo(d, 255), scaleTo(d / 2, 1));
        } else if (style == 6 || style == 7 || style == 9) {
            appear = together(fadeTo(0.6f * d, 255), sequence(scaleTo(0.6f * d, 1.2f), scaleTo(0.4f * d, 1)));
        } else {
            appear = sequence(delay(d / 2),
                              together(fadeTo(0.3f * d, 255), sequence(scaleTo(0.3f * d, 1.2f), scaleTo(0.2f * d, 1))));
        }
        if (spinning) appear = together(appear, rotateBy(d, spin));
        boxLabel->runAction(sequence(appear, call([boxLabel] { boxLabel->setRotation(0); })));
        if (style == 1)
            box->runAction(fadeTo(d, 255));
        else
            box->runAction(sequence(delay(boxWait), boxPop()));
        return;
    }

    // Back: the mirror, from the box to the slot: the tile starts where and as its move to the box ended, in the
    // box's colour, and plays the move backwards while taking its own colour and fading in.
    tile->setPosition(boxAt);
    tile->setColor(boxColour);
    tile->setOpacity(0);
    tile->setRotation(0);
    FiniteAction* home = nullptr;
    auto colourAndSpin = [&](bool spins) -> FiniteAction* {
        if (spins) return together(tintTo(d, tileColour), rotateBy(d, spin));
        return tintTo(d, tileColour);
    };
    switch (style) {
        case 1:  // fades in on its slot
            tile->setPosition(slot);
            home = together(fadeTo(d, 255), colourAndSpin(false));
            break;
        case 2:
            home =
                together(bezierTo(d, {window_.width * static_cast<float>(quiz::drawFigure()), window_.height / 2},
                                  {window_.width * static_cast<float>(quiz::drawFigure()), window_.height / 2}, slot),
                         colourAndSpin(true), fadeTo(0.25f * d, 255));
            break;
        case 3:
            home =
                together(colourAndSpin(true),
                         sequence(together(moveTo(d / 2, centre_), fadeTo(d / 2, 255), scaleTo(d / 2, kFlightGrowth3)),
                                  together(moveTo(d / 2, slot), scaleTo(d / 2, tileScale))));
            break;
        case 4:
            home = together(colourAndSpin(true), sequence(together(fadeTo(d / 2, 255), scaleTo(d / 2, kFlightGrowth3)),
                                                          together(moveTo(d / 2, slot), scaleTo(d / 2, tileScale))));
            break;
        case 5:
            tile->setScale(kFlightGrowth4);
            home = together(colourAndSpin(false),
                            sequence(together(fadeTo(d / 2, 255), scaleTo(d / 2, tileScale)), moveTo(d / 2, slot)));
            break;
        case 6:
            tile->setPosition(slot);
            tile->setScale(kFlightGrowth4);
            home = together(colourAndSpin(false), fadeTo(d, 255), scaleTo(d, tileScale));
            break;
        case 7:
            tile->setPosition(slot);
            tile->setScale(0);
            home = together(colourAndSpin(false), fadeTo(d, 255), scaleTo(d, tileScale));
            break;
        case 8:
            tile->setPosition(slot);
            tile->setScale(4 * tileScale);
            home = together(colourAndSpin(true), fadeTo(d, 255), scaleTo(d, tileScale));
            break;
        case 9:
            tile->setPosition(slot);
            tile->setScale(kFlightGrowth4);
            home = together(colourAndSpin(true),
                            sequence(together(fadeTo(d / 2, 128), scaleTo(d / 2, tileScale)), fadeTo(d / 2, 255)));
            break;
        default:
            tile->setScale(kFlightGrowth4);
            home = together(colourAndSpin(true), sequence(together(fadeTo(d / 2, 128), scaleTo(d / 2, tileScale)),
                                                          together(moveTo(d / 2, slot), fadeTo(d / 2, 255))));
            break;
    }
    tile->runAction(sequence(home, call([tile, slot, tileScale] {
                                 tile->setPosition(slot);
                                 tile->setRotation(0);
                                 tile->setScale(tileScale);
                                 tile->setOpacity(255);
                             })));
    tileLabel->setOpacity(0);
    tileLabel->setColor(boxText);
    tileLabel->runAction(together(fadeTo(d, 255), tintTo(d, tileText)));
    FiniteAction* vanish = together(fadeTo(d, 0), scaleTo(d, 0));
    if (spinning) vanish = together(vanish, rotateBy(d, spin));
    boxLabel->runAction(sequence(vanish, call([boxLabel] {
                                     boxLabel->setScale(1);
                                     boxLabel->setRotation(0);
                                     boxLabel->setString(" ");
                                 })));
    if (style == 2 || style == 3)
        box->runAction(sequence(delay(boxWait), boxPop()));
    else if (style != 1)
        box->runAction(boxPop());
}

// The completion

void LayerQuiz::showCountedCoins() {
    // The whole reward is in the balance already; the figure counts up as the coins arrive.
    if (coins_ && coins_->label())
        coins_->label()->setString(ZUBUtils::amountWithFormat(ZUBCoins::getCoinsAmount() - stillToArrive_));
}

void LayerQuiz::playSoundEffectCoinEarned() {
    playSetting("QUIZ_ANSWER_SOLVED_REWARD_SOUND_FILENAME", "pickup_coin.mp3");
}

void LayerQuiz::playSoundEffectComplement() {
    if (complementCount_ <= 0) return;
    playSetting(fillPattern("QUIZ_ANSWER_SOLVED_COMPLEMENT_SOUND%d_FILENAME", complementIndex_).c_str(), "");
}

void LayerQuiz::provideRewardCoin() {
    stillToArrive_ = std::max(0, stillToArrive_ - reward_.perSprite);
    showCountedCoins();
    if (coins_) coins_->resetPosition();
}

void LayerQuiz::animateLevelComplete() {
    const QuizSettings& c = *config_;
    const ZUBSettings& s = settings();
    const float d = c.solvedDuration;
    playSetting("QUIZ_ANSWER_SOLVED_SOUND_FILENAME", "levelcompleted.mp3");
    if (strip_) {
        strip_->stopAllActions();
        strip_->runAction(tintTo(d, c.solvedColour));
    }
    toolsOff(true);
    for (std::size_t i = 0; i < tiles_.size(); ++i)
        if (board_.tiles()[i].box == quiz::Board::kNone) tiles_[i]->runAction(fadeTo(d, c.disabledTileOpacity));
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        boxes_[i]->runAction(tintTo(d, c.solvedBoxColour));
        boxLabels_[i]->runAction(tintTo(d, c.solvedBoxTextColour));
    }

    const bool again = progress_.solvedBefore();
    const int min = s.integerForKey(again ? "QUIZ_ANSWER_SOLVED_AGAIN_REWARD_MIN" : "QUIZ_ANSWER_SOLVED_REWARD_MIN", 0);
    const int max = s.integerForKey(again ? "QUIZ_ANSWER_SOLVED_AGAIN_REWARD_MAX" : "QUIZ_ANSWER_SOLVED_REWARD_MAX", 0);
    reward_ = quiz::Reward::split(quiz::Reward::draw(min, max, quiz::drawFigure()));

    std::string answerText;
    for (std::size_t i = 0; i < answer_.lines.size(); ++i) answerText += (i ? "\n" : "") + answer_.lines[i];
    if (!answer_.explanation.empty()) answerText += "\n" + answer_.explanation + "\n";
    std::string tail(answer_.lines.size(), '\n');

    const bool last = !progress_.hasNext();
    auto text = [&](const char* level, const char* theme, const char* def) {
        const std::string value = s.valueForKey(level, def);
        return last ? s.valueForKey(theme, value) : value;
    };
    Color3B colour = s.colorForKey("QUIZ_ANSWER_SOLVED_MESSAGE_BACKGROUND_COLOR", {57, 128, 222});
    if (last) colour = s.colorForKey("QUIZ_THEME_SOLVED_MESSAGE_BACKGROUND_COLOR", colour);
    const std::string title =
        text("QUIZ_ANSWER_SOLVED_MESSAGE_TITLE", "QUIZ_THEME_SOLVED_MESSAGE_TITLE", "Level Completed:");
    std::string body =
        text("QUIZ_ANSWER_SOLVED_MESSAGE_BODY", "QUIZ_THEME_SOLVED_MESSAGE_BODY", "The correct answer is:\n@ANSWER@");
    const std::string footer = text("QUIZ_ANSWER_SOLVED_MESSAGE_FOOTER", "QUIZ_THEME_SOLVED_MESSAGE_FOOTER", "");
    body = ZUBUtils::replaceString(body, "@ANSWER@", answerText);

    // The reward is credited whole and saved with the completion marks at once, so that leaving while the coins
    // still fly loses nothing and pays nothing twice; the flying coins only count the figure up.
    stillToArrive_ = reward_.amount - reward_.atOnce;
    if (reward_.amount > 0) ZUBCoins::provideCoinsNoFlush(reward_.amount);
    ZUBUserData::sharedZUBUserData()->flush();
    showCountedCoins();

    ZUBPopUp* popup =
        ZUBPopUp::showPopupWithCoins(kPopupLevelComplete, this, colour, title, body + "\n" + footer + tail,
                                     ZUBPopUp::kButtonsNone, ZUBPopUp::kAlignCentre, reward_.amount, 1, {0, 0});
    ZUBPopUp::removeActiveSession();

    if (reward_.sprites > 0 && popup && coins_) {
        Vec2 start = centre_;
        if (Sprite* frame = popup->getPopupFrame()) {
            const Size size = frame->boundingBox().size;
            start = frame->convertToWorldSpace({0, 0});
            if (Sprite* coin = popup->getCoinSprite())
                start = coin->convertToWorldSpace({coin->contentSize().width / 2, coin->contentSize().height / 2});
            (void)size;
        }
        start = convertToNodeSpace(start);
        const float e = d / static_cast<float>(reward_.sprites);
        const Vec2 counter = coins_->position();
        const Vec2 end = counter;
        for (int j = 1; j <= reward_.sprites; ++j) {
            Sprite* coin = Sprite::create(imagePath(s.valueForKey("COINS_ICON_BIG_FILENAME", "coin_big")));
            coin->setTag(kFlyingCoinTag);
            coin->setPosition(start);
            coin->setOpacity(0);
            coin->setScale(0);
            addChild(coin);
            coin->runAction(repeatForever(rotateBy(1.0f, kCoinTurn)));
            coin->runAction(sequence(scaleTo(0.2f, 1.0f), delay(static_cast<float>(reward_.sprites + 2 - j) * e),
                                     fadeTo(0, 255), call([this] {
                                         updatePopupRewardLabel();
                                         playSoundEffectCoinEarned();
                                     }),
                                     together(bezierTo(d, {0.15f * window_.width, 0.5f * window_.height},
                                                       {0.25f * window_.width, 0.75f * window_.height}, end),
                                              scaleTo(d, 0)),
                                     fadeTo(0.2f, 0), call([this] { provideRewardCoin(); })));
        }
    }

    runAction(sequence(delay(d + (complementCount_ > 0 ? complementDelay_ : 0)), call([this] {
                           playSoundEffectComplement();
                           showLevelCompleteButtons();
                       }),
                       delay(1.0f), call([] { ZUBUserData::sharedZUBUserData()->flush(); })));
    enableTouches();
}

// The question area

void LayerQuiz::loadBackground() {
    const ZUBSettings& s = settings();
    background_ = Sprite::create("pixel.png");
    const Size pixel = background_->contentSize();
    if (pixel.width > 0 && pixel.height > 0) {
        background_->setScaleX(1.25f * window_.width / pixel.width);
        background_->setScaleY(1.25f * window_.height / pixel.height);
    }
    background_->setColor(s.colorForKey("QUIZ_BACKGROUND_COLOR", s.colorForKey("APP_BACKGROUND_COLOR")));
    background_->setPosition(window_.width / 2, window_.height / 2);
    addChild(background_, -1);
    if (s.boolForKey("QUIZ_BACKGROUND_COLOR_ANIMATION_ACTIVE", false)) {
        const float duration = s.floatForKey("QUIZ_BACKGROUND_COLOR_ANIMATION_DURATION", 10);
        std::vector<FiniteAction*> tints;
        for (int i = 1; i <= 100 && s.isValueExists(fillPattern("QUIZ_BACKGROUND_COLOR_TINT%d", i)); ++i)
            tints.push_back(tintTo(duration, s.colorForKey(fillPattern("QUIZ_BACKGROUND_COLOR_TINT%d", i))));
        if (!tints.empty()) background_->runAction(repeatForever(sequence(tints)));
    }
    const std::string image = s.valueForKey("QUIZ_BACKGROUND_IMAGE_FILENAME");
    if (!image.empty()) {
        removeChild(background_);
        background_ = Sprite::create(imagePath(image));
        const Size size = background_->contentSize();
        if (size.width > 0 && size.height > 0) {
            background_->setScaleX(window_.width / size.width);
            background_->setScaleY(window_.height / size.height);
        }
        background_->setPosition(window_.width / 2, window_.height / 2);
        addChild(background_, -1);
        if (s.boolForKey("QUIZ_BACKGROUND_IMAGE_ANIMATION_ACTIVE", false)) {
            for (int i = 1; i <= 100; ++i) {
                const std::string name = s.valueForKey(fillPattern("QUIZ_BACKGROUND_IMAGE_ANIMATION_%d_FILENAME", i));
                if (name.empty()) break;
                Sprite* layer = Sprite::create(imagePath(name));
                layer->setPosition(background_->position());
                layer->setScaleX(background_->scaleX());
                layer->setScaleY(background_->scaleY());
                layer->setOpacity(100);
                addChild(layer, -1);
                layers_.push_back(layer);
            }
            if (!s.boolForKey("QUIZ_BACKGROUND_IMAGE_ANIMATION_ACTIVE_PLAY_ONLY", false))
                animateImageBackgroundFadeStart();
        }
    }
}

void LayerQuiz::animateImageBackgroundFadeStart() {
    const float speed = settings().floatForKey("QUIZ_BACKGROUND_IMAGE_ANIMATION_FADE_SPEED", 0);
    for (Sprite* layer : layers_) {
        layer->stopAllActions();
        const float a = static_cast<float>(speed * (1 + 0.3 * quiz::drawFigure()));
        if (quiz::drawFigure() < 0.5)
            layer->runAction(repeatForever(sequence(fadeTo(a, 0), fadeTo(a, 255))));
        else
            layer->runAction(repeatForever(sequence(fadeTo(a, 255), fadeTo(a, 0))));
    }
}

void LayerQuiz::animateImageBackgroundFadeStop() {
    for (Sprite* layer : layers_) layer->stopAllActions();
}

bool LayerQuiz::levelFromSettings() {
    return !settings().boolForKey("APP_LEVEL_INFORMATION_IN_SEPERATED_XML", false);
}

bool LayerQuiz::loadValueIntoDicData(const std::string& key) {
    if (!levelFromSettings() || !settings().isMenuValueExists(key)) return false;
    level_.mutableDictionary()[key] = Value(settings().menuValueForKey(key));
    return true;
}

void LayerQuiz::addAutoPlaySound(const char* path) {
    if (path) autoPlay_.emplace_back(path);
}

void LayerQuiz::autoPlaySound() {
    for (const std::string& sound : autoPlay_) SharedZUBAudioManager()->playSoundEffect(sound.c_str());
}

void LayerQuiz::loadMenu() {
    const ZUBSettings& s = settings();
    if (!levelFromSettings()) {
        std::optional<Value> read;
        const std::string name = s.currentItemPathXML();
        if (const auto path = ZUBUtils::getFilePath(name)) read = PropertyList::load(*path);
        if (!read || !read->isDictionary()) logWarning("quiz: the level file {} is missing or unreadable", name);
        level_ = read && read->isDictionary() ? std::move(*read) : Value(ValueDictionary{});
    } else {
        level_ = ZUBFilesListManager::SharedZUBFilesListManager()->createDicDataLevelFromSettings();
    }
    int count = s.parentMenuIntegerForKey("ITEMS_STEPS_COUNT", s.integerForKey("ITEMS_STEPS_COUNT", 1));
    const int levelCount = static_cast<int>(level_["STEPS_COUNT"].asInt());
    if (levelCount != 0) count = levelCount;
    if (count < 0 || count > kMostSteps) {
        logWarning("quiz: the level {} gives {} steps; it shows {}", itemBase(), count,
                   std::clamp(count, 0, kMostSteps));
        count = std::clamp(count, 0, kMostSteps);
    }
    const float backHeight = backButton() ? backButton()->boundingBox().size.height : 0;
    const float area = std::max(0.f, window_.height - backHeight - answerTop_);

    // The item view carries the steps' videos and hears taps on its items; it stays out of sight until the menu
    // fades in.
    itemView_ = ZUBSmartViewItem::createPage({window_.width, area});
    itemView_->delegate = this;
    itemView_->setPosition(window_.width / 2, answerTop_ + area / 2);
    itemView_->setOpacity(0);
    itemView_->setIsEnabled(false);
    addChild(itemView_);

    const std::string folder = s.currentItemFolder();
    const float border = s.floatForKey("APP_VIDEO_ICON_BORDER_WIDTH", 2.0f);
    const Color3B borderColour = s.colorForKey("APP_VIDEO_ICON_BORDER_COLOR", Color3B::black());
    stepData_.clear();
    for (int step = 1; step <= count; ++step) {
        loadValueIntoDicData(fillPattern("STEP%d_VIDEO_LINK", step));
        stepData_.push_back(GuideLevel::readStep(level_, step));
        const GuideStep& data = stepData_.back();
        for (const GuideSound& sound : data.sounds) {
            const auto path = ZUBUtils::getFilePath(folder + sound.file);
            if (!path) {
                logWarning("quiz: the sound {} of step {} is missing", folder + sound.file, step);
                continue;
            }
            SharedZUBAudioManager()->preloadEffect(path->c_str());
            if (sound.autoplay) addAutoPlaySound(path->c_str());
        }
        if (data.videoLink.empty()) continue;
        if (ZUBYouTubePlayer* video = ZUBYouTubePlayer::create(data.videoLink)) {
            video->setBorder(border, Color4B(borderColour, 255));
            itemView_->addChild(video);
        } else {
            logWarning("quiz: step {} has a video but the platform shows none", step);
        }
    }
    if (textOnly_) {
        loadQuestion();
        return;
    }
    const bool fit = s.boolForKey("APP_LEVEL_FIT_FULL_SCREEN_ACTIVE", false);
    const bool keep = s.boolForKey("APP_LEVEL_FIT_FULL_SCREEN_KEEP_ASPECT_RATIO", false);
    const float percent = s.floatForKey("APP_LEVEL_FIT_FULL_SCREEN_PERCENT", 1.0f);
    const std::string defaultStep = s.valueForKey("ITEMS_DEFAULT_STEP_FILENAME");
    const std::string frame = s.valueForKey("ITEMS_STEPS_IMAGE_FRAME_FILENAME");
    const bool highRes = s.boolForKey("APP_DATA_IMAGES_HIGHRES_ENABLED", false);
    float tallest = 0;
    for (int step = 1; step <= count; ++step) {
        if (!stepData_[static_cast<std::size_t>(step - 1)].videoLink.empty()) continue;  // the video shows instead
        std::string name = defaultStep.empty() ? itemBase() + "_STEP" + std::to_string(step) : defaultStep;
        name = highRes ? ZUBUtils::fileImgExt(name) : name + ".png";
        const auto path = ZUBUtils::getFilePath(name);
        if (!path) logWarning("quiz: the step picture {} is missing", name);
        Sprite* picture = Sprite::create(path.value_or(name));
        if (!frame.empty()) {
            Sprite* over = Sprite::create(imagePath(frame));
            over->setPosition(picture->contentSize().width / 2, picture->contentSize().height / 2);
            picture->addChild(over);
        }
        const Size size = picture->contentSize();
        if (fit && size.width > 0 && size.height > 0) {
            const float v = area / size.height;
            if (keep) {
                float scale = v * percent;
                if (size.width * scale > window_.width) scale = window_.width / size.width;
                picture->setScale(scale);
            } else {
                picture->setScaleX(window_.width / size.width * percent);
                picture->setScaleY(v * percent);
            }
        }
        const int radius = s.integerForKey("APP_DATA_IMAGES_CORNER_RADIUS", 0);
        if (radius > 0)
            ZUBUtils::addNodeCornerRadius(picture, radius, background_ ? background_->color() : Color3B::white());
        tallest = std::max(tallest, picture->boundingBox().size.height);
        picture->setPosition(window_.width / 2, window_.height - backHeight - tallest / 2);
        addChild(picture);
        steps_.push_back(picture);
        baseScale_ = {picture->scaleX(), picture->scaleY()};
        basePosition_ = picture->position();
        baseSize_ = picture->boundingBox().size;
    }
    reorderSteps();
}

void LayerQuiz::reorderSteps() {
    const ZUBSettings& s = settings();
    const int n = static_cast<int>(steps_.size());
    layoutFactor_ = s.floatForKey(fillPattern("ITEMS_STEPS_COUNT_%d_SETUP_SIZE", n), 0);
    resizable_ = s.boolForKey(fillPattern("ITEMS_STEPS_COUNT_%d_SETUP_ALLOW_TOUCH_RESIZE", n), false);
    resizeDuration_ = s.floatForKey("ITEMS_STEPS_IMAGE_TOUCH_ANIMATION_DURATION", 0);
    if (layoutFactor_ == 0) return;
    for (int k = 1; k <= n; ++k) {
        Sprite* picture = steps_[static_cast<std::size_t>(k - 1)];
        const Vec2 p = s.pointForKey(fillPattern("ITEMS_STEPS_COUNT_%d_SETUP_ITEM_%d_POSITION", n, k), {0.5f, 0.5f});
        picture->setScaleX(baseScale_.x * layoutFactor_);
        picture->setScaleY(baseScale_.y * layoutFactor_);
        picture->setPosition(basePosition_.x - baseSize_.width / 2 + baseSize_.width * p.x,
                             basePosition_.y - baseSize_.height / 2 + baseSize_.height * p.y);
        picture->setTag(-1);
    }
}

void LayerQuiz::handleStepsTouchesResize(Vec2 point) {
    if (!resizable_ || completed_ || layoutFactor_ == 0) return;
    const ZUBSettings& s = settings();
    const int n = static_cast<int>(steps_.size());
    for (int k = 1; k <= n; ++k) {
        Sprite* picture = steps_[static_cast<std::size_t>(k - 1)];
        if (picture->tag() != kEnlargedTag || !ZUBUtils::isPointOnSprite(point, picture)) continue;
        reorderChild(picture, 0);
        disableTouches();
        const Vec2 p = s.pointForKey(fillPattern("ITEMS_STEPS_COUNT_%d_SETUP_ITEM_%d_POSITION", n, k), {0.5f, 0.5f});
        const Vec2 home(basePosition_.x - baseSize_.width / 2 + baseSize_.width * p.x,
                        basePosition_.y - baseSize_.height / 2 + baseSize_.height * p.y);
        picture->runAction(
            sequence(together(scaleTo(resizeDuration_, baseScale_.x * layoutFactor_, baseScale_.y * layoutFactor_),
                              moveTo(resizeDuration_, home)),
                     call([this] { enableTouches(); })));
        playSetting("ITEMS_STEPS_IMAGE_TOUCH2_SOUND_FILENAME", "");
        picture->setTag(-1);
        return;
    }
    for (Sprite* picture : steps_) {
        if (!ZUBUtils::isPointOnSprite(point, picture)) continue;
        reorderChild(picture, 0);
        disableTouches();
        picture->runAction(sequence(
            together(scaleTo(resizeDuration_, baseScale_.x, baseScale_.y), moveTo(resizeDuration_, basePosition_)),
            call([this] { enableTouches(); })));
        picture->setTag(kEnlargedTag);
        playSetting("ITEMS_STEPS_IMAGE_TOUCH1_SOUND_FILENAME", "");
        return;
    }
}

void LayerQuiz::handleStepsTouchesPlaySound(Vec2 point) {
    const ZUBSettings& s = settings();
    if (stepSoundBusy_ || completed_ || s.integerForKey("ITEMS_STEPS_AUDIO_FILES_COUNT", 0) <= 0) return;
    for (std::size_t i = 0; i < steps_.size(); ++i) {
        if (!ZUBUtils::isPointOnSprite(point, steps_[i])) continue;
        const std::string name = itemBase() + "_STEP" + std::to_string(i + 1) + ".mp3";
        const auto path = ZUBUtils::getFilePath(name);
        if (!path) return;
        stepSoundBusy_ = true;
        stepSoundId_ = SharedZUBAudioManager()->playSoundEffect(path->c_str());
        float t = s.floatForKey("QUIZ_BACKGROUND_IMAGE_ANIMATION_DURATION", 0);
        const float rate = s.floatForKey("QUIZ_BACKGROUND_IMAGE_ANIMATION_FIXED_SIZE_PER_SECOND", 0);
        if (rate != 0) {
            std::error_code error;
            const auto bytes = static_cast<long long>(std::filesystem::file_size(*path, error));
            if (error) logWarning("quiz: the step sound {} can't be sized", *path);
            logInfo("{}", bytes);
            if (!error && bytes > 0) t = static_cast<float>(bytes) / rate;
        }
        animateImageBackgroundFadeStart();
        runAction(sequence(delay(0.75f * t), call([this] { stepSoundBusy_ = false; }), delay(0.25f * t),
                           call([this] { animateImageBackgroundFadeStop(); })));
        return;
    }
}

void LayerQuiz::loadQuestion() {
    const ZUBSettings& s = settings();
    const int perRow = std::max(1, s.integerForKey("QUIZ_QUESTION_MAX_LETTERS_PER_ROW", 20));
    questionLines_ = quiz::packLines(ZUBUtils::splitString(s.menuValueForKey("QUESTION"), " "), perRow);
    const std::size_t k = quiz::longestLine(questionLines_);
    if (k == 0) {
        logWarning("quiz: the level {} has no question", itemBase());
        return;
    }
    const float size = window_.width / static_cast<float>(k) * 1.5f;
    const std::string font = s.valueForKey("QUIZ_QUESTION_FONT_NAME", "Thonburi");
    const float backHeight = backButton() ? backButton()->boundingBox().size.height : 0;
    float fit = 1;
    for (const std::string& line : questionLines_) {
        Label* label = Label::create(line, font, size);
        label->setColor(Color3B::black());
        const float width = label->contentSize().width;
        if (width > window_.width) fit = std::min(fit, window_.width / width * 0.95f);
        addChild(label);
        questionLabels_.push_back(label);
    }
    // In a wide window the lines would reach down into the answer area: they then shrink, and close up, until
    // they fit between the top bar and the answer area.
    const float lineHeight = questionLabels_.front()->contentSize().height;
    const float needed = size + lineHeight * (static_cast<float>(questionLabels_.size()) + 0.2f);
    const float room = window_.height - backHeight - answerTop_;
    const float squeeze = needed > room && needed > 0 ? std::max(0.f, room / needed) : 1.f;
    if (squeeze < 1) fit = std::min(fit, squeeze);
    const float y0 = window_.height - backHeight - size * squeeze;
    for (std::size_t i = 0; i < questionLabels_.size(); ++i) {
        Label* label = questionLabels_[i];
        label->setPosition(window_.width / 2,
                           y0 - label->contentSize().height * squeeze * (static_cast<float>(i) + 0.7f));
        if (fit < 1) label->setScale(fit);
        label->setString("");
    }
    runAction(sequence(delay(kQuestionStartDelay), call([this] { animateQuestion(); })));
}

void LayerQuiz::animateQuestion() {
    const float speed = settings().floatForKey("QUIZ_QUESTION_ANIMATION_SPEED", 0.1f);
    for (std::size_t i = 0; i < questionLabels_.size(); ++i) {
        const std::string& line = questionLines_[i];
        std::size_t shown = questionLabels_[i]->string().size();
        if (shown >= line.size()) continue;
        // One letter more: a letter written in several bytes comes whole, never as a broken half.
        ++shown;
        while (shown < line.size() && (static_cast<unsigned char>(line[shown]) & 0xC0) == 0x80) ++shown;
        questionLabels_[i]->setString(line.substr(0, shown));
        runAction(sequence(delay(speed), call([this] { animateQuestion(); })));
        return;
    }
}

void LayerQuiz::showTitle() {
    const ZUBSettings& s = settings();
    const std::string text = s.menuValueForKey("TITLE");
    title_ = Label::create(text, ZUBUtils::getDefaultFontName(), 0.05f * window_.width);
    title_->setColor(s.menuColorForKey("TITLE_COLOR", s.colorForKey("TITLE_COLOR", Color3B::black())));
    const float width = title_->contentSize().width;
    const float fit = width > window_.width ? 0.95f * window_.width / width : 1.0f;
    title_->setScale(fit);
    title_->setOpacity(255);
    title_->setPosition(window_.width / 2, window_.height - fit * title_->contentSize().height / 2);
    addChild(title_);
    showMenu();
}
