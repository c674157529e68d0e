/*
 * Checks that property list text turns into a tree of values, that broken or oversized text is
 * turned down as a whole, and that written values read back equal. Parsing takes the text and a
 * name for the log; a failure gives an empty result and one log line carrying that name. Loading
 * by file name goes through the resource folders set on the shared FileUtils first. Log captures
 * are opened just before the calls they judge, since they count lines.
 */
#include "engine/io/PropertyList.h"

#include <gtest/gtest.h>

#include "engine/io/FileUtils.h"
#include "tests/engine/io/TemporaryFolder.h"
#include "tests/support/LogCapture.h"

using namespace engine;

namespace {

// A world file as the level screens read it, with every kind once.
constexpr std::string_view kWorld = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Example//DTD PLIST 1.0//EN" "http://example.com/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
    <key>COLORS</key>
    <array>
        <string>255,0,0</string>
        <string>0,128,255</string>
    </array>
    <key>ARRAY_LEVELS</key>
    <array>
        <dict>
            <key>ROWS</key><integer> 7 </integer>
            <key>COLOMNS</key><integer>-6</integer>
            <key>MAX_STEPS</key><real>12.5</real>
            <key>PUZZLE</key><string>0 1 2 &amp; &lt;3&gt;</string>
            <key>LOCKED</key><false/>
        </dict>
    </array>
    <key>SPACES</key><string>  </string>
    <key>EMPTY</key><string/>
    <key>NAME</key><string><![CDATA[a <raw> name]]></string>
    <key>SHOWN</key><true/>
    <key>CREATED</key><date>2026-01-31T13:30:00Z</date>
    <key>ICON</key><data>
        aGVs
        bG8=
    </data>
    <key>NONE</key><dict/>
</dict>
</plist>
)";

std::string repeated(std::string_view unit, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += unit;
    return text;
}

// Arrays inside one another, to probe the depth limit: nested(2) gives
// <plist><array><array></array></array></plist>.
std::string nested(int depth) {
    std::string text = "<plist>";
    for (int i = 0; i < depth; ++i) text += "<array>";
    for (int i = 0; i < depth; ++i) text += "</array>";
    return text + "</plist>";
}

}  // namespace

TEST(PropertyList, ReadsEveryKindInNestedDictionariesAndArrays) {
    testing_support::LogCapture log;
    auto world = PropertyList::parse(kWorld, "world");
    ASSERT_TRUE(world);
    const Value& w = *world;
    EXPECT_EQ(w["COLORS"].size(), 2u);
    EXPECT_EQ(w["COLORS"][1].asString(), "0,128,255");
    const Value& level = w["ARRAY_LEVELS"][0];
    // Blanks around a number are dropped, so " 7 " reads as 7, while the two blanks of SPACES
    // further down are kept because they are a string's content.
    EXPECT_EQ(level["ROWS"], Value(7));
    EXPECT_EQ(level["COLOMNS"], Value(-6));
    EXPECT_EQ(level["MAX_STEPS"], Value(12.5));
    EXPECT_EQ(level["PUZZLE"], Value("0 1 2 & <3>"));
    EXPECT_EQ(level["LOCKED"], Value(false));
    EXPECT_EQ(w["SPACES"], Value("  "));
    EXPECT_EQ(w["EMPTY"], Value(""));
    // Text in a CDATA section is taken literally: <raw> stays text and opens no element.
    EXPECT_EQ(w["NAME"], Value("a <raw> name"));
    EXPECT_EQ(w["SHOWN"], Value(true));
    // Dates have no kind of their own here and arrive as their text.
    EXPECT_EQ(w["CREATED"], Value("2026-01-31T13:30:00Z"));
    // Data stays in its encoded form; only the line breaks and indentation are taken out, which
    // joins the two pieces "aGVs" and "bG8=".
    EXPECT_EQ(w["ICON"], Value("aGVsbG8="));
    EXPECT_TRUE(w["NONE"].isDictionary());
    // Counts the top-level keys alone; ROWS and the others inside the level do not add to it.
    EXPECT_EQ(w.size(), 9u);
    EXPECT_TRUE(log.lines().empty());

    // A bare value without the plist element is read too.
    EXPECT_EQ(PropertyList::parse("<array><integer>1</integer></array>", "bare"), Value(ValueArray{1}));
}

TEST(PropertyList, ABrokenListGivesNothingAndOneLogLine) {
    // Each name is also handed to parse() as the source name and then looked for in the log, so a
    // name has to be recognisable there. The "huge" string alone fills kMaxBytes, and its tags
    // push the text over the limit.
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"blank", " \n\t "},
        {"not xml", "settings"},
        {"unclosed", "<plist><dict><key>A</key><string>1</string>"},
        {"mismatched", "<plist><array></dict></plist>"},
        {"no value", "<plist></plist>"},
        {"unknown element", "<plist><dict><key>A</key><colour>1</colour></dict></plist>"},
        {"key without value", "<plist><dict><key>A</key></dict></plist>"},
        {"value without key", "<plist><dict><string>1</string></dict></plist>"},
        {"bad integer", "<plist><array><integer>7 rows</integer></array></plist>"},
        {"integer overflow", "<plist><integer>99999999999999999999</integer></plist>"},
        {"empty integer", "<plist><integer/></plist>"},
        {"bad real", "<plist><real>1.5.2</real></plist>"},
        {"too deep", nested(PropertyList::kMaxDepth + 2)},
        // Far deeper than any stack would take if it were walked by recursion.
        {"hostile depth", nested(200000)},
        {"hostile declarations", "<!DOCTYPE plist [" + repeated("<![", 100000) + "]><plist/>"},
        {"huge", "<plist><string>" + std::string(PropertyList::kMaxBytes, 'x') + "</string></plist>"},
    };
    for (const auto& [what, text] : cases) {
        testing_support::LogCapture log;
        EXPECT_FALSE(PropertyList::parse(text, what)) << what;
        EXPECT_EQ(log.count(what), 1) << what;
        // One line in total, not just one with the name: a fault deep inside must not be reported
        // again by each enclosing element.
        EXPECT_EQ(log.lines().size(), 1u) << what;
    }
    // The limit itself is still accepted: kMaxDepth arrays parse, while kMaxDepth + 2 were refused
    // above.
    EXPECT_TRUE(PropertyList::parse(nested(PropertyList::kMaxDepth), "deep enough"));
}

TEST(PropertyList, WhatIsWrittenReadsBackTheSame) {
    // Values chosen because a careless round trip would change them. -9007199254740993 is one past
    // what a double can count exactly, so going through a double would give ...992. "lines" begins
    // and ends with a line break that trimming would lose, and 3.0 is a real that could be written
    // like an integer.
    ValueDictionary entries{
        {"text", "a & b < c > \"d\" 'e'"},
        {"spaces", "  "},
        {"lines", "\nfirst\nsecond\n"},
        {"unicode", "שלום ✓"},
        {"empty", ""},
        {"integer", std::int64_t{-9007199254740993}},
        {"real", 0.1},
        {"whole real", 3.0},
        {"yes", true},
        {"no", false},
        {"list", ValueArray{1, "2", ValueArray{}, ValueDictionary{{"deep", 2.5}}}},
        {"nothing", ValueDictionary{}},
    };
    Value value(entries);
    std::string text = PropertyList::serialize(value);
    EXPECT_EQ(PropertyList::parse(text, "written"), value) << text;

    // Null has no element of its own: dropped from dictionaries, an empty string in arrays.
    Value withNulls(ValueDictionary{{"gone", Value()}, {"kept", ValueArray{Value()}}});
    // The array keeps its one slot, so the positions of items in a list do not shift when one of
    // them is null.
    EXPECT_EQ(PropertyList::parse(PropertyList::serialize(withNulls), "nulls"),
              Value(ValueDictionary{{"kept", ValueArray{""}}}));
}

TEST(PropertyList, LoadsThroughTheResourceFolders) {
    io_tests::TemporaryFolder root;
    io_tests::writeFile(root / "app/OriKamiLevelsWorld1.plist", std::string(kWorld));
    // Folders are given in search order, and "common" does not exist on disk; the file is found by
    // its bare name in "app".
    FileUtils::shared().setResourceFolders({root / "app", root / "common"});

    auto world = PropertyList::load("OriKamiLevelsWorld1.plist");
    ASSERT_TRUE(world);
    EXPECT_EQ((*world)["ARRAY_LEVELS"][0]["ROWS"].asInt(), 7);

    // Opened only after the successful load, so the single line counted belongs to the missing
    // file.
    testing_support::LogCapture log;
    EXPECT_FALSE(PropertyList::load("OriKamiLevelsWorld2.plist"));
    EXPECT_EQ(log.lines().size(), 1u);
}
