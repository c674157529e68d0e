#pragma once
// What the arcade title screens share: the title, play button and score boxes with their entrance, the score of
// the running game, stored scores, the loss with its shake and continue offer (paid with coins, through the shop
// when the balance is short), the leave popup with the way out of a sub-app, the optional leaderboard and share
// buttons, and the chrome's top row with the play button first in it.
//
// A game derives from ArcadeScreen, passes its key prefix ("GAMESPLT_", "GAMEJB_" ...) in its ArcadeStyle, and
// fills in what happens when a continue is paid (continueGame) and when a lost game is given up (giveUpGame).
#include <functional>
#include <string>

#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"
#include "engine/text/CharMapLabel.h"
#include "games/arcade/common/ArcadeScores.h"
#include "platform/android/QVNGameCenterCallback.h"
#include "screens/chrome/ScreenChrome.h"

// A continue offered after a loss: at most `limit` per game, and only for a game that scored.
struct ContinueOffer {
    int limit = 1;
    int used = 0;
    int price = 1000;
    // Popup 201 was shown and is neither paid nor refused.
    bool pending = false;
    bool offered(int score) const { return used < limit && score > 0; }
    // The price from the settings; a negative one would pay the player for a continue, so it is free instead.
    void setPrice(int fromSettings);
    // Takes the price of the pending continue from `coins` and counts it as used. Short of coins, it calls
    // `notEnoughCoins` and the offer stays pending. True only when the continue was paid.
    bool pay(ZUBCoins* coins, const std::function<void()>& notEnoughCoins);
};

struct ArcadeStyle {
    // Prefix of the game's keys.
    std::string prefix;
    // The score labels take the colours "SCORE_TEXT_COLOR", "TITLE_SCORE_TEXT_COLOR" and
    // "TITLE_BEST_SCORE_TEXT_COLOR"; otherwise they stay as drawn.
    bool colouredScores = true;
    // Scores kept under the old keys are moved to the configuration's keys at the start.
    bool moveOldScores = false;
    // Hiding the score boxes also sends the top menu (and the play button in it) away.
    bool hideMovesTopMenu = true;
    // The leaderboard and share buttons beside the top row, and the game services' reports.
    bool gameServices = false;
    // The title's entrance moves it to the top after it has grown and shrunk, rather than while it does.
    bool titleMovesAfterScaling = false;
};

class ArcadeScreen : public ScreenChrome, public QVNGameCenterCallback {
public:
    static constexpr int kPopupNotEnoughCoins = 1;
    static constexpr int kPopupLeave = 17;
    static constexpr int kPopupContinueOffer = 201;
    static constexpr int kPopupGameOver = 202;

    explicit ArcadeScreen(ArcadeStyle style);
    ~ArcadeScreen() override;

    // The title entrance, the first time the screen is shown.
    void onEnterTransitionDidFinish() override;

    // Title panel.
    void loadTitle();
    void showGameButtons();
    void showInfoDetails();
    void hideInfoDetails();
    // The title and play button leave for the middle as a game starts.
    void sendTitleAway();
    void showMenu();
    void updateScoreLabel();
    // A point: the score, the last and best scores, the label and the coin sound.
    void addPoint();
    // Stores the last score, which follows the score at every point: a game without points leaves it.
    void updateLastScore() { scores_.storeLast(); }

    // The loss: the screen shakes, music pauses, touches stop, and a moment later the offers come.
    virtual void gameFailed();
    void showGameFailedOffers();
    void showNotEnoughCoinsDialog();
    // The popups of a loss over `owner`, with the game's keys under `prefix`: the continue offer at its price when
    // `offer` allows one for `score` (it is then pending), otherwise the game over.
    static void showLossPopup(engine::Layer* owner, const std::string& prefix, ContinueOffer& offer, int score);
    // The shop's message for a continue the player has too few coins for.
    static void showNotEnoughCoinsPopup(engine::Layer* owner);

    void initButtons() override;
    void enableTouches() override;
    void disableTouches() override;
    void btnBackCallBack(engine::MenuItem* sender) override;
    // The back key asks to leave, at the root as well (where leaving closes the app); it is heard only while
    // touches are on, so never over another popup.
    void keyBackClicked() override { btnBackCallBack(backButton()); }
    void CallBackZUBPopup(int popupId, int button) override;
    void CallBackZUBCoinsBeforeExitingStore() override;

    // The optional leaderboard and share buttons.
    void btnShare(engine::MenuItem* sender);
    void btnGameCenterLeaderboard(engine::MenuItem* sender);
    void callbackGameCenterStatus(int status) override;

    // Opens the current menu item's "LINK" (in its platform form) when it has one; no button calls it.
    void btnItemLink(engine::MenuItem* sender);
    // Back from the shop: the counter shows the balance again.
    void returnFromStore() { refreshCoins(); }
    // Credits a reward without saving it yet, and shows it.
    void provideRewardCoin(int amount);

    // Sounds by their setting under the prefix; an empty name plays nothing.
    void playSetting(const std::string& name, const std::string& fallback);
    void playSoundEffectPlay() { playSetting("PLAY_BUTTON_SOUND_FILENAME", "play.mp3"); }
    void playSoundEffectCoinCollect() { playSetting("COIN_COLLECT_SOUND_FILENAME", "pickup_coin.mp3"); }
    void playSoundEffectGameOver() { playSetting("GAME_OVER_SOUND_FILENAME", ""); }
    // The gift, letter and coin-earned effects that the title screens carry.
    void playSoundEffectGiftCollect(int gift);
    void playSoundEffectLetterTouch(bool second);
    void playSoundEffectCoinEarned();
    // The resume sound, and the music again a moment later when this screen started it.
    void playSoundEffectResumeGame();

    // For the games and tests.
    const ArcadeStyle& style() const { return style_; }
    int score() const { return score_; }
    const ArcadeScores& scores() const { return scores_; }
    const ContinueOffer& offer() const { return offer_; }
    bool isPlaying() const { return playing_; }
    bool hasFailed() const { return failed_; }
    engine::MenuItemSprite* playButton() const { return play_; }
    engine::Sprite* title() const { return title_; }
    engine::CharMapLabel* scoreLabel() const { return scoreLabel_; }
    engine::Sprite* lastScoreBox() const { return lastBox_; }
    engine::Sprite* bestScoreBox() const { return bestBox_; }
    engine::CharMapLabel* lastScoreLabel() const { return lastLabel_; }
    engine::CharMapLabel* bestScoreLabel() const { return bestLabel_; }
    engine::MenuItemSprite* leaderboardButton() const { return leaderboard_; }
    engine::MenuItemSprite* shareButton() const { return share_; }

protected:
    // The engine layer's init, the one-time start, the music, the sound effects, the window and banner.
    bool initArcade();
    void loadScores() { scores_ = ArcadeScores::load(style_.moveOldScores); }
    // The play button's action.
    virtual void playPressed() = 0;
    // A paid continue, after the offer's own part (offer closed, one more continue used, resume sound).
    virtual void continueGame() = 0;
    // A lost game given up, after the shared part (video draw, flags, title entrance, resume sound, score label,
    // flush).
    virtual void giveUpGame() = 0;
    // How long after the shake the offers come.
    virtual float offersDelay() const { return 1.0f; }
    // How this screen's chrome differs; initButtons fills it first.
    virtual void fillChrome();
    // The sound of a lost game given up: the resume sound (and the music again) unless the game has its own.
    virtual void playGiveUpSound() { playSoundEffectResumeGame(); }

    std::string key(const char* name) const { return style_.prefix + name; }
    std::string imagePath(const std::string& settingName) const;
    float bannerHeight() const { return banner_; }

    ArcadeStyle style_;
    ArcadeScores scores_;
    ContinueOffer offer_;
    int score_ = 0;
    bool playing_ = false;
    bool failed_ = false;
    bool musicStarted_ = false;
    bool gameButtonsShown_ = false;
    float banner_ = 0;

    engine::Sprite* title_ = nullptr;
    engine::MenuItemSprite* play_ = nullptr;
    engine::CharMapLabel* scoreLabel_ = nullptr;
    engine::Sprite* lastBox_ = nullptr;
    engine::CharMapLabel* lastLabel_ = nullptr;
    engine::Sprite* bestBox_ = nullptr;
    engine::CharMapLabel* bestLabel_ = nullptr;
    engine::MenuItemSprite* leaderboard_ = nullptr;
    engine::MenuItemSprite* share_ = nullptr;

private:
    void loadBackgroundMusic();
    engine::CharMapLabel* makeDigits(float scale, engine::Color3B color);
    void placeBoxLabel(engine::Sprite* box, engine::CharMapLabel* label, int value);
    void addGameServiceButtons();
    void leave();
    void payContinue();
    void giveUp();

    // A popup of the offers is on screen: a second loss or a second call shows no second one.
    bool offersShown_ = false;
    bool leaderboardPending_ = false;
    bool gameCenterUsed_ = false;
};
