/*
 * Holds one parsed world file at a time and serves its colours and levels to the grid and its
 * squares. reload fills the dictionary, the palette and the colour count together, and clear
 * empties them together, so the three agree. initPuzzle copies one level out of the dictionary and
 * checks its colours against that same palette, so a world must be loaded before a level is built
 * or a square is tinted.
 */
#include "games/puzzle/origami/QVNDictLevels.h"

#include "engine/core/Log.h"
#include "engine/io/KeyValueStore.h"
#include "engine/io/PropertyList.h"
#include "framework/utils/Pattern.h"
#include "framework/utils/ZUBUtils.h"
#include "games/puzzle/origami/QVNDataLevel.h"

using engine::logWarning;

std::string QVNDictLevels::worldFileName(int world) {
    return framework::fillPattern("OriKamiLevelsWorld%d.plist", world);
}

QVNDictLevels* QVNDictLevels::getInstance() {
    // The initialiser runs once, on the first call. When world 1 cannot be loaded the instance
    // still exists, with no world in it.
    static QVNDictLevels* instance = [] {
        auto* levels = new QVNDictLevels();
        levels->reload(1);
        return levels;
    }();
    return instance;
}

void QVNDictLevels::clear() {
    dictionary_.reset();
    palette_.clear();
    // With the count at -1 every number is outside the palette for getColor.
    colorCount_ = -1;
    world_ = -1;
}

bool QVNDictLevels::reload(int world) {
    if (world == world_ && dictionary_) return true;
    // The old world goes before the new file is looked for, so a failed load cannot leave its
    // levels under another number.
    clear();
    const std::string name = worldFileName(world);
    const auto path = ZUBUtils::getFilePath(name);
    if (!path) {
        logWarning("origami: the world file {} is missing", name);
        return false;
    }
    std::optional<engine::Value> root = engine::PropertyList::load(*path);
    if (!root || !root->isDictionary()) {
        logWarning("origami: the world file {} cannot be read", name);
        return false;
    }
    dictionary_ = std::move(root);
    world_ = world;
    for (const engine::Value& entry : (*dictionary_)["COLORS"].array())
        palette_.push_back(ZUBUtils::stringToColor(entry.asString()));
    colorCount_ = static_cast<int>(palette_.size());
    engine::KeyValueStore::shared().setInt("COUNT_COLORS", colorCount_);
    if (colorCount_ == 0) logWarning("origami: the world file {} has no colours", name);
    return true;
}

engine::Color3B QVNDictLevels::getColor(int number) const {
    if (number < 0 || number >= colorCount_) {
        logWarning("origami: colour {} is outside the palette of {}", number, colorCount_);
        return engine::Color3B::black();
    }
    return palette_[static_cast<std::size_t>(number)];
}

int QVNDictLevels::levelCount() const {
    return dictionary_ ? static_cast<int>((*dictionary_)["ARRAY_LEVELS"].size()) : 0;
}

bool QVNDictLevels::initPuzzle(QVNDataLevel& level, int n) const {
    level.deleteData();
    if (!dictionary_) {
        logWarning("origami: no world is loaded, so level {} cannot be built", n);
        return false;
    }
    const engine::Value& levels = (*dictionary_)["ARRAY_LEVELS"];
    // n is tested against 1 before the cast, which would turn a negative n into a huge index.
    // Level 1 is element 0.
    if (n < 1 || static_cast<std::size_t>(n) > levels.size() ||
        !levels[static_cast<std::size_t>(n - 1)].isDictionary()) {
        logWarning("origami: world {} has no level {} (it holds {})", world_, n, levels.size());
        return false;
    }
    const engine::Value& entry = levels[static_cast<std::size_t>(n - 1)];
    const auto number = [&](const char* key) {
        const std::int64_t v = entry[key].asInt(-1);
        // The range is tested on the 64-bit value. Without that, 4294967306 would shrink to 10 in
        // the cast and pass for a real size.
        return v < -1 || v > QVNDataLevel::kMaxSide * 1000 ? -1 : static_cast<int>(v);
    };
    if (!level.setData(number("MAX_STEPS"), number("ROWS"), number("COLOMNS"), entry["PUZZLE"].asString())) {
        logWarning("origami: level {} of world {} has no usable size", n, world_);
        return false;
    }
    // A level of 10 rows and 16 columns needs 160 values; 159 are refused.
    if (level.valuesRead() < level.rows() * level.cols()) {
        logWarning("origami: level {} of world {} gives {} of its {} squares", n, world_, level.valuesRead(),
                   level.rows() * level.cols());
        level.deleteData();
        return false;
    }
    // Checked here because getColor would paint an unknown colour black instead of failing.
    for (int r = 0; r < level.rows(); ++r)
        for (int c = 0; c < level.cols(); ++c)
            if (const int colour = level.getDataColor(r, c); colour < 0 || colour >= colorCount_) {
                logWarning("origami: level {} of world {} has colour {} at row {}, column {}, outside a palette of {}",
                           n, world_, colour, r, c, colorCount_);
                level.deleteData();
                return false;
            }
    return true;
}
