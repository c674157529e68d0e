#pragma once
// The loaded origami world: its file "OriKamiLevelsWorld%d.plist" (the palette "COLORS" and the levels
// "ARRAY_LEVELS", each with "ROWS", "COLOMNS", "MAX_STEPS" and "PUZZLE") and the palette converted to colours.
// One world is held at a time; the colour count also goes to the engine's key/value store as "COUNT_COLORS".
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Value.h"

class QVNDataLevel;

class QVNDictLevels {
public:
    // The world file's name for a world number.
    static std::string worldFileName(int world);

    // Created on first use with world 1 loaded.
    static QVNDictLevels* getInstance();

    // Loads the world unless it is the one loaded. A world whose file is missing or broken leaves nothing loaded
    // (and a log line), so the next reload of it tries again. False when no world is loaded afterwards.
    bool reload(int world);

    // The palette colour of a colour number; black (with a log line) outside the palette.
    engine::Color3B getColor(int number) const;
    int colorCount() const { return colorCount_; }
    int loadedWorld() const { return world_; }
    // The number of levels of the loaded world.
    int levelCount() const;

    // Fills `level` with level n (from 1) of the loaded world. False, with the reason in the log, when the level
    // cannot be played: no such level, a size out of range, a short text, or a colour outside the palette.
    bool initPuzzle(QVNDataLevel& level, int n) const;

private:
    QVNDictLevels() = default;
    void clear();

    std::optional<engine::Value> dictionary_;
    std::vector<engine::Color3B> palette_;
    int colorCount_ = -1;
    int world_ = -1;
};
