/*
 * Writes a world's level strings into a plist in the test's resources folder, then drives the
 * director by whole frames of 1/60 s, so that timing comes out the same on every run. The strings
 * go in unescaped and unchecked, which is what lets a test hand over malformed levels. A world has
 * to be written before the code under test loads it, since the fixture itself only touches the
 * disk.
 */
#pragma once
// What the origami tests share: world files written into the app's resources, the pictures the grid and the screen
// ask for, and a stepped clock.
#include <string>
#include <vector>

#include "engine/scene/Director.h"
#include "framework/settings/ZUBSettings.h"
#include "tests/framework/AppFolders.h"
#include "tests/support/GLContext.h"

namespace origami_test {

struct LevelText {
    std::string rows, cols, maxSteps, puzzle;
    // The column count's key; the file format spells it "COLOMNS".
    std::string colsKey = "COLOMNS";
};

inline std::string worldText(const std::vector<std::string>& colours, const std::vector<LevelText>& levels) {
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n<key>COLORS</key><array>";
    for (const std::string& c : colours) text += "<string>" + c + "</string>";
    text += "</array>\n<key>ARRAY_LEVELS</key><array>\n";
    for (const LevelText& l : levels)
        text += "<dict><key>ROWS</key><string>" + l.rows + "</string><key>" + l.colsKey + "</key><string>" + l.cols +
                "</string><key>MAX_STEPS</key><string>" + l.maxSteps + "</string><key>PUZZLE</key><string>" + l.puzzle +
                "</string></dict>\n";
    return text + "</array>\n</dict>\n</plist>\n";
}

const std::vector<std::string> kThreeColours{"200,0,0", "0,200,0", "0,0,200"};

class OrigamiTest : public ::testing::Test {
protected:
    OrigamiTest() {
        for (const char* name : {"paper_cube", "paper_cube1", "paper_cube2", "paper_cube3", "paper_cube4"})
            folders.picture(std::string(name) + "@hd.png", 40, 40);
    }
    // Runs before the members are destroyed, so the director ends while the GL context and the
    // folders still exist.
    ~OrigamiTest() override { engine::Director::shared().end(); }

    // A second call with the same number replaces the file. The stream is a temporary that closes
    // at the end of the statement, so the file is complete on return.
    void world(int number, const std::vector<LevelText>& levels,
               const std::vector<std::string>& colours = kThreeColours) const {
        std::ofstream(folders.resources() / ("OriKamiLevelsWorld" + std::to_string(number) + ".plist"))
            << worldText(colours, levels);
    }
    static void use(framework::StringTable table) { ZUBSettings::sharedZUBSettings()->setTable(std::move(table)); }
    static void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine::Director::shared().mainLoop(1.f / 60);
    }
    // Rounds to the nearest frame: 0.83 s is 49.8 frames and steps 50.
    static void seconds(float s) { step(static_cast<int>(s * 60 + 0.5f)); }

    testing_support::GLContext gl;
    testing_support::AppFolders folders;
};

}  // namespace origami_test
