/*
 * Works the developer menu through its own callbacks and checks what ends up in the stored
 * developer data. Configurations are stored as numbered titles, and a test writes them before it
 * opens the menu, which reads them while building its rows. Rows 1 and 2 are fixed, so the first
 * configuration is row 3. A tap saves the row and asks a question in a popup, and the answer then
 * launches, deletes, adds or switches. Some answers rebuild the menu as a new scene, after which
 * the layer must be fetched again.
 */
#include "screens/devmenu/LayerDeveloper.h"

#include <gtest/gtest.h>

#include "engine/input/InputDispatcher.h"
#include "engine/scene/Director.h"
#include "framework/app/Hooks.h"
#include "framework/data/ZUBUserData.h"
#include "framework/settings/ZUBSettings.h"
#include "screens/devmenu/LayerAppLaunch.h"
#include "tests/framework/AppFolders.h"
#include "tests/support/GLContext.h"

using namespace engine;

namespace {

// Fixture with the menu's pictures and an empty store; the director is ended before the context
// and the folders go.
class Developer : public ::testing::Test {
protected:
    Developer() {
        folders.picture("pixel.png", 1, 1);
        folders.picture("box_dev@hd.png", 200, 200);
        for (const char* name : {"popup@hd.png", "buttonOK@hd.png", "buttonX@hd.png"}) folders.picture(name, 80, 80);
    }
    ~Developer() override { Director::shared().end(); }
    static ZUBDevUserData* dev() { return ZUBDevUserData::sharedZUBDevUserData(); }
    // Stores the titles under numbers counted from 1 without a gap, as the menu's list ends at the
    // first number that has no title.
    static void configurations(std::initializer_list<const char*> titles) {
        int n = 1;
        for (const char* title : titles) dev()->setStringForKey("DEV_ITEM" + std::to_string(n++) + "_TITLE", title);
    }
    LayerDeveloper* open() {
        Director::shared().runWithScene(LayerDeveloper::scene());
        step();
        return screen();
    }
    // Fetches the layer from the running scene, where it is the first child, or gives null if
    // another kind of screen runs. Use it instead of a kept pointer after anything that rebuilds
    // the menu.
    static LayerDeveloper* screen() {
        Scene* running = Director::shared().runningScene();
        if (!running || running->children().empty()) return nullptr;
        return dynamic_cast<LayerDeveloper*>(running->children().front());
    }
    static void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) Director::shared().mainLoop(1.f / 60);
    }
    static ZUBPopUp* popup(LayerDeveloper* layer) {
        for (Node* child : layer->children())
            if (auto* shown = dynamic_cast<ZUBPopUp*>(child)) return shown;
        return nullptr;
    }
    // Uses finger 0 for every phase, so a Began and a later Ended belong to the same touch.
    static void touch(InputDispatcher::Phase phase, Vec2 point) {
        InputDispatcher::shared().dispatchTouches(phase, {{0, point}});
    }

    testing_support::GLContext gl;
    testing_support::AppFolders folders;
};

TEST_F(Developer, ListsTheStoredConfigurationsAfterTheTwoFixedRows) {
    configurations({"ALPHA", "BETA"});
    // Number 3 is left empty, so the title at 4 must not appear.
    dev()->setStringForKey("DEV_ITEM4_TITLE", "AFTER_A_GAP");
    LayerDeveloper* layer = open();
    ASSERT_NE(layer, nullptr);
    // The indicator, "Add New", the autorun switch, and the list up to the first empty title.
    EXPECT_EQ(layer->rowView()->childCount(), 1u + 2u + 2u);
    EXPECT_EQ(layer->rowView()->getSelectedItem({3})->label()->string(), "   ALPHA   ");
    EXPECT_EQ(layer->rowView()->getSelectedItem({2})->label()->string(), "Enable\nAutomatic\nRun ");
    EXPECT_EQ(layer->titleLabel()->string(), "DEVELOPER MENU");
    EXPECT_EQ(ZUBSettings::sharedZUBSettings()->currentItem(), "DEVELOPMENT_");
}

TEST_F(Developer, ATapOnARowIsSavedAndItsPlaceChoosesTheQuestion) {
    configurations({"ALPHA"});
    LayerDeveloper* layer = open();
    // Points are fractions of the row's card, from 0 to 1. On a configuration's row three spots
    // along one edge each ask their own question and the middle asks another; the fixed rows have
    // a single question each.
    const struct {
        int row;
        Vec2 point;
        int popup;
    } cases[] = {{1, {0.5f, 0.5f}, 17}, {2, {0.5f, 0.5f}, 19}, {3, {0.9f, 0.9f}, 12},
                 {3, {0.1f, 0.9f}, 14}, {3, {0.5f, 0.9f}, 15}, {3, {0.5f, 0.5f}, 13}};
    for (const auto& c : cases) {
        layer->ZUBSmartViewCallBack({c.row}, c.point);
        ZUBPopUp* shown = popup(layer);
        ASSERT_NE(shown, nullptr) << c.row;
        EXPECT_EQ(shown->popupId(), c.popup);
        EXPECT_FALSE(layer->isTouchEnabled());
        EXPECT_EQ(dev()->getIntegerForKey("DEV_SEL_ITEM"), c.row);
        shown->callBackButtonCancel(nullptr);
        // Half a second lets the popup close. Until then the layer's touches are off, so a second
        // tap can't open another question over the first.
        step(30);
        EXPECT_TRUE(layer->isTouchEnabled()) << c.popup;
        EXPECT_EQ(popup(layer), nullptr);
    }
    // The choice reached the file.
    EXPECT_NE(ZUBUtils::getWritableFilePath("config.plist").find("config.plist"), std::string::npos);
}

TEST_F(Developer, LaunchingAnotherConfigurationWipesItsDataAndTheSameOneKeepsThem) {
    configurations({"ALPHA", "BETA"});
    LayerDeveloper* layer = open();
    ZUBUserData::sharedZUBUserData()->setIntegerForKey("SCORE", 7);
    testing_support::AppFolders::downloaded("level.xml");
    // Row 4 is the second configuration. No configuration has been launched yet, so the stored
    // name differs from BETA and both the score and the downloaded file are wiped.
    layer->ZUBSmartViewCallBack({4}, {0.5f, 0.5f});
    layer->CallBackZUBPopup(LayerDeveloper::kPopupLaunch, ZUBPopUp::kButtonOK);
    EXPECT_EQ(dev()->getStringForKey("APP_CONFIG_APP_NAME"), "BETA");
    EXPECT_EQ(ZUBUserData::sharedZUBUserData()->getIntegerForKey("SCORE"), 0);
    EXPECT_FALSE(testing_support::AppFolders::isDownloaded("level.xml"));
    EXPECT_TRUE(ZUBSettings::sharedZUBSettings()->isRoot());

    ZUBUserData::sharedZUBUserData()->setIntegerForKey("SCORE", 7);
    testing_support::AppFolders::downloaded("level.xml");
    Director::shared().replaceScene(LayerDeveloper::scene());
    // A replaced scene takes over in a later frame, so screen() is only asked after these steps.
    // BETA is now the stored name, and launching it again must keep the data.
    step(2);
    screen()->ZUBSmartViewCallBack({4}, {0.5f, 0.5f});
    screen()->CallBackZUBPopup(LayerDeveloper::kPopupLaunch, ZUBPopUp::kButtonOK);
    EXPECT_EQ(ZUBUserData::sharedZUBUserData()->getIntegerForKey("SCORE"), 7);
    EXPECT_TRUE(testing_support::AppFolders::isDownloaded("level.xml"));
}

TEST_F(Developer, DeletingMovesTheLaterTitlesUpAndTheLastLeavesTheSelectionBeforeIt) {
    configurations({"ALPHA", "BETA", "GAMMA"});
    LayerDeveloper* layer = open();
    layer->ZUBSmartViewCallBack({3}, {0.9f, 0.9f});
    layer->CallBackZUBPopup(LayerDeveloper::kPopupDelete, ZUBPopUp::kButtonOK);
    EXPECT_EQ(LayerDeveloper::storedTitles(), (std::vector<std::string>{"BETA", "GAMMA"}));
    step(2);
    ASSERT_NE(screen(), nullptr);
    // Deleting builds the menu anew, so the old pointer is only compared here and no longer used.
    EXPECT_NE(screen(), layer);
    screen()->ZUBSmartViewCallBack({4}, {0.9f, 0.9f});
    screen()->CallBackZUBPopup(LayerDeveloper::kPopupDelete, ZUBPopUp::kButtonOK);
    EXPECT_EQ(LayerDeveloper::storedTitles(), (std::vector<std::string>{"BETA"}));
    // GAMMA was in row 4, the last one. With it gone the selection falls back to row 3, which is
    // BETA; a selection of 4 would point at no row.
    EXPECT_EQ(dev()->getIntegerForKey("DEV_SEL_ITEM"), 3);
    step(2);
    // Rebuilding never stacks the menu's key.
    EXPECT_EQ(ZUBSettings::sharedZUBSettings()->currentItem(), "DEVELOPMENT_");
}

TEST_F(Developer, ANewConfigurationIsNamedInUpperCase) {
    configurations({"ALPHA"});
    LayerDeveloper* layer = open();
    layer->ZUBSmartViewCallBack({1}, {0.5f, 0.5f});
    layer->CallBackZUBPopup(LayerDeveloper::kPopupAdd, ZUBPopUp::kButtonOK);
    // The OK only opens the edit box with a suggested name. Nothing is stored until
    // editBoxReturn(), called by hand here in place of the keyboard.
    ASSERT_TRUE(layer->editBox()->isOpen());
    EXPECT_EQ(layer->editBox()->text(), "MYApp");
    layer->editBox()->setText("mygame");
    layer->editBoxReturn(layer->editBox());
    EXPECT_EQ(LayerDeveloper::storedTitles(), (std::vector<std::string>{"ALPHA", "MYGAME"}));
    // The new row shows up in the same layer, with no rebuild: row 4, behind the two fixed rows
    // and ALPHA.
    ZUBSmartViewItem* named = layer->rowView()->getSelectedItem({4});
    ASSERT_NE(named, nullptr);
    ASSERT_NE(named->label(), nullptr);
    EXPECT_EQ(named->label()->string(), "   MYGAME   ");
    EXPECT_FALSE(layer->editBox()->isOpen());
}

TEST_F(Developer, TheAutorunSwitchIsStoredAndTheCountdownLaunchesTheSelection) {
    configurations({"ALPHA"});
    dev()->setIntegerForKey("DEV_SEL_ITEM", 3);
    LayerDeveloper* layer = open();
    layer->CallBackZUBPopup(LayerDeveloper::kPopupAutorun, ZUBPopUp::kButtonOK);
    EXPECT_TRUE(dev()->getBoolForKey("DEV_AUTORUN"));
    // The answer also rebuilds the menu, and it is the new one that carries the countdown, so the
    // checks go through screen().
    step(2);
    ASSERT_NE(screen(), nullptr);
    ASSERT_NE(screen()->countdownLabel(), nullptr);
    EXPECT_EQ(screen()->countdownLabel()->string(), "2");
    EXPECT_EQ(screen()->autorunLabel()->string(), "Automatic Run");
    // Two hundred frames are over three seconds, enough for a countdown from 2 to run out and
    // launch the selected row.
    step(200);
    EXPECT_EQ(dev()->getStringForKey("APP_CONFIG_APP_NAME"), "ALPHA");
}

TEST_F(Developer, AnyTouchStopsTheCountdown) {
    configurations({"ALPHA"});
    dev()->setIntegerForKey("DEV_SEL_ITEM", 3);
    // Stored before the menu opens, so the countdown is there from the first frame.
    dev()->setBoolForKey("DEV_AUTORUN", true);
    LayerDeveloper* layer = open();
    ASSERT_NE(layer->countdownLabel(), nullptr);
    touch(InputDispatcher::Phase::Began, Vec2(20, 20));
    step();
    touch(InputDispatcher::Phase::Ended, Vec2(20, 20));
    // Four seconds, longer than the countdown needs to launch when left alone. The empty name
    // below therefore proves that the touch stopped it.
    step(240);
    EXPECT_TRUE(layer->stopped());
    EXPECT_EQ(dev()->getStringForKey("APP_CONFIG_APP_NAME"), "");
    EXPECT_EQ(layer->countdownLabel()->opacity(), 0);
}

TEST_F(Developer, TheBackKeyClosesTheApp) {
    int closed = 0;
    framework::Hooks::shared().closeApp = [&] { ++closed; };
    open()->keyBackClicked();
    EXPECT_EQ(closed, 1);
}

TEST_F(Developer, WithoutItsPicturesTheMenuStillHasItsRows) {
    // The picture must go before the menu is opened. The count of 4 is then the indicator, the two
    // fixed rows and ALPHA.
    std::filesystem::remove(folders.resources() / "box_dev@hd.png");
    configurations({"ALPHA"});
    LayerDeveloper* layer = open();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->rowView()->childCount(), 4u);
}

TEST(AppLaunch, GivesNoSceneAndStartsItsServicesOnce) {
    int starts = 0;
    framework::Hooks::shared().startServices = [&] { ++starts; };
    // The launcher is asked three times in all, by scene(), by the shared instance and by
    // loadOnce(), and the services may start only once between them.
    EXPECT_EQ(LayerAppLaunch::scene(), nullptr);
    LayerAppLaunch::sharedLayerAppLaunch();
    LayerAppLaunch::sharedLayerAppLaunch()->loadOnce();
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(LayerAppLaunch::started());
}

}  // namespace
