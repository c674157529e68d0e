/*
 * Draws a label whose characters are cut from a sheet of ten coloured cells, then reads the frame
 * back to see that each one stands in its place. Colour is what identifies a digit: digitColor
 * both paints the sheet and gives the expected value, so the two cannot drift apart. The same
 * check runs before and after the string changes.
 */
#include "engine/core/Runtime.h"
#include "engine/text/CharMapLabel.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;
using namespace ui_testing;

namespace {
constexpr int kCellWidth = 8, kCellHeight = 12;

// The colour of digit d's cell: every cell its own.
Color3B digitColor(int d) {
    // For d from 0 to 9 the sums stay within a byte: digit 9 gives 240 red and 70 green. No
    // channel is ever 0, so a drawn digit cannot pass for a gap.
    return {static_cast<std::uint8_t>(60 + d * 20), static_cast<std::uint8_t>(250 - d * 20),
            static_cast<std::uint8_t>(d % 2 ? 255 : 80)};
}

// The ten digits in five columns and two rows.
Image digitSheet() {
    Image sheet{5 * kCellWidth, 2 * kCellHeight, std::vector<std::uint8_t>(5 * kCellWidth * 2 * kCellHeight * 4)};
    for (int y = 0; y < sheet.height; ++y)
        for (int x = 0; x < sheet.width; ++x) {
            // Pixel (17, 13) lies in row 1, column 2, which is digit 7.
            Color3B c = digitColor((y / kCellHeight) * 5 + x / kCellWidth);
            std::uint8_t* p = &sheet.pixels[(static_cast<std::size_t>(y) * sheet.width + x) * 4];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 255;
        }
    return sheet;
}
}  // namespace

using CharMapLabelTest = UiTest;

TEST_F(CharMapLabelTest, ItDrawsEachCharacterFromItsCellFromTheBottomLeft) {
    CharMapLabel* score = CharMapLabel::create("3071", save(digitSheet(), "digits.png"), kCellWidth, kCellHeight, '0');
    score->setPosition(100, 200);
    layer_->addChild(score);
    EXPECT_EQ(score->contentSize(), Size(4 * kCellWidth, kCellHeight));
    step();

    auto expectDigits = [&](const std::string& text) {
        auto pixels = frame();
        for (std::size_t i = 0; i < text.size(); ++i) {
            SCOPED_TRACE(text.substr(i, 1));
            auto p = at(pixels, 100 + static_cast<int>(i) * kCellWidth + kCellWidth / 2, 200 + kCellHeight / 2);
            if (text[i] < '0' || text[i] > '9') {
                EXPECT_EQ(p[0] + p[1] + p[2], 0);  // no cell: a gap
                continue;
            }
            Color3B c = digitColor(text[i] - '0');
            EXPECT_NEAR(p[0], c.r, 2);
            EXPECT_NEAR(p[1], c.g, 2);
            EXPECT_NEAR(p[2], c.b, 2);
        }
        // The colon's gap lies between lit digits, so the ink of "98:5" still spans all four
        // cells.
        EXPECT_EQ(UiTest::ink(pixels), Rect(100, 200, static_cast<float>(text.size() * kCellWidth), kCellHeight));
    };
    expectDigits("3071");

    score->setString("98:5");
    step();
    expectDigits("98:5");
    EXPECT_NE(runtime::tree().find("\"text\":\"98:5\""), std::string::npos);
}
