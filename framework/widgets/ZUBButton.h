#pragma once
// The factories of image buttons, and the loading bar: a frame with a dark overlay that shrinks as work advances.
#include <string>

#include "engine/scene/Layer.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"

// The factories make plain sprite items. The class itself is an item for subclasses that carry a caption label
// and keep their image when pressed.
class ZUBButton : public engine::MenuItemSprite {
public:
    using Callback = engine::MenuItem::Callback;
    // Paths go to the engine unchanged: callers resolve them with ZUBUtils::getFilePath.
    static engine::MenuItemSprite* create(const std::string& normal, const std::string& selected, Callback callback);
    // The same image for both states, tinted and scaled by the screen's scale factor. The caption is not drawn.
    static engine::MenuItemSprite* createWithCaption(const std::string& image, engine::Color3B tint,
                                                     const std::string& caption, const std::string& font,
                                                     engine::Color3B captionColor, float size, Callback callback);
    static engine::MenuItemSprite* createWithCaption(const std::string& image, const std::string& caption,
                                                     const std::string& font, engine::Color3B captionColor, float size,
                                                     Callback callback);

    bool init() override;
    // A subclass keeps its image when pressed.
    void selected() override {}
    void unselected() override {}
    // Centres the label on the item and keeps it as a child.
    void setLabelCaption(engine::Node* label);
    engine::Node* labelCaption() const { return caption_; }

private:
    engine::Node* caption_ = nullptr;
};

class ZUBProgressBar : public engine::Layer {
public:
    static ZUBProgressBar* create();
    bool init() override;
    // 0..1, clamped.
    void setProgressPercent(float fraction);
    void setProgressFrameColor(engine::Color3B color);
    void setProgressColor(engine::Color3B color);
    void updateProgress() { setProgressPercent(0.25f); }
    std::string screenName() const override { return "ZUBProgressBar"; }

private:
    engine::Size window_;
    engine::Sprite* frame_ = nullptr;
    engine::Sprite* overlay_ = nullptr;
};
