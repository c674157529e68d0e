/*
 * Builds the animated main menu in the game layer and answers its buttons. build() lays out the
 * backgrounds, then hangs signs and ropes below a helicopter inside one layer, so that the whole
 * chain moves as a unit. That layer first flies in and then sways until play is pressed. Each sign
 * carries its action number as a tag, which menuButtonPressed() turns into starting the game, a
 * popup or the share dialog. Starting the game stops the sway, plays the closing moves and hands
 * over to the level scene.
 */
#include "games/puzzle/doors/DoorsMainMenu.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/particles/ParticlePresets.h"
#include "framework/services/ZUBAudioManager.h"
#include "framework/settings/ZUBSettings.h"
#include "framework/utils/ZUBUtils.h"
#include "framework/widgets/ZUBCoins.h"
#include "framework/widgets/ZUBPopUp.h"
#include "games/puzzle/doors/DoorsRoom.h"
#include "games/puzzle/doors/LayerGameDoors.h"

using namespace engine;

namespace doors {

namespace {

const ZUBSettings& settings() {
    return *ZUBSettings::sharedZUBSettings();
}

// The pressed look needs a sprite of its own, because the grey tint would otherwise darken the
// normal state as well.
MenuItemSprite* signButton(const std::string& name, MenuItem::Callback callback) {
    Sprite* normal = LayerGameDoors::picture(name);
    Sprite* pressed = LayerGameDoors::picture(name);
    pressed->setColor({200, 200, 200});
    return MenuItemSprite::create(normal, pressed, std::move(callback));
}

}  // namespace

void swayForever(Node* node, float duration, float x, float y) {
    const auto move = [duration](float dx, float dy) { return moveBy(duration, {dx, dy}); };
    // The four moves add up to zero, so the node does not drift however long it sways. With x = 8
    // and y = 4 it passes the offsets (8, -4), (12, -2) and (4, 2) and ends at (0, 0). Each leg
    // takes the full duration, so one round lasts four times that.
    node->runAction(repeatForever(sequence(move(x, -y), move(x / 2, y / 2), move(-x, y), move(-x / 2, -y / 2))));
}

void swayFromSettings(Node* node, Size window, const std::string& keys, Sway defaults) {
    const ZUBSettings& s = settings();
    const float d = s.floatForKey(keys + "_DURATION", defaults.duration);
    // The settings hold fractions of the window, not points: 0.08 in a window 320 wide is a move
    // of 25.6.
    const float x = s.floatForKey(keys + "_MOVE_X_PERCENT", defaults.x) * window.width;
    const float y = s.floatForKey(keys + "_MOVE_Y_PERCENT", defaults.y) * window.height;
    swayForever(node, d, x, y);
}

Helicopter loadHelicopter(Node* parent, float scale) {
    const ZUBSettings& s = settings();
    Helicopter h;
    const int frames = std::clamp(s.integerForKey("DOORS_HELICOPTER_FRAMES", 3), 0, 30);
    const std::string pattern = s.valueForKey("DOORS_HELICOPTER_FILE_TEMPLATE", "helicopter%d");
    const float step = s.floatForKey("DOORS_HELICOPTER_ANIMATION_SPEED", 0.05f);
    for (int i = 0; i < frames; ++i) {
        std::string name = pattern;
        // The number is put in by text replacement, so a pattern from the settings never acts as a
        // format string. A pattern without the mark gives the same picture for every frame.
        if (auto at = name.find("%d"); at != std::string::npos) name.replace(at, 2, std::to_string(i + 1));
        Sprite* frame = LayerGameDoors::picture(name);
        frame->setScale(scale);
        frame->setPosition(0, 0);
        frame->setVisible(i == 0);
        // Each frame shows in its turn for one step.
        std::vector<FiniteAction*> turn;
        // The waits before and after make every frame's cycle equally long, which keeps the frames
        // in turn. With 3 frames and a step of 0.05, the second waits 0.05, shows for 0.05 and
        // stays hidden for 0.05, 0.15 in all.
        if (i > 0) turn.push_back(delay(static_cast<float>(i) * step));
        turn.push_back(show());
        turn.push_back(delay(step));
        turn.push_back(hide());
        if (frames - 1 - i > 0) turn.push_back(delay(static_cast<float>(frames - 1 - i) * step));
        frame->runAction(repeatForever(sequence(turn)));
        parent->addChild(frame, 1);
        h.frames.push_back(frame);
    }
    h.rope = LayerGameDoors::picture(s.valueForKey("DOORS_ROPE1", "rope1"));
    h.rope->setScale(scale);
    Sprite* first = h.frames.empty() ? nullptr : h.frames.front();
    const float frameWidth = first ? width(first) : 0, frameHeight = first ? height(first) : 0;
    // The frames are centred on zero, so their lower edge is at -0.5 of their height. The rope's
    // top is put at -0.4, which tucks it a tenth of the height into the picture. Without frames
    // the sizes are zero and the rope hangs from the origin.
    h.rope->setPosition(0.1f * frameWidth, -0.4f * frameHeight - height(h.rope) / 2);
    parent->addChild(h.rope, 0);
    return h;
}

void DoorsMainMenu::loadBackgroundMusic() {
    const ZUBSettings& s = settings();
    const float volume = s.floatForKey("APP_BACKGROUND_MUSIC_VOLUME", 1);
    // On a return from another menu status the music is only faded to the set volume; this path
    // starts nothing. Otherwise musicStarted_ keeps a second call from starting the music again.
    if (LayerGameDoors::getGameMenuStatus() == GAME_MENU_MAIN &&
        LayerGameDoors::getGameMenuStatusPrev() != GAME_MENU_MAIN) {
        SharedZUBAudioManager()->FadeBackgroundMusicVolumeTo(7, volume);
    } else if (s.boolForKey("APP_BACKGROUND_MUSIC_ENABLED", false) && !musicStarted_) {
        const std::string name = s.valueForKey("APP_BACKGROUND_MUSIC_FILENAME");
        const std::string path = ZUBUtils::getFilePath(name).value_or(name);
        SharedZUBAudioManager()->setBackgroundMusicVolume(volume);
        SharedZUBAudioManager()->playBackgroundMusic(path.c_str(), s.boolForKey("APP_BACKGROUND_MUSIC_LOOP", false));
        musicStarted_ = true;
    }
}

void DoorsMainMenu::build() {
    const ZUBSettings& s = settings();
    const Size w = g.window();
    loadBackgroundMusic();

    const char* keys[4] = {"DOORS_BACKGROUND_IMAGE_FILENAME0", "DOORS_BACKGROUND_IMAGE_FILENAME1",
                           "DOORS_BACKGROUND_IMAGE_FILENAME2", "DOORS_BACKGROUND_IMAGE2_FILENAME3"};
    const char* defs[4] = {"bkgmain0", "bkgmain1", "bkgmain2", "bkgmain3"};
    for (int k = 0; k < 4; ++k) backgrounds_.push_back(LayerGameDoors::picture(s.valueForKey(keys[k], defs[k])));
    Sprite* city = backgrounds_[0];
    const float h0 = city->contentSize().height;
    // The city picture is fitted to the window's height and the other backgrounds share its scale.
    // A picture of zero height falls back to 1 instead of dividing by zero.
    const float scale = h0 > 0 ? w.height / h0 : 1;
    g.setMenuScale(scale);
    for (Sprite* b : backgrounds_) b->setScale(scale);
    const float cityWidth = width(city);
    city->setPosition(cityWidth / 2, w.height / 2);
    // With a city 900 wide and a window of 320, the centre travels from 450 to -130, so first the
    // left and then the right edge of the picture meets the window's edge.
    const Vec2 leftAligned = city->position(), rightAligned(w.width - cityWidth / 2, w.height / 2);
    city->runAction(repeatForever(sequence(moveTo(60, rightAligned), delay(6), moveTo(60, leftAligned))));

    Sprite* sun = backgrounds_[1];
    const float sunrise = s.floatForKey("DOORS_BACKGROUND_SUNRISE_DURATION", 8);
    sun->setPosition(w.width / 2, 0);
    sun->runAction(
        moveTo(sunrise, {w.width / 2, s.floatForKey("DOORS_BACKGROUND_SUNRISE_HEIGHT_PERCENT", 0.45f) * height(sun)}));
    // The centre is only a starting place for the fourth background: placeSmokeAndFire() later
    // moves it below the coin counter.
    backgrounds_[2]->setPosition(w.width / 2, w.height / 2);
    backgrounds_[3]->setPosition(w.width / 2, w.height / 2);
    g.addChild(city);
    g.addChild(sun);
    g.addChild(backgrounds_[2]);
    g.addChild(backgrounds_[3]);

    const Color3B dark = s.colorForKey("DOORS_BACKGROUND_SUNRISE_COLOR", Color3B::black());
    // The sun is left out and keeps its own colours, while the other pictures brighten over the
    // same time as it rises.
    for (int k : {0, 2, 3}) {
        backgrounds_[static_cast<std::size_t>(k)]->setColor(dark);
        backgrounds_[static_cast<std::size_t>(k)]->runAction(tintTo(sunrise, Color3B::white()));
    }

    // The play button is kept for settings that show it; the sign with action 1 starts the game.
    play_ = signButton(s.valueForKey("DOORS_BUTTON_PLAY_FILENAME", "buttonplay"),
                       [this](MenuItem*) { buttonPlayPressed(); });
    play_->setVisible(false);
    play_->setEnabled(false);
    const float playHalf = width(play_) / 2;
    play_->setPosition(playHalf, 0.75f * w.height);
    const float slide = s.floatForKey("DOORS_BUTTON_PLAY_MOVE_DURATION", 30);
    play_->runAction(repeatForever(
        sequence(moveTo(slide, {w.width - playHalf, 0.75f * w.height}), moveTo(slide, {playHalf, 0.75f * w.height}))));
    Menu* playMenu = Menu::create();
    playMenu->setPosition(0, 0);
    playMenu->addItem(play_);
    g.addChild(playMenu);

    // The chain is first laid out around the helicopter at the layer's origin and shifted as a
    // whole once its height is known.
    layer_ = Node::create();
    Helicopter heli = loadHelicopter(layer_, scale);
    menu_ = Menu::create();
    // The menu must stay at the origin during layout, because the signs' positions inside it are
    // compared directly with ropes that are children of the layer.
    menu_->setPosition(0, 0);
    layer_->addChild(menu_, 0);

    const int count = std::clamp(s.integerForKey("DOORS_MENU_ITEMS", 4), 0, 20);
    const float itemScale = s.floatForKey("DOORS_MENU_ITEMS_SCALE", 0.75f) * scale;
    const std::string pattern = s.valueForKey("DOORS_MENU_ITEMS_FILE_TEMPLATE", "menuitem%d");
    const float ropeAt = s.floatForKey("DOORS_ROPE2_POSITION_PERCENT", 0.2f);
    Random& r = Random::shared();
    float hangFrom = bottom(heli.rope);
    float hangX = heli.rope->position().x;
    for (int n = 1; n <= count; ++n) {
        std::string name = pattern;
        if (auto at = name.find("%d"); at != std::string::npos) name.replace(at, 2, std::to_string(n));
        // The name made from the pattern is only the default; a key for the single sign replaces
        // it.
        name = s.valueForKey(fmt::format("DOORS_MENU_ITEM{}", n), name);
        MenuItemSprite* item = signButton(name, [this](MenuItem* sender) { menuButtonPressed(sender); });
        item->setScale(itemScale);
        item->setTag(s.integerForKey(fmt::format("DOORS_MENU_ITEM{}_ACTION", n), n));
        const float ih = height(item);
        if (n == 1) {
            // The first sign's top edge sits a quarter of its height above the end of the
            // helicopter's rope, so the two overlap.
            item->setPosition(hangX, hangFrom + 0.25f * ih - ih / 2);
        } else {
            MenuItemSprite* upper = items_.back();
            float ropeBottom = bottom(upper);
            // Two ropes join neighbouring signs, at mirrored places: a setting of 0.2 puts them at
            // 0.2 and 0.8 of the upper sign's width.
            for (float at : {ropeAt, 1 - ropeAt}) {
                Sprite* rope = LayerGameDoors::picture(s.valueForKey("DOORS_ROPE2", "rope2"));
                rope->setScale(scale);
                rope->setPosition(left(upper) + at * width(upper), bottom(upper) - height(rope) / 2);
                layer_->addChild(rope, -1);
                ropeBottom = bottom(rope);
            }
            item->setPosition(upper->position().x, ropeBottom - ih / 2);
        }
        item->setColor(dark);
        item->runAction(tintTo(sunrise, Color3B::white()));
        // The random first direction and durations keep the signs from swinging in step.
        const float sign = r.unit() < 0.5f ? 1.f : -1.f;
        const float d1 = r.between(15, 25), d2 = r.between(15, 25);
        item->runAction(repeatForever(sequence(rotateTo(d1, sign), rotateTo(d2, -sign))));
        menu_->addItem(item);
        items_.push_back(item);
    }

    const float topOfFrames = heli.frames.empty() ? 0 : top(heli.frames.front());
    const float bottomOfItems = items_.empty() ? bottom(heli.rope) : bottom(items_.back());
    layerHeight_ = topOfFrames - bottomOfItems;
    // Shifting the menu carries its signs along, so they are not moved one by one. The height has
    // to be measured before this, as it is taken from the unshifted positions.
    for (Node* child : layer_->children())
        child->setPosition(child->position().x, child->position().y + layerHeight_ / 2);
    layer_->setContentSize({0, layerHeight_});
    layer_->setPosition(0.25f * w.width, -0.1f * w.height - layerHeight_ / 2);
    g.addChild(layer_);
    const float enter = s.floatForKey("DOORS_MENU_ANIMATION_ENTERING_DURATION", 12);
    // The sway is relative and endless, so it begins only when the entrance has ended and then
    // circles the point of arrival.
    layer_->runAction(sequence(moveTo(enter, {0.3f * w.width, 0.85f * w.height - layerHeight_ / 2}),
                               call([this] { animateLayerMenu(); })));
    layer_->setScale(0.75f);
}

void DoorsMainMenu::animateLayerMenu() {
    swayFromSettings(layer_, g.window(), "DOORS_MENU_ANIMATION", {.duration = 20, .x = 0.08f, .y = 0.08f});
}

// Needs the backgrounds that build() makes and does nothing before that. Each call adds a new
// smoke and a new fire to the roof, so one call per menu is enough.
void DoorsMainMenu::placeSmokeAndFire() {
    Sprite* roof = backgrounds_.size() > 3 ? backgrounds_[3] : nullptr;
    if (!roof) return;
    const Size w = g.window();
    ZUBCoins* coins = g.coins();
    const float counterY = coins ? coins->position().y : w.height;
    const float counterH = coins ? height(coins) : 0;
    // The roof's right edge ends a quarter of its width inside the window. Without a coin counter
    // its top lies at the top of the window.
    roof->setPosition(w.width - 0.75f * width(roof), counterY - counterH - height(roof) / 2);
    const Size size = roof->contentSize();
    auto* smoke = ParticleSmoke::create(150);
    smoke->setSpeed(1);
    smoke->setStartSize(0);
    // The particles are children of the roof and are scaled with it, so dividing by its scale
    // keeps their size tied to the window. At a window width of 320 and a scale of 0.5, the end
    // size is 51.2 and shows as 25.6.
    smoke->setEndSize(0.08f * w.width / roof->scale());
    smoke->setEndSizeVar(0.08f * w.width / roof->scale());
    smoke->setPosition(0.3f * size.width, 0.8f * size.height);
    roof->addChild(smoke);
    auto* fire = ParticleFire::create();
    fire->setStartSize(0);
    fire->setEndSize(0.12f * w.width / roof->scale());
    fire->setEndSizeVar(0.12f * w.width / roof->scale());
    fire->setPosition(0.3f * size.width, 0.7f * size.height);
    roof->addChild(fire);
}

void DoorsMainMenu::bringHelicopterForward() {
    // The z order stays the same, so this relies on reorderChild() placing the layer after its
    // siblings of equal order.
    if (layer_) g.reorderChild(layer_, layer_->zOrder());
}

void DoorsMainMenu::menuButtonPressed(MenuItem* sender) {
    const ZUBSettings& s = settings();
    // A missing sender counts as tag 0, and a tag without a case does nothing, so a settings file
    // may name an unknown action.
    switch (sender ? sender->tag() : 0) {
        case kPlay: buttonPlayPressed(); break;
        case kFollow:
            g.playSoundEffectMenuSelect();
            g.showPopupWith(LayerGameDoors::kPopupFollow,
                            s.colorForKey("DOORS_MENU_FACEBOOK_POPUP_COLOR", {73, 100, 157}),
                            s.valueForKey("DOORS_MENU_FACEBOOK_POPUP_TITLE", "Follow us"),
                            s.valueForKey("DOORS_MENU_FACEBOOK_POPUP_MESSAGE",
                                          "Visit our Facebook Page\nand get more hints\nfor FREE!"),
                            ZUBPopUp::kButtonsBoth);
            break;
        case kShare: btnShare(); break;
        case kClassic:
            g.playSoundEffectMenuSelect();
            g.showPopupWith(
                LayerGameDoors::kPopupClassic, s.colorForKey("DOORS_MENU_TOLLMERE_POPUP_COLOR", {20, 160, 74}),
                s.valueForKey("DOORS_MENU_TOLLMERE_POPUP_TITLE", "Tollmere - Classic"),
                s.valueForKey("DOORS_MENU_TOLLMERE_POPUP_MESSAGE", "Would you like to play\nclassic Tollmere?"),
                ZUBPopUp::kButtonsBoth);
            break;
        default: break;
    }
}

void DoorsMainMenu::btnShare() {
    const ZUBSettings& s = settings();
    g.playSoundEffectMenuSelect();
    // The subject, message, picture and link can each be replaced by settings; the link's key is
    // chosen by platform.
    ZUBUtils::showShareDialog(
        s.valueForKey("APP_SHARE_SUBJECT", "Tollmere 2: Lantern Row is now available for FREE!"),
        s.valueForKey("APP_SHARE_MESSAGE", "Challenge Yourself and see if you can make it to the BUTTOM!\n"),
        s.valueForKey("APP_SHARE_IMAGE_FILENAME", "iconshare"),
        s.valueForKey(ZUBSettings::platformKey("APP_SHARE_LINK"), "https://windleharbor.example/doors"));
}

void DoorsMainMenu::buttonPlayPressed() {
    const ZUBSettings& s = settings();
    const Size w = g.window();
    g.playSoundEffectMenuSelect();
    // Touches go off before the closing animation starts, so a second press cannot start the
    // change of scene twice.
    g.disableTouches();
    const float d = s.floatForKey("DOORS_MAIN_FADE_OUT_DURATION", 3);
    if (play_) {
        play_->setEnabled(false);
        play_->runAction(fadeTo(d, 0));
    }
    // The screen grows about its centre; its top stays at the window's top.
    g.runAction(together(scaleTo(d, 1.05f), moveBy(d, {0, -0.025f * w.height})));
    if (layer_) {
        // The entrance or the sway would pull against the closing move. Stopping it also drops a
        // pending call to animateLayerMenu() when play is pressed during the entrance.
        layer_->stopAllActions();
        // The factor applies to the present scale, so a layer at 0.75 shrinks to 0.5625.
        layer_->runAction(together(scaleTo(d, 0.75f * layer_->scale()),
                                   moveTo(d, {0.25f * w.width, 0.9f * w.height - layerHeight_ / 2}), rotateBy(d, 3)));
    }
    if (menu_) menu_->setEnabled(false);
    LayerGameDoors::setGameMenuStatus(GAME_MENU_SELECTION);
    g.setTransitionDuration(s.floatForKey("DOORS_MAIN_REPLACE_SCENE_DURATION", 4));
    g.loadLevelScene();
    LayerGameDoors* game = &g;
    // The replacement runs from the scheduler and not inside the button's own callback, whose menu
    // belongs to the scene being left. The callback captures the game layer, not this menu object.
    g.scheduleOnce(
        "doors_replace", [game](float) { game->replaceScene(); }, 0);
}

}  // namespace doors
