/*
 * Loads the sample's settings once per test, lets the test change a copy, and opens a doors screen
 * in a chosen menu state. Gestures then go to whichever doors screen is current, through Touch
 * objects that the fixture owns from down to up. The gesture helpers run one frame after each
 * touch call, so the screen has reacted by the time they return. Settings and stored floors must
 * be in place before open or room builds the scene.
 */
#pragma once
// The escape game on the real engine with the sample's own pictures and settings, stepped frame by frame on a
// manual clock; fingers, tilt, leaving and returning are handed to the screen as the engine would.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/input/Touch.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Director.h"
#include "framework/app/Hooks.h"
#include "framework/data/ZUBUserData.h"
#include "framework/settings/LineFormat.h"
#include "framework/settings/ZUBSettings.h"
#include "games/puzzle/doors/DoorsRoom.h"
#include "games/puzzle/doors/LayerGameDoors.h"
#include "tests/framework/AppFolders.h"
#include "tests/support/GLContext.h"
#include "tests/support/LogCapture.h"

class DoorsFixture : public ::testing::Test {
protected:
    DoorsFixture() {
        const std::filesystem::path apps = WINDLEHARBOR_APPS_DIR;
        engine::FileUtils::shared().setResourceFolders(
            {(apps / "doors" / "assets").string(), std::string(WINDLEHARBOR_COMMON_ASSETS_DIR)});
        auto table = framework::lineformat::read((apps / "doors" / "settings.xml").string());
        // EXPECT is used because GoogleTest's ASSERT macros cannot return from a constructor. If
        // the file cannot be read, settings_ stays empty and the failure is on record.
        EXPECT_TRUE(table.has_value()) << "the doors sample is built with the tests";
        settings_ = table ? framework::lineformat::decodeTable(std::move(*table)) : framework::StringTable{};
        engine::Clock::setManual(0);
        engine::Clock::setLocal(2026, 1, 5, 10, 0);
        auto& hooks = framework::Hooks::shared();
        // The comma counts the request and then answers true.
        hooks.showRewardedVideo = [this](bool) { return ++videos, true; };
        hooks.openUrl = [this](const std::string& url) { links.push_back(url); };
    }
    ~DoorsFixture() override { engine::Director::shared().end(); }

    // The sample's settings with some keys changed.
    void use(const framework::StringTable& changes = {}) {
        // Works on a copy, so each call starts again from the sample and not from earlier changes.
        framework::StringTable table = settings_;
        for (const auto& [key, value] : changes) table[key] = value;
        ZUBSettings::sharedZUBSettings()->setTable(std::move(table));
    }

    static ZUBUserData& data() { return *ZUBUserData::sharedZUBUserData(); }

    // A doors scene in the given state, as the last change of screen left it.
    LayerGameDoors* open(GAME_MENU_STATUS prev, GAME_MENU_STATUS now) {
        // The order matters: the state set last is the one in force when the scene is built.
        LayerGameDoors::setGameMenuStatus(prev);
        LayerGameDoors::setGameMenuStatus(now);
        engine::Scene* scene = LayerGameDoors::scene();
        engine::Director::shared().runWithScene(scene);
        step();
        return screenNow();
    }
    // A room, touch-ready: its entrance zoom and window are over.
    LayerGameDoors* room(int floor) {
        // Falls back to the plain sample only if no table is set, so changes a test made with
        // use() are kept.
        if (ZUBSettings::sharedZUBSettings()->table().empty()) use();
        data().setIntegerForKey("ZUBDRSCURRENT", floor);
        LayerGameDoors* game = open(GAME_MENU_LEVEL, GAME_MENU_LEVEL);
        seconds(1.2f);
        EXPECT_TRUE(game && game->isTouchReady());
        return game;
    }
    // Looked up afresh at each call, because a button may have replaced the scene. The result is
    // null when there is no scene, or when its first child is not a doors screen.
    static LayerGameDoors* screenNow() {
        engine::Scene* scene = engine::Director::shared().runningScene();
        if (!scene || scene->children().empty()) return nullptr;
        return dynamic_cast<LayerGameDoors*>(scene->children().front());
    }

    static void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            // The clock moves first, so code that reads it during the frame sees that frame's
            // time.
            engine::Clock::advance(1.0 / 60);
            engine::Director::shared().mainLoop(1.f / 60);
        }
    }
    // The extra frame makes up for the cut to a whole number: 1.5 seconds runs 91 frames.
    static void seconds(float s) { step(static_cast<int>(s * 60) + 1); }

    // Fingers, by id, on the current doors screen.
    void down(int id, engine::Vec2 at) { downAll({{id, at}}); }
    // Hands over all the fingers in one call, as touches that begin together. A doors screen must
    // be showing.
    void downAll(const std::vector<std::pair<int, engine::Vec2>>& fingers) {
        std::vector<engine::Touch*> set;
        for (auto [id, at] : fingers) {
            fingers_[id] = engine::make<engine::Touch>();
            fingers_[id]->begin(id, at);
            set.push_back(fingers_[id].get());
        }
        screenNow()->touchesBegan(set);
        step();
    }
    void move(int id, engine::Vec2 to) { moveAll({{id, to}}); }
    void moveAll(const std::vector<std::pair<int, engine::Vec2>>& fingers) {
        std::vector<engine::Touch*> set;
        for (auto [id, to] : fingers) {
            // The id must already be down, since the lookup would otherwise add an empty entry.
            fingers_[id]->moveTo(to);
            set.push_back(fingers_[id].get());
        }
        screenNow()->touchesMoved(set);
        step();
    }
    void up(int id) {
        engine::Touch* t = fingers_[id].get();
        screenNow()->touchesEnded({t});
        // Erased only after the call, because the map owns the Touch that the screen is handed.
        fingers_.erase(id);
        step();
    }
    void tap(engine::Vec2 at, int id = 0) {
        down(id, at);
        up(id);
    }
    void drag(engine::Vec2 from, engine::Vec2 to, int steps = 10) {
        down(0, from);
        // Moves in equal parts, one a frame. From x 0 to 100 in ten steps, the third move is at 30
        // and the last reaches the end.
        for (int i = 1; i <= steps; ++i) move(0, from + (to - from) * (static_cast<float>(i) / steps));
        up(0);
    }
    void tilt(double x, double y, double z) {
        screenNow()->didAccelerate({.x = x, .y = y, .z = z});
        step();
    }
    static engine::Vec2 at(const engine::Node* node) { return node ? node->position() : engine::Vec2(); }

    testing_support::GLContext gl;
    testing_support::AppFolders folders;
    framework::StringTable settings_;
    std::map<int, engine::Ref<engine::Touch>> fingers_;
    int videos = 0;
    std::vector<std::string> links;
};
