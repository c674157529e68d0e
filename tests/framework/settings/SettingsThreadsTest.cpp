// The host's queries read settings from other threads while the render thread reloads and swaps instances.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "framework/settings/ZUBSettings.h"
#include "framework/utils/ZUBUtils.h"
#include "tests/framework/settings/support/StoreFixture.h"

namespace {

class SettingsThreadsTest : public testing_support::StoreFixture {};

TEST_F(SettingsThreadsTest, QueriesFromOtherThreadsSeeWholeTablesWhileTheRenderThreadSwaps) {
    writeBundled("settings.xml", settingsText({{"TITLE", "launcher"}, {"PRICE", "100"}, {"LABEL", "@@TITLE@@!"}}));
    writeBundled("QUIZ/settings.xml", settingsText({{"TITLE", "quiz"}, {"PRICE", "100"}, {"LABEL", "@@TITLE@@!"}}));
    ZUBSettings::sharedZUBSettings();

    std::atomic<bool> done{false};
    std::atomic<int> odd{0};
    std::vector<std::thread> readers;
    for (int i = 0; i < 3; ++i) {
        readers.emplace_back([&] {
            while (!done) {
                std::string label;
                {
                    // Fetching the current instance and reading it is one step for another thread.
                    std::lock_guard guard(ZUBSettings::lock());
                    label = ZUBSettings::sharedZUBSettings()->valueForKey("LABEL");
                }
                if (label != "launcher!" && label != "quiz!") ++odd;
                if (ZUBSettings::rootIntegerForKey("PRICE") != 100) ++odd;
                ZUBSettings::rootValueForKey("TITLE");
            }
        });
    }
    for (int round = 0; round < 200; ++round) {
        ZUBUtils::pushForceAppConfig("VUD", "QUIZ");
        ZUBSettings::pushSharedZUBSettings();
        ZUBSettings::sharedZUBSettings()->addkeyitem("ITEM1");
        ZUBSettings::popSharedZUBSettings();
        ZUBUtils::popForceAppConfig();
        ZUBSettings::sharedZUBSettings()->loadSettings();
    }
    done = true;
    for (auto& reader : readers) reader.join();
    EXPECT_EQ(odd, 0);
}

}  // namespace
