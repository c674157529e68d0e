// A small application of engine parts alone, for playing the engine through the real host before the framework
// gives it an app: text in several scripts, a menu, a progress sweep, particles, an edit box and transitions.
#include <array>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/particles/ParticlePresets.h"
#include "engine/scene/transitions/FlipTransition.h"
#include "engine/scene/transitions/PageTurnTransition.h"
#include "engine/text/EditBox.h"
#include "engine/text/Label.h"

using namespace engine;

namespace {

constexpr Color4B kSky{0xA8, 0xDA, 0xDC, 255}, kDeepSea{0x24, 0x52, 0x7A, 255}, kPaper{0xFA, 0xF3, 0xE3, 255};
constexpr Color3B kInk{0x1F, 0x2A, 0x44}, kCoral{0xE7, 0x6F, 0x51}, kSun{0xF4, 0xA2, 0x61};

// A round disc of one colour, premultiplied, drawn in code so the showcase needs no files.
Texture* disc(int size, Color3B color) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size) * size * 4);
    const float r = size / 2.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Measured from the pixel's centre, hence the half, so that the disc is symmetrical in
            // its square.
            float d = std::hypot(x + 0.5f - r, y + 0.5f - r);
            // Coverage falls from 1 to 0 over the last pixel of the radius, which smooths the
            // edge. With size 48, pixel (47, 24) has d = 23.505 and a = 0.495, so its alpha is
            // 126; the corners clamp to 0.
            float a = std::clamp(r - d, 0.0f, 1.0f);
            std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * size + x) * 4];
            p[0] = static_cast<std::uint8_t>(color.r * a), p[1] = static_cast<std::uint8_t>(color.g * a);
            p[2] = static_cast<std::uint8_t>(color.b * a), p[3] = static_cast<std::uint8_t>(255 * a);
        }
    return Texture::fromPixels(pixels.data(), size, size, "disc");
}

// Declared ahead because the two scenes lead to each other. Each builds the other only inside a
// menu callback; building it directly would recurse without end.
Scene* secondScene();

Scene* firstScene() {
    Scene* scene = Scene::create();
    // The layout is measured from this size, so the design resolution must be set before the scene
    // is built.
    const Size win = Director::shared().winSize();
    scene->addChild(GradientLayer::create(kDeepSea, kSky));

    Label* title = Label::create("Windleharbor", "Thonburi-Bold", 64);
    title->setColor({kPaper.r, kPaper.g, kPaper.b});
    title->enableStroke(kInk, 3);
    title->setPosition(win.width / 2, win.height - 90);
    scene->addChild(title, 1);

    const std::array<const char*, 5> lines = {"Harbour lights", "Огни гавани", "אורות הנמל", "أضواء الميناء",
                                              "港口的灯光"};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        Label* line = Label::create(lines[i], "Thonburi", 40);
        line->setColor(kInk);
        // Each line sits 62 below the one before: with a height of 960 they run from 770 down to
        // 522, which leaves room for the menu at 450.
        line->setPosition(win.width / 2, win.height - 190 - 62 * static_cast<float>(i));
        scene->addChild(line, 1);
    }

    Sprite* dial = Sprite::createWithTexture(disc(160, kSun));
    ProgressTimer* sweep = ProgressTimer::create(dial);
    sweep->setPosition(170, 300);
    // Starts empty so that the sweep up to 80 can be seen to grow.
    sweep->setPercentage(0);
    sweep->runAction(progressTo(2, 80));
    scene->addChild(sweep, 1);

    ParticleFire* fire = ParticleFire::create();
    fire->setPosition(470, 210);
    scene->addChild(fire, 1);

    EditBox* box = EditBox::create({420, 72}, Color4B{0xFA, 0xF3, 0xE3, 255});
    box->setPlaceholder("Your name");
    box->setFontColor(kInk);
    box->setPosition(win.width / 2, 130);
    // Works from the box it is handed and captures nothing, so it holds no pointer that could
    // outlive the scene. The greeting goes to the box's parent, and a box without one adds
    // nothing.
    box->setOnReturn([](EditBox* edit) {
        if (Node* parent = edit->parent()) {
            Label* hello = Label::create("Hello, " + edit->text(), "Thonburi", 36);
            hello->setColor(kCoral);
            hello->setPosition(Director::shared().winSize().width / 2, 60);
            parent->addChild(hello, 2);
        }
    });
    scene->addChild(box, 1);

    // The second scene is made when the item is chosen, so every turn of the page starts from a
    // fresh one.
    MenuItemFont* next = MenuItemFont::create("Turn the page", "Thonburi-Bold", 44, [](MenuItem*) {
        Director::shared().replaceScene(PageTurnTransition::create(1.0f, secondScene()));
    });
    next->setColor(kCoral);
    Menu* menu = Menu::create({next});
    menu->setPosition(win.width / 2, 450);
    scene->addChild(menu, 2);
    return scene;
}

Scene* secondScene() {
    Scene* scene = Scene::create();
    const Size win = Director::shared().winSize();
    scene->addChild(ColorLayer::create(kPaper));
    for (int i = 0; i < 12; ++i) {
        Sprite* dot = Sprite::createWithTexture(disc(48, i % 2 ? kCoral : kSun));
        // The twelve dots run from x = 60 to 60 + 47 * 11 = 577; with a radius of 24 the last one
        // ends at 601, inside the design width of 640.
        dot->setPosition(60 + 47.0f * static_cast<float>(i), win.height / 2);
        // The moves up and down are equal and opposite, so a dot does not drift however long it
        // repeats. Each dot is slower than the one before: the first takes 1.0 s for a round trip
        // and the last 2 * 1.05 = 2.1 s, so the row falls out of step into a changing wave.
        dot->runAction(
            repeatForever(sequence(moveBy(0.5f + 0.05f * i, {0, 120}), moveBy(0.5f + 0.05f * i, {0, -120}))));
        scene->addChild(dot);
    }
    MenuItemFont* back = MenuItemFont::create("Flip back", "Thonburi-Bold", 44, [](MenuItem*) {
        Director::shared().replaceScene(HorizontalFlipTransition::create(0.6f, firstScene()));
    });
    back->setColor(kInk);
    Menu* menu = Menu::create({back});
    menu->setPosition(win.width / 2, 200);
    scene->addChild(menu);
    return scene;
}

class Showcase : public Application {
public:
    bool applicationDidFinishLaunching() override {
        // Has to come before firstScene(), which reads the window size as it places its nodes.
        Director::shared().setDesignResolution(640, 960, ResolutionPolicy::ShowAll);
        Director::shared().runWithScene(firstScene());
        return true;
    }
    // Paired with the resume below: a pause without it would leave the scene standing still after
    // the app returns.
    void applicationDidEnterBackground() override { Director::shared().pause(); }
    void applicationWillEnterForeground() override { Director::shared().resume(); }
};

// Registers the application as a side effect of initialising a constant when the program or
// library is loaded, so no other code has to name Showcase. The comma operator drops the call's
// result and yields true, which gives the constant its value. The factory makes a new Showcase
// each time it is called.
const bool kRegistered = (runtime::setApplicationFactory([]() -> Application* { return new Showcase(); }), true);

}  // namespace
