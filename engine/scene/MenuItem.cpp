/*
 * Keeps each kind of menu item's look in step with its pressed and enabled state, and runs its
 * callback. The base item holds the two flags and the callback. Label and sprite items override
 * the state changes, pass them to the base, then refresh their look by scale and showColor() or by
 * showImages(). Hit tests use the item's content size, which is copied from its label or normal
 * image, so code that changes either one must set the size again.
 */
#include "engine/scene/MenuItem.h"

#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"

namespace engine {

MenuItem* MenuItem::create(Callback callback) {
    MenuItem* item = make<MenuItem>();
    item->setCallback(std::move(callback));
    return item;
}

bool MenuItem::init() {
    // Positions then name the item's centre, and a pressed label grows evenly to all sides instead
    // of away from its corner.
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    // The callback may drop the last owner of the item (removing its menu); keep both alive through it.
    Ref<MenuItem> self(this);
    // Run a copy: the callback may call setCallback() on this item, which would otherwise replace
    // the function while it is running.
    Callback callback = callback_;
    callback(this);
}

// Takes the point back through the item's and its ancestors' transforms, so a plain rectangle test
// is enough. Edges count as hits: a 100x40 item centred at (200, 100) in an untransformed menu
// maps (250, 120) to (100, 40), which is inside.
bool MenuItem::containsWorldPoint(Vec2 point) const {
    Vec2 local = convertToNodeSpace(point);
    Size size = contentSize();
    return local.x >= 0 && local.y >= 0 && local.x <= size.width && local.y <= size.height;
}

// Label items

MenuItemLabel* MenuItemLabel::create(Node* label, Callback callback) {
    MenuItemLabel* item = make<MenuItemLabel>();
    item->setCallback(std::move(callback));
    item->setLabel(label);
    return item;
}

bool MenuItemLabel::init() {
    if (!MenuItem::init()) return false;
    // Only opacity cascades. Colour is set on the label directly by showColor(), because a
    // disabled item shows another colour than its own.
    setCascadeOpacity(true);
    return true;
}

void MenuItemLabel::setLabel(Node* label) {
    if (label_ == label) return;
    if (label_) removeChild(label_);
    label_ = label;
    if (!label) {
        setContentSize({});
        return;
    }
    // The label fills the item from the corner, so the item's size can simply be the label's.
    label->setAnchorPoint({0, 0});
    label->setPosition(0, 0);
    addChild(label);
    setContentSize(label->contentSize());
    showColor();
}

void MenuItemLabel::setDisabledColor(Color3B color) {
    disabledColor_ = color;
    showColor();
}

void MenuItemLabel::setColor(Color3B color) {
    MenuItem::setColor(color);
    showColor();
}

// The label shows the item's colour, or the disabled colour.
void MenuItemLabel::showColor() {
    if (label_) label_->setColor(isEnabled() ? color() : disabledColor_);
}

void MenuItemLabel::selected() {
    if (!isEnabled()) return;
    // Save the scale on the first press only. A repeated call would otherwise save the enlarged
    // scale, going from 1.2 to 1.44 and never returning to 1.
    if (!isSelected()) releasedScale_ = scale();
    MenuItem::selected();
    setScale(releasedScale_ * kPressedZoom);
}

void MenuItemLabel::unselected() {
    // Without a press there is no saved scale to restore. Enabled state isn't checked, so an item
    // disabled while pressed still shrinks back.
    if (!isSelected()) return;
    MenuItem::unselected();
    setScale(releasedScale_);
}

void MenuItemLabel::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    showColor();
}

// Font items

namespace {
std::string gDefaultFont = "Arial";
float gDefaultFontSize = 32;
}  // namespace

void MenuItemFont::setDefaultFont(const std::string& font, float size) {
    gDefaultFont = font;
    gDefaultFontSize = size;
}
const std::string& MenuItemFont::defaultFontName() {
    return gDefaultFont;
}
float MenuItemFont::defaultFontSize() {
    return gDefaultFontSize;
}

MenuItemFont* MenuItemFont::create(const std::string& text, Callback callback) {
    return create(text, gDefaultFont, gDefaultFontSize, std::move(callback));
}

MenuItemFont* MenuItemFont::create(const std::string& text, const std::string& font, float size, Callback callback) {
    MenuItemFont* item = make<MenuItemFont>();
    item->text_ = text;
    item->font_ = font;
    item->size_ = size;
    item->setCallback(std::move(callback));
    item->setLabel(Label::create(text, font, size));
    return item;
}

void MenuItemFont::setFont(const std::string& font, float size) {
    font_ = font;
    size_ = size;
    // setLabel() can put another kind of node here; then only the stored font changes and the node
    // is left as it is.
    if (auto* label = dynamic_cast<Label*>(this->label())) {
        label->setFont(font, size);
        setContentSize(label->contentSize());
    }
}

void MenuItemFont::setString(const std::string& text) {
    text_ = text;
    if (auto* label = dynamic_cast<Label*>(this->label())) {
        label->setString(text);
        // New text has a new extent; without this the touch area and the centre would stay those
        // of the old text.
        setContentSize(label->contentSize());
    }
}

// Sprite items

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* pressed, Node* disabled, Callback callback) {
    MenuItemSprite* item = make<MenuItemSprite>();
    item->setCallback(std::move(callback));
    item->setNormalImage(normal);
    item->setPressedImage(pressed);
    item->setDisabledImage(disabled);
    return item;
}

bool MenuItemSprite::init() {
    if (!MenuItem::init()) return false;
    setCascadeColor(true);
    setCascadeOpacity(true);
    return true;
}

// The images fill the item from its corner, so the item's size is the normal image's.
void MenuItemSprite::replaceImage(Ref<Node>& slot, Node* image, int z) {
    if (slot == image) return;
    // The slot still holds its reference while the old image leaves the tree; the assignment below
    // lets it go.
    if (slot) removeChild(slot);
    slot = image;
    if (image) {
        image->setAnchorPoint({0, 0});
        image->setPosition(0, 0);
        addChild(image, z);
    }
    showImages();
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(normal_, image, 0);
    // The bounding box includes the image's own scale: a 100x40 image scaled by 0.5 makes a 50x20
    // item. With no normal image the size is zero.
    setContentSize(image ? image->boundingBox().size : Size());
}

void MenuItemSprite::setPressedImage(Node* image) {
    replaceImage(pressed_, image, 0);
}

void MenuItemSprite::setDisabledImage(Node* image) {
    replaceImage(disabled_, image, 0);
}

// One image shows at a time: pressed while selected, disabled while disabled, else normal; a missing one falls back
// to the normal image.
void MenuItemSprite::showImages() {
    // A disabled item without a disabled image shows the normal one even while selected, never the
    // pressed one. If the normal image is the fallback and is missing too, nothing shows.
    Node* shown = normal_;
    if (!isEnabled() && disabled_)
        shown = disabled_;
    else if (isEnabled() && isSelected() && pressed_)
        shown = pressed_;
    for (Node* image : {normal_.get(), pressed_.get(), disabled_.get()})
        if (image) image->setVisible(image == shown);
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    showImages();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    showImages();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    showImages();
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& pressed, const std::string& disabled,
                                     Callback callback) {
    MenuItemImage* item = make<MenuItemImage>();
    item->setCallback(std::move(callback));
    item->setNormalImage(Sprite::create(normal));
    if (!pressed.empty()) item->setPressedImage(Sprite::create(pressed));
    if (!disabled.empty()) item->setDisabledImage(Sprite::create(disabled));
    return item;
}

}  // namespace engine
