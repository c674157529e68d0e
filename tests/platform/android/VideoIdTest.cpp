// A video id names the thumbnail's file and address: only the id's own characters pass, and no view is made
// for any other.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/Node.h"
#include "platform/android/QVNYouTubeAndroid.h"

namespace {

TEST(VideoIdTest, OnlyAnIdsOwnCharactersMakeAView) {
    for (const char* safe : {"dQw4w9WgXcQ", "a-b_C9"}) EXPECT_TRUE(QVNYouTubeAndroid::isSafeVideoId(safe)) << safe;
    for (const char* hostile : {"", "../../settings", "a/b", "id?x=1", "id#top", "id%2F", "id@evil.example", "a b",
                                "\xC3\xA9", "x\nHost: other"}) {
        EXPECT_FALSE(QVNYouTubeAndroid::isSafeVideoId(hostile)) << hostile;
    }
    EXPECT_FALSE(QVNYouTubeAndroid::isSafeVideoId(std::string(65, 'a')));

    engine::Node* owner = engine::Node::create();
    EXPECT_EQ(QVNYouTubeAndroid::create("../config", 0.4f, owner), nullptr);
    EXPECT_TRUE(owner->children().empty());
    EXPECT_EQ(QVNYouTubeAndroid::liveInstances(), 0);

    QVNYouTubeAndroid::setThumbnailHost("http://127.0.0.1:1");
    EXPECT_EQ(QVNYouTubeAndroid::thumbnailUrl("abc_-9"), "http://127.0.0.1:1/vi/abc_-9/0.jpg");
}

}  // namespace
