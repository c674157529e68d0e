#pragma once
// The coin shop: one layer for the whole run, made once and kept, shown over whatever screen the player is on
// when a coin counter is tapped. It offers free coins: a row that pays a reward for sharing on the social
// network and a row that plays a rewarded video. Every rewarded-video payout is credited here, whether the shop
// is on screen or not. It reads the launcher's settings only, so a sub-app shows its parent's shop.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Value.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "framework/services/ZUBFacebook.h"
#include "framework/widgets/LayerShopProtocol.h"
#include "framework/widgets/ZUBCoins.h"
#include "framework/widgets/ZUBPopUp.h"
#include "framework/widgets/ZUBSmartViewItem.h"

class BackgroundDrift;

class LayerShop : public engine::Layer,
                  public ZUBSmartViewItemDelegate,
                  public ZUBFacebookProtocol,
                  public ZUBPopUpProtocol {
public:
    // The popups the shop shows: no video to watch, and the reward for sharing.
    static constexpr int kPopupNoVideo = -1;
    static constexpr int kPopupShareReward = 35;
    // The payouts that the ad networks report, by their "product_id".
    static constexpr const char* kFlurryPayout = "FlurryAdRewardFinished";
    static constexpr const char* kAdColonyPayout = "AdColonyFinished";
    static constexpr const char* kTapjoyPayout = "TapjoyOfferFinished";
    // The push and the pop both flip the window over in this time.
    static constexpr float kFlipTime = 0.5f;

    // The one shop, made by the first call and kept for the run; null when it could not be made.
    static LayerShop* sharedLayerShop();
    static LayerShop* create();
    // A scene holding the shared shop, its background set going again.
    static engine::Scene* scene();
    // How a coin counter opens the shop: its background and figures made fresh, the counter as its delegate, and
    // the shop pushed over the running scene with a vertical flip.
    static void openOver(engine::Node* delegate);

    bool init() override;

    // The object that opened the shop, told as it closes when it implements LayerShopProtocol. It is kept alive
    // until the shop has closed, and told nothing once it is no longer part of a screen.
    void setDelegate(engine::Node* delegate) { delegate_ = delegate; }
    engine::Node* delegate() const { return delegate_; }

    void resetBackgroundAnimation();
    void refreshStore();
    // Credits a rewarded-video payout: "product_id" names it, "earned_coins" carries the amount where the network
    // tells one.
    void provideContent(const engine::Value& content);
    void returnFromStore() { hideAllSpinners(); }
    void hideAllSpinners();

    // Touches, the back key, the rows and the close button, on or off; on only while no popup waits.
    void enableTouches();
    void disableTouches();
    void onEnterTransitionDidFinish() override;
    void showMenu();

    using ZUBSmartViewItemDelegate::ZUBSmartViewCallBack;
    bool ZUBSmartViewCallBack(const std::vector<int>& path) override;
    void CallBackZUBFacebookLogin(bool open, int code, const char* message) override;
    void CallBackZUBFacebookPostFeed(bool ok, const char* message) override;
    void CallBackZUBPopup(int popupId, int button) override;

    void btnBackCallBack(engine::MenuItem* sender);
    void keyBackClicked() override;
    void btnFacebookPost();
    void btnShowVideoAdsOffers();
    // For an offers row that the shop does not build.
    void btnShowOffers();

    // The shop outlives every scene that shows it: the one that goes away stops nothing of the shop's.
    void cleanup() override {}
    std::string screenName() const override { return "LayerShop"; }

    // For tests and the screens that look at it.
    ZUBSmartViewItem* listView() const { return list_; }
    ZUBCoins* coins() const { return coins_; }
    engine::Label* titleLabel() const { return title_; }
    engine::MenuItem* closeButton() const { return close_; }
    const BackgroundDrift* backgroundDrift() const { return drift_; }
    bool isShareRowShown() const { return shareRowShown_; }
    bool isVideoRowShown() const { return videoRowShown_; }
    int shareRewardAmount() const { return shareReward_; }
    int videoRewardAmount() const { return videoReward_; }

    LayerShop();
    ~LayerShop() override;

private:
    void loadBackdrop();
    void loadInfo();
    void loadMenu();
    void loadCoins();
    void showTitle();
    void loadCloseButton();
    // One row: its picture, "FREE" and the amount in the row's colour, and two hidden spinners; null when its
    // picture is missing.
    ZUBSmartViewItem* makeRow(int number, const std::string& pictureKey, const std::string& pictureDefault, int amount);
    void startSpinners(engine::Node* row);
    // The delegate when it is still part of a screen and hears the shop's closing.
    LayerShopProtocol* listeningDelegate() const;

    engine::Size window_;
    float banner_ = 0;
    engine::Vec2 centre_;
    BackgroundDrift* drift_ = nullptr;
    engine::Label* title_ = nullptr;
    ZUBSmartViewItem* list_ = nullptr;
    engine::MenuItem* close_ = nullptr;
    engine::Menu* closeMenu_ = nullptr;
    ZUBCoins* coins_ = nullptr;
    bool facebookActive_ = false, shareIconActive_ = false, shareRowShown_ = false, shareRowBuilt_ = false;
    bool videoRowShown_ = false, videoRowBuilt_ = false;
    bool loginPending_ = false;
    int shareReward_ = 0, videoReward_ = 0;
    engine::Ref<engine::Node> delegate_;
};
