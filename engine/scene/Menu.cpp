/*
 * Follows one finger over a set of items and activates the one it is lifted from, and lays items
 * out around the menu's origin. A claimed touch sets the pressed item and the finger together;
 * moves shift the press between items, and the end clears both before the item's callback runs.
 * Leaving the stage, disabling the menu, removing the pressed item or a cancelled touch drops the
 * press without a callback. The layout methods work on the items in child order, hidden ones
 * included, and run only when called.
 */
#include "engine/scene/Menu.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/Director.h"

namespace engine {

Menu* Menu::create() {
    return make<Menu>();
}

Menu* Menu::create(const std::vector<MenuItem*>& items) {
    Menu* menu = make<Menu>();
    for (MenuItem* item : items)
        if (item) menu->addItem(item);
    return menu;
}

bool Menu::init() {
    Size window = Director::shared().winSize();
    setIgnoresAnchorForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(window);
    // The position places the menu's corner, so its origin lands mid-window: at (320, 480) for 640
    // x 960. Items at (0, 0) are therefore centred, which the layout methods build on.
    setPosition(window.width / 2, window.height / 2);
    return true;
}

Menu::~Menu() {
    InputDispatcher::shared().remove(static_cast<TouchClaimer*>(this));
}

void Menu::onEnter() {
    Node::onEnter();
    InputDispatcher::shared().addClaimer(this, InputDispatcher::kMenuPriority, true, this);
}

void Menu::onExit() {
    InputDispatcher::shared().remove(static_cast<TouchClaimer*>(this));
    dropPressedItem();
    Node::onExit();
}

void Menu::removeChild(Node* child, bool cleanup) {
    // The press is dropped while the item is still a child; otherwise lifting the finger would
    // activate an item that has left the menu.
    if (child && child == selected_.get()) dropPressedItem();
    Node::removeChild(child, cleanup);
}

void Menu::removeAllChildren(bool cleanup) {
    dropPressedItem();
    Node::removeAllChildren(cleanup);
}

void Menu::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled) dropPressedItem();
}

// Drops the pressed item without activating it.
void Menu::dropPressedItem() {
    // selected_ is emptied before unselected() runs, so code called from there finds no pressed
    // item, and the local Ref keeps the item alive meanwhile.
    if (Ref<MenuItem> item = std::exchange(selected_, nullptr)) item->unselected();
    // With the finger forgotten, later moves and the end of that touch no longer match and are
    // ignored.
    finger_ = -1;
}

std::vector<MenuItem*> Menu::items() const {
    std::vector<MenuItem*> found;
    for (Node* child : children())
        if (auto* item = dynamic_cast<MenuItem*>(child)) found.push_back(item);
    return found;
}

// The menu and all above it must show for its items to take touches.
bool Menu::shows() const {
    for (const Node* node = this; node; node = node->parent())
        if (!node->isVisible()) return false;
    return true;
}

// The topmost visible, enabled item under the point.
MenuItem* Menu::itemAt(Vec2 worldPoint) const {
    std::vector<MenuItem*> all = items();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if ((*it)->isVisible() && (*it)->isEnabled() && (*it)->containsWorldPoint(worldPoint)) return *it;
    return nullptr;
}

bool Menu::touchBegan(Touch* touch) {
    // While an item is pressed, a second finger is refused and cannot take over the press.
    if (!enabled_ || !isRunning() || selected_ || !shows()) return false;
    MenuItem* item = itemAt(touch->location());
    if (!item) return false;
    selected_ = item;
    finger_ = touch->id();
    item->selected();
    return true;
}

void Menu::touchMoved(Touch* touch) {
    if (touch->id() != finger_) return;
    // The result may be null: sliding off the items releases the press but keeps the finger, so
    // sliding back on presses an item again.
    MenuItem* item = itemAt(touch->location());
    if (item == selected_.get()) return;
    if (selected_) selected_->unselected();
    selected_ = item;
    if (item) item->selected();
}

void Menu::touchEnded(Touch* touch) {
    if (touch->id() != finger_) return;
    finger_ = -1;
    // The item pressed last is used without another hit test. State is cleared before activate(),
    // so a callback that removes or disables the menu finds nothing left to drop.
    Ref<MenuItem> item = std::exchange(selected_, nullptr);
    if (!item) return;
    // The item's callback may remove this menu or change the scene.
    Ref<Menu> self(this);
    item->unselected();
    item->activate();
}

void Menu::touchCancelled(Touch* touch) {
    if (touch->id() == finger_) dropPressedItem();
}

// Layout. Sizes count the items' scale, so a scaled item keeps its gap.

namespace {
// Counts that do not add up to the items leave the rest where they are, which is always a layout mistake.
void checkCounts(const std::vector<int>& counts, std::size_t items) {
    long total = 0;
    // Negative counts add nothing, matching the layout loops, which place no items for them.
    // Counts {2, 3} with 6 items log 5 against 6, and the sixth item keeps its position.
    for (int count : counts) total += std::max(count, 0);
    if (total != static_cast<long>(items)) logWarning("menu: layout counts {} items, the menu holds {}", total, items);
}

float shownWidth(const Node* node) {
    return node->contentSize().width * node->scaleX();
}
float shownHeight(const Node* node) {
    return node->contentSize().height * node->scaleY();
}
}  // namespace

// Stacks items downwards in child order, centred on the origin. Heights 40 and 60 with padding 10
// make 110, so top starts at 55: the first item goes to y = 35, top drops to 5, and the second
// goes to -25.
void Menu::alignItemsVertically(float padding) {
    std::vector<MenuItem*> all = items();
    if (all.empty()) return;
    float height = padding * static_cast<float>(all.size() - 1);
    for (MenuItem* item : all) height += shownHeight(item);
    float top = height / 2;
    for (MenuItem* item : all) {
        item->setPosition(0, top - shownHeight(item) / 2);
        top -= shownHeight(item) + padding;
    }
}

void Menu::alignItemsHorizontally(float padding) {
    std::vector<MenuItem*> all = items();
    if (all.empty()) return;
    float width = padding * static_cast<float>(all.size() - 1);
    for (MenuItem* item : all) width += shownWidth(item);
    // Widths 100 and 50 with padding 20 make 170, so left starts at -85 and the items go to x =
    // -35 and 60.
    float left = -width / 2;
    for (MenuItem* item : all) {
        item->setPosition(left + shownWidth(item) / 2, 0);
        left += shownWidth(item) + padding;
    }
}

// Each count is the number of items in one row. The first pass measures the rows and the second
// places them; both must consume items in the same order, or heights would belong to the wrong
// rows.
void Menu::alignItemsInColumns(const std::vector<int>& counts) {
    std::vector<MenuItem*> all = items();
    checkCounts(counts, all.size());
    Size window = Director::shared().winSize();
    // Rows in order from the top, each as tall as its tallest item, kDefaultPadding apart.
    std::vector<float> rowHeights;
    std::size_t next = 0;
    for (int count : counts) {
        float tallest = 0;
        for (int k = 0; k < count && next < all.size(); ++k, ++next)
            tallest = std::max(tallest, shownHeight(all[next]));
        rowHeights.push_back(tallest);
    }
    // The max keeps an empty list from wrapping the unsigned size below zero. A row without items
    // has no height but still takes its padding.
    float height = kDefaultPadding * static_cast<float>(std::max<std::size_t>(rowHeights.size(), 1) - 1);
    for (float h : rowHeights) height += h;

    float top = height / 2;
    next = 0;
    for (std::size_t row = 0; row < counts.size(); ++row) {
        const int count = counts[row];
        // Items split the window's width evenly, whatever their own widths: 3 items in 640 give a
        // step of 160 and x = -160, 0 and 160.
        const float step = window.width / static_cast<float>(count + 1);
        for (int k = 0; k < count && next < all.size(); ++k, ++next)
            all[next]->setPosition(step * static_cast<float>(k + 1) - window.width / 2, top - rowHeights[row] / 2);
        top -= rowHeights[row] + kDefaultPadding;
    }
}

// The same two passes turned on their side: each count is the number of items in one column,
// filled from the top down.
void Menu::alignItemsInRows(const std::vector<int>& counts) {
    std::vector<MenuItem*> all = items();
    checkCounts(counts, all.size());
    Size window = Director::shared().winSize();
    // Columns in order from the left, each as wide as its widest item, kDefaultPadding apart.
    std::vector<float> columnWidths;
    std::size_t next = 0;
    for (int count : counts) {
        float widest = 0;
        for (int k = 0; k < count && next < all.size(); ++k, ++next) widest = std::max(widest, shownWidth(all[next]));
        columnWidths.push_back(widest);
    }
    float width = kDefaultPadding * static_cast<float>(std::max<std::size_t>(columnWidths.size(), 1) - 1);
    for (float w : columnWidths) width += w;

    float left = -width / 2;
    next = 0;
    for (std::size_t column = 0; column < counts.size(); ++column) {
        const int count = counts[column];
        // Two items in a height of 960 give a step of 320, so they go to y = 160 and -160.
        const float step = window.height / static_cast<float>(count + 1);
        for (int k = 0; k < count && next < all.size(); ++k, ++next)
            all[next]->setPosition(left + columnWidths[column] / 2,
                                   window.height / 2 - step * static_cast<float>(k + 1));
        left += columnWidths[column] + kDefaultPadding;
    }
}

}  // namespace engine
