#pragma once
// The letter quiz: a level shows what is to be guessed (step pictures, or a question typed out letter by letter),
// a row of answer boxes and a keyboard of letter tiles with the bomb, shuffle and solve tools at the row ends. A
// right answer tints the board, shows the answer and its reward, flies the coins into the counter and offers
// the next level. The frame around it is the level screen's; the rules are quiz::Board's.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Value.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "screens/guide/GuideLevel.h"
#include "screens/level/LevelScreen.h"
#include "screens/quiz/QuizBoard.h"

struct QuizSettings;

class LayerQuiz : public LevelScreen {
public:
    static constexpr int kPopupBomb = 12;
    static constexpr int kPopupSolve = 15;
    // The delayed check of the answer.
    static constexpr int kCheckTag = 901;
    // A tile that the bomb took off the board.
    static constexpr int kRemovedTileTag = 999;

    LayerQuiz();
    ~LayerQuiz() override;
    static engine::Scene* scene();
    static LayerQuiz* create();
    std::string screenName() const override { return "LayerQuiz"; }

    void loadInfo() override;
    void preloadSounds() override;
    void loadBackground() override;
    void buildLevel() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void touchesBegan(const std::vector<engine::Touch*>& touches) override;
    bool ZUBSmartViewCallBack(const std::vector<int>& path, engine::Vec2 point) override;

    // The board.
    void initLetterBox();
    bool handleLetterBoxTouches(engine::Vec2 point);
    bool handleAnswerBoxTouches(engine::Vec2 point);
    void checkLevelAfterDelay(float delay);
    void checkLevel();
    void disableTouchesLetters(float delay);
    void enableTouchesLetters();
    void disableTouchesAnswer(float delay);
    void enableTouchesAnswer();

    // The tools.
    void btnBombCallBack(engine::MenuItem* sender);
    void btnSolveCallBack(engine::MenuItem* sender);
    void btnShuffleCallBack(engine::MenuItem* sender);
    void removeLetters();
    void revealLetters();
    void revealLettersProcess();
    void enableQuizButton(engine::MenuItemSprite* item);
    void disableQuizButton(engine::MenuItemSprite* item, bool dim = true);
    // The tap sounds: at the start of every flight, the second sound of a flight to a box, the one offered for a
    // box tap (no flight plays it), and the second sound of a flight back.
    void playSoundEffectLetters1();
    void playSoundEffectLetters2();
    void playSoundEffectAnswer1();
    void playSoundEffectAnswer2();

    // The completion.
    void animateLevelComplete();
    void provideRewardCoin();
    void playSoundEffectCoinEarned();
    // The closing sound chosen for the screen, when the settings offer some.
    void playSoundEffectComplement();
    // The popup's figure stays as it was shown.
    void updatePopupRewardLabel() {}

    // The question area.
    void loadMenu();
    void reorderSteps();
    void loadQuestion();
    void animateQuestion();
    void showTitle();
    void handleStepsTouchesResize(engine::Vec2 point);
    void handleStepsTouchesPlaySound(engine::Vec2 point);
    void animateImageBackgroundFadeStart();
    void animateImageBackgroundFadeStop();
    // The level's value from the item's settings into the level dictionary, when the level comes from there.
    bool loadValueIntoDicData(const std::string& key);
    void addAutoPlaySound(const char* path);
    // Every auto-play sound of the level once, in step and sound order.
    void autoPlaySound();

    // For tests and the host's tree.
    const quiz::Board& board() const { return board_; }
    const quiz::Answer& answer() const { return answer_; }
    const std::string& pool() const { return pool_; }
    const std::vector<engine::Sprite*>& tiles() const { return tiles_; }
    const std::vector<engine::Label*>& tileLabels() const { return tileLabels_; }
    const std::vector<engine::Sprite*>& boxes() const { return boxes_; }
    const std::vector<engine::Label*>& boxLabels() const { return boxLabels_; }
    const std::vector<engine::Vec2>& slots() const { return slots_; }
    const std::vector<engine::Sprite*>& steps() const { return steps_; }
    ZUBSmartViewItem* itemView() const { return itemView_; }
    const std::vector<std::string>& autoPlaySounds() const { return autoPlay_; }
    const std::vector<engine::Label*>& questionLabels() const { return questionLabels_; }
    const std::vector<std::string>& questionLines() const { return questionLines_; }
    engine::MenuItemSprite* bombButton() const { return bomb_; }
    engine::MenuItemSprite* solveButton() const { return solve_; }
    engine::MenuItemSprite* shuffleButton() const { return shuffle_; }
    engine::Sprite* answerStrip() const { return strip_; }
    engine::Sprite* background() const { return background_; }
    engine::Label* titleLabel() const { return title_; }
    int rewardAmount() const { return reward_.amount; }
    int coinsStillFlying() const { return stillToArrive_; }
    bool isSolving() const { return solving_; }
    bool lettersTouchable() const { return lettersTouchable_; }
    bool answerTouchable() const { return answerTouchable_; }
    int flightStyle() const { return flightStyle_; }

protected:
    void enableTools() override;
    void disableTools() override;
    bool toolRunning() const override { return solving_; }
    void answerPopup(int popupId, int button) override;

private:
    void placeToolButtons(float scale, float gap, float tileWidth, float tileHeight, float y0, int rows);
    engine::MenuItemSprite* toolButton(const std::string& image, float scale, engine::MenuItem::Callback callback);
    void addBoxes(float ya, float tileScale);
    std::string letterText(char letter) const;
    void syncTags();
    void showSolvedBoard();
    void animateLetterBox(int tile, int box, bool back);
    void animateBombEffect(engine::Sprite* tile, float duration);
    void animateSpecialButton(engine::MenuItemSprite* button);
    void shuffleTile(engine::Sprite* tile, engine::Vec2 to, float t, float spin, float pulse);
    void toolsOff(bool dim);
    void showCountedCoins();
    void playSound(const std::string& name);
    void playSetting(const char* key, const char* def);
    std::string itemBase() const;
    static bool levelFromSettings();

    quiz::Answer answer_;
    quiz::Board board_;
    std::string pool_;
    int rows_ = 2, columns_ = 6;
    std::vector<engine::Sprite*> tiles_;
    std::vector<engine::Label*> tileLabels_;
    std::vector<engine::Sprite*> boxes_;
    std::vector<engine::Label*> boxLabels_;
    std::vector<engine::Vec2> slots_;
    engine::Sprite* strip_ = nullptr;
    engine::Menu* toolMenu_ = nullptr;
    engine::MenuItemSprite* bomb_ = nullptr;
    engine::MenuItemSprite* solve_ = nullptr;
    engine::MenuItemSprite* shuffle_ = nullptr;

    bool lettersTouchable_ = true, answerTouchable_ = true;
    bool rightToLeft_ = false;
    float timeScale_ = 1, lastTapDuration_ = 0;
    int flightStyle_ = 0, shuffleStyle_ = 0, blastStyle_ = 0;
    bool solving_ = false;
    int lettersLeft_ = 0, safety_ = 0;

    quiz::Reward reward_;
    int stillToArrive_ = 0;
    int complementCount_ = -1, complementIndex_ = 0;
    float complementDelay_ = 0;

    engine::Sprite* background_ = nullptr;
    std::vector<engine::Sprite*> layers_;
    bool textOnly_ = false;
    engine::Value level_;
    std::vector<engine::Sprite*> steps_;
    // Each step's links and sounds, from 1.
    std::vector<GuideStep> stepData_;
    // A picture fitted to the area without its proportions keeps two scales.
    engine::Vec2 baseScale_{1, 1};
    float layoutFactor_ = 0, resizeDuration_ = 0;
    engine::Vec2 basePosition_;
    engine::Size baseSize_;
    bool resizable_ = false, stepSoundBusy_ = false;
    std::vector<std::string> autoPlay_;
    std::vector<std::string> questionLines_;
    std::vector<engine::Label*> questionLabels_;
    engine::Label* title_ = nullptr;
    // How far a keyboard narrower than the window stands from its left edge.
    float shift_ = 0;
    // The answer area's top: the pictures and the question sit above it.
    float answerTop_ = 0;

    struct Colours;
    std::unique_ptr<QuizSettings> config_;
};
