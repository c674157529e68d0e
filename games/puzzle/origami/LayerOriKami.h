#pragma once
// The level screen of the origami puzzle: the player picks a colour from the palette and taps a square; its region
// takes the colour ring by ring, and the level is solved when the whole grid shows one colour. The screen counts
// the steps, rates a solve against the level's step limit, shows the end-of-level window and records the level.
#include <vector>

#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"
#include "framework/services/ZUBFacebook.h"
#include "framework/widgets/ZUBPopUp.h"
#include "screens/level/LevelProgress.h"

namespace engine {
class Scene;
}
class QVNPuzzleLayer;
class QVNWindowEndLevel;

class LayerOriKami : public engine::Layer, public ZUBPopUpProtocol, public ZUBFacebookProtocol {
public:
    static constexpr int kPopupExit = 10, kPopupRestart = 11, kPopupResetForTip = 12;
    static constexpr int kEndWindowTag = 10;
    static constexpr int kTagHome = -1, kTagRestart = -2, kTagTip = -3;

    static LayerOriKami* create();
    static engine::Scene* scene();
    bool init() override;
    std::string screenName() const override { return "LayerOriKami"; }

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    void touchesBegan(const std::vector<engine::Touch*>& touches) override;
    void touchesMoved(const std::vector<engine::Touch*>& touches) override;
    void touchesEnded(const std::vector<engine::Touch*>& touches) override;
    void touchesCancelled(const std::vector<engine::Touch*>& touches) override;
    void keyBackClicked() override;

    void CallBackZUBPopup(int popupId, int button) override;
    void CallBackZUBFacebookLogin(bool, int, const char*) override {}
    void CallBackZUBFacebookPostFeed(bool, const char*) override {}

    // A tap at a point of the window.
    void checkTouche(engine::Vec2 point);
    void increaseStep();
    // 3 within the level's steps, 2 and 1 a little over, 0 far over.
    int getRankCompleteLevel() const;
    // The rank of a solve in `steps` of a level of `most` steps: 3 within them, 2 below the limit (the larger of
    // most + over and most × (1 + percent)), 1 on it, 0 above it.
    static int rankFor(int steps, int most, float percent, int over);
    // Heard when the grid's last fold ends.
    void checkPuzzleComplete();
    void resetLevel();
    void goToNextLevel();
    void exitFromGame();
    void unlockNextLevel();
    void setIsLevelComplete();
    void getTip();
    // Touches, the back key and the game menu together.
    void setEnableLayer(bool on);

    // For tests and the screen's own use.
    QVNPuzzleLayer* grid() const { return grid_; }
    engine::Menu* gameMenu() const { return gameMenu_; }
    engine::MenuItemFont* stepLabel() const { return stepLabel_; }
    const std::vector<engine::MenuItemSprite*>& paletteButtons() const { return palette_; }
    QVNWindowEndLevel* endWindow() const;
    int steps() const { return steps_; }
    int selectedColor() const { return selectedColor_; }
    int level() const { return level_; }
    int world() const { return world_; }
    bool hasNextLevel() const { return progress_.hasNext(); }
    bool isPlayable() const { return grid_ != nullptr; }

private:
    bool loadInfo();
    void createBackground();
    void createMenuGame();
    void createMenuPaper();
    void createGrid();
    void menuCallbackMenuGame(engine::MenuItem* sender);
    void menuCallbackMenuPaper(engine::MenuItem* sender);
    void showSteps();
    void showLabelColor(engine::Color3B colour);
    void removeEndWindow();
    void showPopup(int popupId, const char* colourKey, const char* titleKey, const char* title, const char* textKey,
                   const char* text);
    void leaveToMenu(int keys, bool backwards);
    void playSound(const std::string& name);
    void buttonSound();
    void touchSound();

    int selectedColor_ = -1;
    int steps_ = 0;
    int level_ = 0, world_ = 0;
    bool facebook_ = false;
    bool leaving_ = false;
    // Tap tracking: a finger that wanders this far is not a tap.
    bool moved_ = false;
    float pathLength_ = 0;
    float moveThreshold_ = 25;
    engine::Vec2 lastTouch_;

    engine::Size visible_;
    engine::Size menuSize_;
    engine::Menu* gameMenu_ = nullptr;
    engine::MenuItemFont* stepLabel_ = nullptr;
    engine::Sprite* background_ = nullptr;
    QVNPuzzleLayer* grid_ = nullptr;
    std::vector<engine::MenuItemSprite*> palette_;
    LevelProgress progress_;
};
