#pragma once
// The milk-factory game: a conveyor belt runs from right to left under a cow with two teats. Products ride the
// belt; a tap on a teat lets a drop of milk fall onto what is below it. A short product needs one drop, a tall
// one two, before it reaches the glass at the belt's left end, where it is stamped. A drop that misses, or an
// unfilled product at the glass, ends the game; from a score on, wrong products that cannot be filled come too.
// Every landed drop scores a point and the belt quickens every few seconds. A lost game shows a tip in the
// player's language.
#include <string>
#include <vector>

#include "engine/text/Label.h"
#include "games/arcade/basic/LayerGameBasicClass.h"

class LayerGameMilkFactory : public LayerGameBasicClass {
public:
    static constexpr int kOnBelt = 1, kOffBelt = -1;
    static constexpr int kFalling = 1, kResting = -1;
    static constexpr int kWaitingMark = 1, kIdleMark = 0;
    static constexpr int kMoveTag = 1231, kSpeedUpTag = 1010;
    // Tips are read up to this number.
    static constexpr int kMostTips = 100;

    static engine::Scene* scene();
    static LayerGameMilkFactory* create();

    // Offered and not called: the base screen preloads its own sounds at the start.
    void preloadSounds() {
        preloadTitleSounds(
            {{"NIP_READY_SOUND_FILENAME", "simple.mp3"}, {"WRONG_PRODUCT_SOUND_FILENAME", "wrong_product.mp3"}});
    }
    std::string screenName() const override { return "LayerGameMilkFactory"; }
    void touchesBegan(const std::vector<engine::Touch*>& touches) override;

    void loadInfo() override;
    void loadBackground() override;
    void playButton(engine::MenuItem* sender) override;
    void updateScoreLabel() override;
    void CallBackZUBPopup(int popupId, int button) override;
    void checkGame() override;
    void resetGameObjects() override;
    void startGame() override;
    void gameFailed() override;
    void disableTouches() override;
    void enableTouches() override;

    void hideHintAndStartPlay() override;
    void playGame() override;
    void startGameActions() { nextLevel(); }
    void nextLevel() {}
    void speedUp();
    void startTrackAnimation();
    void stopTrackAnimation();
    void resumeFoodProducts();
    void stopFoodProducts();
    void addFoodProduct();
    void showGameFailedTips();
    void showGameTips();
    void callBackButtonTipOK(engine::MenuItem* sender);
    void playSoundEffectDrop() { playGameSound("MILK_DROP_SOUND_FILENAME", "effect1.mp3"); }
    void playSoundEffectNipReady() { playGameSound("NIP_READY_SOUND_FILENAME", "simple.mp3"); }
    void playSoundEffectNipIsNotAvailable() { playGameSound("NIP_NOT_AVAILABLE_SOUND_FILENAME", "tap2.mp3"); }
    void playSoundEffectWrongProduct() { playGameSound("WRONG_PRODUCT_SOUND_FILENAME", "wrong_product.mp3"); }

    // The tip's text: the tip, a space and the addon, with the score in place of the first "%d" when it is not 0.
    static std::string tipText(const std::string& tip, const std::string& addon, int score);

    // For tests and the host's tree.
    const std::string& language() const { return language_; }
    const std::vector<std::string>& tips() const { return tips_; }
    const std::vector<engine::Sprite*>& products() const { return products_; }
    const std::vector<engine::Sprite*>& teats() const { return teats_; }
    const std::vector<engine::Sprite*>& drops() const { return drops_; }
    const std::vector<engine::Sprite*>& belt() const { return belt_; }
    engine::Sprite* glass() const { return glass_; }
    engine::Sprite* meterLine() const { return meterLine_; }
    engine::Sprite* tipPanel() const { return tipPanel_; }
    engine::Label* tipLabel() const { return tipLabel_; }
    engine::MenuItemSprite* tipOkButton() const { return tipOk_; }
    float beltSpeed() const { return beltSpeed_; }
    bool tipsShown() const { return tipsShown_; }
    int foodCount() const { return foodCount_; }
    bool isTall(const engine::Sprite* product) const;
    int losses() const { return losses_; }

private:
    struct Settings {
        float trackY = 0.14f, trackSpeed = 0.08f, initialSpeed = 0.88f, speedUp = 0.95f, speedMax = 0.05f;
        float speedUpInterval = 2, cowScale = 0.7f;
        float blinkDelay = 12, blinkDuration = 0.1f, headDelay = 20, headAngle = 7, headSpeed = 1, headMove = 0.01f;
        float nipTouch = 1.2f, nipEmpty = 0.5f, nipRefill = 0.9f, nipEmptyTime = 0.3f, nipRefillTime = 4.8f;
        engine::Color3B nipColour1{255, 100, 100}, nipColour2{255, 200, 200}, nipColour3{180, 255, 180};
        float dropScale = 0.75f, dropFall = 2, tapBlink = 0.3f;
        int foodCount = 17, wrongCount = 2;
        float wrongRate = 0.12f;
        int wrongFrom = 5, tallFrom = 3;
        float productY = 0.12f, spacingMax = 0.25f, progressY = -1, progressOpacity = 0.75f, dropHintFade = 8.5f;
        float dropForgive = -0.05f, nipForgive = 0.35f, landing = 0.3f, landedScale = 1.5f;
        float bounceScale = 1.15f, bounceTime = 0.1f;
        int smashCount = 6;
        float smashTime = 0.4f, smashStart = 0.8f, smashEnd = 1;
        float shade = 160, offersDelay = 0.4f;
        bool tipsEnabled = true;
        float tipEnter = 1, tipTitleSize = 40, tipTextSize = 22;
    };

    std::string picture(const char* name, const char* fallback) const;
    void loadTips();
    void buildCow(float s);
    void buildProducts(float s);
    void buildTipsWindow();
    void tapTeat(std::size_t teat);
    void lostDrop(engine::Sprite* drop);
    void placeOnProductLine(engine::Sprite* product, float extra);
    bool judged(const engine::Sprite* product) const;
    void forget(const engine::Sprite* product);
    float productLineY(const engine::Sprite* product) const;
    bool continuePossible() const { return offer_.used < offer_.limit && score_ != 0; }

    Settings set_;
    float beltSpeed_ = 0.88f;
    float beltStep_ = 0;
    std::string language_;
    std::vector<std::string> tips_;
    std::string tipAddon_;
    bool tipsShown_ = false;
    int foodCount_ = 0;
    int losses_ = 0;

    engine::Sprite* meterLine_ = nullptr;
    engine::Sprite* tipShade_ = nullptr;
    engine::Sprite* tipPanel_ = nullptr;
    engine::MenuItemSprite* tipOk_ = nullptr;
    engine::Label* tipLabel_ = nullptr;
    engine::Sprite* stampOk_ = nullptr;
    engine::Sprite* stampFail_ = nullptr;
    engine::Sprite* glass_ = nullptr;
    engine::Sprite* cow_ = nullptr;
    std::vector<engine::Sprite*> belt_;
    std::vector<engine::Sprite*> products_;
    std::vector<engine::Sprite*> wrongProducts_;
    std::vector<const engine::Sprite*> judgedProducts_;
    std::vector<engine::Sprite*> smashes_;
    std::vector<engine::Sprite*> teats_;
    std::vector<engine::Sprite*> drops_;
    std::vector<engine::Sprite*> tapMarks_;
};
