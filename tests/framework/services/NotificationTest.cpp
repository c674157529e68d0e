#include <gtest/gtest.h>

#include <cstdlib>

#include "framework/app/Hooks.h"
#include "framework/services/ZUBLinkManager.h"
#include "framework/services/ZUBNotificationManager.h"
#include "framework/settings/ZUBSettings.h"
#include "tests/framework/AppFolders.h"
#include "tests/support/LogCapture.h"

namespace {

using Reminder = ZUBNotificationManager::Reminder;

class NotificationTest : public ::testing::Test {
protected:
    testing_support::AppFolders folders;
};

TEST_F(NotificationTest, ThePlanTakesCluesOnlyForFarRemindersWithAnAnswer) {
    struct Case {
        const char* name;
        framework::StringTable settings;
        std::string answer;
        std::vector<std::pair<int, std::string>> plan;
    };
    const framework::StringTable base = {{"NOTIFICATIONS_ACTIVE", "YES"},
                                         {"NOTIFICATION_HOURS1", "24"},
                                         {"NOTIFICATION_HOURS2", "72"},
                                         {"NOTIFICATION_MESSAGE1", "Come back"},
                                         {"NOTIFICATION_MESSAGE2", "It starts with @ANSWER_FIRST_CHARACTER@"},
                                         {"NOTIFICATION_WITH_CLUES_MIN_HOURS", "48"}};
    auto with = [&](framework::StringTable changes) {
        framework::StringTable table = base;
        for (auto& [key, value] : changes) table[key] = value;
        return table;
    };
    const Case cases[] = {
        {"far clue", base, "HARBOUR", {{24, "Come back"}, {72, "It starts with H"}}},
        {"no minimum",
         with({{"NOTIFICATION_WITH_CLUES_MIN_HOURS", "0"}}),
         "HARBOUR",
         {{24, "Come back"}, {72, "Come back"}}},
        {"no answer", base, "", {{24, "Come back"}, {72, "Come back"}}},
        {"minimum reached exactly",
         with({{"NOTIFICATION_WITH_CLUES_MIN_HOURS", "24"}}),
         "Ωmega",
         {{24, "It starts with Ω"}, {72, "It starts with Ω"}}},
        {"hours end at the first 0",
         with({{"NOTIFICATION_HOURS2", "0"}, {"NOTIFICATION_HOURS3", "48"}}),
         "",
         {{24, "Come back"}}},
        {"messages end at the first empty one",
         with({{"NOTIFICATION_MESSAGE1", ""}, {"NOTIFICATION_MESSAGE2", "Come back"}}),
         "HARBOUR",
         {}},
        {"no plain message: near reminders are left out",
         with({{"NOTIFICATION_MESSAGE1", "@ANSWER@ or @ANSWER_FIRST_CHARACTER@? @ANSWER@"},
               {"NOTIFICATION_MESSAGE2", ""}}),
         "HARBOUR",
         {{72, "HARBOUR or H? @ANSWER@"}}},
        {"switched off", with({{"NOTIFICATIONS_ACTIVE", "NO"}}), "HARBOUR", {}},
        {"no hours", with({{"NOTIFICATION_HOURS1", ""}}), "HARBOUR", {}},
    };
    auto* notifications = SharedZUBNotificationManager();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZUBSettings::sharedZUBSettings()->setTable(c.settings);
        notifications->setAnswer(c.answer);
        std::vector<std::pair<int, std::string>> plan;
        for (const Reminder& reminder : notifications->planAlerts())
            plan.emplace_back(reminder.hours, reminder.message);
        EXPECT_EQ(plan, c.plan);
    }
}

TEST_F(NotificationTest, EachReminderDrawsItsMessageAndCarriesTheSound) {
    ZUBSettings::sharedZUBSettings()->setTable({{"NOTIFICATIONS_ACTIVE", "YES"},
                                                {"NOTIFICATION_HOURS1", "6"},
                                                {"NOTIFICATION_HOURS2", "12"},
                                                {"NOTIFICATION_HOURS3", "24"},
                                                {"NOTIFICATION_MESSAGE1", "first"},
                                                {"NOTIFICATION_MESSAGE2", "second"},
                                                {"NOTIFICATION_MESSAGE3", "third"},
                                                {"NOTIFICATION_SOUND_FILENAME", "bell.mp3"}});
    srand48(42);
    std::vector<Reminder> expected;
    const char* messages[] = {"first", "second", "third"};
    for (int hours : {6, 12, 24}) {
        const double figure = static_cast<double>(lrand48() % 1000) / 1000;
        expected.push_back({hours, messages[static_cast<int>(figure * 3)], "bell.mp3", "Open App"});
    }
    srand48(42);
    EXPECT_EQ(SharedZUBNotificationManager()->planAlerts(), expected);
}

TEST_F(NotificationTest, ALinkGoesToTheHostAndIsAlwaysTakenAsOpened) {
    auto* links = SharedZUBLinkManager();
    {
        testing_support::LogCapture log;
        EXPECT_TRUE(links->openURL("https://example.org/"));
        EXPECT_EQ(log.count("no browser"), 1);
    }
    std::vector<std::string> opened;
    framework::Hooks::shared().openUrl = [&](const std::string& url) { opened.push_back(url); };
    EXPECT_TRUE(links->openURL("https://example.org/help"));
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/help"});
}

}  // namespace
