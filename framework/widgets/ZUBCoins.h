#pragma once
// The player's coin balance, and the strip at the top right of a screen that shows it: a stretched backing, a
// short stack of coins and the figure. Tapping it opens the shop; spending counts the figure down.
#include <string>
#include <vector>

#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "framework/widgets/LayerShopProtocol.h"

// Screens that own a counter hear about the shop it opens.
class ZUBCoinsProtocol {
public:
    virtual ~ZUBCoinsProtocol() = default;
    virtual void CallBackZUBCoinsBeforeEnteringStore() {}
    virtual void CallBackZUBCoinsBeforeExitingStore() {}
    virtual void CallBackZUBCoinsAfterExitingStore() {}
};

class ZUBCoins : public engine::Layer, public LayerShopProtocol {
public:
    // The balance, kept in user data; "COINS_INIT" of the root settings until the first change.
    static int getCoinsAmount();
    // Credits n (a negative n debits), held between 0 and the largest int.
    static void provideCoinsNoFlush(int n);
    static void provideCoins(int n);
    static std::string getCoinsAmountFormatted();
    // Every live counter shows the balance again at its next frame, also those on covered screens.
    static void refreshAllInstances();
    static int liveInstances();

    static ZUBCoins* create();
    // One counter made on first use and kept.
    static ZUBCoins* sharedZUBCoins();

    bool init() override;
    ~ZUBCoins() override;

    // Spends n: false, with nothing changed, when the balance is smaller; otherwise the figure counts down.
    bool reduceAmount(int n);
    void refresh();
    void resetPosition();
    // The owner is kept until the counter leaves the scene; one that only the counter still holds is told nothing.
    void setDelegate(engine::Node* owner) { owner_ = owner; }
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    void btnCallBack(engine::MenuItem* sender);

    void CallBackLayerShopBeforeExitingLayer() override;
    void CallBackLayerShopAfterExitingLayer() override;

    // Only the opacity reaches the parts; colour is kept by none of them.
    void setOpacity(std::uint8_t opacity) override;

    engine::Label* label() const { return label_; }
    engine::MenuItem* button() const { return button_; }
    const std::vector<engine::Sprite*>& coins() const { return coins_; }
    int shownAmount() const { return shownAmount_; }
    int countDownStep() const { return step_; }

    void cleanup() override;
    std::string screenName() const override { return "ZUBCoins"; }

    static constexpr int kCoinIcons = 6;

private:
    void layOut();
    void animateReduceAmount();
    ZUBCoinsProtocol* receiver() const;

    engine::Size window_;
    float scaleFactor_ = 1;
    std::vector<engine::Sprite*> coins_;
    engine::Label* label_ = nullptr;
    engine::MenuItem* button_ = nullptr;
    bool enabled_ = true;
    engine::Ref<engine::Node> owner_;
    int shownAmount_ = 0, step_ = 1;
    int pricePerLevel_ = 0;
};
