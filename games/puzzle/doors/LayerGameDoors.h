#pragma once
// The escape game: a main menu, a tower of floors and, on the floors from the top down to the last puzzle floor,
// one room each with a locked door. One screen class shows all three; every change of screen builds a new scene
// holding a new LayerGameDoors, which reads the class-wide state in init. The menu, the tower, the room frame and
// each room are classes of their own; this class keeps the state, the scene changes, the touch dispatch, the tips,
// the popups and the sounds.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Transition.h"
#include "framework/app/GameApplication.h"
#include "framework/utils/ZUBUtils.h"
#include "games/puzzle/doors/DoorsInput.h"
#include "screens/level/LevelScreen.h"

namespace engine {
class Scene;
class Label;
}  // namespace engine

enum GAME_MENU_STATUS { GAME_MENU_MAIN = 0, GAME_MENU_SELECTION = 1, GAME_MENU_LEVEL = 2 };

namespace doors {
class DoorsRoom;
class DoorsMainMenu;
class DoorsTower;
}  // namespace doors

class LayerGameDoors : public LevelScreen, public ZUBApplicationProtocol {
public:
    // Popups of this screen beside the frame's.
    static constexpr int kPopupLockedFloor = 91, kPopupTip = 141, kPopupFollow = 211, kPopupClassic = 212;
    static constexpr int kPopupRestart = 192, kPopupLeave = 221;
    // Tags: the floor number on a window or row, the delayed check, the tap counter's reset.
    static constexpr int kNumberLabelTag = 131, kCheckLevelTag = 901, kTapResetTag = 41;
    static constexpr int kItemSlots = 60;

    LayerGameDoors();
    ~LayerGameDoors() override;
    static LayerGameDoors* create();
    static engine::Scene* scene();
    std::string screenName() const override { return "LayerGameDoors"; }

    static void setGameMenuStatus(GAME_MENU_STATUS status);
    static GAME_MENU_STATUS getGameMenuStatus();
    static GAME_MENU_STATUS getGameMenuStatusPrev();

    bool init() override;
    void onEnterTransitionDidFinish() override;
    void touchesBegan(const std::vector<engine::Touch*>& touches) override;
    void touchesMoved(const std::vector<engine::Touch*>& touches) override;
    void touchesEnded(const std::vector<engine::Touch*>& touches) override;
    void didAccelerate(const engine::Acceleration& acceleration) override;
    void keyBackClicked() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // Scene changes, in two steps: the next scene is built while the director is paused, then it comes in.
    void loadLevelScene();
    void replaceScene();
    void setTransitionDuration(float seconds) { transitionDuration_ = seconds; }
    float transitionDuration() const { return transitionDuration_; }

    void loadLevelNumber();
    void saveLevelNumber();
    static void setLevelUnLocked(int floor);
    static bool isLevelUnLocked(int floor);
    int currentFloor() const { return floor_; }
    void setCurrentFloor(int floor) { floor_ = floor; }

    void gotoNextLevel();
    void animateLevelRoomOut();
    void btnBackCallBack(engine::MenuItem* sender) override;

    // Room operations.
    void openTheDoor();
    void closeTheDoor();
    void checkLevel();
    void resetLevelProgress();
    void checkLevelAfterDelay(float seconds);
    void animateClassicDoorOpen(engine::Node* sprite, float duration, float angle);
    void animateOpenDoorLights();
    void dropKey(float duration);
    bool isAccelerometerShake(const engine::Acceleration& acceleration);

    // Tips.
    void btnTipCallBack(engine::MenuItem* sender);
    void showTipPopup();
    void showTip();
    void HideTip();
    void checkMoreTips();
    void replaceTip();
    void enableBtnTip();
    void disableBtnTip();
    bool isBtnTipEnabled() const;
    void animateBtnTipTiltStart();
    void animateBtnTipTiltStop();

    void initButtons() override;
    void enableTouches() override;
    void disableTouches() override;
    void beforeLeaveLayer() override;

    // Sounds.
    void playSoundEffectSpecial();
    void playSoundEffectLevelEnter();
    void playSoundEffectLevelLeave();
    void playSoundEffectKeyDrop();
    void playSoundEffectKeyFall();
    void playSoundEffectKnock();
    void playSoundEffectOpenDoor();
    void playSoundEffectButton();
    void playSoundEffectMorse();
    void playSoundEffectElectric();
    void playSoundEffectDoorBell();
    void playSoundEffectDropItem();
    void playSoundEffectShowTip();
    void playSoundEffectMenuSelect();
    void playSoundEffectLevelSelect();
    void playSoundEffectLevelSelectedLocked();
    void playSoundEffectBackButton();
    void playSoundEffectMenuButton();
    void playSoundEffectCollide();
    int playSoundEffect(int k);
    int playSoundEffectLevel(int k);
    void playSoundEffectChopper();
    void stopSoundEffectChopper();
    // A picture by name (with the platform's extension), or an empty sprite and a log line when it is missing.
    static engine::Sprite* picture(const std::string& name);
    // The room picture "<floor>-<suffix>" by the template of the settings.
    std::string roomPictureName(const std::string& suffix) const;

    // What rooms, menu and tower reach.
    engine::Size window() const { return window_; }
    float roomScale() const { return roomScale_; }
    float sceneScale() const { return sceneScale_; }
    float menuScale() const { return menuScale_; }
    void setMenuScale(float scale) { menuScale_ = scale; }
    bool isSolved() const { return solved_; }
    bool isTouchReady() const { return touchReady_; }
    int lastFloor() const;
    engine::Sprite* door() const { return door_; }
    engine::Sprite* doorBack(int k) const { return bkdoor_[static_cast<std::size_t>(k)]; }
    engine::Sprite* exitSign() const { return exitSign_; }
    engine::Sprite* exitSignLit() const { return exitSignLit_; }
    engine::Sprite* background() const { return background_; }
    engine::Sprite* tipPicture() const { return tip_; }
    engine::Sprite* secondTipPicture() const { return tip2_; }
    engine::Sprite* levelWindow() const { return levelWindow_; }
    engine::MenuItemSprite* tipButton() const { return btnTip_; }
    engine::MenuItemSprite* openTipButton() const { return btnTipOpen_; }
    // Slot k of the room's item table, or null beyond what the settings filled.
    engine::Sprite* item(int k) const;
    int itemCount() const { return static_cast<int>(items_.size()); }
    doors::DoorsRoom* room() const { return room_.get(); }
    doors::DoorsTower* tower() const { return tower_.get(); }
    doors::DoorsMainMenu* mainMenu() const { return menu_.get(); }
    doors::TouchSlots& slots() { return slots_; }
    doors::TouchSpeed& speed() { return speed_; }
    engine::Vec2 touchStart() const { return start_; }
    engine::Vec2 touchEnd() const { return end_; }
    engine::Vec2 touchPrevious() const { return previous_; }
    engine::Vec2 touchCurrent() const { return current_; }
    int tapCounter() const { return taps_; }
    void resetTapCounter() { taps_ = 0; }
    // One more sample of the finger's speed.
    void calcTouchSpeed(engine::Vec2 point);
    const engine::Acceleration& lastAcceleration() const { return acceleration_; }
    void setLastAcceleration(const engine::Acceleration& a) { acceleration_ = a; }
    bool touchesOn() const { return isTouchEnabled(); }
    void showPopupWith(int id, engine::Color3B color, const std::string& title, const std::string& text, int buttons);
    void openLink(const std::string& key);
    // The level window with its floor number, or without (the tower keeps it behind the rows).
    void loadLevelWindow(bool withLabel);

    // The room's shared state.
    int level_progress = 0;
    std::array<bool, 5> flags{};  // flags[1] to flags[4]
    bool keyHeld = false, keyTakenOnce = false, patternCorrect = false;
    std::array<engine::Vec2, 30> itemPoints{};
    ZUBTime holdTime{};

protected:
    void answerPopup(int popupId, int button) override;
    void CallBackZUBPopupDoors(int popupId, int button);

private:
    void initFlags();
    void loadInfo() override;
    void preloadSounds() override;
    void initMenu();
    void initLevelSelection();
    void initLevel();
    void loadLevel();
    void loadItems();
    void loadTips();
    void handleMultiTouches(const std::vector<engine::Touch*>& touches, int phase);
    void handleLevelTouchesBegan(engine::Vec2 point);
    void handleLevelTouchesMoved(engine::Vec2 point);
    void handleLevelTouchesEnded(engine::Vec2 point);
    int playNamed(const char* key, const char* def, bool loop = false);
    void flickerBurst();

    static GAME_MENU_STATUS status_, statusPrev_;

    int floor_ = 100;
    float roomScale_ = 1, sceneScale_ = 1, menuScale_ = 1;
    float transitionDuration_ = 0.3f;
    engine::Ref<engine::Scene> prepared_;
    bool touchReady_ = false, solved_ = false, enteredOnce_ = false;
    std::vector<engine::Sprite*> items_;
    doors::TouchSlots slots_;
    doors::TouchSpeed speed_;
    engine::Vec2 start_, current_, previous_, end_;
    int taps_ = 0;
    engine::Acceleration acceleration_{};
    int chopperId_ = 0;
    int tipPrice_ = 750;
    float promotionScale_ = 1;

    engine::Sprite* background_ = nullptr;
    engine::Sprite* door_ = nullptr;
    std::array<engine::Sprite*, 3> bkdoor_{};
    engine::Sprite* exitSign_ = nullptr;
    engine::Sprite* exitSignLit_ = nullptr;
    engine::Sprite* tip_ = nullptr;
    engine::Sprite* tip2_ = nullptr;
    engine::Sprite* levelWindow_ = nullptr;
    engine::Label* levelWindowLabel_ = nullptr;
    engine::MenuItemSprite* btnTip_ = nullptr;
    engine::MenuItemSprite* btnTipOpen_ = nullptr;

    std::unique_ptr<doors::DoorsRoom> room_;
    std::unique_ptr<doors::DoorsMainMenu> menu_;
    std::unique_ptr<doors::DoorsTower> tower_;
};
