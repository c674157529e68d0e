/*
 * Checks how the manager picks the next scene from its state and the APP_TYPE setting, and which
 * transition it wraps around that scene. The fixture registers scenes that carry nothing but a
 * name in the shared Hooks, so a choice can be compared as text. Tests set the type and the state
 * first and then ask for a scene or a transition. Files waiting in the shared queue also count,
 * because they bring up the loading scene first.
 */
#include <gtest/gtest.h>

#include "engine/scene/Director.h"
#include "engine/scene/transitions/PageTurnTransition.h"
#include "engine/scene/transitions/SlideTransition.h"
#include "engine/scene/transitions/TurnOffTilesTransition.h"
#include "framework/app/Hooks.h"
#include "framework/routing/ZUBFilesList.h"
#include "framework/settings/ZUBSettings.h"
#include "tests/framework/AppFolders.h"
#include "tests/support/LogCapture.h"

using engine::Scene;

namespace {

// A scene that says which screen it stands for.
class NamedScene : public Scene {
public:
    explicit NamedScene(std::string name) : name_(std::move(name)) {}
    std::string screenName() const override { return name_; }

private:
    std::string name_;
};

Scene* named(const std::string& name) {
    return engine::make<NamedScene>(name);
}

std::string nameOf(Scene* scene) {
    // Turns a null scene into text, so the table of cases can expect "none" like any other name.
    return scene ? scene->screenName() : "none";
}

class Routing : public ::testing::Test {
protected:
    Routing() {
        // Screens are looked up by state and type, and "*" catches the types without an entry of
        // their own. Hooks is shared, so registering here, before each test, also restores what an
        // earlier test cleared.
        auto& hooks = framework::Hooks::shared();
        hooks.loadingScene = [] { return named("Loading"); };
        for (const char* type : {"GAMEMILK", "DOORS", "GAMEJUMPYBIRD", "BITESOCCER"})
            hooks.screens[{ZUBFilesListManager::kMenu, type}] = [type] { return named(type); };
        hooks.screens[{ZUBFilesListManager::kMenu, "*"}] = [] { return named("Menu"); };
        for (const char* type : {"QUIZ", "FLOW", "GAMEORIKAMI"})
            hooks.screens[{ZUBFilesListManager::kLevel, type}] = [type] { return named(type); };
        hooks.screens[{ZUBFilesListManager::kLevel, "*"}] = [] { return named("Guide"); };
    }
    void type(const char* appType) {
        framework::StringTable table;
        // A null type leaves the key out of the table altogether, which isn't the same as setting
        // it to an empty text.
        if (appType) table["APP_TYPE"] = appType;
        ZUBSettings::sharedZUBSettings()->setTable(table);
    }
    ZUBFilesListManager& manager() { return *ZUBFilesListManager::SharedZUBFilesListManager(); }

    testing_support::AppFolders folders;
};

}  // namespace

TEST_F(Routing, StateAndAppTypeChooseTheScreen) {
    // State 1 is the menu and 3 a level. QUIZ has an entry for levels only, so state 1 falls back
    // to "Menu"; DOORS has one for the menu only, so state 3 gives "Guide". MULTIAPP doesn't get
    // the level fallback, although "*" is registered. States 0 and 2 have no screens at all.
    struct Case {
        int state;
        const char* appType;  // null: not set
        const char* screen;
    } cases[] = {
        {1, "GAMEMILK", "GAMEMILK"}, {1, "DOORS", "DOORS"},   {1, "BITESOCCER", "BITESOCCER"},
        {1, "QUIZ", "Menu"},         {1, nullptr, "Menu"},    {1, "MULTIAPP", "Menu"},
        {3, "QUIZ", "QUIZ"},         {3, "FLOW", "FLOW"},     {3, "GAMEORIKAMI", "GAMEORIKAMI"},
        {3, "DOORS", "Guide"},       {3, nullptr, "Guide"},   {3, "MULTIAPP", "none"},  // the launcher has none
        {0, "QUIZ", "none"},         {0, "GAMEMILK", "none"}, {2, "QUIZ", "none"},
    };
    for (const Case& c : cases) {
        type(c.appType);
        manager().setCurrentState(c.state);
        EXPECT_EQ(nameOf(manager().getNextScene()), c.screen) << c.state << " " << (c.appType ? c.appType : "-");
    }
}

TEST_F(Routing, QueuedFilesOpenTheLoadingScreenFirst) {
    type("QUIZ");
    // No screen is registered for kNothing, so the loading scene can only come from the queued
    // file.
    manager().setCurrentState(ZUBFilesListManager::kNothing);
    ZUBFilesList::SharedZUBFilesList()->addFile("settings.xml");
    EXPECT_EQ(nameOf(manager().getNextScene()), "Loading");
}

TEST_F(Routing, AMissingScreenIsLoggedAndGivesNoScene) {
    // Removes the "*" entries too, so the lookup has nothing to fall back on and must return null
    // instead of calling an empty function.
    framework::Hooks::shared().screens.clear();
    testing_support::LogCapture log;
    type("GAMECOPTER");
    manager().setCurrentState(ZUBFilesListManager::kMenu);
    EXPECT_EQ(manager().getNextScene(), nullptr);
    EXPECT_EQ(log.count("app type: GAMECOPTER"), 1);
    EXPECT_EQ(log.count("no scene for state 1 and app type GAMECOPTER"), 1);
    // No transition is built around nothing.
    EXPECT_EQ(manager().getTransitionWithNextScene(0.5f), nullptr);
}

TEST_F(Routing, TransitionsSlideFromTheBottomOrTurnThePageForOrigami) {
    type("QUIZ");
    manager().setCurrentState(ZUBFilesListManager::kLevel);
    // The cast gives null for any other kind of transition, so this checks the class and not the
    // direction of the slide.
    auto* slide = dynamic_cast<engine::SlideTransition*>(manager().getTransitionWithNextScene(0.5f));
    ASSERT_NE(slide, nullptr);

    // The origami level turns its page even while files are queued.
    type("GAMEORIKAMI");
    ZUBFilesList::SharedZUBFilesList()->addFile("settings.xml");
    EXPECT_NE(dynamic_cast<engine::PageTurnTransition*>(manager().getTransitionWithNextScene(0.5f)), nullptr);
    // The type is unchanged and the file is still queued, yet the menu slides: turning the page
    // needs both the level state and this app type.
    manager().setCurrentState(ZUBFilesListManager::kMenu);
    EXPECT_NE(dynamic_cast<engine::SlideTransition*>(manager().getTransitionWithNextScene(0.5f)), nullptr);
    // In this state no transition is built, even with a file still waiting in the queue.
    manager().setCurrentState(ZUBFilesListManager::kNothing);
    EXPECT_EQ(manager().getTransitionWithNextScene(0.5f), nullptr);
}

TEST_F(Routing, ASubAppIsEnteredWithItsOwnSettingsAndLeftBackToTheParentMenu) {
    // ITEM2 names the user and the app of another configuration, which makes it an entrance to a
    // sub-app and not a level of this one.
    ZUBSettings::sharedZUBSettings()->setTable(
        {{"APP_TYPE", "MULTIAPP"}, {"ITEM2_APP_CONFIG_USER_NAME", "VUD"}, {"ITEM2_APP_CONFIG_APP_NAME", "quiz"}});
    ZUBSettings::sharedZUBSettings()->addkeyitem("ITEM2");
    ASSERT_TRUE(ZUBSettings::isAppRoot());
    // Finds the configuration named under the entered item, switches to it and queues that app's
    // settings.xml in place of level files. The switch happens during this call, as the checks
    // below show.
    manager().prepareFilesListForLevel();
    EXPECT_EQ(manager().getCurrentState(), ZUBFilesListManager::kLevel);
    EXPECT_EQ(manager().getFilesList(), std::vector<std::string>{"settings.xml"});
    EXPECT_EQ(ZUBUtils::getConfigAppName(), "quiz");
    EXPECT_FALSE(ZUBSettings::isAppRoot());

    manager().clearFilesList();
    // Undoes the switch: the root configuration is back in force and the item path is empty, so
    // the parent opens at its top menu and not inside ITEM2.
    manager().leaveSubApp();
    EXPECT_TRUE(ZUBSettings::isAppRoot());
    EXPECT_EQ(ZUBUtils::getConfigAppName(), "WINDLEHARBOR");
    EXPECT_TRUE(ZUBSettings::sharedZUBSettings()->getCurrentItemTree().empty());
    auto& director = engine::Director::shared();
    // leaveSubApp() hands its scene to the Director itself, so the result is looked for there and
    // not in a return value.
    ASSERT_NE(director.nextScene(), nullptr);
    EXPECT_NE(dynamic_cast<engine::TurnOffTilesTransition*>(director.nextScene()), nullptr);
}
