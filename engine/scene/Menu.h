#pragma once
// A window-sized holder of menu items, placed by its corner; a new menu stands at the window's centre, so items
// are placed relative to it. Menus hear touches before layers, the newest first, and swallow a touch that hits a
// visible, enabled item; the item is activated when the finger lifts on it.
#include <vector>

#include "engine/input/InputDispatcher.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Node.h"

namespace engine {

class Menu : public Node, public TouchClaimer {
public:
    static Menu* create();
    static Menu* create(const std::vector<MenuItem*>& items);
    bool init() override;
    ~Menu() override;

    void addItem(MenuItem* item, int z = 0, int tag = -1) { addChild(item, z, tag); }

    // A disabled menu lets every touch through.
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // The item under a finger now, if any.
    MenuItem* selectedItem() const { return selected_; }

    // Lays the items out about the menu's origin: a column or a row with `padding` points between neighbours.
    void alignItemsVertically(float padding = kDefaultPadding);
    void alignItemsHorizontally(float padding = kDefaultPadding);
    // Rows of items, counts[i] in row i from the top, each row spread evenly across the window's width.
    void alignItemsInColumns(const std::vector<int>& counts);
    // Columns of items, counts[i] in column i from the left, each spread evenly down the window's height.
    void alignItemsInRows(const std::vector<int>& counts);

    bool touchBegan(Touch* touch) override;
    void touchMoved(Touch* touch) override;
    void touchEnded(Touch* touch) override;
    void touchCancelled(Touch* touch) override;

    void onEnter() override;
    void onExit() override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildren(bool cleanup = true) override;

    static constexpr float kDefaultPadding = 5;

private:
    std::vector<MenuItem*> items() const;
    MenuItem* itemAt(Vec2 worldPoint) const;
    bool shows() const;
    void dropPressedItem();

    bool enabled_ = true;
    Ref<MenuItem> selected_;
    int finger_ = -1;
};

}  // namespace engine
