// The area above the answer: the background, the step pictures and videos with their taps and sounds, or the
// question typed out letter by letter, and the title.
#include <filesystem>

#include "engine/actions/Actions.h"
#include "engine/io/PropertyList.h"
#include "framework/routing/ZUBFilesList.h"
#include "framework/services/ZUBAudioManager.h"
#include "framework/services/ZUBYouTubePlayer.h"
#include "framework/utils/Pattern.h"
#include "screens/quiz/LayerQuiz.h"
#include "screens/quiz/LayerQuizParts.h"

using namespace engine;
using namespace quiz::screen;
using framework::fillPattern;

namespace {

// The pause between laying out the empty lines and typing the first letter.
constexpr float kQuestionStartDelay = 0.5f;
// Steps beyond this many are cut: a count from a level file or a server can't stall the screen.
constexpr int kMostSteps = 20;
// Marks a step picture that a tap has enlarged. Pictures in their small place in the layout carry
// -1.
constexpr int kEnlargedTag = 1;

}  // namespace

// Builds the background in two stages: a plain colour, optionally cycling through tints, and then
// a picture that replaces it if one is set. The sprites go in at depth -1, behind the nodes added
// at the default depth.
void LayerQuiz::loadBackground() {
    const ZUBSettings& s = settings();
    background_ = Sprite::create("pixel.png");
    const Size pixel = background_->contentSize();
    // An empty size would divide by zero. A 1 by 1 pixel in a window 640 wide gets a scale of 800,
    // a quarter more than the window needs.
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
        // The tints are numbered from 1 and the first gap ends the list: with tints 1, 2 and 4
        // set, only 1 and 2 are used. No tints means no action, as there would be nothing to
        // repeat.
        for (int i = 1; i <= 100 && s.isValueExists(fillPattern("QUIZ_BACKGROUND_COLOR_TINT%d", i)); ++i)
            tints.push_back(tintTo(duration, s.colorForKey(fillPattern("QUIZ_BACKGROUND_COLOR_TINT%d", i))));
        if (!tints.empty()) background_->runAction(repeatForever(sequence(tints)));
    }
    const std::string image = s.valueForKey("QUIZ_BACKGROUND_IMAGE_FILENAME");
    if (!image.empty()) {
        // The coloured sprite is taken out first, so the picture doesn't share the screen with it
        // or its tints.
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
            // Each numbered picture becomes a translucent layer over the background, with its
            // position and scale. The scale fits a layer only if its picture is as large as the
            // background's. The first missing name ends the list.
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
            // With the play-only setting the layers stay still until a tapped step's sound starts
            // the fades.
            if (!s.boolForKey("QUIZ_BACKGROUND_IMAGE_ANIMATION_ACTIVE_PLAY_ONLY", false))
                animateImageBackgroundFadeStart();
        }
    }
}

// Makes the extra background layers fade in and out without end. Old actions are stopped first, so
// a second call restarts the fades instead of stacking them.
void LayerQuiz::animateImageBackgroundFadeStart() {
    const float speed = settings().floatForKey("QUIZ_BACKGROUND_IMAGE_ANIMATION_FADE_SPEED", 0);
    for (Sprite* layer : layers_) {
        layer->stopAllActions();
        // Despite its key the setting is used as a time, so a larger value fades more slowly. Each
        // layer gets a random addition: a value of 2 and a draw of 0.5 give 2.3 for each fade.
        const float a = static_cast<float>(speed * (1 + 0.3 * quiz::drawFigure()));
        // The random starting direction and the differing times keep the layers from pulsing in
        // step.
        if (quiz::drawFigure() < 0.5)
            layer->runAction(repeatForever(sequence(fadeTo(a, 0), fadeTo(a, 255))));
        else
            layer->runAction(repeatForever(sequence(fadeTo(a, 255), fadeTo(a, 0))));
    }
}

// Each layer stays at the opacity it had at that moment; nothing resets it.
void LayerQuiz::animateImageBackgroundFadeStop() {
    for (Sprite* layer : layers_) layer->stopAllActions();
}

// True when the separate level file is switched off, which is also the default. The level's data
// then comes from the settings.
bool LayerQuiz::levelFromSettings() {
    return !settings().boolForKey("APP_LEVEL_INFORMATION_IN_SEPERATED_XML", false);
}

// Copies one menu value into the level's data, so that readStep finds it there. Does nothing and
// returns false if the level has its own file or the menu lacks the key. level_ must already hold
// a dictionary.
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

// Reads the level and builds what stands above the answer. The order matters: the level data gives
// the step count, the steps' data decides which of them are videos, and only then are pictures or
// the question made. The back button, answerTop_ and the background must be in place before, since
// sizes and a colour are taken from them.
void LayerQuiz::loadMenu() {
    const ZUBSettings& s = settings();
    if (!levelFromSettings()) {
        std::optional<Value> read;
        const std::string name = s.currentItemPathXML();
        if (const auto path = ZUBUtils::getFilePath(name)) read = PropertyList::load(*path);
        if (!read || !read->isDictionary()) logWarning("quiz: the level file {} is missing or unreadable", name);
        // A missing file, an unreadable one or one whose root isn't a dictionary gives an empty
        // level, so the lookups below still work and fall back to the settings.
        level_ = read && read->isDictionary() ? std::move(*read) : Value(ValueDictionary{});
    } else {
        level_ = ZUBFilesListManager::SharedZUBFilesListManager()->createDicDataLevelFromSettings();
    }
    // The level's own count wins, then the parent menu's, then the general setting, then 1. A
    // level count of 0 means it gives none.
    int count = s.parentMenuIntegerForKey("ITEMS_STEPS_COUNT", s.integerForKey("ITEMS_STEPS_COUNT", 1));
    const int levelCount = static_cast<int>(level_["STEPS_COUNT"].asInt());
    if (levelCount != 0) count = levelCount;
    // A count of 50 becomes 20 and one of -3 becomes 0. The warning comes before the clamp so that
    // it can show both numbers.
    if (count < 0 || count > kMostSteps) {
        logWarning("quiz: the level {} gives {} steps; it shows {}", itemBase(), count,
                   std::clamp(count, 0, kMostSteps));
        count = std::clamp(count, 0, kMostSteps);
    }
    const float backHeight = backButton() ? backButton()->boundingBox().size.height : 0;
    // The height between the top bar and the answer, not below 0. With a window 960 high, a button
    // of 80 and the answer's top at 400 it is 480, and the item view is centred at 640.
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
    // stepData_ must hold exactly one entry per step, in order, because the picture loop below
    // looks a step up at step - 1.
    stepData_.clear();
    for (int step = 1; step <= count; ++step) {
        // Has to come before readStep, which reads the link out of level_.
        loadValueIntoDicData(fillPattern("STEP%d_VIDEO_LINK", step));
        stepData_.push_back(GuideLevel::readStep(level_, step));
        const GuideStep& data = stepData_.back();
        for (const GuideSound& sound : data.sounds) {
            const auto path = ZUBUtils::getFilePath(folder + sound.file);
            // A missing sound is logged and passed over; the step's other sounds and its video
            // still load.
            if (!path) {
                logWarning("quiz: the sound {} of step {} is missing", folder + sound.file, step);
                continue;
            }
            // Loaded ahead, so the first play doesn't have to wait for the file.
            SharedZUBAudioManager()->preloadEffect(path->c_str());
            if (sound.autoplay) addAutoPlaySound(path->c_str());
        }
        if (data.videoLink.empty()) continue;
        if (ZUBYouTubePlayer* video = ZUBYouTubePlayer::create(data.videoLink)) {
            video->setBorder(border, Color4B(borderColour, 255));
            itemView_->addChild(video);
        } else {
            // The step then shows neither video nor picture, because the picture loop skips any
            // step that has a link.
            logWarning("quiz: step {} has a video but the platform shows none", step);
        }
    }
    // A text level stops here: its sounds and videos are loaded, but the question takes the place
    // of the pictures.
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
        // A default file name, if set, serves all steps. Otherwise the name comes from the item,
        // such as its base followed by _STEP2.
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
            // The scale at which the picture fills the area's height. Keeping the aspect ratio, an
            // area of 480 and a picture 400 by 240 give 2, or 1.8 at 90 percent; that would be 720
            // wide, so in a window of 640 the scale drops to 640 / 400 = 1.6.
            const float v = area / size.height;
            if (keep) {
                float scale = v * percent;
                if (size.width * scale > window_.width) scale = window_.width / size.width;
                picture->setScale(scale);
            } else {
                // Without the aspect ratio each axis is stretched on its own to its share of the
                // window's width and the area's height.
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
        // Overwritten for each picture, so the last one's values remain. reorderSteps and the
        // resizing use them for all pictures, which relies on the pictures sharing one size.
        baseScale_ = {picture->scaleX(), picture->scaleY()};
        basePosition_ = picture->position();
        baseSize_ = picture->boundingBox().size;
    }
    reorderSteps();
}

// Shrinks the pictures into a layout chosen by how many there are. With no size set for that
// number the factor is 0: the pictures stay where loadMenu put them and taps don't resize them.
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
        // A position is a fraction of the full-size picture's rectangle: with a centre at x = 320,
        // a width of 400 and a fraction of 0.25 the picture goes to 320 - 200 + 100 = 220.
        picture->setPosition(basePosition_.x - baseSize_.width / 2 + baseSize_.width * p.x,
                             basePosition_.y - baseSize_.height / 2 + baseSize_.height * p.y);
        picture->setTag(-1);
    }
}

// A tap on an enlarged picture sends it back to its place in the layout; a tap on a small one
// enlarges it to the full base size. The enlarged one is looked for first, because it covers small
// ones that the same tap would also hit.
void LayerQuiz::handleStepsTouchesResize(Vec2 point) {
    if (!resizable_ || completed_ || layoutFactor_ == 0) return;
    const ZUBSettings& s = settings();
    const int n = static_cast<int>(steps_.size());
    for (int k = 1; k <= n; ++k) {
        Sprite* picture = steps_[static_cast<std::size_t>(k - 1)];
        if (picture->tag() != kEnlargedTag || !ZUBUtils::isPointOnSprite(point, picture)) continue;
        reorderChild(picture, 0);
        // Touches stay off until the move is over, so a second tap can't start another resize
        // halfway. The callback at the end of the sequence is what turns them on again.
        disableTouches();
        const Vec2 p = s.pointForKey(fillPattern("ITEMS_STEPS_COUNT_%d_SETUP_ITEM_%d_POSITION", n, k), {0.5f, 0.5f});
        // Must use the same formula as reorderSteps, or the picture would return to a different
        // place than it left.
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
    // An enlarged picture under the finger has already returned above, so a picture hit here is a
    // small one.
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

// Plays the tapped picture's sound and lets the background layers fade while it lasts. The first
// picture under the finger decides: if it has no sound file, nothing plays.
void LayerQuiz::handleStepsTouchesPlaySound(Vec2 point) {
    const ZUBSettings& s = settings();
    if (stepSoundBusy_ || completed_ || s.integerForKey("ITEMS_STEPS_AUDIO_FILES_COUNT", 0) <= 0) return;
    for (std::size_t i = 0; i < steps_.size(); ++i) {
        if (!ZUBUtils::isPointOnSprite(point, steps_[i])) continue;
        const std::string name = itemBase() + "_STEP" + std::to_string(i + 1) + ".mp3";
        const auto path = ZUBUtils::getFilePath(name);
        if (!path) return;
        // Blocks further step sounds until the callback below clears it after three quarters of
        // the estimated length.
        stepSoundBusy_ = true;
        stepSoundId_ = SharedZUBAudioManager()->playSoundEffect(path->c_str());
        float t = s.floatForKey("QUIZ_BACKGROUND_IMAGE_ANIMATION_DURATION", 0);
        const float rate = s.floatForKey("QUIZ_BACKGROUND_IMAGE_ANIMATION_FIXED_SIZE_PER_SECOND", 0);
        // With a rate set, the sound's length is estimated from its file size, which suits files
        // with a constant bit rate: 80000 bytes at 16000 per second give 5 seconds, so taps work
        // again after 3.75 and the fades stop after 5.
        if (rate != 0) {
            std::error_code error;
            // The form with an error code doesn't throw. On failure it returns the largest
            // unsigned value, which turns into -1 here, and the duration from the settings stays
            // in force.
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

// Lays the question out with its full text to measure it, then empties the labels and leaves the
// typing to animateQuestion. questionLines_ keeps the full text, and line i belongs to label i.
void LayerQuiz::loadQuestion() {
    const ZUBSettings& s = settings();
    const int perRow = std::max(1, s.integerForKey("QUIZ_QUESTION_MAX_LETTERS_PER_ROW", 20));
    questionLines_ = quiz::packLines(ZUBUtils::splitString(s.menuValueForKey("QUESTION"), " "), perRow);
    const std::size_t k = quiz::longestLine(questionLines_);
    // Leaving here avoids dividing by zero in the font size and asking for the first label of an
    // empty list.
    if (k == 0) {
        logWarning("quiz: the level {} has no question", itemBase());
        return;
    }
    // The longest line sets the font size: 20 letters in a window of 640 give 640 / 20 * 1.5 = 48.
    const float size = window_.width / static_cast<float>(k) * 1.5f;
    const std::string font = s.valueForKey("QUIZ_QUESTION_FONT_NAME", "Thonburi");
    const float backHeight = backButton() ? backButton()->boundingBox().size.height : 0;
    float fit = 1;
    for (const std::string& line : questionLines_) {
        Label* label = Label::create(line, font, size);
        label->setColor(Color3B::black());
        const float width = label->contentSize().width;
        // One factor serves all lines, so their letters stay equally large: the widest line
        // decides. A line of 800 in a window of 640 gives 0.76.
        if (width > window_.width) fit = std::min(fit, window_.width / width * 0.95f);
        addChild(label);
        questionLabels_.push_back(label);
    }
    // In a wide window the lines would reach down into the answer area: they then shrink, and close up, until
    // they fit between the top bar and the answer area.
    const float lineHeight = questionLabels_.front()->contentSize().height;
    // The first line's centre lies size + 0.7 lines below the bar, so the bottom of line n is at
    // size + (n - 1 + 0.7 + 0.5) lines, which is n + 0.2. With a size of 48 and three lines of 60
    // that is 240; a room of 180 then squeezes everything by 0.75.
    const float needed = size + lineHeight * (static_cast<float>(questionLabels_.size()) + 0.2f);
    const float room = window_.height - backHeight - answerTop_;
    const float squeeze = needed > room && needed > 0 ? std::max(0.f, room / needed) : 1.f;
    if (squeeze < 1) fit = std::min(fit, squeeze);
    const float y0 = window_.height - backHeight - size * squeeze;
    for (std::size_t i = 0; i < questionLabels_.size(); ++i) {
        Label* label = questionLabels_[i];
        // Has to happen while the label still holds its full text, because the height used here
        // belongs to that text.
        label->setPosition(window_.width / 2,
                           y0 - label->contentSize().height * squeeze * (static_cast<float>(i) + 0.7f));
        if (fit < 1) label->setScale(fit);
        label->setString("");
    }
    runAction(sequence(delay(kQuestionStartDelay), call([this] { animateQuestion(); })));
}

// Adds one letter to the first unfinished line and schedules itself again, so the lines fill from
// top to bottom. The labels' own text is the only record of progress. When all lines are complete
// nothing more is scheduled and the typing ends.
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

// Puts the title at the top edge and then brings up the menu.
void LayerQuiz::showTitle() {
    const ZUBSettings& s = settings();
    const std::string text = s.menuValueForKey("TITLE");
    title_ = Label::create(text, ZUBUtils::getDefaultFontName(), 0.05f * window_.width);
    // The menu's own colour comes first, then the general setting, then black.
    title_->setColor(s.menuColorForKey("TITLE_COLOR", s.colorForKey("TITLE_COLOR", Color3B::black())));
    const float width = title_->contentSize().width;
    // A title of 800 in a window of 640 is scaled by 0.76, which makes it 608 wide. The content
    // size ignores the scale, so the position below multiplies the height by the same factor to
    // keep the title's top on the window's edge.
    const float fit = width > window_.width ? 0.95f * window_.width / width : 1.0f;
    title_->setScale(fit);
    title_->setOpacity(255);
    title_->setPosition(window_.width / 2, window_.height - fit * title_->contentSize().height / 2);
    addChild(title_);
    showMenu();
}
