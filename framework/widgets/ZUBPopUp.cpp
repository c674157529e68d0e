/*
 * Builds a dialog from pictures named in the settings, brings it in with a bounce and turns a
 * button tap into an answer for the owner. init() lays everything out transparent, an optional
 * coin row follows, and show() fades the parts in and opens a session. A tap goes through
 * answer(), which starts hide() before it tells the owner; the closing animation ends in removal
 * from the parent, and cleanup() lets go of the owner. The static methods work on a shared list of
 * popups and a shared session count.
 */
#include "framework/widgets/ZUBPopUp.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/scene/Director.h"
#include "framework/settings/ZUBSettings.h"
#include "framework/utils/ZUBUtils.h"
#include "framework/widgets/ZUBButton.h"

using namespace engine;

namespace {

// Raw pointers in order of creation: init() appends and the destructor erases, so the list keeps
// no popup alive and holds none that is gone.
std::vector<ZUBPopUp*>& instances() {
    static std::vector<ZUBPopUp*> popups;
    return popups;
}
int gActiveSessions = 0;

std::string picturePath(const std::string& key, const std::string& def) {
    std::string name = ZUBUtils::fileImgExt(ZUBSettings::sharedZUBSettings()->valueForKey(key, def));
    return ZUBUtils::getFilePath(name).value_or(name);
}

std::string plainPicturePath(const std::string& name) {
    return ZUBUtils::getFilePath(name).value_or(name);
}

// Buttons stand out from the frame by a lighter shade of its colour.
Color3B buttonColor(Color3B color) {
    // The sum is an int and can pass 255 before the cap: 100 becomes 170, while 200 stops at 255
    // instead of wrapping round.
    auto lighter = [](std::uint8_t c) { return static_cast<std::uint8_t>(std::min(255, c + 70)); };
    return {lighter(color.r), lighter(color.g), lighter(color.b)};
}

}  // namespace

ZUBPopUp* ZUBPopUp::create(int popupId, Color3B color, const std::string& title, const std::string& text,
                           int buttonsType, int align) {
    auto* popup = new ZUBPopUp();
    popup->init(popupId, color, title, text, buttonsType, align);
    popup->autorelease();
    return popup;
}

ZUBPopUp* ZUBPopUp::showPopup(int popupId, Layer* owner, Color3B color, const std::string& title,
                              const std::string& text, int buttonsType, int align) {
    ZUBPopUp* popup = create(popupId, color, title, text, buttonsType, align);
    popup->setDelegate(owner);
    owner->addChild(popup);
    popup->show();
    return popup;
}

ZUBPopUp* ZUBPopUp::showPopupWithCoins(int popupId, Layer* owner, Color3B color, const std::string& title,
                                       const std::string& text, int buttonsType, int align, int amount, int coinsCount,
                                       Vec2 offset) {
    ZUBPopUp* popup = create(popupId, color, title, text, buttonsType, align);
    popup->setDelegate(owner);
    owner->addChild(popup);
    // The row hangs below the last text line that init() recorded. It starts its own fade-in,
    // because show() does not touch the coins.
    if (amount != 0) popup->addCoinRow(amount, coinsCount, offset);
    popup->show();
    return popup;
}

float ZUBPopUp::lineFontSize(float frameHeight, int lines) {
    // Both branches meet at four lines, as 0.7 / 7 is 0.1. On a frame 400 high, up to four lines
    // get a size of 40 and five get 35.
    return lines <= 4 ? 0.1f * frameHeight : 0.7f * frameHeight / static_cast<float>(lines + 3);
}

// A window of 960 or less gives 0, 1024 gives about 13.3, 1136 gives 27.5, and from 1152 on the
// gap stays at 30.
float ZUBPopUp::coinRowGap(float windowHeight) {
    // Taller windows leave room between the text and the coins; the 1024-point tablet a little more.
    float factor = windowHeight == 1024 ? 200.f : 150.f;
    return std::clamp((windowHeight / 960.f - 1) * factor, 0.f, 30.f);
}

bool ZUBPopUp::init(int popupId, Color3B color, const std::string& title, const std::string& text, int buttonsType,
                    int align) {
    if (!Layer::init()) return false;
    instances().push_back(this);
    duration_ = 0.3f;
    popupId_ = popupId;
    align_ = align;
    owner_ = nullptr;
    window_ = Director::shared().winSize();

    setContentSize(window_);
    setPosition(window_.width / 2, window_.height / 2);

    dimming_ = Sprite::create(plainPicturePath("pixel.png"));
    dimming_->setColor(Color3B::black());
    dimming_->setScaleX(window_.width / std::max(1.f, dimming_->contentSize().width));
    dimming_->setScaleY(window_.height / std::max(1.f, dimming_->contentSize().height));
    dimming_->setOpacity(0);
    addChild(dimming_);

    frame_ = Sprite::create(picturePath("APP_POPUP_BACKGROUND_FILENAME", "popup"));
    frame_->setColor(color);
    addChild(frame_);
    // Measured unscaled: what hangs on the frame is placed in these units and follows when show()
    // and hide() scale the frame. A frame 800 wide in a window of 800 ends at scale 0.8.
    const Size frame = frame_->contentSize();
    // Applied by show(): a frame wider than 80 % of the window shows at 80 %.
    frameScale_ = frame.width > 0.8f * window_.width ? 0.8f * window_.width / frame.width : 1.f;

    title_ = Label::create(title, "Arial", 0.125f * frame.height);
    title_->setColor(Color3B::white());
    title_->setPosition(0.5f * frame.width, 0.875f * frame.height);
    frame_->addChild(title_);

    // An empty line survives the split as a line holding one blank.
    std::vector<std::string> parts = ZUBUtils::splitString(ZUBUtils::replaceAllString(text, "\n\n", "\n \n"), "\n");
    linesCount_ = static_cast<int>(parts.size());
    const float fontSize = lineFontSize(frame.height, linesCount_);
    float widest = 0;
    for (const std::string& part : parts) {
        Label* line = Label::create(part, "Arial", fontSize);
        line->setOpacity(0);
        frame_->addChild(line);
        lines_.push_back(line);
        widest = std::max(widest, line->contentSize().width);
    }
    lastUsedLineY_ = 0;
    const float firstHeight = lines_.empty() ? 0 : lines_.front()->contentSize().height;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        Label* line = lines_[i];
        const Size size = line->contentSize();
        float y = 0.75f * frame.height - static_cast<float>(i + 1) * (size.height / 2 + firstHeight / 2);
        // Left and right alignment shift each line within a centred block as wide as the widest
        // line. In a frame of 600 with a widest line of 400, a left-aligned line of 200 is centred
        // at 200, so both lines start at 100.
        float x = frame.width / 2;
        if (align_ == kAlignLeft) x = frame.width / 2 - widest / 2 + size.width / 2;
        if (align_ == kAlignRight) x = frame.width / 2 + widest / 2 - size.width / 2;
        line->setPosition(x, y);
        // Blank lines at the end do not push the coin row down.
        if (!parts[i].empty() && parts[i] != " ") lastUsedLineY_ = y;
    }

    const Color3B buttons = buttonColor(color);
    const std::string ok = picturePath("APP_POPUP_BUTTON_OK_FILENAME", "buttonOK");
    const std::string close = picturePath("APP_POPUP_BUTTON_CLOSE_FILENAME", "buttonX");
    // The callbacks capture a plain this: a counted reference would let the popup and its buttons
    // keep each other alive.
    buttonOK_ = ZUBButton::create(ok, ok, [this](MenuItem* sender) { callBackButtonOK(sender); });
    buttonClose_ = ZUBButton::create(close, close, [this](MenuItem* sender) { callBackButtonCancel(sender); });
    buttonOK_->setColor(buttons);
    buttonClose_->setColor(buttons);
    menu_ = Menu::create({buttonOK_, buttonClose_});
    menu_->setPosition(0, 0);
    frame_->addChild(menu_);

    // A negative fraction hides and disables a button, but it still exists, so show(), hide() and
    // answer() handle both buttons without a null check.
    auto place = [&](MenuItem* button, float fraction) {
        if (fraction < 0) {
            button->setVisible(false);
            button->setEnabled(false);
        } else {
            button->setPosition(fraction * frame.width, 0);
        }
        button->setOpacity(0);
    };
    switch (buttonsType) {
        case kButtonsBoth: place(buttonOK_, 0.3f), place(buttonClose_, 0.7f); break;
        case kButtonsClose: place(buttonOK_, -1), place(buttonClose_, 0.5f); break;
        case kButtonsNone: place(buttonOK_, -1), place(buttonClose_, -1); break;
        default: place(buttonOK_, 0.5f), place(buttonClose_, -1); break;
    }
    return true;
}

ZUBPopUp::~ZUBPopUp() {
    releaseSession();
    auto& all = instances();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void ZUBPopUp::addCoinRow(int amount, int coinsCount, Vec2 offset) {
    const Size frame = frame_->contentSize();
    const float fontSize = lineFontSize(frame.height, linesCount_);
    const std::string coin = picturePath("COINS_ICON_BIG_FILENAME", "coin_big");
    const Size coinSize = Sprite::create(coin)->contentSize();

    coinLabel_ = Label::create(ZUBUtils::amountWithFormat(amount) + " x ", "Arial", coinSize.height);
    const float step = 0.16f * coinSize.width;
    // Coins overlap, each 0.16 of a coin width from the next. Three coins 100 wide make a fan of
    // 50 + 3 × 16 = 98, and the label moves left by half of that to centre the row.
    const float fan = coinSize.width / 2 + static_cast<float>(coinsCount) * step;
    const Size label = coinLabel_->contentSize();
    const float x = frame.width / 2 - fan / 2 + offset.x * frame.width;
    const float y =
        lastUsedLineY_ - fontSize / 2 - label.height / 2 - coinRowGap(window_.height) + offset.y * frame.height;
    coinLabel_->setPosition(x, y);
    coinLabel_->setOpacity(0);
    coinLabel_->runAction(fadeTo(0.3f, 255));
    frame_->addChild(coinLabel_);

    // The first coin lies farthest right and later ones step back towards the label: three coins
    // at a step of 16 stand 64, 48 and 32 past its right edge.
    for (int i = 0; i < coinsCount; ++i) {
        Sprite* sprite = Sprite::create(coin);
        sprite->setPosition(x + label.width / 2 + static_cast<float>(coinsCount + 1 - i) * step, y);
        sprite->setOpacity(0);
        sprite->setRotation(5.f * static_cast<float>(i));
        sprite->runAction(fadeTo(0.3f, 255));
        sprite->runAction(repeatForever(rotateBy(1, 40)));
        frame_->addChild(sprite);
        if (i == coinsCount / 2) coinSprite_ = sprite;
    }
}

void ZUBPopUp::show() {
    const float d = duration_, s = frameScale_;
    dimming_->runAction(fadeTo(d / 2, 180));
    // Grows from nothing to 110 %, falls back to 90 % and settles at frameScale_. The shares 0.6,
    // 0.15 and 0.25 add up to the whole duration, so the bounce ends with the fades.
    frame_->setScale(0);
    frame_->runAction(together(
        fadeTo(d, 200), sequence(scaleTo(0.6f * d, 1.1f * s), scaleTo(0.15f * d, 0.9f * s), scaleTo(0.25f * d, s))));
    title_->runAction(fadeTo(d, 255));
    for (Label* line : lines_) line->runAction(fadeTo(d, 255));
    buttonOK_->runAction(fadeTo(d, 255));
    buttonClose_->runAction(fadeTo(d, 255));
    // A second show() replays the animation without counting the popup twice.
    if (!session_) {
        session_ = true;
        ++gActiveSessions;
    }
}

void ZUBPopUp::hide() {
    const float d = duration_;
    setTouchEnabled(false);
    // A fade-in left over from show() has to stop on these nodes first, or it would work against
    // the fade-out.
    for (Node* node : std::initializer_list<Node*>{dimming_, title_, buttonOK_, buttonClose_}) {
        node->stopAllActions();
        node->runAction(fadeTo(d, 0));
    }
    for (Label* line : lines_) line->runAction(fadeTo(d, 0));
    frame_->stopAllActions();
    frame_->runAction(together(fadeTo(d, 0), scaleTo(d, 0)));
    runAction(sequence(delay(d), call([this] { removeAndClean(); })));
    // The session ends when the closing starts, so an owner told by answer() already finds this
    // popup out of the count.
    releaseSession();
}

void ZUBPopUp::callBackButtonOK(MenuItem*) {
    answer(kButtonOK);
}

void ZUBPopUp::callBackButtonCancel(MenuItem*) {
    answer(kButtonClose);
}

void ZUBPopUp::answer(int button) {
    auto* receiver = dynamic_cast<ZUBPopUpProtocol*>(owner_.get());
    // With no owner, or one that does not implement the protocol, a tap changes nothing and the
    // popup stays open.
    if (!receiver) return;
    // The callback may drop the popup or the owner; these references keep both valid until the
    // function ends.
    Ref<ZUBPopUp> self(this);
    Ref<Node> owner = owner_;
    buttonOK_->setEnabled(false);
    buttonClose_->setEnabled(false);
    // owner_ and the local reference make two, so a count of three means that somebody else holds
    // the owner. The test relies on hide() leaving owner_ set.
    hide();
    // An owner that only this popup still holds has left its screen: the popup closes and nobody is told.
    if (owner->referenceCount() > 2) receiver->CallBackZUBPopup(popupId_, button);
}

void ZUBPopUp::removeAndClean() {
    removeFromParent(true);
}

void ZUBPopUp::cleanup() {
    // Leaving the scene for good ends the session and lets go of the owner, which may hold this popup.
    releaseSession();
    owner_ = nullptr;
    Layer::cleanup();
}

// Reached from hide(), cleanup(), the destructor and removeActiveSession(); session_ lets just the
// first of these calls lower the count.
void ZUBPopUp::releaseSession() {
    if (!session_) return;
    session_ = false;
    gActiveSessions = std::max(0, gActiveSessions - 1);
}

int ZUBPopUp::activeSessions() {
    return gActiveSessions;
}

// Newest means last created, which is the order of the list, not last shown.
void ZUBPopUp::removeActiveSession() {
    auto& all = instances();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if ((*it)->session_) {
            (*it)->releaseSession();
            return;
        }
    gActiveSessions = std::max(0, gActiveSessions - 1);
}

void ZUBPopUp::putactiveSessionsOnTop() {
    // A copy: re-ordering may run exit callbacks that free popups.
    std::vector<Ref<ZUBPopUp>> all(instances().begin(), instances().end());
    for (const auto& popup : all)
        if (Node* parent = popup->parent()) parent->reorderChild(popup.get(), 0);
}
