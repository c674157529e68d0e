/*
 * Runs a game layer on a hand-stepped clock of 1/60 s a frame. A test hands show() its settings,
 * which go in before the layer is created, and then moves time on, taps and looks for popups in
 * the running scene's tree. The Director, the settings and the input dispatcher are shared by the
 * whole process, so one screen at a time is driven.
 */
#pragma once
// A window, test folders with plain pictures, and the steps and popups that the arcade game scenes are driven by.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/InputDispatcher.h"
#include "engine/scene/Director.h"
#include "framework/settings/ZUBSettings.h"
#include "framework/widgets/ZUBPopUp.h"
#include "tests/framework/AppFolders.h"
#include "tests/support/GLContext.h"

class ArcadeSceneTest : public ::testing::Test {
protected:
    ArcadeSceneTest() {
        for (const char* name : {"popup", "buttonOK", "buttonX", "coin", "coin_big", "coins_bk", "button7", "btn_shop",
                                 "btn_music_on", "btn_music_off", "btn_sound_on", "btn_sound_off", "pixel"})
            picture(name, 60, 60);
    }
    // This body runs before the members are destroyed, so the scene ends while the window and the
    // folders still exist.
    ~ArcadeSceneTest() override { engine::Director::shared().end(); }

    void picture(const std::string& name, int w, int h) {
        folders.picture(name + ".png", w, h);
        folders.picture(name + "@hd.png", w, h);
    }
    template <class T>
    T* show(framework::StringTable table) {
        ZUBSettings::sharedZUBSettings()->setTable(std::move(table));
        engine::Scene* scene = engine::Scene::create();
        T* layer = T::create();
        scene->addChild(layer);
        engine::Director::shared().runWithScene(scene);
        step(0.1f);
        return layer;
    }
    // The frame count is cut, not rounded: 0.1 gives 6 frames, 1/60 gives one and anything shorter
    // gives none.
    static void step(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) engine::Director::shared().mainLoop(1.f / 60);
    }
    static void collect(engine::Node* node, std::vector<ZUBPopUp*>& found) {
        if (auto* popup = dynamic_cast<ZUBPopUp*>(node); popup && popup->holdsSession()) found.push_back(popup);
        for (engine::Node* child : node->children()) collect(child, found);
    }
    static std::vector<ZUBPopUp*> popups() {
        std::vector<ZUBPopUp*> found;
        if (engine::Scene* scene = engine::Director::shared().runningScene()) collect(scene, found);
        return found;
    }
    // Steps until a popup shows, for at most `seconds`; the one shown, or null.
    static ZUBPopUp* waitForPopup(float seconds = 10) {
        // The tree is searched before each frame, so a popup that is already up costs no time.
        for (int i = 0; i < static_cast<int>(seconds * 60) && popups().empty(); ++i)
            engine::Director::shared().mainLoop(1.f / 60);
        const auto shown = popups();
        EXPECT_EQ(shown.size(), 1u);
        return shown.empty() ? nullptr : shown.front();
    }
    // The pause screen over the scene for a moment, as on a trip to the background, and back.
    static void awayAndBack() {
        engine::Director::shared().pushScene(engine::Scene::create());
        step(0.3f);
        engine::Director::shared().popScene();
        step(1.f / 60);
    }
    // One frame passes between press and release but none after it, so a caller steps before it
    // looks at the outcome.
    static void tap(engine::Vec2 at) {
        engine::InputDispatcher::shared().dispatchTouches(engine::InputDispatcher::Phase::Began, {{0, at}});
        step(1.f / 60);
        engine::InputDispatcher::shared().dispatchTouches(engine::InputDispatcher::Phase::Ended, {{0, at}});
    }

    testing_support::GLContext gl;
    testing_support::AppFolders folders;
};
