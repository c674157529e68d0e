#pragma once
// The items a menu holds: anchored at their centre, with a callback that runs when a press is released on them.
// Kinds: a label of any kind, a text in a font, sprites (normal, pressed, disabled) and pictures by file.
#include <functional>
#include <string>

#include "engine/scene/Node.h"

namespace engine {

class Sprite;

class MenuItem : public Node {
public:
    using Callback = std::function<void(MenuItem*)>;
    static MenuItem* create(Callback callback = {});
    bool init() override;

    void setCallback(Callback callback) { callback_ = std::move(callback); }
    // Runs the callback when enabled. The callback may remove the item, its menu or change the scene.
    virtual void activate();
    // Pressed and released looks; the menu calls them as a finger moves on and off the item.
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    bool isSelected() const { return selected_; }
    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    // Whether a point in world space lies on the item, with its scale and rotation.
    bool containsWorldPoint(Vec2 point) const;

private:
    Callback callback_;
    bool enabled_ = true, selected_ = false;
};

// Any label node as an item. Pressing enlarges it a little; disabled it shows in the disabled colour.
class MenuItemLabel : public MenuItem {
public:
    static MenuItemLabel* create(Node* label, Callback callback = {});
    bool init() override;

    Node* label() const { return label_; }
    void setLabel(Node* label);
    Color3B disabledColor() const { return disabledColor_; }
    void setDisabledColor(Color3B color);

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;
    void setColor(Color3B color) override;

    // The scale a pressed label takes, relative to its own.
    static constexpr float kPressedZoom = 1.2f;

private:
    void showColor();

    Ref<Node> label_;
    Color3B disabledColor_{126, 126, 126};
    float releasedScale_ = 1;
};

// A text in a font. New items take the font name and size set last with setDefaultFont.
class MenuItemFont : public MenuItemLabel {
public:
    static MenuItemFont* create(const std::string& text, Callback callback = {});
    static MenuItemFont* create(const std::string& text, const std::string& font, float size, Callback callback = {});

    void setFont(const std::string& font, float size);
    void setString(const std::string& text);

    static void setDefaultFont(const std::string& font, float size);
    static const std::string& defaultFontName();
    static float defaultFontSize();

private:
    std::string text_, font_;
    float size_ = 0;
};

// Images as an item: its children are the normal image, then the pressed image (and the disabled one); all take
// the item's colour and opacity.
class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normal, Node* pressed = nullptr, Node* disabled = nullptr,
                                  Callback callback = {});
    static MenuItemSprite* create(Node* normal, Node* pressed, Callback callback) {
        return create(normal, pressed, nullptr, std::move(callback));
    }
    bool init() override;

    Node* normalImage() const { return normal_; }
    Node* pressedImage() const { return pressed_; }
    Node* disabledImage() const { return disabled_; }
    void setNormalImage(Node* image);
    void setPressedImage(Node* image);
    void setDisabledImage(Node* image);

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

private:
    void replaceImage(Ref<Node>& slot, Node* image, int z);
    void showImages();

    Ref<Node> normal_, pressed_, disabled_;
};

// Pictures by file name; an empty name leaves that image out.
class MenuItemImage : public MenuItemSprite {
public:
    static MenuItemImage* create(const std::string& normal, const std::string& pressed = {},
                                 const std::string& disabled = {}, Callback callback = {});
    static MenuItemImage* create(const std::string& normal, const std::string& pressed, Callback callback) {
        return create(normal, pressed, {}, std::move(callback));
    }
};

}  // namespace engine
