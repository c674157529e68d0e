#pragma once
// The frame of a screen that shows one level of a menu item: the top bar and coin counter, the selection and its
// next level, the completion and open marks, the popups every level answers, the way back to the menu and on to
// the next level, and the buttons shown once a level is complete (next level, large share button, link).
//
// A level screen derives from LevelScreen, passes its key prefix ("QUIZ_", "FLOW_", "DOORS_") and its LevelStyle,
// and fills in the hooks: what it builds (buildLevel), its tools (enableTools, disableTools, toolRunning), its
// own popups (answerPopup) and, where it has them, the item view and the step sound.
#include <string>

#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "framework/widgets/ZUBSmartViewItem.h"
#include "screens/chrome/ScreenChrome.h"
#include "screens/level/LevelProgress.h"

namespace engine {
class Scene;
}

// Where the level screens differ in their frame.
struct LevelStyle {
    // Prefix of the screen's own keys ("QUIZ_BUTTON_NEXT_LEVEL_IMAGE_FILENAME" and the like).
    std::string prefix = "QUIZ_";
    // Whether switching touches on also lets the back key in (the quiz); the flow and doors screens never do.
    bool backKeyWithTouches = true;
    // How the next level comes in.
    enum class NextLevelEntry { SlideFromRight, CrossFade };
    NextLevelEntry nextLevelEntry = NextLevelEntry::SlideFromRight;
    // When the next-level button asks for a rewarded video: after the next level is on its way (quiz), or
    // first, whether or not a level follows (flow).
    enum class NextLevelVideo { AfterLeaving, First };
    NextLevelVideo nextLevelVideo = NextLevelVideo::AfterLeaving;
};

class LevelScreen : public ScreenChrome, public ZUBSmartViewItemDelegate {
public:
    // The popups of every level screen.
    static constexpr int kPopupNotEnoughCoins = 1;
    static constexpr int kPopupLevelComplete = 20;
    // The tag of the reward's flying coins, kept above the level-complete buttons.
    static constexpr int kFlyingCoinTag = 99;

    explicit LevelScreen(LevelStyle style);
    ~LevelScreen() override;

    // The common start, then loadInfo, preloadSounds, loadBackground, animateBackground, loadCoinsMenu,
    // initButtons and buildLevel; a level that shows as completed gets its next-level button at once.
    bool init() override;

    // Reads the selection and what follows it, and whether sharing is on (the screen then hears the facade).
    virtual void loadInfo();
    virtual void preloadSounds() {}
    virtual void loadBackground() {}
    void animateBackground() { animateBackground1(); }
    virtual void animateBackground1() {}
    // What the screen puts inside the frame.
    virtual void buildLevel() {}
    // The item view and the top bar fade in; touches follow a second later.
    virtual void showMenu();

    void initButtons() override;
    void refreshCoins() override;
    void enableTouches() override;
    void disableTouches() override;

    // Back to the menu: the item view's page is kept for the level's item, and the path drops the level.
    void btnBackCallBack(engine::MenuItem* sender) override;
    // On to the next level, or back to the menu two keys up after the last level of an item.
    virtual void btnGotoNextLevel(engine::MenuItem* sender);
    // Opens the item's "LINK" (in its platform form) when it has one.
    void btnItemLink(engine::MenuItem* sender);

    void CallBackZUBPopup(int popupId, int button) override;
    void CallBackZUBCoinsBeforeEnteringStore() override;
    void CallBackZUBCoinsBeforeExitingStore() override;
    void CallBackZUBCoinsAfterExitingStore() override;
    void returnFromStore() { refreshCoins(); }

    bool isLevelCompleted();
    void setIsLevelComplete();
    void unlockNextLevel() { progress_.unlockNextLevel(); }
    // The next-level button rises from below the bottom edge (nothing without a selection).
    void showNextLevelButton();
    // The next-level button, the large share button and the link button, after a level's completion.
    void showLevelCompleteButtons();
    void showNotEnoughCoinsDialog();

    void touchesCancelled(const std::vector<engine::Touch*>& touches) override { touchesEnded(touches); }

    // For the screens and tests.
    const LevelStyle& style() const { return style_; }
    const LevelProgress& progress() const { return progress_; }
    bool isCompleted() const { return completed_; }
    engine::Vec2 contentCentre() const { return centre_; }
    int smallerSide() const { return smallerSide_; }
    int largerSide() const { return largerSide_; }
    engine::MenuItemSprite* nextLevelButton() const { return nextButton_; }
    engine::Sprite* nextLevelStrip() const { return nextStrip_; }
    engine::MenuItemSprite* largeShareButton() const { return largeShare_; }
    engine::Label* largeShareLabel() const { return largeShareLabel_; }
    engine::Sprite* largeShareStrip() const { return largeShareStrip_; }
    engine::MenuItemSprite* linkButton() const { return link_; }
    int pendingPrice() const { return pendingPrice_; }

protected:
    // The level screens' top bar: the back button below the root, the shop left of the counter, the share button.
    virtual ChromeStyle chromeStyle() const;
    // The engine layer's init, the flags, the sound effects, the window and the content centre above the banner.
    bool initFrame();

    // The screen's tools: switched off with touches (keeping their look), and on with touches while the level is
    // not completed. While a tool works by itself touches stay off.
    virtual void enableTools() {}
    virtual void disableTools() {}
    virtual bool toolRunning() const { return false; }
    // Popups of the screen's own, after touches are back on.
    virtual void answerPopup(int /*popupId*/, int /*button*/) {}
    // Pays the pending price: false, with the not-enough-coins popup, when the balance is smaller; false when the
    // counter refuses it.
    bool payPendingPrice();

    // Stops the step sound when one plays.
    void stopStepSound();
    // The next level's scene comes in; false (with everything as it was) when there is none.
    bool goToNextLevel();
    // Back to the menu, the item path shorter by `keys`; false (with everything as it was) when there is no menu.
    bool goToMenu(int keys);
    // The menu screen for the item path as it stands.
    static engine::Scene* menuScene();
    // A setting under the screen's prefix.
    std::string key(const char* name) const { return style_.prefix + name; }

    void retireShareButtons() override;

    LevelStyle style_;
    LevelProgress progress_;
    bool completed_ = false;
    // The banner's height and the middle of what lies above it.
    float bannerHeight_ = 0;
    engine::Vec2 centre_;
    int smallerSide_ = 0, largerSide_ = 0;
    // The price of the tool whose popup asks for confirmation.
    int pendingPrice_ = 0;
    // The step sound playing (0: none); stopped whenever the screen is left.
    int stepSoundId_ = 0;
    // The item view, on screens that have one.
    ZUBSmartViewItem* itemView_ = nullptr;
    // The large share button's scale as it was made; the link button grows to it too.
    float largeShareScale_ = 1;

private:
    void addLargeShareButton(float duration, const std::string& link);
    void addLinkButton(float duration, const std::string& link);
    engine::Sprite* addStrip(engine::Color3B color, float height, engine::Vec2 at);
    void restoreAfterFailedLeave();

    engine::MenuItemSprite* nextButton_ = nullptr;
    engine::Sprite* nextStrip_ = nullptr;
    engine::MenuItemSprite* largeShare_ = nullptr;
    engine::Label* largeShareLabel_ = nullptr;
    engine::Sprite* largeShareStrip_ = nullptr;
    engine::MenuItemSprite* link_ = nullptr;
};
