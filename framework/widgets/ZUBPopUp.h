#pragma once
// The one modal dialog: a dimmed window with a framed panel holding a title, lines of text, an optional coin row
// and up to two buttons. The owner hears the answer through ZUBPopUpProtocol. Shown popups are counted as
// sessions, so that screens know whether any dialog still waits before they take touches again.
#include <string>
#include <vector>

#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"

class ZUBPopUpProtocol {
public:
    virtual ~ZUBPopUpProtocol() = default;
    // button: kButtonOK or kButtonClose.
    virtual void CallBackZUBPopup(int popupId, int button) = 0;
};

class ZUBPopUp : public engine::Layer {
public:
    static constexpr int kButtonOK = 0, kButtonClose = 1;
    // Buttons types: OK alone (0 and any other), close alone, both, none.
    static constexpr int kButtonsOK = 0, kButtonsClose = 1, kButtonsBoth = 2, kButtonsNone = 3;
    // Alignments of the lines: a left-aligned block, centred lines, a right-aligned block.
    static constexpr int kAlignLeft = 0, kAlignCentre = 1, kAlignRight = 2;

    // Autoreleased: a parent keeps it, and removeAndClean frees it.
    static ZUBPopUp* create(int popupId, engine::Color3B color, const std::string& title, const std::string& text,
                            int buttonsType, int align);
    // The popup becomes a child of the owner, which hears the answer.
    static ZUBPopUp* showPopup(int popupId, engine::Layer* owner, engine::Color3B color, const std::string& title,
                               const std::string& text, int buttonsType, int align);
    // With an amount other than 0, a row "amount x" and a fan of coinsCount spinning coins under the last line,
    // moved by offset (in frame widths and heights).
    static ZUBPopUp* showPopupWithCoins(int popupId, engine::Layer* owner, engine::Color3B color,
                                        const std::string& title, const std::string& text, int buttonsType, int align,
                                        int amount, int coinsCount, engine::Vec2 offset);

    virtual bool init(int popupId, engine::Color3B color, const std::string& title, const std::string& text,
                      int buttonsType, int align);
    ~ZUBPopUp() override;

    void show();
    void hide();
    void callBackButtonOK(engine::MenuItem* sender);
    void callBackButtonCancel(engine::MenuItem* sender);
    void removeAndClean();

    static int activeSessions();
    // Releases the session of the newest shown popup without hiding it (a screen keeping a popup on screen for
    // its own animation).
    static void removeActiveSession();
    // Every popup that has a parent comes to the front of its siblings.
    static void putactiveSessionsOnTop();

    // The owner is kept until the popup leaves the scene; a popup whose owner nobody else holds any more tells
    // nobody.
    void setDelegate(engine::Node* owner) { owner_ = owner; }
    engine::Sprite* getPopupFrame() const { return frame_; }
    engine::Sprite* getCoinSprite() const { return coinSprite_; }
    engine::Label* getCoinLabel() const { return coinLabel_; }
    void setCoinSprite(engine::Sprite* sprite) { coinSprite_ = sprite; }
    void setCoinLabel(engine::Label* label) { coinLabel_ = label; }
    float getLastUsedLineYPosition() const { return lastUsedLineY_; }
    int getLinesCount() const { return linesCount_; }
    int popupId() const { return popupId_; }
    bool holdsSession() const { return session_; }
    float frameScale() const { return frameScale_; }
    engine::Label* titleLabel() const { return title_; }
    const std::vector<engine::Label*>& lines() const { return lines_; }
    engine::MenuItem* buttonOK() const { return buttonOK_; }
    engine::MenuItem* buttonClose() const { return buttonClose_; }
    engine::Sprite* dimming() const { return dimming_; }

    void cleanup() override;
    std::string screenName() const override { return "ZUBPopUp"; }

    // The font size of the lines for a number of lines, and the coin row's gap for a window height.
    static float lineFontSize(float frameHeight, int lines);
    static float coinRowGap(float windowHeight);

private:
    void addCoinRow(int amount, int coinsCount, engine::Vec2 offset);
    void answer(int button);
    void releaseSession();

    float duration_ = 0.3f;
    float frameScale_ = 1;
    engine::Sprite* dimming_ = nullptr;
    engine::Sprite* frame_ = nullptr;
    engine::Label* title_ = nullptr;
    std::vector<engine::Label*> lines_;
    engine::MenuItem* buttonOK_ = nullptr;
    engine::MenuItem* buttonClose_ = nullptr;
    engine::Menu* menu_ = nullptr;
    engine::Ref<engine::Node> owner_;
    engine::Sprite* coinSprite_ = nullptr;
    engine::Label* coinLabel_ = nullptr;
    int linesCount_ = 0;
    float lastUsedLineY_ = 0;
    int align_ = 0;
    int popupId_ = 0;
    engine::Size window_;
    bool session_ = false;
};
