#include <gtest/gtest.h>

#include "framework/utils/QVNDecoderAndEncoder.h"
#include "framework/utils/ValueScrambler.h"

namespace {

TEST(ValueScramblerTest, RoundTripsEveryByteAndUpperCaseLettersOnly) {
    std::string everyByte;
    for (int i = 1; i < 256; ++i) everyByte += static_cast<char>(i);
    for (const std::string& text : {std::string(), std::string("Windleharbor"), std::string(1, '\0'), everyByte}) {
        std::string scrambled = framework::encodeValue(text);
        for (char c : scrambled) ASSERT_TRUE(c >= 'A' && c <= 'Z') << int(c);
        EXPECT_GE(scrambled.size(), 2 + 2 * text.size());
        // Backslash and n are the one pair that decoding turns into a line break.
        std::string expected = text;
        if (auto at = expected.find("\\n"); at != expected.npos) expected.replace(at, 2, "\n");
        EXPECT_EQ(framework::decodeValue(scrambled), expected);
    }
}

TEST(ValueScramblerTest, SameTextScramblesDifferentlyAndHexFormIsLengthThenBytes) {
    EXPECT_EQ(framework::convertToHex("Az"), "02417A");
    EXPECT_EQ(framework::convertToHex(""), "00");
    std::string first = framework::encodeValue("coins");
    std::string second;
    for (int i = 0; i < 20 && (second.empty() || second == first); ++i) second = framework::encodeValue("coins");
    EXPECT_NE(first, second);
    EXPECT_EQ(framework::decodeValue(first), framework::decodeValue(second));
    EXPECT_EQ(framework::decodeValue(framework::encodeValue("a\\nb")), "a\nb");
}

TEST(ValueScramblerTest, DecodingStopsAtTheEndOfItsInput) {
    std::string scrambled = framework::encodeValue("truncated");
    // The count says nine bytes; only three pairs are left.
    EXPECT_EQ(framework::decodeValue(std::string_view(scrambled).substr(0, 8)), "tru");
    EXPECT_EQ(framework::decodeValue(std::string_view(scrambled).substr(0, 9)), "tru");
    EXPECT_EQ(framework::decodeValue(""), "");
    EXPECT_EQ(framework::decodeValue("K"), "");
    EXPECT_EQ(framework::decodeValue("lowercase and digits 123"), "");
}

TEST(DictionaryScramblerTest, TextsComeBackAndScrambledLengthsFollowTheBlocks) {
    QVNDecoderAndEncoder scrambler;
    const std::pair<std::string, std::size_t> cases[] = {{"", 1}, {"a", 11}, {"abcde", 11}, {"0123456789", 21}};
    for (const auto& [text, scrambledLength] : cases) {
        std::string scrambled = scrambler.decodeValue(text);
        EXPECT_EQ(scrambled.size(), scrambledLength) << text;
        ASSERT_FALSE(scrambled.empty());
        EXPECT_EQ((scrambled.back() - '0') % 2, 0);
        EXPECT_EQ(scrambler.encodeValue(scrambled), text);
    }
}

TEST(DictionaryScramblerTest, ContainersComeBackEqualKeysIncludedAndOtherKindsAreDropped) {
    QVNDecoderAndEncoder scrambler;
    engine::Value original(engine::ValueDictionary{
        {"title", "Harbour"},
        {"levels", engine::ValueArray{"one", "two", engine::ValueDictionary{{"deep", "three"}}}},
        {"nested", engine::ValueDictionary{{"key", "value"}}},
    });
    engine::Value scrambled = scrambler.decodeDicyionary(original);
    EXPECT_NE(scrambled, original);
    EXPECT_EQ(scrambled.dictionary().count("title"), 0u);
    EXPECT_EQ(scrambler.encodeDictionary(scrambled), original);

    engine::Value mixed(engine::ValueDictionary{{"kept", "text"}, {"number", 5}, {"flag", true}});
    EXPECT_EQ(scrambler.encodeDictionary(scrambler.decodeDicyionary(mixed)),
              engine::Value(engine::ValueDictionary{{"kept", "text"}}));
    EXPECT_EQ(scrambler.encodeArray(scrambler.decodeArray(engine::ValueArray{"a", 1, engine::Value(), "b"})),
              engine::Value(engine::ValueArray{"a", "b"}));
}

TEST(DictionaryScramblerTest, RestoringAnyTextStaysWithinIt) {
    QVNDecoderAndEncoder scrambler;
    for (const std::string& text :
         {std::string("x"), std::string("abc7"), std::string(13, 'z') + "9", std::string(20, 'q'), std::string("0")})
        EXPECT_LE(scrambler.encodeValue(text).size(), text.size());
}

}  // namespace
