#include "framework/widgets/ZUBButton.h"

#include "framework/utils/ZUBUtils.h"

engine::MenuItemSprite* ZUBButton::create(const std::string& normal, const std::string& selected, Callback callback) {
    return engine::MenuItemSprite::create(engine::Sprite::create(normal), engine::Sprite::create(selected),
                                          std::move(callback));
}

engine::MenuItemSprite* ZUBButton::createWithCaption(const std::string& image, engine::Color3B tint,
                                                     const std::string& /*caption*/, const std::string& /*font*/,
                                                     engine::Color3B /*captionColor*/, float /*size*/,
                                                     Callback callback) {
    // The caption is part of the picture; the text arguments stay for the callers that pass them.
    engine::MenuItemSprite* item = create(image, image, std::move(callback));
    item->setColor(tint);
    item->setScale(ZUBUtils::getScaleFactor());
    return item;
}

engine::MenuItemSprite* ZUBButton::createWithCaption(const std::string& image, const std::string& caption,
                                                     const std::string& font, engine::Color3B captionColor, float size,
                                                     Callback callback) {
    return createWithCaption(image, engine::Color3B::white(), caption, font, captionColor, size, std::move(callback));
}

bool ZUBButton::init() {
    if (!engine::MenuItemSprite::init()) return false;
    caption_ = nullptr;
    return true;
}

void ZUBButton::setLabelCaption(engine::Node* label) {
    if (!label) return;
    if (caption_) caption_->removeFromParent();
    caption_ = label;
    const engine::Size size = label->contentSize();
    label->setPosition(size.width / 2, size.height / 2);
    addChild(label);
}
