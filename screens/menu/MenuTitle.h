#pragma once
// The menu's title. The first menu of the run plays an intro: copies of the title fly in from both sides, grow
// into the centre and give way to the last one, which rises to the top and brings the menu in. Every later menu
// shows the title in its place at once.
#include <functional>

#include "engine/scene/Layer.h"
#include "engine/text/Label.h"

class ZUBSettings;

struct TitleSettings {
    float duration, widthShare;
    int elements;
    float elementDelay;
    int style;
    static TitleSettings read(const ZUBSettings& settings);
};

class MenuTitle {
public:
    // Adds the title to the screen; `showMenu` runs when the title has arrived (at once without the intro).
    // `ceiling` is the highest the title's top edge may reach: under the coin counter, which spans the top right.
    static MenuTitle show(engine::Layer* screen, const ZUBSettings& settings, float ceiling,
                          std::function<void()> showMenu);

    // Whether the next menu plays the intro: only the first of the run does.
    static bool introPending();

    // The last title element made.
    engine::Label* label = nullptr;
    bool intro = false;
    // When an item opened by itself shows its unlock, counted from now.
    float unlockDelay = 0;
};
