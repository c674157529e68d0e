/*
 * Creates the title labels and schedules their moves together with the callback that brings the
 * menu in. During the intro all copies are made at once and are set apart by their delays; the
 * last one carries the callback in its action sequence. Otherwise a single label goes straight to
 * its place and the callback runs before show returns. A flag kept for the whole run, cleared by
 * the first call of show, picks between the two.
 */
#include "screens/menu/MenuTitle.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/scene/Director.h"
#include "framework/settings/ZUBSettings.h"
#include "framework/utils/ZUBUtils.h"

using namespace engine;

namespace {

// Only the first menu of the run plays the intro.
bool firstTitle = true;
// Past this many copies the intro only takes longer.
constexpr int kMaxElements = 20;
constexpr float kStartScale = 6.0f;
constexpr float kLead = 0.5f;

}  // namespace

TitleSettings TitleSettings::read(const ZUBSettings& settings) {
    return {.duration = settings.floatForKey("TITLE_ANIMATION_DURATION", 2.0f),
            .widthShare = settings.floatForKey("TITLE_WIDTH_MAX_SCREEN_PERCENT", 0.4f),
            .elements = settings.integerForKey("TITLE_ANIMATION_ELEMENTS_COUNT", 4),
            .elementDelay = settings.floatForKey("TITLE_ANIMATION_ELEMENTS_DELAY_DURATION", 0.5f),
            .style = settings.integerForKey("TITLE_ANIMATION_STYLE", 0)};
}

bool MenuTitle::introPending() {
    return firstTitle;
}

MenuTitle MenuTitle::show(Layer* screen, const ZUBSettings& settings, float ceiling, std::function<void()> showMenu) {
    MenuTitle title;
    const TitleSettings tune = TitleSettings::read(settings);
    const Size window = Director::shared().winSize();
    title.intro = firstTitle;
    // At least one copy is needed: with none, label would stay null and the intro would never call
    // showMenu.
    const int count = title.intro ? std::clamp(tune.elements, 1, kMaxElements) : 1;
    const float fontSize = window.width * (window.width > window.height ? 0.05f : 0.1f);
    const std::string text = settings.menuValueForKey("TITLE");
    const Color3B color = settings.colorForKey("TITLE_COLOR", Color3B::black());
    const Vec2 centre(window.width / 2, window.height / 2);

    float lastDelay = 0;
    for (int i = 0; i < count; ++i) {
        Label* label = Label::create(text, ZUBUtils::getDefaultFontNameBold(), fontSize);
        label->setColor(color);
        const Size size = label->contentSize();
        const float limit = tune.widthShare * window.width;
        // Only shrinks. With a limit of 400, a label 500 wide gets 0.8 and one 300 wide keeps 1.
        const float fit = size.width > limit ? limit / size.width : 1.0f;
        // Style 1 sends the copies one by one, any other in pairs: four copies at 0.5 s start at
        // 0, 0.5, 1, 1.5 or at 0, 0, 0.5, 0.5.
        const float t = tune.elementDelay * static_cast<float>(tune.style == 1 ? i : i / 2);
        const Vec2 place(window.width / 2, std::min(window.height, ceiling) - fit * size.height / 2);
        screen->addChild(label);
        title.label = label;
        lastDelay = t;

        if (!title.intro) {
            label->setScale(fit);
            label->setPosition(place);
            continue;
        }
        label->setOpacity(0);
        label->setScale(kStartScale);
        label->setPosition(i % 2 == 0 ? -size.width / 2 : window.width + size.width / 2, window.height / 2);
        FiniteAction* arrive =
            together(moveTo(tune.duration, centre), scaleTo(tune.duration, fit), fadeTo(tune.duration, 255));
        if (i + 1 < count) {
            // A copy that has given way is gone, not kept hidden for the life of the menu.
            label->runAction(sequence(delay(t + kLead), arrive, fadeTo(tune.elementDelay, 0), removeSelf()));
        } else {
            // The callback comes before the last move, so the menu enters while the title is
            // rising.
            label->runAction(sequence(delay(t + kLead), arrive, delay(t + kLead), call(showMenu),
                                      together(moveTo(1.0f, place), fadeTo(1.0f, 255))));
        }
    }
    if (title.intro) {
        firstTitle = false;
        // With the default settings this is 0.5 + 0.5 + 1 + 2 = 4 s, the moment the last copy's
        // sequence reaches showMenu.
        title.unlockDelay = lastDelay + kLead + 1.0f + tune.duration;
    } else {
        title.unlockDelay = lastDelay + kLead;
        // Runs before the caller has the returned MenuTitle, so the callback cannot count on it in
        // this case.
        showMenu();
    }
    return title;
}
