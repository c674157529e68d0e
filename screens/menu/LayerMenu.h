#pragma once
// The menu: the screen of every app that does not open on a game of its own, and the one that templates and games
// return to. One class serves every level of the menu tree: the settings' item path says which menu is shown, and
// its keys are read through the menu getters. A menu is either a scrolling row of items (icons, videos, links,
// sub-menus, content that opens a template) or pages of numbered level boxes. It shows locks, prices and progress,
// opens an item by itself once enough levels of the one before it are done, sells unlocks for coins and carries
// the screen chrome. Every visit builds a new menu.
#include <map>
#include <optional>
#include <vector>

#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "framework/widgets/ZUBSmartViewItem.h"
#include "screens/chrome/ScreenChrome.h"
#include "screens/menu/MenuProgress.h"

class BackgroundDrift;

class LayerMenu : public ScreenChrome, public ZUBSmartViewItemDelegate {
public:
    static constexpr int kPopupUnlock = 0;
    static constexpr int kPopupNotEnoughCoins = 1;
    static constexpr int kPopupCloseApp = 17;

    static engine::Scene* scene();
    static LayerMenu* create();
    LayerMenu();
    ~LayerMenu() override;
    bool init() override;
    std::string screenName() const override { return "LayerMenu"; }

    // The item view's taps: a one-entry path (the item) or a two-entry path (page, box index from 0).
    using ZUBSmartViewItemDelegate::ZUBSmartViewCallBack;
    bool ZUBSmartViewCallBack(const std::vector<int>& path) override;
    void CallBackZUBPopup(int popupId, int button) override;
    void CallBackZUBCoinsBeforeEnteringStore() override;
    void CallBackZUBCoinsBeforeExitingStore() override;
    void CallBackZUBCoinsAfterExitingStore() override;
    // The menu shares nothing, so a finished post changes nothing here.
    void CallBackZUBFacebookPostFeed(bool, const char*) override {}

    void btnBackCallBack(engine::MenuItem* sender) override;
    // Asks whether to leave the app; no button of the menu offers it.
    void btnDeveloperCloseApp(engine::MenuItem* sender);
    void keyBackClicked() override;
    void enableTouches() override;
    void disableTouches() override;

    // Places a lock on its item by style: 0-2 at the top edge (inside, overlapping, centred on it), 3-5 the same at
    // the bottom edge, any other in the middle.
    static float lockOffset(float itemHeight, float lockHeight, int style);

    // For tests and the host's checks.
    static int liveInstances();
    ZUBSmartViewItem* itemView() const { return view_; }
    engine::Label* titleLabel() const { return title_; }
    engine::Sprite* background() const { return background_; }
    BackgroundDrift* drift() const { return drift_; }
    const ItemsPlan& itemsPlan() const { return plan_; }
    const MenuProgress& progress() const { return progress_; }
    int basePrice() const { return basePrice_; }
    // The lock (or the shade that holds it) of an item or level box; null when it has none.
    engine::Node* lockOf(const ZUBSmartViewItem* item) const;
    // An item's score box and its two labels ("%d to unlock", "%d/%d"); null when it has none.
    struct ScoreBox {
        engine::Sprite* box = nullptr;
        engine::Label* toUnlock = nullptr;
        engine::Label* score = nullptr;
    };
    ScoreBox scoreBoxOf(int item) const;

private:
    void loadBackgroundMusic();
    void loadBackground();
    void loadInfo();
    void loadMenu();
    void loadIconsMenu();
    void loadLevelsMenu();
    void loadCoinsMenu() override;
    void showTitle();
    void showMenu();

    ZUBSmartViewItem* makeItem(const std::string& picture, engine::Color3B color, const std::string& caption,
                               engine::Color3B captionColor, float textSize, float strokeSize,
                               engine::Color3B strokeColor, const char* what);
    void addScoreBox(ZUBSmartViewItem* item, const ItemPlan& plan, const std::string& picture);
    void addLock(ZUBSmartViewItem* item, const std::string& icon, const std::string& lockPicture, int style,
                 int shadeOpacity);

    void openItem(int n);
    void openLevel(int page, int level);
    // Replaces this menu by the next scene, or, when there is none, takes the key back off the path and stays.
    void leaveTo(engine::Scene* next, int videoMode);
    void dialogUnlockItem();
    void addPriceRow(ZUBPopUp* popup);
    void unlockItem();
    void animateLevelOpen(float duration, engine::Node* node);
    void animateLockedItem();
    void shakeRefusedLock(engine::Node* lock);

    engine::Vec2 contentCentre_;
    float bannerHeight_ = 0;
    engine::Sprite* background_ = nullptr;
    BackgroundDrift* drift_ = nullptr;
    engine::Label* title_ = nullptr;
    ZUBSmartViewItem* view_ = nullptr;
    std::vector<engine::Sprite*> flyingCoins_;

    int basePrice_ = 0, currentPrice_ = 0;
    bool userCanBuy_ = true;
    // Pages of level boxes rather than a row of items.
    bool levelPages_ = false;
    MenuProgress progress_;
    ItemsPlan plan_;
    std::vector<int> tapped_;
    std::map<const ZUBSmartViewItem*, engine::Node*> locks_;
    std::map<int, ScoreBox> scoreBoxes_;
    bool leaving_ = false;
};
