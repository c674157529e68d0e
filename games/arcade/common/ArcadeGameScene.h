#pragma once
// What the arcade games that play on a scene of their own share, away from their title screen: the coin counter
// in the corner (disabled, so that the shop opens only from the offers), the loss with its shake, the continue
// offer paid with coins (through the shop when the balance is short), the scores stored on the way out, and the
// flip back to the title.
//
// A game derives from ArcadeGameScene with its key prefix and its title scene, and fills in how it pauses, how
// it resumes after a paid continue (continueGame), and what it scores.
#include <functional>
#include <string>

#include "engine/scene/Layer.h"
#include "framework/widgets/ZUBCoins.h"
#include "framework/widgets/ZUBPopUp.h"
#include "games/arcade/common/ArcadeScreen.h"

namespace engine {
class Scene;
}

class ArcadeGameScene : public engine::Layer, public ZUBPopUpProtocol, public ZUBCoinsProtocol {
public:
    ArcadeGameScene(std::string prefix, std::function<engine::Scene*()> titleScene);
    ~ArcadeGameScene() override;

    // Touches and keypad together.
    void setEnableLayer(bool enabled);
    // The coin counter at the top right corner, disabled, this scene as its delegate.
    void loadCoinsMenu();

    void showGameFailedOffers();
    void showNotEnoughCoinsDialog();
    // The last score, the best score when it is beaten (neither flushed), then back to the title.
    void endGame();

    void CallBackZUBPopup(int popupId, int button) override;
    void CallBackZUBCoinsBeforeEnteringStore() override {}
    void CallBackZUBCoinsBeforeExitingStore() override;
    void CallBackZUBCoinsAfterExitingStore() override {}

    const ContinueOffer& offer() const { return offer_; }
    ZUBCoins* coins() const { return coins_; }
    const std::string& prefix() const { return prefix_; }
    engine::Size visibleSize() const { return window_; }

protected:
    // Twice up and back: the shake of a loss.
    void shake();
    // The game's points, for the offer and the stored scores.
    virtual long long gameScore() const = 0;
    // A continue was paid: the offer is closed and counted, the game-play flag is on.
    virtual void continueGame() = 0;
    // Popups that the game answers itself; true when it did.
    virtual bool answerPopup(int /*popupId*/, int /*button*/) { return false; }
    // The way back to the title, in a flip.
    void leaveToTitle();
    // Coming back to the scene (from the pause screen or the shop) resumes only a round under way: not one that
    // is lost and waiting for its offers, nor one behind a popup.
    bool mayResume(bool failed) const { return !failed && !offer_.pending && ZUBPopUp::activeSessions() == 0; }

    std::string key(const char* name) const { return prefix_ + name; }
    // A picture or a sound named by a setting, through the app's files; empty when unset.
    static std::string imageFor(const std::string& settingsKey, const std::string& fallback = {});
    static std::string soundFor(const std::string& settingsKey, const std::string& fallback = {});
    static void playSound(const std::string& settingsKey, const std::string& fallback = {});

    std::string prefix_;
    std::function<engine::Scene*()> titleScene_;
    engine::Size window_;
    ZUBCoins* coins_ = nullptr;
    ContinueOffer offer_;
    // A popup of the offers is on screen: a second call shows no second one.
    bool offersShown_ = false;

private:
    void payContinue();
    void giveUp();
};
