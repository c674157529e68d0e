/*
 * Assembles the end-of-level window as a sprite with a menu of one or two buttons and a centred
 * text, then starts its entrance. Both factories go through build and differ in the text and in
 * the settings that name the second button's pictures. Buttons start disabled, and each becomes
 * usable when the owner binds an action to it. Looks and wording sizes come from the settings,
 * positions from the size of the window picture.
 */
#include "games/puzzle/origami/QVNWindowEndLevel.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "framework/settings/LeadingNumber.h"
#include "framework/settings/ZUBSettings.h"
#include "framework/utils/ZUBUtils.h"

using namespace engine;

namespace {

ZUBSettings& settings() {
    return *ZUBSettings::sharedZUBSettings();
}

// A button from the pictures named by two settings; disabled until it is bound.
MenuItemSprite* windowButton(const char* normalKey, const char* selectedKey) {
    const auto picture = [](const char* key) {
        // An empty name is only logged, and the button is still made from whatever picture
        // results.
        const std::string file = ZUBUtils::fileImgExt(settings().valueForKey(key));
        if (file.empty()) logWarning("origami: {} names no picture", key);
        return Sprite::create(ZUBUtils::getFilePath(file).value_or(file));
    };
    MenuItemSprite* button = MenuItemSprite::create(picture(normalKey), picture(selectedKey));
    // A button without an action would take a tap and do nothing.
    button->setEnabled(false);
    return button;
}

}  // namespace

QVNWindowEndLevel* QVNWindowEndLevel::createWithLabel(const std::string& image, const std::string& text, bool hasNext,
                                                      qvnTypeEnterToScene kind) {
    auto* window = make<QVNWindowEndLevel>();
    if (window && !window->build(image, text, hasNext, "ORIKAMI_WINDOW_END_LEVEL_NEXT_BTN", kind)) return nullptr;
    return window;
}

QVNWindowEndLevel* QVNWindowEndLevel::createWithStar(const std::string& image, int stars, qvnTypeEnterToScene kind) {
    auto* window = make<QVNWindowEndLevel>();
    // One asterisk stands for each star. The clamp comes before the cast, so 5 gives three
    // asterisks and -1 gives none instead of an enormous length. The second button is always
    // present in this variant.
    if (window && !window->build(image, std::string(static_cast<std::size_t>(std::clamp(stars, 0, 3)), '*'), true,
                                 "ORIKAMI_WINDOW_END_LEVEL_EXIT_BTN", kind))
        return nullptr;
    return window;
}

bool QVNWindowEndLevel::build(const std::string& image, const std::string& text, bool hasNext, const char* nextKey,
                              qvnTypeEnterToScene kind) {
    // A missing picture does not stop the window: its text and buttons are built all the same.
    if (Texture* texture = TextureCache::shared().addImage(image)) {
        setTexture(texture);
        setPictureName(Sprite::pictureNameOf(image));
    } else {
        logWarning("origami: the end-of-level window {} is missing", image);
    }
    // Read after the texture is set, because the whole layout below is taken from it.
    const Size size = contentSize();
    const float w = size.width, h = size.height;

    reset_ = windowButton("ORIKAMI_WINDOW_END_LEVEL_RESET_BTN_NORMAL_FILENAME",
                          "ORIKAMI_WINDOW_END_LEVEL_RESET_BTN_SELECTED_FILENAME");
    Menu* menu = Menu::create();
    menu->setPosition(0, 0);
    if (hasNext) {
        // Held as a string so that the two suffixes can be appended to the stem, giving the
        // settings' full names.
        const std::string key = nextKey;
        next_ = windowButton((key + "_NORMAL_FILENAME").c_str(), (key + "_SELECTED_FILENAME").c_str());
        // The height 0 is the window's bottom edge. In a window 300 wide the two buttons stand at
        // 100 and 200, and a lone reset button at 150.
        next_->setPosition(w / 3, 0);
        reset_->setPosition(2 * w / 3, 0);
        menu->addItem(next_);
    } else {
        reset_->setPosition(w / 2, 0);
    }
    menu->addItem(reset_);
    addChild(menu, 1);

    // Opacity set on the window reaches the buttons only through both levels, the window and the
    // menu.
    setCascadeOpacity(true);
    menu->setCascadeOpacity(true);
    // Clamped before the cast to a byte, where a setting of 300 would wrap to 44.
    setOpacity(static_cast<std::uint8_t>(
        std::clamp(settings().integerForKey("ORIKAMI_WINDOW_END_LEVEL_OPACITY", 255), 0, 255)));
    if (settings().boolForKey("ORIKAMI_WINDOW_END_LEVEL_COLOR_ENABLED", false)) {
        setCascadeColor(true);
        menu->setCascadeColor(true);
        setColor(settings().colorForKey("ORIKAMI_WINDOW_END_LEVEL_COLOR", {100, 100, 100}));
    }

    // The size is a share of the window's height: 480 with the default 0.1 gives 48. A height of 0
    // is caught by the minimum of 1.
    const float textSize = static_cast<float>(
        framework::wholeNumber(h * settings().floatForKey("ORIKAMI_WINDOW_END_LEVEL_TEXT_SIZE", 0.1f)));
    label_ = Label::create(text, "Helvetica", std::max(textSize, 1.f));
    label_->setColor(settings().colorForKey("ORIKAMI_WINDOW_END_LEVEL_TEXT_FILL_COLOR", Color3B::white()));
    if (settings().boolForKey("ORIKAMI_WINDOW_END_LEVEL_TEXT_STROKE_ENABLED", false))
        label_->enableStroke(settings().colorForKey("ORIKAMI_WINDOW_END_LEVEL_TEXT_STROKE_COLOR", Color3B::black()),
                             settings().floatForKey("ORIKAMI_WINDOW_END_LEVEL_TEXT_STROKE_SIZE", 0));
    // Raised above the middle by a quarter of its own height, so a text 48 high sits 12 higher.
    label_->setPosition(w / 2, h / 2 + label_->contentSize().height / 4);
    addChild(label_, 2);

    // The entrance comes last because the drop starts from a place that depends on the window's
    // height.
    enter(kind);
    return true;
}

void QVNWindowEndLevel::enter(qvnTypeEnterToScene kind) {
    const Size visible = Director::shared().visibleSize();
    const Vec2 centre(visible.width / 2, visible.height / 2);
    if (kind == qvnTypeEnterToScene::PopUp) {
        setPosition(centre);
        // Grows from nothing to a tenth over full size, then settles back, 2.4 s in all.
        setScale(0);
        runAction(sequence(scaleTo(kPopGrowDuration, 1.1f), scaleTo(kPopSettleDuration, 1.0f)));
        return;
    }
    // Starts centred half its height above the screen, just out of sight. With a screen 800 high
    // and a window 400 high that is y = 1000, which puts the lower edge at 800.
    setPosition(visible.width / 2, visible.height + contentSize().height / 2);
    runAction(elasticOut(moveTo(kDropDuration, centre)));
}

void QVNWindowEndLevel::setFunctionToBtnResetLevel(MenuItem::Callback action) {
    if (!reset_) return;
    reset_->setCallback(std::move(action));
    reset_->setEnabled(true);
}

void QVNWindowEndLevel::setFunctionToBtnExitOrNextLevel(MenuItem::Callback action) {
    // There is no second button when the window was made without a next level, so the action is
    // dropped.
    if (!next_) return;
    next_->setCallback(std::move(action));
    next_->setEnabled(true);
}
