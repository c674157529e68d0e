/*
 * Builds a tree of touchable views: items with picture and caption, pages that lay items out, and
 * views that drag their children sideways and snap one to the centre. A touch runs from
 * touchesBegan through touchesMoved to touchesEnded, which stores the centred child in selection_
 * and, for a tap, lets checkTap walk down the tree and report a path of child indexes to the
 * delegate. The optional indicator layer shares the child list with the items, so indexes into
 * children() count it too. recalcScroll runs before rearrangeItemsIndicator, because the dots take
 * their height from the bar.
 */
#include "framework/widgets/ZUBSmartViewItem.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/scene/Director.h"
#include "framework/services/ZUBYouTubePlayer.h"
#include "framework/utils/ZUBUtils.h"

using namespace engine;

namespace {

// Each timer or animation has its own tag, so one can be restarted without stopping the others on
// the same node.
constexpr int kTapTimerTag = 0x5E01;
constexpr int kSnapTag = 0x5E02;
constexpr int kBarTag = 0x5E03;
// A tap is a touch that ends within this time of its start.
constexpr float kTapTime = 0.2f;
// Touches also stay off for this long, so no drag begins while the children are still moving.
constexpr float kSnapTime = 0.3f;
// A drag this share of the view's width turns the page even when another child lies nearer the centre.
constexpr float kTurnShare = 0.04f;
// A tap counts only on a child this close to the centre, as a share of the view's width.
constexpr float kTapCentreShare = 0.05f;
// Children with this tag keep their own opacity; 10000 + k caps theirs at k.
constexpr int kOwnOpacityTag = 99;
constexpr int kOpacityCapTag = 10000;
constexpr Color3B kDotGrey{166, 166, 166};
// A caption's letters are never taller than its picture: a huge scale from the settings would otherwise make every
// box of a menu draw a caption of the largest size the engine can, which takes seconds and many megabytes each.
constexpr float kMaxCaptionShare = 1;

// Rounds up: 7 by 3 gives 3. A divisor of zero or less gives 0 instead of a division.
int ceilDiv(int a, int b) {
    // Widened: a settings' count may be as large as an int holds.
    return b > 0 ? static_cast<int>((static_cast<long long>(a) + b - 1) / b) : 0;
}

}  // namespace

// Factories

ZUBSmartViewItem* ZUBSmartViewItem::create(const std::string& image, Color3B color, const std::string& caption,
                                           Color3B captionColor, float fontScale, float strokeSize,
                                           Color3B strokeColor) {
    Sprite* picture = Sprite::create(image);
    if (!picture || !picture->texture()) return nullptr;
    ZUBSmartViewItem* item = make<ZUBSmartViewItem>();
    // The sprite comes before the caption, which is attached to it, and before the content size,
    // because setSprite applies the scale factor that boundingBox then includes.
    item->setSprite(picture);
    picture->setColor(color);
    if (!caption.empty()) {
        float share = captionFontScale(caption, fontScale);
        if (!std::isfinite(share) || share > kMaxCaptionShare) share = kMaxCaptionShare;
        // The height is that of the unscaled picture, since the caption hangs on the picture and
        // is scaled along with it.
        item->setLabelText(caption, "Thonburi", share * picture->contentSize().height, captionColor, strokeSize,
                           strokeColor);
    }
    item->setContentSize(picture->boundingBox().size);
    return item;
}

ZUBSmartViewItem* ZUBSmartViewItem::create(const std::string& image, Color3B color, const std::string& caption,
                                           Color3B captionColor) {
    return create(image, color, caption, captionColor, 0.5f, 0, Color3B::black());
}

ZUBSmartViewItem* ZUBSmartViewItem::create(const std::string& image, const std::string& caption, Color3B captionColor) {
    return create(image, Color3B::white(), caption, captionColor);
}

ZUBSmartViewItem* ZUBSmartViewItem::create(const std::string& image, const std::string& caption) {
    return create(image, caption, Color3B::white());
}

ZUBSmartViewItem* ZUBSmartViewItem::create(const std::string& image) {
    // An empty caption makes no label, so a later setLabelText(text) without a font does nothing.
    return create(image, std::string());
}

ZUBSmartViewItem* ZUBSmartViewItem::createPage(Size size) {
    ZUBSmartViewItem* page = make<ZUBSmartViewItem>();
    page->setContentSize(size);
    // addChild lays out children just for an active page, and checkTap reports a tap just from
    // one.
    page->setIsPageActive(true);
    return page;
}

ZUBSmartViewItem* ZUBSmartViewItem::createPage() {
    return createPage(Director::shared().winSize());
}

ZUBSmartViewItem* ZUBSmartViewItem::createView() {
    return make<ZUBSmartViewItem>();
}

ZUBYouTubePlayer* ZUBSmartViewItem::createWithVideo(const std::string& url) {
    return ZUBYouTubePlayer::create(url);
}

bool ZUBSmartViewItem::init() {
    if (!Layer::init()) return false;
    scaleFactor_ = ZUBUtils::getScaleFactor();
    setContentSize(Director::shared().winSize());
    // Children sit about the origin, so the view scales about it too.
    setAnchorPoint({0, 0});
    setTouchEnabled(true);
    return true;
}

float ZUBSmartViewItem::captionFontScale(const std::string& caption, float fontScale) {
    // The length is in bytes, and the reduction follows its remainder by 20: 25 bytes keep 0.8 of
    // the scale, 39 keep 0.24 and 40 the whole. A caption with a line break keeps its scale.
    if (caption.size() > 20 && caption.find('\n') == std::string::npos)
        return fontScale * (1 - static_cast<float>(caption.size() % 20) * 0.04f);
    return fontScale;
}

// Small counts get fixed shapes, larger ones five rows: 7 items make 2 rows of 4, 13 make 3 of 5
// and 27 make 5 of 6.
ZUBSmartViewItem::Grid ZUBSmartViewItem::automaticGrid(int n) {
    if (n <= 5) return {1, n};
    if (n <= 10) return {2, ceilDiv(n, 2)};
    if (n <= 12) return {3, 4};
    if (n <= 15) return {3, 5};
    if (n == 16) return {4, 4};
    if (n <= 20) return {4, 5};
    if (n <= 25) return {5, 5};
    return {5, ceilDiv(n, 5)};
}

// Configuration

void ZUBSmartViewItem::setStyle(int style) {
    // 0 is a row whose children follow the finger.
    if (style == 0) {
        style_ = kStyleRow;
        childrenStatic_ = false;
        return;
    }
    // Other styles leave childrenStatic_ as it stands, so after a row the children still follow
    // the finger.
    style_ = style;
}

void ZUBSmartViewItem::setSpacingIntervalPercentage(float fraction) {
    spacingFraction_ = fraction;
    // Worked out from the present width, so the content size has to be set first. Children already
    // placed do not move.
    spacing_ = fraction * contentSize().width;
}

void ZUBSmartViewItem::enableScrolling(bool enabled) {
    // This stops the dragging alone: touchesEnded does not read the flag and still turns pages and
    // reports taps.
    scrolling_ = enabled;
    if (bar_) bar_->setVisible(enabled);
}

// Has to run before items are added: touchesMoved takes child 1 as the first item and the last
// child as the last one, which needs the indicator to be child 0. Layer::addChild bypasses the
// page layout, so the layer is not placed like an item.
void ZUBSmartViewItem::enableScrollIndicator() {
    if (indicator_) return;
    indicator_ = Layer::create();
    indicator_->setContentSize(contentSize());
    indicator_->setPosition(0, 0);
    bar_ = Sprite::create(ZUBUtils::getFilePath("pixel.png").value_or("pixel.png"));
    bar_->setColor(Color3B::black());
    bar_->setOpacity(0);
    bar_->setVisible(scrolling_);
    indicator_->addChild(bar_);
    Layer::addChild(indicator_);
    recalcScroll();
}

void ZUBSmartViewItem::enableItemsIndicator() {
    // The dots live on the layer made by enableScrollIndicator. Until that exists the flag is just
    // remembered, and a later rearrangement makes them.
    dotsEnabled_ = true;
    rearrangeItemsIndicator();
}

void ZUBSmartViewItem::setIsEnabled(bool enabled) {
    enabled_ = enabled;
    setTouchEnabled(enabled);
}

void ZUBSmartViewItem::enableTouches() {
    // setIsEnabled(false) outranks this, so the end of a snap cannot switch a disabled view back
    // on.
    if (enabled_) setTouchEnabled(true);
}

void ZUBSmartViewItem::disableTouches() {
    setTouchEnabled(false);
}

// Content

int ZUBSmartViewItem::itemsCount() const {
    return static_cast<int>(childCount()) - (indicator_ ? 1 : 0);
}

void ZUBSmartViewItem::addChild(Node* child, int z, int tag) {
    if (!pageActive_ || !child) {
        Layer::addChild(child, z, tag);
        return;
    }
    const float width = contentSize().width;
    const int items = itemsCount();
    Vec2 place;
    // The first item stays at the origin. A row sets the next beside the last: with the last at 0
    // and 200 wide, a spacing of 20 and a new item 100 wide, x is 170. Paged items stand one width
    // apart, the third at 1280 for a width of 640. Grid items wait at the origin until sortItems
    // is called.
    if (items > 0) {
        if (style_ == kStyleRow) {
            const Node* last = children().back();
            place = last->position() +
                    Vec2(last->boundingBox().size.width / 2 + spacing_ + child->boundingBox().size.width / 2, 0);
        } else if (style_ == kStylePaged) {
            place = {width * static_cast<float>(items), 0};
        }
    }
    child->setPosition(place);
    Layer::addChild(child, z, tag);
    // Three pages of 640 give 640 + 1280 = 1920, the length against which the bar is measured.
    extent_ = width + child->position().x;
    recalcScroll();
    rearrangeItemsIndicator();
}

void ZUBSmartViewItem::sortItems() {
    if (style_ != kStyleGrid) return;
    std::vector<Node*> items;
    for (Node* child : children())
        if (!isIndicator(child)) items.push_back(child);
    const int n = static_cast<int>(items.size());
    if (n == 0) return;
    int rows = rows_, perRow = itemsPerRow_;
    // Zero or less leaves a number open: with both open the automatic shape is used, with one open
    // it follows from the other.
    if (rows <= 0 && perRow <= 0) {
        Grid grid = automaticGrid(n);
        rows = grid.rows, perRow = grid.perRow;
    } else if (rows <= 0) {
        rows = ceilDiv(n, perRow);
    } else if (perRow <= 0) {
        perRow = ceilDiv(n, rows);
    }
    const Size size = contentSize();
    // Dividing by one more than the number of columns leaves a margin on both sides: a width of
    // 600 with three columns gives steps of 150 and items at -150, 0 and 150.
    const float cellWidth = size.width / (static_cast<float>(perRow) + 1);
    const float cellHeight = size.height / (static_cast<float>(rows) + 1);
    float widthSum = 0, heightSum = 0;
    for (int i = 0; i < n; ++i) {
        // Columns count from 1 because of the margin. Rows count from the top, so the first gets
        // the largest y.
        const int row = i / perRow, column = i % perRow + 1;
        Node* item = items[i];
        item->setPosition(-size.width / 2 + static_cast<float>(column) * cellWidth,
                          -size.height / 2 + static_cast<float>(rows - row) * cellHeight);
        const Size box = item->boundingBox().size;
        if (row == 0) widthSum += box.width;
        if (column == 1) heightSum += box.height;  // every row has a first column; the last may end early
    }
    // Boxes that would fill more than three quarters of the page shrink to fit.
    const float sx = widthSum > 0.75f * size.width ? 0.75f * size.width / widthSum : 1.f;
    const float sy = heightSum > 0.75f * size.height ? 0.75f * size.height / heightSum : 1.f;
    // One scale for both directions keeps the proportions. A first row 900 wide on a page of 600
    // gives 450 / 900 = 0.5.
    const float s = std::min(sx, sy);
    if (s < 1)
        for (Node* item : items) item->setScale(s);
}

void ZUBSmartViewItem::removeChildAtIndex(int index) {
    if (index < 0 || index >= itemsCount()) return;
    const std::size_t at = static_cast<std::size_t>(index + firstItemIndex());
    std::vector<Node*> list = children();
    // Each later item takes its predecessor's place, working from the back so that a position is
    // read before it is overwritten. With pages at 0, 640 and 1280, removing the first leaves 0
    // and 640.
    for (std::size_t j = list.size() - 1; j > at; --j) list[j]->setPosition(list[j - 1]->position());
    removeChild(list[at], true);
    recalcScroll();
    rearrangeItemsIndicator();
    if (itemsCount() > 0) extent_ = contentSize().width + children().back()->position().x;
}

int ZUBSmartViewItem::setSelection(int index) {
    if (childCount() == 0) return -1;
    index = std::clamp(index, 0, static_cast<int>(childCount()) - 1);
    // One common shift brings the chosen child to x = 0 without animation: 0, 640 and 1280 with
    // the second chosen become -640, 0 and 640. The index counts the indicator, so behind one the
    // first item is 1.
    const float shift = children()[static_cast<std::size_t>(index)]->position().x;
    for (Node* child : children())
        if (!isIndicator(child)) child->setPosition(child->position() - Vec2(shift, 0));
    selection_ = index;
    recalcScroll();
    rearrangeItemsIndicator();
    return index;
}

ZUBSmartViewItem* ZUBSmartViewItem::getSelectedItem(const std::vector<int>& path) const {
    auto childAt = [](const Node* node, int i) -> Node* {
        if (!node || i < 0 || static_cast<std::size_t>(i) >= node->childCount()) return nullptr;
        return node->children()[static_cast<std::size_t>(i)];
    };
    // The last two entries are read as page and item: {1, 4} is child 4 of child 1. A single entry
    // gives an item lying directly in this view, but not a page.
    if (path.size() >= 2) {
        Node* page = childAt(this, path[path.size() - 2]);
        return dynamic_cast<ZUBSmartViewItem*>(childAt(page, path.back()));
    }
    if (path.size() == 1) {
        auto* item = dynamic_cast<ZUBSmartViewItem*>(childAt(this, path.back()));
        if (item && !item->isPageActive()) return item;
    }
    return nullptr;
}

void ZUBSmartViewItem::setSprite(Sprite* sprite) {
    if (!sprite) return;
    if (sprite_) sprite_->removeFromParent(true);
    sprite_ = sprite;
    sprite->setPosition(0, 0);
    Layer::addChild(sprite);
    sprite->setScale(sprite->scale() * scaleFactor_);
}

void ZUBSmartViewItem::setLabelText(const std::string& text, const std::string& font, float size, Color3B color,
                                    float strokeSize, Color3B strokeColor) {
    if (label_) {
        label_->setString(text);
        label_->setFont(font, size);
    } else {
        label_ = Label::create(text, font, size);
        // On a sprite the position counts from its corner, so the middle is half its size; without
        // one the caption sits at the view's own origin.
        if (sprite_) {
            label_->setPosition(sprite_->contentSize().width / 2, sprite_->contentSize().height / 2);
            sprite_->addChild(label_);
        } else {
            label_->setPosition(0, 0);
            Layer::addChild(label_);
        }
    }
    label_->setColor(color);
    if (strokeSize > 0) label_->enableStroke(strokeColor, strokeSize);
    // Comes last, because fitting the caption to the picture's width has to measure the final
    // font.
    setLabelText(text);
}

void ZUBSmartViewItem::setLabelText(const std::string& text, const std::string& font, float size, float strokeSize) {
    setLabelText(text, font, size, Color3B::white(), strokeSize, Color3B::black());
}

void ZUBSmartViewItem::setLabelText(const std::string& text) {
    if (!label_) return;
    if (label_->string() != text) label_->setString(text);
    // A caption wider than its picture shrinks to nine tenths of it.
    label_->setScale(1);
    // A caption 250 wide on a picture of 200 gets the scale 180 / 250 = 0.72.
    if (sprite_ && label_->contentSize().width > sprite_->contentSize().width)
        label_->setScale(0.9f * sprite_->contentSize().width / label_->contentSize().width);
}

void ZUBSmartViewItem::setLabelColor(Color3B color) {
    if (label_) label_->setColor(color);
}

void ZUBSmartViewItem::setLabelPosition(float fx, float fy) {
    if (!label_ || !label_->parent()) return;
    const Size size = label_->parent()->contentSize();
    label_->setPosition(fx * size.width, fy * size.height);
}

void ZUBSmartViewItem::setOpacity(std::uint8_t opacity) {
    Layer::setOpacity(opacity);
    for (Node* child : children()) {
        if (child->tag() == kOwnOpacityTag) continue;
        if (isIndicator(child)) {
            if (opacity < 128 && bar_) {
                bar_->stopAllActions();
                bar_->setOpacity(opacity);
                bar_->runAction(sequence(delay(0.5f), fadeTo(0.5f, 0)));
            }
            for (Label* dot : dots_) dot->setOpacity(opacity);
            continue;
        }
        const int tag = child->tag();
        // Tag 10128 caps at 128: an opacity of 255 becomes 128, while 100 stays 100. A tag outside
        // 10000 to 10255 sets no cap.
        const int cap = tag >= kOpacityCapTag && tag <= kOpacityCapTag + 255 ? tag - kOpacityCapTag : 255;
        child->setOpacity(static_cast<std::uint8_t>(std::min<int>(opacity, cap)));
        // A nested view passes the opacity on through its own setOpacity. For other nodes the next
        // level is set here, such as the caption on a picture.
        if (!dynamic_cast<ZUBSmartViewItem*>(child))
            for (Node* grandchild : child->children()) grandchild->setOpacity(opacity);
    }
}

// Video nodes

void ZUBSmartViewItem::refresh(float duration, int mode) {
    // A copy, since letting a view go changes the tree under it.
    const std::vector<Node*> list = children();
    for (Node* child : list) {
        auto* video = dynamic_cast<ZUBYouTubePlayer*>(child);
        if (!video) continue;
        switch (mode) {
            case kVideoFollow: video->runAction(moveBy(duration, {0, 0.1f})); break;
            case kVideoRelease: video->fakeViewWithSpriteAndCleanup(); break;
            case kVideoFadeOut: video->runAction(fadeTo(duration, 0)); break;
            case kVideoFadeIn: video->runAction(fadeTo(duration, 255)); break;
            case kVideoCover:
            case kVideoUncover: video->fakeViewWithSprite(mode == kVideoCover); break;
            default: break;
        }
    }
}

// Scroll bar and dots

void ZUBSmartViewItem::recalcScroll() {
    // extent_ stays 0 until an item is laid out, and the ratio below divides by it.
    if (!indicator_ || extent_ == 0) return;
    const Size size = contentSize();
    // The bar covers the visible share: 640 of 1920 is a third, about 213 wide. Once the first
    // item has moved to -640, the bar lies another 213 to the right.
    const float ratio = std::min(1.f, size.width / extent_);
    const Size pixel = bar_->contentSize();
    if (pixel.width > 0 && pixel.height > 0) {
        bar_->setScaleX(ratio * size.width / pixel.width);
        bar_->setScaleY(0.02f * size.height / pixel.height);
    }
    if (childCount() >= 2) {
        const Vec2 first = children()[1]->position();
        const Size bar = bar_->boundingBox().size;
        bar_->setPosition(-size.width / 2 + bar.width / 2 - ratio * first.x, -size.height / 2 + bar.height);
    }
}

void ZUBSmartViewItem::flashScrollBar() {
    if (!bar_) return;
    // A new flash replaces the running fade, so the bar stays lit while a drag goes on.
    bar_->stopActionByTag(kBarTag);
    bar_->setOpacity(128);
    Action* fade = bar_->runAction(sequence(delay(0.5f), fadeTo(0.5f, 0)));
    fade->setTag(kBarTag);
}

void ZUBSmartViewItem::rearrangeItemsIndicator() {
    if (!dotsEnabled_ || !indicator_ || itemsCount() == 0) return;
    const auto items = static_cast<std::size_t>(itemsCount());
    if (dots_.size() > items) {
        while (dots_.size() > items) {
            dots_.back()->removeFromParent(true);
            dots_.pop_back();
        }
        return;
    }
    while (dots_.size() < items) {
        Label* dot = Label::create(".", "Thonburi", 0.1f * contentSize().height);
        dot->setColor(kDotGrey);
        // New dots stay transparent until setOpacity hands them a value.
        dot->setOpacity(0);
        indicator_->addChild(dot);
        dots_.push_back(dot);
    }
    const float first = dots_.front()->contentSize().width;
    const float n = static_cast<float>(dots_.size());
    const float y = bar_->position().y + dots_.front()->contentSize().height / 2;
    for (std::size_t i = 0; i < dots_.size(); ++i) {
        // Three dots of width 10 stand at -15, -5 and 5. selection_ counts the indicator as child
        // 0, so a value of 2 blackens the second dot.
        dots_[i]->setPosition(-n * first / 2 + static_cast<float>(i) * dots_[i]->contentSize().width, y);
        dots_[i]->setColor(static_cast<int>(i) == selection_ - 1 ? Color3B::black() : kDotGrey);
    }
}

// Touches

void ZUBSmartViewItem::restartTapTimer() {
    // tapCount_ falls back to 0 when the timer runs out, which is how touchesEnded tells a tap
    // from a hold. The old timer has to go first, or it would clear the count of a newer touch.
    stopActionByTag(kTapTimerTag);
    Action* timer = runAction(sequence(delay(kTapTime), call([this] { tapCount_ = 0; })));
    timer->setTag(kTapTimerTag);
}

void ZUBSmartViewItem::touchesBegan(const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    touching_ = true;
    restartTapTimer();
    ++tapCount_;
    start_ = previous_ = current_ = touches.front()->location();
}

void ZUBSmartViewItem::touchesMoved(const std::vector<Touch*>& touches) {
    if (touches.empty() || !scrolling_ || !touching_ || childrenStatic_) return;
    current_ = touches.front()->location();
    dragDelta_ = current_ - previous_;
    previous_ = current_;
    // The rule reads child 1 (the first item behind the indicator): with fewer children nothing moves.
    if (childCount() < 2) return;
    // Children may be pulled past the ends by about half a width: at a width of 640, a drag to the
    // right goes on while the first item is left of 320.
    const float halfWidth = contentSize().width / 2;
    const Node* first = children()[1];
    const Node* last = children().back();
    const bool allowed =
        (dragDelta_.x > 0 && first->position().x < halfWidth) || (dragDelta_.x < 0 && last->position().x > -halfWidth);
    if (!allowed) return;
    for (Node* child : children())
        if (!isIndicator(child)) child->setPosition(child->position() + Vec2(dragDelta_.x, 0));
    flashScrollBar();
    recalcScroll();
}

void ZUBSmartViewItem::touchesCancelled(const std::vector<Touch*>& touches) {
    // Handled like a normal end, so that the children snap and are not left between two pages.
    touchesEnded(touches);
}

int ZUBSmartViewItem::screenFillIdx(int index) const {
    // Moves the choice off the end items: of five, 1 becomes 2 and 5 becomes 4. With two items
    // both give 1, and a single one gives 0, which the caller clamps to the first item.
    if (!screenFill_) return index;
    const int n = itemsCount();
    if (index == 1) return n > 2 ? 2 : (n == 1 ? 0 : index);
    if (index == n) return n - 1;
    return index;
}

void ZUBSmartViewItem::touchesEnded(const std::vector<Touch*>& touches) {
    if (!touching_) return;
    touching_ = false;
    restartTapTimer();
    if (!touches.empty()) end_ = touches.front()->location();
    const int previous = selection_;
    if (childrenStatic_) return;
    // A view without an item has nothing to snap or tap.
    if (itemsCount() < 1) return;

    const auto& list = children();
    const int first = firstItemIndex(), last = static_cast<int>(list.size()) - 1;
    auto x = [&](int i) { return list[static_cast<std::size_t>(i)]->position().x; };
    int index = first;
    for (int i = first; i <= last; ++i)
        if (std::fabs(x(i)) < std::fabs(x(index))) index = i;
    index = std::clamp(screenFillIdx(index), first, last);

    // A drag to the right leads to earlier children. At a width of 640 it has to pass 25.6: after
    // a drag of 100, pages at -540, 100 and 740 still have the middle one nearest, so the index
    // steps to the left page. The second test goes one further when the child reached still lies
    // right of the centre.
    const float drag = end_.x - start_.x, turn = kTurnShare * contentSize().width;
    if (drag > turn && index > 0 && index != first) {
        if (index == previous) --index;
        if (x(index) > 0 && index > 0 && index != first) --index;
    } else if (drag < -turn && index < last) {
        if (index == previous) ++index;
        if (x(index) < 0 && index < last) ++index;
    }
    index = std::clamp(screenFillIdx(index), first, last);
    selection_ = index;

    const float selectedX = x(index);
    if (selectedX != 0) {
        disableTouches();
        for (Node* child : list) {
            if (isIndicator(child)) continue;
            child->stopActionByTag(kSnapTag);
            Action* move = child->runAction(moveBy(kSnapTime, {-selectedX, 0}));
            move->setTag(kSnapTag);
        }
        if (bar_ && extent_ != 0 && list.size() >= 2) {
            const Size size = contentSize();
            // The same sum as in recalcScroll, but for the place child 1 will have after the snap,
            // as the children have not moved yet.
            const float ratio = std::min(1.f, size.width / extent_);
            const float barX = -size.width / 2 + bar_->boundingBox().size.width / 2 - ratio * (x(1) - selectedX);
            bar_->stopActionByTag(kBarTag);
            Action* slide =
                bar_->runAction(sequence(moveTo(kSnapTime, {barX, bar_->position().y}), delay(0.5f), fadeTo(0.5f, 0)));
            slide->setTag(kBarTag);
        }
        // The dots are recoloured and touches return once the move is over. Going through
        // enableTouches keeps a view off that was disabled meanwhile.
        runAction(sequence(delay(kSnapTime), call([this] {
                               rearrangeItemsIndicator();
                               enableTouches();
                           })));
    }
    const float box = boundingBox().size.width;
    // A tap needs an unchanged selection, a timer that has not run out and a child that was near
    // the centre before the snap: within 32 for a box of 640.
    if (index == previous && tapCount_ > 0 && std::fabs(selectedX) < kTapCentreShare * box) checkTap();
}

void ZUBSmartViewItem::checkTap() {
    std::vector<int> path;
    Vec2 point = convertToNodeSpace(end_);
    const Node* node = this;
    for (;;) {
        const Node* hit = nullptr;
        int index = 0;
        // index counts all children and not just views, so getSelectedItem can use it on
        // children() directly. The first view that contains the point wins.
        for (const Node* child : node->children()) {
            if (dynamic_cast<const ZUBSmartViewItem*>(child) && ZUBUtils::isPointOnSprite(point, child)) {
                hit = child;
                break;
            }
            ++index;
        }
        if (!hit) break;
        const Size box = hit->boundingBox().size;
        const Vec2 centre = hit->position();
        // Shares of the box from its lower left corner, overwritten at each level so that the
        // deepest hit remains. In a box of 200 × 100 centred at (300, 0), the point (250, 25)
        // gives (0.25, 0.75).
        relativeTap_ = {(point.x - (centre.x - box.width / 2)) / box.width,
                        (point.y - (centre.y - box.height / 2)) / box.height};
        path.push_back(index);
        const float scale = hit->scale() != 0 ? hit->scale() : 1;
        // Carries the point into the coordinates of the view that was hit, whose children sit
        // about its origin: 50 left of the centre at scale 0.5 becomes -100.
        point = (point - centre) * (1 / scale);
        node = hit;
    }
    if (path.empty() || !pageActive_ || !getSelectedItem(path)) return;
    auto* receiver = dynamic_cast<ZUBSmartViewItemDelegate*>(delegate);
    if (!receiver) return;
    // The delegate may remove this view during the callback; the reference keeps it alive until
    // checkTap returns.
    Ref<ZUBSmartViewItem> self(this);
    // The form with the tap position is asked first, and the plain one is called when that returns
    // false.
    if (!receiver->ZUBSmartViewCallBack(path, relativeTap_)) receiver->ZUBSmartViewCallBack(path);
}
