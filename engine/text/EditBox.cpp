/*
 * Edits one line of UTF-8 text, with at most one box open at a time, held in gOpenBox. A touch
 * that begins and ends inside the box opens it, which registers take as the receiver of the host's
 * text. take appends the typed line, closes the box and then reports the return. Changes of text,
 * colour and flag meet in showText, which decides what the label shows. Leaving the scene, being
 * disabled or being destroyed also closes the box, without a return callback.
 */
#include "engine/text/EditBox.h"

#include "engine/core/Runtime.h"
#include "engine/scene/Sprite.h"

namespace engine {

namespace {
// The box that typed text goes to now; none when closed.
EditBox* gOpenBox = nullptr;

// In UTF-8 each byte after a character's first has 10 as its top two bits.
bool continuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xc0) == 0x80;
}

// Counts only first bytes, so a two-byte letter such as 0xC3 0xA9 counts as 1.
std::size_t characterCount(const std::string& text) {
    std::size_t count = 0;
    for (char c : text) count += !continuationByte(c);
    return count;
}

// Cuts after `characters` characters, never inside one.
std::string cut(std::string text, std::size_t characters) {
    // A one-byte, a two-byte and a one-byte character cut to 2: first bytes lie at 0, 1 and 3,
    // seen is 2 on reaching index 3, and the text keeps 3 bytes.
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (continuationByte(text[i])) continue;
        if (seen++ == characters) {
            text.resize(i);
            break;
        }
    }
    return text;
}

constexpr float kDefaultFontSize = 24;
}  // namespace

EditBox* EditBox::create(Size size, const std::string& background) {
    EditBox* box = make<EditBox>();
    if (!background.empty()) {
        Sprite* picture = Sprite::create(background);
        picture->setAnchorPoint({0, 0});
        box->background_ = picture;
        box->addChild(picture, -1);
    }
    // Comes after the picture is attached, because setContentSize is what stretches it to the box.
    box->setContentSize(size);
    return box;
}

EditBox* EditBox::create(Size size, Color4B background) {
    EditBox* box = make<EditBox>();
    box->fill_ = background;
    box->setContentSize(size);
    return box;
}

bool EditBox::init() {
    setAnchorPoint({0.5f, 0.5f});
    setCascadeOpacity(true);
    label_ = Label::create({}, {}, kDefaultFontSize, {}, TextAlign::Left, TextVerticalAlign::Centre);
    label_->setAnchorPoint({0, 0});
    addChild(label_);
    return true;
}

EditBox::~EditBox() {
    // gOpenBox and the host's callback both hold a plain pointer to the box, so they must be
    // cleared before it goes.
    if (gOpenBox == this) close();
    InputDispatcher::shared().remove(static_cast<TouchClaimer*>(this));
}

void EditBox::setContentSize(Size size) {
    Node::setContentSize(size);
    // The picture stretches to the box; the text sits inside it, inset from the sides.
    if (background_ && background_->contentSize().width > 0 && background_->contentSize().height > 0) {
        background_->setScaleX(size.width / background_->contentSize().width);
        background_->setScaleY(size.height / background_->contentSize().height);
    }
    if (label_) {
        label_->setPosition(kTextInset, 0);
        // At least 1 each way: a box 10 wide would otherwise leave 10 - 12 = -2 for its text.
        label_->setDimensions({std::max(size.width - 2 * kTextInset, 1.f), std::max(size.height, 1.f)});
    }
}

void EditBox::setText(const std::string& text) {
    // A limit of 0 has to bypass cut, which would empty the text.
    text_ = maxLength_ > 0 ? cut(text, static_cast<std::size_t>(maxLength_)) : text;
    showText();
}

void EditBox::setPlaceholder(const std::string& text) {
    placeholder_ = text;
    showText();
}

void EditBox::setFont(const std::string& font, float size) {
    label_->setFont(font, size);
}

void EditBox::setFontColor(Color3B color) {
    fontColor_ = color;
    showText();
}

void EditBox::setPlaceholderColor(Color3B color) {
    placeholderColor_ = color;
    showText();
}

void EditBox::setMaxLength(int characters) {
    maxLength_ = std::max(characters, 0);
    // Passes the present text through the new limit, so lowering it cuts at once; raising it later
    // does not bring the lost characters back.
    setText(text_);
}

void EditBox::setInputFlag(InputFlag flag) {
    inputFlag_ = flag;
    showText();
}

void EditBox::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled) close();
}

void EditBox::showText() {
    if (text_.empty()) {
        label_->setString(placeholder_);
        label_->setColor(placeholderColor_);
        return;
    }
    // One dot for each character, not each byte.
    label_->setString(inputFlag_ == InputFlag::Password ? std::string(characterCount(text_), '*') : text_);
    label_->setColor(fontColor_);
}

bool EditBox::isOpen() const {
    return gOpenBox == this;
}

void EditBox::open() {
    if (isOpen() || !enabled_) return;
    // Must come before gOpenBox changes: close ignores a box that is not the open one, and it
    // clears the text input that is set below.
    if (gOpenBox) gOpenBox->close();
    gOpenBox = this;
    runtime::setTextInput([this](std::string_view typed) { return take(typed); });
    if (onBegan_) {
        Ref<EditBox> self(this);
        onBegan_(this);
    }
}

void EditBox::close() {
    if (!isOpen()) return;
    gOpenBox = nullptr;
    runtime::setTextInput({});
}

// The host hands over what was typed, then return.
bool EditBox::take(std::string_view typed) {
    if (!isOpen()) return false;
    // The callbacks may remove the box.
    Ref<EditBox> self(this);
    // Keeps what precedes the first line break. Without one, find_first_of gives npos and substr
    // takes the whole input.
    std::string line(typed.substr(0, typed.find_first_of("\r\n")));
    // An empty line leaves the text alone and skips onChanged_, but still closes the box and
    // reports the return.
    if (!line.empty()) {
        setText(text_ + line);
        if (onChanged_) onChanged_(this);
    }
    // Closed before onReturn_ runs, so a callback that opens this box again does not have it shut
    // straight afterwards.
    close();
    if (onReturn_) onReturn_(this);
    return true;
}

bool EditBox::contains(Vec2 worldPoint) const {
    Vec2 local = convertToNodeSpace(worldPoint);
    Size size = contentSize();
    return local.x >= 0 && local.y >= 0 && local.x <= size.width && local.y <= size.height;
}

bool EditBox::touchBegan(Touch* touch) {
    // Visibility is checked up to the root, since a hidden ancestor hides the box while its own
    // flag may still be set.
    for (const Node* node = this; node; node = node->parent())
        if (!node->isVisible()) return false;
    if (!enabled_ || !contains(touch->location())) return false;
    pressed_ = true;
    return true;
}

void EditBox::touchEnded(Touch* touch) {
    // Clears the press whether or not the touch ends inside, so a release outside opens nothing
    // and leaves no press behind.
    if (!std::exchange(pressed_, false)) return;
    if (contains(touch->location())) open();
}

void EditBox::onEnter() {
    Node::onEnter();
    InputDispatcher::shared().addClaimer(this, InputDispatcher::kMenuPriority, true, this);
}

void EditBox::onExit() {
    InputDispatcher::shared().remove(static_cast<TouchClaimer*>(this));
    pressed_ = false;
    close();
    Node::onExit();
}

void EditBox::draw(Renderer& renderer, const glm::mat4& transform) {
    if (!fill_ || fill_->a == 0) return;
    const Size size = contentSize();
    const Color3B color{fill_->r, fill_->g, fill_->b};
    // The fill's alpha is scaled by the node's opacity: 128 at opacity 128 gives 16384 / 255,
    // which is 64.
    const auto opacity = static_cast<std::uint8_t>(fill_->a * displayedOpacity() / 255);
    Quad quad;
    const float xs[4] = {0, size.width, 0, size.width}, ys[4] = {0, 0, size.height, size.height};
    for (int i = 0; i < 4; ++i) {
        glm::vec4 p = transform * glm::vec4(xs[i], ys[i], 0, 1);
        quad.corners[i] = makeVertex(p.x, p.y, p.z, color, opacity, 0, 0);
    }
    // The white texture leaves the vertex colour unchanged, so the quad shows the plain fill.
    renderer.drawQuad(renderer.whiteTexture(), quad);
}

}  // namespace engine
