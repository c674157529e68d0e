#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "framework/utils/ZUBUtils.h"

// Each test runs in a process of its own, so each sees the first read of its run.
TEST(Language, TheDevicesLanguageIsReadOnceAsTheAppsCode) {
    engine::Application::setDeviceLanguage("ko");
    EXPECT_EQ(ZUBUtils::getCurrentLanguage(), "KR");
    engine::Application::setDeviceLanguage("fr");
    EXPECT_EQ(ZUBUtils::getCurrentLanguage(), "KR");
}

TEST(Language, ALanguageWithoutContentOfItsOwnIsEnglish) {
    engine::Application::setDeviceLanguage("he");
    EXPECT_EQ(ZUBUtils::getCurrentLanguage(), "EN");
}
