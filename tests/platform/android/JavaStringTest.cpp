// Text crossing JNI must survive what modified UTF-8 gets wrong: NUL, characters beyond the basic plane, and
// bytes that are not UTF-8 at all. A real VM in the test process does the Java side.
#include <gtest/gtest.h>
#include <jni.h>

#include <string>
#include <vector>

#include "platform/android/JavaString.h"

// The sanitizer options that a VM needs come with JavaHost.cpp, linked into the same suite.

namespace {

class JavaStringTest : public ::testing::Test {
protected:
    void SetUp() override {
        // -Xrs keeps the VM's hands off the signals that the sanitizers use.
        JavaVMOption options[] = {{const_cast<char*>("-Xrs"), nullptr},
                                  {const_cast<char*>("-XX:+UseSerialGC"), nullptr}};
        JavaVMInitArgs args{.version = JNI_VERSION_1_8, .nOptions = 2, .options = options, .ignoreUnrecognized = 0};
        ASSERT_EQ(JNI_CreateJavaVM(&vm_, reinterpret_cast<void**>(&env_), &args), JNI_OK);
    }

    std::vector<jchar> units(jstring text) {
        std::vector<jchar> result(env_->GetStringLength(text));
        env_->GetStringRegion(text, 0, static_cast<jsize>(result.size()), result.data());
        return result;
    }

    JavaVM* vm_ = nullptr;
    JNIEnv* env_ = nullptr;
};

TEST_F(JavaStringTest, TextSurvivesTheRoundTrip) {
    const std::string samples[] = {"",
                                   "plain",
                                   "שלום עולם",
                                   std::string("nul\0inside", 10),
                                   "emoji \xF0\x9F\x8E\x88 !",
                                   "\xE2\x82\xAC\xF0\x90\x8D\x88"};
    for (const std::string& sample : samples) {
        jstring java = platform::toJava(env_, sample);
        ASSERT_NE(java, nullptr);
        EXPECT_EQ(platform::fromJava(env_, java), sample);
        env_->DeleteLocalRef(java);
    }
}

TEST_F(JavaStringTest, JavaSeesRealCharacters) {
    jstring balloon = platform::toJava(env_, "\xF0\x9F\x8E\x88");
    EXPECT_EQ(units(balloon), (std::vector<jchar>{0xD83C, 0xDF88}));
    jstring nul = platform::toJava(env_, std::string("a\0b", 3));
    EXPECT_EQ(units(nul), (std::vector<jchar>{'a', 0, 'b'}));
}

TEST_F(JavaStringTest, BrokenTextBecomesReplacementCharacters) {
    struct Case {
        std::string bytes;
        std::vector<jchar> expected;
    };
    const Case cases[] = {
        {"a\xFF"
         "b",
         {'a', 0xFFFD, 'b'}},                        // never a UTF-8 byte
        {"\xE2\x82", {0xFFFD, 0xFFFD}},              // cut short
        {"\xC0\xAF", {0xFFFD, 0xFFFD}},              // an overlong slash
        {"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},  // a lone surrogate, as modified UTF-8 would write it
    };
    for (const Case& c : cases) EXPECT_EQ(units(platform::toJava(env_, c.bytes)), c.expected) << c.bytes;

    const jchar lone[] = {'x', 0xDC00, 'y'};
    EXPECT_EQ(platform::fromJava(env_, env_->NewString(lone, 3)), "x\xEF\xBF\xBDy");
}

TEST_F(JavaStringTest, NullIsEmpty) {
    EXPECT_EQ(platform::fromJava(env_, nullptr), "");
}

}  // namespace
