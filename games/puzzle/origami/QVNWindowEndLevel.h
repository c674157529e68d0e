#pragma once
// The window shown when an origami level is solved: the message over the window picture, and at its bottom edge
// the reset button and, when the level may go on, the next button.
#include <string>

#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"

// How the window comes in.
enum class qvnTypeEnterToScene { DropFromAbove = 1, PopUp = 2 };

class QVNWindowEndLevel : public engine::Sprite {
public:
    // `image` is the window picture's path.
    static QVNWindowEndLevel* createWithLabel(const std::string& image, const std::string& text, bool hasNext,
                                              qvnTypeEnterToScene kind);
    // The variant with stars and an exit button in place of the next button.
    static QVNWindowEndLevel* createWithStar(const std::string& image, int stars, qvnTypeEnterToScene kind);

    // Bind and enable a button; nothing when the window has no such button.
    void setFunctionToBtnResetLevel(engine::MenuItem::Callback action);
    void setFunctionToBtnExitOrNextLevel(engine::MenuItem::Callback action);

    engine::MenuItemSprite* resetButton() const { return reset_; }
    engine::MenuItemSprite* nextButton() const { return next_; }
    engine::Label* messageLabel() const { return label_; }

    // The durations of the entrances.
    static constexpr float kDropDuration = 0.8f;
    static constexpr float kPopGrowDuration = 1.6f, kPopSettleDuration = 0.8f;

private:
    bool build(const std::string& image, const std::string& text, bool hasNext, const char* nextKey,
               qvnTypeEnterToScene kind);
    void enter(qvnTypeEnterToScene kind);

    engine::MenuItemSprite* reset_ = nullptr;
    engine::MenuItemSprite* next_ = nullptr;
    engine::Label* label_ = nullptr;
};
