/*
 * Pins down the text helpers at their limits and on odd input: splitting, replacing, and turning
 * numbers, character codes and settings text into the values that screens use. The checks go
 * through the static ZUBUtils functions, apart from one direct call to replaceAll. Amounts,
 * colours and truth values run from tables or lists, and those loops stream the input so that a
 * failure names its entry.
 */
#include "framework/utils/Text.h"

#include <gtest/gtest.h>

#include "framework/utils/ZUBUtils.h"

using framework::text::replaceAll;

TEST(Text, SplittingKeepsNonEmptyPartsUpToItsLimits) {
    using Parts = std::vector<std::string>;
    EXPECT_EQ(ZUBUtils::splitString("/ITEM1//ITEM3/x.xml/", "/"), (Parts{"ITEM1", "ITEM3", "x.xml"}));
    // The second argument is a set of separator characters, not one string: the comma, the space
    // and the semicolon each cut.
    EXPECT_EQ(ZUBUtils::splitString("a, b;c", ", ;"), (Parts{"a", "b", "c"}));
    EXPECT_EQ(ZUBUtils::splitString("", "/"), Parts{});
    std::string many;
    // Of 25 parts only the first 19 are kept, 0 to 18; the rest are dropped rather than joined to
    // the last one.
    for (int i = 0; i < 25; ++i) many += std::to_string(i) + "/";
    Parts first = ZUBUtils::splitString(many, "/");
    ASSERT_EQ(first.size(), 19u);
    EXPECT_EQ(first.back(), "18");
    // Only the first 1023 bytes are read.
    std::string longText = std::string(1020, 'a') + "/bbbb";
    // The letters and the slash take 1021 bytes, which leaves two of the 1023 for "bb".
    EXPECT_EQ(ZUBUtils::splitString(longText, "/"), (Parts{std::string(1020, 'a'), "bb"}));
}

TEST(Text, ReplacingEndsAndMatchesASearchFromTheStartEachTime) {
    // replaceString changes the first occurrence only.
    EXPECT_EQ(ZUBUtils::replaceString("a-b-c", "-", "+"), "a+b-c");
    EXPECT_EQ(ZUBUtils::replaceAllString("a-b-c", "-", "+"), "a+b+c");
    // A removal that joins two halves into a new occurrence removes that too.
    EXPECT_EQ(ZUBUtils::replaceAllString("aabb", "ab", ""), "");
    // Each search starts again at the front: "aab" becomes "aba", whose new "ab" then gives "baa".
    // A single forward pass would stop at "aba".
    EXPECT_EQ(ZUBUtils::replaceAllString("aab", "ab", "ba"), "baa");
    // A replacement that holds the search text would never end; it goes on after what it put in.
    EXPECT_EQ(ZUBUtils::replaceAllString("a.a", "a", "aa"), "aa.aa");
    EXPECT_EQ(ZUBUtils::replaceAllString("abc", "", "x"), "abc");
    // Rules that take very long stop at the ceiling with a bounded result.
    std::string swaps = std::string(1000, 'a') + std::string(1000, 'b');
    // Sorting this text fully takes 1000 x 1000 swaps, one for each a and b that must pass each
    // other. A swap keeps the length, so the size is a fair bound wherever the work stops.
    EXPECT_LE(replaceAll(swaps, "ab", "ba").size(), swaps.size());
    // Only the ASCII letters change; the two bytes of the ß pass through untouched.
    EXPECT_EQ(ZUBUtils::upperCaseString("level 3 ß"), "LEVEL 3 ß");
}

TEST(Text, NumbersLettersAndValuesReadAsTheScreensExpect) {
    // The group after the comma is padded, so 1005 reads "1,005". From a million on, the last
    // three digits are cut, not rounded: 1234567 gives "1,234K".
    const std::pair<int, std::string> amounts[] = {{0, "0"},
                                                   {999, "999"},
                                                   {1000, "1,000"},
                                                   {1005, "1,005"},
                                                   {999999, "999,999"},
                                                   {1000000, "1,000K"},
                                                   {1234567, "1,234K"},
                                                   {-5, "-5"}};
    for (const auto& [amount, text] : amounts) EXPECT_EQ(ZUBUtils::amountWithFormat(amount), text) << amount;

    // With 1, codes 0xE0 to 0xFA become the byte D7 followed by the code less 0x50, so 0xE0 gives
    // 90 and 0xFA gives AA.
    EXPECT_EQ(ZUBUtils::getCharString(0xE0, 1), "\xD7\x90");  // Hebrew alef
    EXPECT_EQ(ZUBUtils::getCharString(0xFA, 1), "\xD7\xAA");
    EXPECT_EQ(ZUBUtils::getCharString(0xA7, 2), "\xD8\xA7");  // Arabic alef
    // The second argument matters: with 2 the same 0xE0 is not mapped and comes back as one byte.
    EXPECT_EQ(ZUBUtils::getCharString(0xE0, 2), "\xE0");
    EXPECT_EQ(ZUBUtils::getCharString('A', 1), "A");

    // The last part is the blue one, and green is filled only when another part follows it:
    // "10,20" leaves green at 0 and "1,2,3,4" skips the 3. Values above 255 are clamped.
    const std::pair<std::string, engine::Color3B> colours[] = {
        {"255,128,0", {255, 128, 0}}, {"300,20,10", {255, 20, 10}}, {"10,20", {10, 0, 20}},
        {"1,2,3,4", {1, 2, 4}},       {" 7,8,9", {7, 8, 9}},        {"", {0, 0, 0}},
    };
    for (const auto& [text, colour] : colours) EXPECT_EQ(ZUBUtils::stringToColor(text), colour) << text;

    EXPECT_EQ(ZUBUtils::stringToRect("1,2.5,30,40"), engine::Rect(1, 2.5f, 30, 40));
    // Numbers that the text does not supply stay zero.
    EXPECT_EQ(ZUBUtils::stringToRect("1,2"), engine::Rect(1, 2, 0, 0));
    EXPECT_EQ(ZUBUtils::stringToRect("x"), engine::Rect());
    EXPECT_EQ(ZUBUtils::stringToPoint("12.5,-3"), engine::Vec2(12.5f, -3));
    EXPECT_EQ(ZUBUtils::stringToPoint("7"), engine::Vec2(7, 0));

    // Spelling and case are exact: "no" and "FALSE" count as true. Each default is the opposite of
    // the expected result, so falling back to it would fail the check.
    for (const char* no : {"NO", "0", "false"}) EXPECT_FALSE(ZUBUtils::valueToBool(no, true)) << no;
    for (const char* yes : {"YES", "no", "FALSE", "1"}) EXPECT_TRUE(ZUBUtils::valueToBool(yes, false)) << yes;
    EXPECT_TRUE(ZUBUtils::valueToBool("", true));
}
