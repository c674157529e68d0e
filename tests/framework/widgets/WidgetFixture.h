#pragma once
// A running 640×960 scene with one layer for widgets, plain pictures under the names the widgets ask for, and
// fingers that touch the screen as a player's do.
#include <gtest/gtest.h>

#include "engine/input/InputDispatcher.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "framework/settings/ZUBSettings.h"
#include "tests/framework/AppFolders.h"
#include "tests/support/GLContext.h"

namespace widgets_testing {

class WidgetTest : public ::testing::Test {
protected:
    WidgetTest() {
        // The window shows @hd pictures; sizes in points are half these.
        folders.picture("popup@hd.png", 400, 300);
        folders.picture("popup_wide@hd.png", 1000, 300);
        folders.picture("buttonOK@hd.png", 80, 80);
        folders.picture("buttonX@hd.png", 80, 80);
        folders.picture("coin@hd.png", 30, 30);
        folders.picture("coin_big@hd.png", 60, 60);
        folders.picture("coins_bk@hd.png", 100, 40);
        folders.picture("box@hd.png", 100, 100);
        folders.picture("pixel.png", 1, 1);
    }
    void SetUp() override {
        ASSERT_TRUE(gl.ok());
        scene = engine::Scene::create();
        layer = engine::Layer::create();
        scene->addChild(layer);
        engine::Director::shared().runWithScene(scene);
        step();
    }
    void TearDown() override {
        engine::Director::shared().end();
        engine::AutoreleasePool::current().drain();
        engine::TextureCache::shared().removeAllTextures();
    }

    static void settings(framework::StringTable table) { ZUBSettings::sharedZUBSettings()->setTable(std::move(table)); }
    static void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine::Director::shared().mainLoop(1.f / 60);
    }
    static void seconds(float s) { step(static_cast<int>(s * 60) + 1); }

    using Phase = engine::InputDispatcher::Phase;
    static void touch(Phase phase, engine::Vec2 point, int id = 0) {
        engine::InputDispatcher::shared().dispatchTouches(phase, {{id, point}});
    }
    static void tap(engine::Vec2 point) {
        touch(Phase::Began, point);
        step();
        touch(Phase::Ended, point);
        step();
    }
    // A finger that lands, moves in even steps a frame apart and lifts.
    static void swipe(engine::Vec2 from, engine::Vec2 to, int steps = 6) {
        touch(Phase::Began, from);
        step();
        for (int i = 1; i <= steps; ++i) {
            touch(Phase::Moved, from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
            step();
        }
        touch(Phase::Ended, to);
        step();
    }
    static engine::Vec2 onScreen(const engine::Node* node) {
        return node->parent()->convertToWorldSpace(node->position());
    }

    testing_support::GLContext gl;
    testing_support::AppFolders folders;
    engine::Scene* scene = nullptr;
    engine::Layer* layer = nullptr;
};

}  // namespace widgets_testing
