#include <gtest/gtest.h>

#include "framework/data/ZUBUserData.h"
#include "framework/settings/ZUBSettings.h"
#include "framework/utils/ValueScrambler.h"
#include "framework/utils/ZUBUtils.h"
#include "tests/framework/settings/support/StoreFixture.h"

namespace {

class SettingsLoadTest : public testing_support::StoreFixture {
protected:
    // The configuration's writable folder.
    std::string local(const std::string& name) const { return writable("WINDLEHARBOR/" + name); }
    bool exists(const std::string& name) const { return std::filesystem::exists(local(name)); }
};

TEST_F(SettingsLoadTest, FirstStartInstallsTheShippedCopyAndTheDayMovesItAside) {
    writeBundled("OFFLINE/settings.xml", settingsText({{"TITLE", "shipped"}}));
    auto* settings = ZUBSettings::sharedZUBSettings();
    auto* data = ZUBUserData::sharedZUBUserData();
    // The shipped copy is loaded, then moved aside so that today's settings are fetched.
    EXPECT_EQ(settings->valueForKey("TITLE"), "shipped");
    EXPECT_TRUE(data->getBoolForKey("ZUBOFFLINESUP"));
    EXPECT_EQ(data->getStringForKey("ZUBSETTINGSDT_VUD_WINDLEHARBOR"), "2026-02-14");
    EXPECT_FALSE(exists("settings.xml"));
    EXPECT_EQ(readFile(local("settings1.xml")), settingsText({{"TITLE", "shipped"}}));

    // The download failed: the next load falls back on yesterday's copy and moves nothing.
    settings->loadSettings();
    EXPECT_EQ(settings->valueForKey("TITLE"), "shipped");
    EXPECT_TRUE(exists("settings1.xml"));

    // The download arrived; a second load on the same day keeps it.
    writeWritable("WINDLEHARBOR/settings.xml", settingsText({{"TITLE", "fresh"}}));
    settings->loadSettings();
    settings->loadSettings();
    EXPECT_EQ(settings->valueForKey("TITLE"), "fresh");
    EXPECT_TRUE(exists("settings.xml"));

    // The next day moves it aside once.
    engine::Clock::setLocal(2026, 3, 15, 9, 0);
    settings->loadSettings();
    EXPECT_EQ(settings->valueForKey("TITLE"), "fresh");
    EXPECT_FALSE(exists("settings.xml"));
    EXPECT_EQ(readFile(local("settings1.xml")), settingsText({{"TITLE", "fresh"}}));
    EXPECT_EQ(data->getStringForKey("ZUBSETTINGSDT_VUD_WINDLEHARBOR"), "2026-02-15");
}

TEST_F(SettingsLoadTest, NothingAnywhereGivesAnEmptyTableAndEveryDefault) {
    auto* settings = ZUBSettings::sharedZUBSettings();
    EXPECT_TRUE(settings->table().empty());
    EXPECT_EQ(settings->integerForKey("ITEMS_COUNT", 3), 3);
    EXPECT_EQ(settings->valueForKey("TITLE", "none"), "none");
}

TEST_F(SettingsLoadTest, EncodedFilesAndSingleItemAppsLoad) {
    writeBundled("settings.xml",
                 settingsText({{"ENCODED_XML", "YES"},
                               {framework::encodeValue("ITEMS_COUNT"), framework::encodeValue("1")},
                               {framework::encodeValue("ENCODED_TITLE"), framework::encodeValue("T")}}));
    auto* settings = ZUBSettings::sharedZUBSettings();
    EXPECT_EQ(settings->valueForKey("TITLE"), "T");
    EXPECT_EQ(settings->table().at("ENCODED_XML"), "YES");
    EXPECT_EQ(settings->getCurrentItemTree(), std::vector<std::string>{"ITEM1"});
    EXPECT_TRUE(settings->isRoot());
    EXPECT_EQ(settings->currentItem(), "ITEM1_");
    settings->addkeyitem("ITEM4");
    EXPECT_FALSE(settings->isRoot());
}

TEST_F(SettingsLoadTest, ASubAppLoadsItsOwnConfigurationAndTheLauncherComesBack) {
    writeBundled("settings.xml", settingsText({{"TITLE", "launcher"}}));
    writeBundled("QUIZ/settings.xml", settingsText({{"TITLE", "quiz"}}));
    EXPECT_EQ(ZUBSettings::sharedZUBSettings()->valueForKey("TITLE"), "launcher");
    ZUBUtils::pushForceAppConfig("VUD", "QUIZ");
    EXPECT_EQ(ZUBSettings::pushSharedZUBSettings()->valueForKey("TITLE"), "quiz");
    EXPECT_EQ(ZUBSettings::rootValueForKey("TITLE"), "launcher");
    ZUBSettings::popSharedZUBSettings();
    ZUBUtils::popForceAppConfig();
    EXPECT_EQ(ZUBSettings::sharedZUBSettings()->valueForKey("TITLE"), "launcher");
}

}  // namespace
