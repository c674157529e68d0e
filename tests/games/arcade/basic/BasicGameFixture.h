#pragma once
// A window, the pictures and the settings that the basic game screens need, and the means to drive them: a
// stepped clock, taps and the popups on screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/InputDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "framework/data/ZUBUserData.h"
#include "framework/settings/ZUBSettings.h"
#include "framework/widgets/ZUBPopUp.h"
#include "games/arcade/common/ArcadeScores.h"
#include "tests/framework/AppFolders.h"
#include "tests/support/GLContext.h"

namespace basic_games {

class BasicGame : public ::testing::Test {
protected:
    BasicGame() {
        for (const char* name : {"button7", "btn_shop", "btn_music_on", "btn_music_off", "btn_sound_on",
                                 "btn_sound_off", "btn_facebook_post", "btn_share"})
            both(name, 80, 80);
        for (const char* name : {"popup", "buttonOK", "buttonX", "coin", "coin_big", "coins_bk"}) both(name, 60, 60);
        folders.picture("pixel.png", 1, 1);
        both("digits", 200, 80);
        both("play", 100, 100);
        both("box", 120, 48);
        both("title", 280, 120);
        both("sky", 320, 480);
    }
    ~BasicGame() override { engine::Director::shared().end(); }

    // A picture under its plain and its large name.
    void both(const std::string& name, int width, int height) {
        folders.picture(name + ".png", width, height);
        folders.picture(name + "@hd.png", width, height);
    }

    // The title keys of every game, under the default prefix, and the game's own.
    static void use(framework::StringTable table) {
        framework::StringTable all = {{"QVN_BUTTON_PLAY_FILENAME", "play"}, {"QVN_SCORE_FONT_FILENAME", "digits"},
                                      {"QVN_SCORE_TITLE_FILENAME", "box"},  {"QVN_BEST_SCORE_TITLE_FILENAME", "box"},
                                      {"QVN_TITLE_FILENAME", "title"},      {"QVN_BACKGROUND1_IMAGE_FILENAME", "sky"},
                                      {"QVN_CONTINUE_GAME_PRICE", "100"},   {"COINS_INIT", "150"}};
        for (auto& [key, value] : table) all[key] = value;
        ZUBSettings::sharedZUBSettings()->setTable(std::move(all));
    }

    template <class Screen>
    Screen* show() {
        engine::Scene* scene = Screen::scene();
        engine::Director::shared().runWithScene(scene);
        step(2);
        return dynamic_cast<Screen*>(scene->children().front());
    }

    static void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine::Director::shared().mainLoop(1.f / 60);
    }
    static void seconds(float s) { step(static_cast<int>(s * 60 + 0.5f)); }

    static void tap(engine::Vec2 point) {
        auto& input = engine::InputDispatcher::shared();
        input.dispatchTouches(engine::InputDispatcher::Phase::Began, {{0, point}});
        step();
        input.dispatchTouches(engine::InputDispatcher::Phase::Ended, {{0, point}});
        step();
    }

    // The popups on a screen, newest last.
    static std::vector<ZUBPopUp*> popups(engine::Node* screen) {
        std::vector<ZUBPopUp*> shown;
        for (engine::Node* child : screen->children())
            if (auto* popup = dynamic_cast<ZUBPopUp*>(child); popup && popup->holdsSession()) shown.push_back(popup);
        return shown;
    }
    static int popupId(engine::Node* screen) {
        const auto shown = popups(screen);
        return shown.empty() ? 0 : shown.back()->popupId();
    }
    // Answers the newest popup with its OK or close button and lets it leave.
    static void answer(engine::Node* screen, bool ok) {
        const auto shown = popups(screen);
        ASSERT_FALSE(shown.empty());
        if (ok)
            shown.back()->callBackButtonOK(nullptr);
        else
            shown.back()->callBackButtonCancel(nullptr);
        step(60);
    }

    static int stored(const char* what) {
        return ZUBUserData::sharedZUBUserData()->getIntegerForKey(ArcadeScores::key(what), -1);
    }

    testing_support::GLContext gl;
    testing_support::AppFolders folders;
};

}  // namespace basic_games
