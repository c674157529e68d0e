/*
 * Turns the key-and-value settings into one typed QuizSettings value and offers the small
 * conversions the quiz screen needs for opacities, rounding, picture paths and spins.
 * QuizSettings::read does the whole translation in one call: it settles the two colours that other
 * entries fall back on, then fills the struct, passing the disabled opacities through shareToByte.
 * Most numbers are copied without a range check, so their limits are left to the code that uses
 * them. The struct holds its own values, so a setting changed later has no effect on it until read
 * runs again.
 */
#pragma once
// What the letter quiz's files share: the settings the screen reads once, and a few small helpers. Only the
// screen's own files include this.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/core/Geometry.h"
#include "engine/core/Log.h"
#include "framework/settings/ZUBSettings.h"
#include "framework/utils/ZUBUtils.h"
#include "screens/quiz/QuizBoard.h"

namespace quiz::screen {

inline ZUBSettings& settings() {
    return *ZUBSettings::sharedZUBSettings();
}

// The clamp comes before the cast because converting a float outside the byte's range is
// undefined. The fraction is cut, not rounded: 0.5 gives 127.5 and so 127, while 1.7 is held to 1
// and gives 255.
inline std::uint8_t shareToByte(float share) {
    return static_cast<std::uint8_t>(std::clamp(share, 0.f, 1.f) * 255);
}

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3, where a plain cast would give 2 and -2.
// The rounded value must fit an int.
inline int roundHalfAway(double value) {
    return static_cast<int>(std::lround(value));
}

// An empty name gives an empty path and no log line. When the file isn't found, the bare file name
// is returned after the warning, so a non-empty result is no proof that the picture exists.
inline std::string imagePath(const std::string& name) {
    if (name.empty()) return {};
    const std::string file = ZUBUtils::fileImgExt(name);
    auto path = ZUBUtils::getFilePath(file);
    if (!path) engine::logWarning("quiz: the picture {} is missing", file);
    return path.value_or(file);
}

// A full turn in degrees with a drawn direction: figures from 0.000 to 0.499 give 360, those from
// 0.500 to 0.999 give -360. Every call draws anew, so keep the result if several actions must turn
// the same way.
inline float spinSign() {
    return quiz::drawFigure() < 0.5 ? 360.f : -360.f;
}

}  // namespace quiz::screen

// What the screen reads from the settings, once per screen.
struct QuizSettings {
    // Held as the settings give them, zero or negative included; KeyboardSize::fit is what brings
    // such values into a board's range.
    int rows, columns;
    std::string allowed;
    int freeTipLevels;
    std::string tileImage;
    engine::Color3B tileColour, tileTextColour;
    float tileGap, extraAdSpacing;
    // At least 1 after read, whatever the setting says.
    int maxPerLine;
    std::string boxImage;
    engine::Color3B boxColour, boxTextColour;
    float boxGap, answerGap;
    engine::Color3B answerColour, solvedColour, wrongColour, solvedBoxColour, solvedBoxTextColour;
    // A share kept as a float and not clamped in read, unlike the two opacities below, which are
    // already bytes from 0 to 255.
    float answerOpacity;
    std::uint8_t disabledTileOpacity, disabledButtonOpacity;
    float touchDuration;
    std::string wrongSound;

    std::string bombImage, solveImage, shuffleImage;
    int bombPrice, solvePrice;
    engine::Color3B unlockColour;
    float bombShare, solveShare;
    int solveMax;
    engine::Color3B solveBoxColour, solveTextColour;
    float bombDuration, shuffleDuration;
    bool specialActive;
    float specialDuration, specialScale, specialAngle, specialMin, specialMax;
    std::string bombSound, solveSound, shuffleSound, touchSound1, touchSound2, answerSound2;

    // Seconds for the tints of a solved board and for the flight of one reward coin. Divided by
    // the number of coins it also spaces their starts: 0.5 with 20 coins gives 0.025.
    float solvedDuration;

    static QuizSettings read(const ZUBSettings& s) {
        // The inner lookup is the fallback: the app's background counts when the quiz has no
        // colour of its own.
        const engine::Color3B background =
            s.colorForKey("QUIZ_BACKGROUND_COLOR", s.colorForKey("APP_BACKGROUND_COLOR"));
        // Falls back to the background just found and is itself the fallback for the solved and
        // wrong colours below, so it has to be known before the struct is filled.
        const engine::Color3B answer = s.colorForKey("QUIZ_ANSWER_BACKGROUND_COLOR", background);
        // Designated initialisers must follow the order in which the members are declared, or this
        // doesn't compile. A member left out is silently value-initialised, a number to zero for
        // instance, so a new field needs its line here too.
        return {
            .rows = s.integerForKey("QUIZ_LETTERS_TOTAL_ROWS_COUNT", 2),
            .columns = s.integerForKey("QUIZ_LETTERS_TOTAL_LETTERS_PER_ROW", 6),
            .allowed = s.valueForKey("QUIZ_KEYBOARD_LETTERS_ALLOWED", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"),
            .freeTipLevels = s.integerForKey("QUIZ_FREE_TIP_LEVEL_TIMES", 0),
            .tileImage = s.valueForKey("QUIZ_LETTERS_BOX_FILENAME", "quiz_letter_box1"),
            .tileColour = s.colorForKey("QUIZ_LETTERS_BOX_COLOR", engine::Color3B::white()),
            .tileTextColour = s.colorForKey("QUIZ_LETTERS_BOX_TEXT_COLOR", engine::Color3B::white()),
            .tileGap = s.floatForKey("QUIZ_LETTERS_BOX_SPACING_SCALAR", 0.08f),
            .extraAdSpacing = s.floatForKey("QUIZ_EXTRA_AD_SPACING", 0.08f),
            .maxPerLine = std::max(1, s.integerForKey("QUIZ_ANSWER_MAX_LETTERS_PER_ROW", 14)),
            .boxImage = s.valueForKey("QUIZ_ANSWER_BOX_FILENAME", "quiz_letter_box2"),
            .boxColour = s.colorForKey("QUIZ_ANSWER_BOX_COLOR", engine::Color3B::white()),
            .boxTextColour = s.colorForKey("QUIZ_ANSWER_BOX_TEXT_COLOR", engine::Color3B::black()),
            .boxGap = s.floatForKey("QUIZ_ANSWER_BOX_SPACING_SCALAR", 0.08f),
            .answerGap = s.floatForKey("QUIZ_ANSWER_AND_LETTERS_SPACING_SCALAR", 0.5f),
            .answerColour = answer,
            .solvedColour = s.colorForKey("QUIZ_ANSWER_SOLVED_BACKGROUND_COLOR", answer),
            .wrongColour = s.colorForKey("QUIZ_ANSWER_WRONG_BACKGROUND_COLOR", answer),
            .solvedBoxColour = s.colorForKey("QUIZ_ANSWER_BOX_SOLVED_COLOR", answer),
            .solvedBoxTextColour = s.colorForKey("QUIZ_ANSWER_BOX_SOLVED_TEXT_COLOR", answer),
            .answerOpacity = s.floatForKey("QUIZ_ANSWER_BACKGROUND_OPACITY", 1.0f),
            .disabledTileOpacity = quiz::screen::shareToByte(s.floatForKey("QUIZ_LETTERS_DISABLED_OPACITY", 0.2f)),
            .disabledButtonOpacity = quiz::screen::shareToByte(s.floatForKey("QUIZ_BUTTONS_DISABLED_OPACITY", 0.2f)),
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
