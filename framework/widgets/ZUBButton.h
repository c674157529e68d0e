#pragma once
// The factories of image buttons, and the loading bar: a frame with a dark overlay that shrinks as work advances.
#include <string>

#include "engine/scene/Layer.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"

class ZUBButton {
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
