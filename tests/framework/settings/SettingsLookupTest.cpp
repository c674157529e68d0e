#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "framework/settings/LeadingNumber.h"
#include "framework/settings/ZUBSettings.h"
#include "framework/utils/ValueScrambler.h"
#include "tests/framework/settings/support/StoreFixture.h"

namespace {

class SettingsLookupTest : public testing_support::StoreFixture {
protected:
    ZUBSettings& with(framework::StringTable table) {
        auto* settings = ZUBSettings::sharedZUBSettings();
        settings->setTable(std::move(table));
        return *settings;
    }
};

TEST_F(SettingsLookupTest, PlatformKeyWinsOverPlainWhichWinsOverEncoded) {
    struct Case {
        framework::StringTable table;
        std::string expected;
    };
    const Case cases[] = {
        {{}, "default"},
        {{{"ANDROID_TITLE", "platform"}}, "platform"},
        {{{"TITLE", "plain"}, {"ANDROID_TITLE", "platform"}}, "platform"},
        {{{"TITLE", "plain"}, {"ENCODED_TITLE", framework::encodeValue("encoded")}}, "plain"},
        {{{"ENCODED_TITLE", framework::encodeValue("encoded")}}, "encoded"},
        {{{"TITLE", "plain"}, {"ENCODED_ANDROID_TITLE", framework::encodeValue("platform, encoded")}},
         "platform, encoded"},
    };
    for (const auto& c : cases) EXPECT_EQ(with(c.table).valueForKey("TITLE", "default"), c.expected);
    // An encoded key read by its own name is decoded.
    EXPECT_EQ(with({{"ENCODED_TITLE", framework::encodeValue("x")}}).valueForKey("ENCODED_TITLE"), "x");
}

TEST_F(SettingsLookupTest, VariablesAreReplacedThreeTimesAndNest) {
    auto& settings = with({{"B", "1"},
                           {"C", "2"},
                           {"D", "3"},
                           {"E", "4"},
                           {"NESTED", "[@@B@@@@C@@]"},
                           {"TWO", "x@@B@@y@@C@@z"},
                           {"FOUR", "@@B@@@@C@@@@D@@@@E@@"},
                           {"INNER", "<@@NESTED@@>"},
                           {"UNKNOWN", "a@@NOPE@@b"},
                           {"OPEN", "a@@B"}});
    EXPECT_EQ(settings.valueForKey("TWO"), "x1y2z");
    EXPECT_EQ(settings.valueForKey("FOUR"), "123@@E@@");
    EXPECT_EQ(settings.valueForKey("INNER"), "<[12]>");
    EXPECT_EQ(settings.valueForKey("UNKNOWN"), "ab");
    EXPECT_EQ(settings.valueForKey("OPEN"), "a@@B");
}

TEST_F(SettingsLookupTest, CircularAndExplodingVariablesResolveInBoundedTimeAndSize) {
    auto& settings = with({{"SELF", "@@SELF@@"},
                           {"PING", "ping@@PONG@@"},
                           {"PONG", "pong@@PING@@"},
                           {"GROW", "@@GROW@@@@GROW@@@@GROW@@0123456789abcdefghijklmnopqrstuvwxyz"}});
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(settings.valueForKey("SELF"), "");
    std::string pingPong = settings.valueForKey("PING");
    EXPECT_TRUE(pingPong.starts_with("pingpongping"));
    EXPECT_LT(pingPong.size(), 100u);
    EXPECT_LE(settings.valueForKey("GROW").size(), 64u * 1024);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST_F(SettingsLookupTest, TypedGettersReadLeadingNumbersAndTheTwoBooleanRules) {
    auto& settings = with({{"INT", "42px"},
                           {"NEG", "-7"},
                           {"WORD", "abc"},
                           {"HUGE", "99999999999999999999"},
                           {"REAL", "0.75x"},
                           {"EMPTY", ""},
                           {"COLOR", "300,20,10"},
                           {"POINT", "12.5,-3"}});
    EXPECT_EQ(settings.integerForKey("INT", 5), 42);
    EXPECT_EQ(settings.integerForKey("NEG"), -7);
    EXPECT_EQ(settings.integerForKey("WORD", 5), 0);
    EXPECT_EQ(settings.integerForKey("HUGE"), INT32_MAX);
    EXPECT_EQ(settings.integerForKey("EMPTY", 5), 5);
    EXPECT_FLOAT_EQ(settings.floatForKey("REAL", 2), 0.75f);
    EXPECT_FLOAT_EQ(settings.floatForKey("MISSING", 2), 2);
    EXPECT_EQ(settings.colorForKey("COLOR"), (engine::Color3B{255, 20, 10}));
    EXPECT_EQ(settings.colorForKey("EMPTY", engine::Color3B::black()), engine::Color3B::black());
    EXPECT_FLOAT_EQ(settings.pointForKey("POINT").x, 12.5f);
    EXPECT_FLOAT_EQ(settings.pointForKey("POINT").y, -3);

    const std::pair<std::string, bool> booleans[] = {{"NO", false},   {"0", false}, {"false", false},
                                                     {"FALSE", true}, {"no", true}, {"YES", true}};
    for (const auto& [text, expected] : booleans) {
        with({{"FLAG", text}});
        EXPECT_EQ(ZUBSettings::sharedZUBSettings()->boolForKey("FLAG", !expected), expected) << text;
    }
    with({{"FLAG", ""}});
    EXPECT_TRUE(ZUBSettings::sharedZUBSettings()->boolForKey("FLAG", true));
}

TEST(WholeNumber, AHugeOrBrokenRealClampsToAnIntInsteadOfOverflowing) {
    const std::pair<double, int> cases[] = {
        {2.9, 2},          {-2.9, -2},           {1e30, INT32_MAX}, {-1e30, INT32_MIN}, {9999999999.0, INT32_MAX},
        {std::nan(""), 0}, {HUGE_VAL, INT32_MAX}};
    for (const auto& [value, expected] : cases) EXPECT_EQ(framework::wholeNumber(value), expected) << value;
}

TEST_F(SettingsLookupTest, MenuItemPathBuildsItemKeysAndPaths) {
    auto& settings = with({{"ITEM1_ITEM3_TITLE", "inner"}, {"ITEM1_TITLE", "outer"}, {"APP_TYPE_CAPITAL", "COPTER"}});
    EXPECT_EQ(settings.currentItem(), "");
    EXPECT_EQ(settings.currentItemKey("SELECTION_IDX"), "SELECTION_IDX");
    settings.addkeyitem("ITEM1");
    settings.addkeyitem("ITEM3");
    EXPECT_EQ(settings.currentItem(), "ITEM1_ITEM3_");
    EXPECT_EQ(settings.parentItemKey("K"), "ITEM1_K");
    EXPECT_EQ(settings.currentItemPath(), "ITEM1/ITEM3/");
    EXPECT_EQ(settings.currentItemFolder(), "ITEM1/");
    EXPECT_EQ(settings.currentItemPathXML(), "ITEM1/ITEM3.xml");
    EXPECT_EQ(settings.menuValueForKey("TITLE"), "inner");
    EXPECT_EQ(settings.parentMenuValueForKey("TITLE"), "outer");
    EXPECT_FALSE(settings.isRoot());
    settings.removeLastkeyitem();
    settings.removeLastkeyitem();
    settings.removeLastkeyitem();  // nothing left to drop
    EXPECT_TRUE(settings.isRoot());

    // Paths far beyond the short buffers of old are built whole.
    std::string longKey(150, 'K');
    settings.addkeyitem(longKey);
    EXPECT_EQ(settings.currentItemKey(longKey), longKey + "_" + longKey);

    EXPECT_EQ(settings.appTypeKey("SPEED"), "COPTER_SPEED");
    EXPECT_EQ(settings.platformAppTypeKey("SPEED"), "ANDROID_COPTER_SPEED");
    EXPECT_EQ(ZUBSettings::keySelection(2, 7), "ITEM2_7");
    EXPECT_EQ(ZUBSettings::keySelection(7), "ITEM7");
}

TEST_F(SettingsLookupTest, FilesListTakesFilenameKeysWithoutPatterns) {
    auto& settings = with({{"BG_FILENAME", "bg.png"},
                           {"ITEM%d_ICON_FILENAME", "icon.png"},
                           {"FRAMES_FILENAME", "frame_%02d.png"},
                           {"MUSIC_FILENAME", "@@DIR@@/music.mp3"},
                           {"DIR", "sounds"},
                           {"LEVEL_FILENAME", "@@PATTERN@@"},  // a pattern once resolved
                           {"PATTERN", "level_%d.xml"},
                           {"ENCODED_STEP_FILENAME", framework::encodeValue("step_%d.png")},
                           {"EMPTY_FILENAME", "@@NOTHING@@"},
                           {"TITLE", "not a file"}});
    EXPECT_EQ(settings.getAllFilesList(), (std::vector<std::string>{"bg.png", "icon.png", "sounds/music.mp3"}));
}

TEST_F(SettingsLookupTest, SubAppInstancesStackAndTheRootFamilyReadsTheLauncher) {
    with({{"COINS_PRICE", "100"}, {"TITLE", "launcher"}});
    EXPECT_TRUE(ZUBSettings::isAppRoot());
    auto* sub = ZUBSettings::pushSharedZUBSettings();
    sub->setTable({{"TITLE", "sub-app"}});
    EXPECT_FALSE(ZUBSettings::isAppRoot());
    EXPECT_EQ(ZUBSettings::sharedZUBSettings()->valueForKey("TITLE"), "sub-app");
    EXPECT_EQ(ZUBSettings::rootValueForKey("TITLE"), "launcher");
    EXPECT_EQ(ZUBSettings::rootIntegerForKey("COINS_PRICE"), 100);
    ZUBSettings::popSharedZUBSettings();
    EXPECT_TRUE(ZUBSettings::isAppRoot());
    EXPECT_EQ(ZUBSettings::sharedZUBSettings()->valueForKey("TITLE"), "launcher");
    ZUBSettings::popSharedZUBSettings();  // nothing suspended: no change
    EXPECT_EQ(ZUBSettings::sharedZUBSettings()->valueForKey("TITLE"), "launcher");
}

}  // namespace
