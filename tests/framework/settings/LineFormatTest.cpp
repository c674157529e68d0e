#include "framework/settings/LineFormat.h"

#include <gtest/gtest.h>

#include "framework/utils/ValueScrambler.h"

namespace {

using framework::StringTable;
namespace lineformat = framework::lineformat;

TEST(LineFormatTest, EntriesAreReadFromOneLineEachAndNothingElse) {
    std::string text =
        "<?xml version=\"1.0\"?>\n"
        "<key>A</key><string> spaced &amp; </string>\n"
        "<key>SPLIT</key>\n<string>lost</string>\n"
        "<key>OPEN</key><string>to the end\n"
        "<string>no key</string>\n"
        "</key>BACK<key><string>x</string>\n"
        "<key>A</key><string>later</string><key>B</key>\n"
        "<key>LAST</key><string>no newline";
    EXPECT_EQ(lineformat::parse(text), (StringTable{{"A", "later"}, {"OPEN", "to the end\n"}, {"LAST", "no newline"}}));
}

TEST(LineFormatTest, SettingsPiecesStopAt499BytesAndWholeLinesAreKeptOnRequest) {
    std::string longValue(600, 'v');
    std::string text = "<key>LONG</key><string>" + longValue + "</string>\n" + "<key>NEXT</key><string>n</string>\n";
    // The first piece holds the key and the value's first bytes; the rest of the line is lost.
    auto pieces = lineformat::parse(text);
    ASSERT_EQ(pieces.count("LONG"), 1u);
    EXPECT_EQ(pieces["LONG"], std::string(499 - 23, 'v'));
    EXPECT_EQ(pieces["NEXT"], "n");
    // A second piece that happens to hold a whole entry is an entry of its own.
    std::string hidden = "<key>A</key><string>" + std::string(479, 'a') + "<key>B</key><string>b</string>\n";
    EXPECT_EQ(lineformat::parse(hidden).count("B"), 1u);

    EXPECT_EQ(lineformat::parse(text, 0)["LONG"], longValue);
}

TEST(LineFormatTest, WholeFileDecodingFollowsTheMarker) {
    using framework::encodeValue;
    StringTable encoded{{"ENCODED_XML", "1"},
                        {encodeValue("TITLE"), encodeValue("Harbour")},
                        {encodeValue("ENCODED_SECRET"), encodeValue("kept")}};
    EXPECT_EQ(lineformat::decodeTable(encoded),
              (StringTable{{"ENCODED_XML", "YES"}, {"TITLE", "Harbour"}, {"SECRET", "kept"}}));
    for (const char* off : {"", "0", "false"}) {
        StringTable plain{{"ENCODED_XML", off}, {"TITLE", "Harbour"}};
        EXPECT_EQ(lineformat::decodeTable(plain), plain) << off;
    }
    EXPECT_EQ(lineformat::decodeTable({{"TITLE", "Harbour"}}), (StringTable{{"TITLE", "Harbour"}}));
}

}  // namespace
