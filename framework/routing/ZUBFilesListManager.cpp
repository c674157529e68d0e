/*
 * Fills the shared queue of content files that the next screen needs and turns the prepared state
 * into a scene. The prepare methods read names and counts from the active settings or a level
 * dictionary, offer them to addFile, which drops what needs no fetch, and record in state_ whether
 * a menu or a level comes next. While the queue holds a name, getNextScene gives the loading
 * screen; once it is empty, the same call opens the screen registered for the state and app type.
 * Preparing adds to the queue without emptying it, so old entries stay until clearFilesList.
 * Entering a sub-app pushes a configuration and its settings, and leaveSubApp pops them.
 */
#include <algorithm>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/io/PropertyList.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/transitions/PageTurnTransition.h"
#include "engine/scene/transitions/SlideTransition.h"
#include "engine/scene/transitions/TurnOffTilesTransition.h"
#include "framework/app/Hooks.h"
#include "framework/routing/ZUBFilesList.h"
#include "framework/settings/ZUBSettings.h"
#include "framework/utils/Pattern.h"
#include "framework/utils/ZUBUtils.h"

using framework::fillPattern;

namespace {

// Counts come from a server: a family longer than this is cut short, so a wrong count cannot stall the start.
constexpr int kMaxFamily = 1000;
// A menu item's pictures in all: as many as its largest menu shows, 50 pages of 100 boxes. Each family alone may
// be in bounds while pages times levels times steps is not.
constexpr int kMaxMenuItemFiles = 5000;

// Looked up anew at each call: the shared settings are pushed and popped when a sub-app is entered
// or left, so a reference must not be kept across those steps.
ZUBSettings& settings() {
    return *ZUBSettings::sharedZUBSettings();
}
ZUBFilesList& files() {
    return *ZUBFilesList::SharedZUBFilesList();
}

// Caps only the top: 1500 becomes 1000 with a warning, while 0 or a negative count passes through
// and the callers' loops from 1 simply make no pass.
int bounded(int count, std::string_view what) {
    if (count > kMaxFamily) {
        engine::logWarning("files list: {} of {} cut to {}", what, count, kMaxFamily);
        return kMaxFamily;
    }
    return count;
}

// A picture named by a base name: the plain ".png", or the screen's resolution when the app ships both.
std::string pictureName(std::string_view base) {
    if (!settings().boolForKey("APP_DATA_IMAGES_HIGHRES_ENABLED", false)) return std::string(base) + ".png";
    return ZUBUtils::fileImgExt(base);
}

std::string appType() {
    std::string type = settings().valueForKey("APP_TYPE", "GUIDE");
    engine::logInfo("app type: {}", type);
    return type;
}

// Looks for the exact state and type first, then for the state with "*". An entry whose factory is
// empty counts as absent, so the search goes on past it. The pointer leads into the shared hooks'
// own table and holds only as long as that entry does.
const framework::Hooks::SceneFactory* screenFactory(int state, const std::string& type) {
    const auto& screens = framework::Hooks::shared().screens;
    if (auto it = screens.find({state, type}); it != screens.end() && it->second) return &it->second;
    // The launcher has no level screen of its own: it never falls back to the generic one.
    if (state == ZUBFilesListManager::kLevel && type == "MULTIAPP") return nullptr;
    if (auto it = screens.find({state, "*"}); it != screens.end() && it->second) return &it->second;
    return nullptr;
}

// Null both when no factory is registered and when the factory itself gives no scene; the warning
// is the same for the two, so callers need only test the result.
engine::Scene* openScreen(int state, const std::string& type) {
    const auto* factory = screenFactory(state, type);
    engine::Scene* scene = factory ? (*factory)() : nullptr;
    if (!scene) engine::logWarning("routing: no scene for state {} and app type {}", state, type);
    return scene;
}

}  // namespace

ZUBFilesListManager* ZUBFilesListManager::SharedZUBFilesListManager() {
    static ZUBFilesListManager manager;
    return &manager;
}

const std::vector<std::string>& ZUBFilesListManager::getFilesList() const {
    return files().getFilesList();
}
int ZUBFilesListManager::getFilesListCount() const {
    return files().getFilesListCount();
}
// Leaves state_ alone, so the screen prepared before can still be opened by getNextScene once the
// queue is empty.
void ZUBFilesListManager::clearFilesList() {
    files().clearFilesList();
}

// The menu's file names come from the settings, so without a local copy only that file can be
// queued. state_ is not touched in that case: getNextScene still gives the loading screen because
// of the queue, but getTransitionWithNextScene gives null if the state is still kNothing.
void ZUBFilesListManager::prepareFilesListForSettings() {
    if (ZUBUtils::getFilePathLocal("settings.xml"))
        prepareFilesListForMainMenu();
    else
        files().addFile("settings.xml");
}

void ZUBFilesListManager::prepareFilesListForMainMenu() {
    state_ = kMenu;
    const ZUBSettings& s = settings();

    const std::string animation = s.valueForKey("APP_BACKGROUND_ANIMATION_SPRITE_FILENAME");
    if (s.valueForKey("APP_BACKGROUND_ANIMATION_ACTIVE") == "YES" && !animation.empty()) {
        // A name with a "%" is a pattern for numbered frames, counted from 1: "bg%d" with a count
        // of 3 queues bg1, bg2 and bg3. Without one it is a single picture and the count is not
        // read.
        if (animation.find('%') == std::string::npos) {
            files().addFile(ZUBUtils::fileImgExt(animation));
        } else {
            const int count = bounded(s.integerForKey("APP_BACKGROUND_ANIMATION_SPRITES_COUNT"), "animation frames");
            for (int i = 1; i <= count; ++i) files().addFile(ZUBUtils::fileImgExt(fillPattern(animation, i)));
        }
    }

    // Needs no test for a missing setting: addFile refuses an empty name.
    files().addFile(s.valueForKey("APP_BACKGROUND_MUSIC_FILENAME"));

    // The items end at the first number without an ITEMS_COUNT: with ITEM1, ITEM2 and ITEM4 set,
    // ITEM4 is not reached. A missing item icon ends nothing, but a missing sub-item icon ends
    // that item's inner list.
    for (int n = 1; n <= kMaxFamily && !s.valueForKey(fillPattern("ITEM%d_ITEMS_COUNT", n)).empty(); ++n) {
        const std::string icon = s.valueForKey(fillPattern("ITEM%d_ITEMS_ICON_FILENAME", n));
        if (!icon.empty()) files().addFile(ZUBUtils::fileImgExt(icon));
        for (int m = 1; m <= kMaxFamily; ++m) {
            const std::string subIcon = s.valueForKey(fillPattern("ITEM%d_ITEM%d_ICON_FILENAME", n, m));
            if (subIcon.empty()) break;
            files().addFile(ZUBUtils::fileImgExt(subIcon));
        }
    }

    for (const std::string& name : s.getAllFilesList()) {
        // Skipped here because an empty name would otherwise go through fileImgExt before addFile
        // could refuse it.
        if (name.empty()) continue;
        const bool asIs = name.find(".mp3") != std::string::npos || name.find(".ttf") != std::string::npos ||
                          name.find(".plist") != std::string::npos;
        files().addFile(asIs ? name : ZUBUtils::fileImgExt(name));
    }
}

// Queues the step pictures and thumbnails of the current menu item, page by page. The state is set
// before the early return, so an item without pictures still leads to a menu screen.
void ZUBFilesListManager::prepareFilesListForMenuItem() {
    state_ = kMenu;
    const ZUBSettings& s = settings();
    const int pages = bounded(s.menuIntegerForKey("PAGES_COUNT", 0), "pages");
    // An item of text questions (its own key, else the app's) has no step pictures to fetch.
    if (pages <= 0 || s.menuBoolForKey("ITEMS_STEPS_TEXT_ONLY", s.boolForKey("ITEMS_STEPS_TEXT_ONLY", false))) return;
    // Fallbacks for pages without their own PAGE%d_LEVELS_COUNT and for levels without their own
    // _STEPS_COUNT; the latter comes from the app's settings, not the item's.
    const int levelsDefault = s.menuIntegerForKey("PAGES_LEVELS_COUNT", 0);
    const int stepsDefault = s.integerForKey("ITEMS_STEPS_COUNT", 1);
    const std::string defaultStep = s.valueForKey("ITEMS_DEFAULT_STEP_FILENAME");
    const bool thumbnails = s.menuBoolForKey("PAGES_LEVELS_THUMBNAIL", false);
    const std::string path = s.currentItemPath();

    int listed = 0;
    for (int page = 1; page <= pages; ++page) {
        const int levels =
            bounded(s.menuIntegerForKey(fillPattern("PAGE%d_LEVELS_COUNT", page), levelsDefault), "levels");
        for (int level = 1; level <= levels; ++level) {
            const std::string selection = ZUBSettings::keySelection(page, level);
            const int steps = bounded(s.menuIntegerForKey(selection + "_STEPS_COUNT", stepsDefault), "steps");
            for (int step = 1; step <= steps; ++step) {
                // Counts passes of the step loop, whether or not addFile takes the name, and
                // leaves thumbnails out. Three families of 1000 would otherwise make a billion
                // passes; here the 5001st ends the whole method, keeping what was queued so far.
                if (++listed > kMaxMenuItemFiles) {
                    engine::logWarning("files list: the menu item's pictures cut at {}", kMaxMenuItemFiles);
                    return;
                }
                if (defaultStep.empty())
                    files().addFile(pictureName(path + selection + "_STEP" + std::to_string(step)));
                else
                    ZUBUtils::getFilePath(ZUBUtils::fileImgExt(defaultStep));
                // With each step, once: a level without steps has no thumbnail to show.
                if (thumbnails) files().addFile(pictureName(path + selection + "_THUMB"));
            }
        }
    }
}

// A launcher goes on to its sub-app. A level described in the settings is turned into a dictionary
// and its files are queued at once. A level with its own file takes the same path only from a
// readable cached copy; otherwise the level file alone is queued, since the names of its sounds
// are known only once it is read.
void ZUBFilesListManager::prepareFilesListForLevel() {
    const ZUBSettings& s = settings();
    if (s.valueForKey("APP_TYPE", "GUIDE") == "MULTIAPP") {
        prepareFilesListForMultiApp();
        return;
    }
    state_ = kLevel;
    if (!s.boolForKey("APP_LEVEL_INFORMATION_IN_SEPERATED_XML", false)) {
        prepareFilesListForLevelFromDictionary(createDicDataLevelFromSettings());
        return;
    }
    const std::string levelFile = s.currentItemPathXML();
    if (s.boolForKey("APP_LEVEL_USE_CACHE", false)) {
        if (auto local = ZUBUtils::getFilePathLocal(levelFile)) {
            auto level = engine::PropertyList::load(*local);
            // An empty dictionary counts as broken too, so it leads to a new fetch rather than to
            // a level of one default step.
            if (level && level->isDictionary() && level->size() > 0) {
                prepareFilesListForLevelFromDictionary(*level);
                return;
            }
            // A broken copy is fetched again; the loading screen reads the new one.
            engine::logWarning("files list: the level file {} is unreadable, fetching it again", levelFile);
        }
    }
    files().addFile(levelFile);
}

void ZUBFilesListManager::prepareFilesListForLevelFromDictionary(const engine::Value& dictionary) {
    state_ = kLevel;
    const ZUBSettings& s = settings();
    const bool useCache = s.boolForKey("APP_LEVEL_USE_CACHE", false);
    // The level's item may hold text questions while the app's other items show pictures.
    const bool textOnly = s.parentMenuBoolForKey("ITEMS_STEPS_TEXT_ONLY", s.boolForKey("ITEMS_STEPS_TEXT_ONLY", false));
    const std::string defaultStep = s.valueForKey("ITEMS_DEFAULT_STEP_FILENAME");
    const int audioFiles = bounded(s.integerForKey("ITEMS_STEPS_AUDIO_FILES_COUNT", 0), "step sounds");
    std::string base = s.currentItemPath();
    // The test guards pop_back, which is undefined on an empty string.
    if (!base.empty()) base.pop_back();  // ITEM1/ITEM3/ → ITEM1/ITEM3
    const std::string folder = s.currentItemFolder();

    // Clamped in 64 bits before the cast, so a huge count can't wrap: 5000000000 becomes 1001, one
    // over the limit, so that bounded still warns and returns 1000. A missing, zero or negative
    // count ends as 1.
    const int steps = bounded(std::max<int>(1, static_cast<int>(std::clamp<std::int64_t>(
                                                   dictionary["STEPS_COUNT"].asInt(), 0, kMaxFamily + 1))),
                              "steps");
    bool soundsQueued = false;
    for (int step = 1; step <= steps; ++step) {
        // A step with a video needs neither its picture nor its own sounds.
        if (!dictionary[fillPattern("STEP%d_VIDEO_LINK", step)].asString().empty()) continue;
        if (!textOnly) {
            const std::string picture =
                pictureName(defaultStep.empty() ? base + "_STEP" + std::to_string(step) : defaultStep);
            if (!useCache) {
                // Fetched again on every visit: neither the old file nor its texture may show.
                engine::TextureCache::shared().removeTexture(ZUBUtils::getWritableFilePath(picture));
                ZUBUtils::deleteFilePathLocal(picture);
            }
            // Must follow the deletion above: addFile refuses a picture that is still found
            // locally. With a default step picture all steps give the same name, and the queue
            // keeps it once.
            files().addFile(picture);
        }
        for (int i = 1; i <= kMaxFamily; ++i) {
            // The step's sounds end at the first missing or empty number.
            const std::string sound = dictionary[fillPattern("STEP%d_AUDIO%d", step, i)].asString();
            if (sound.empty()) break;
            files().addFile(folder + sound);
        }
        // The numbered sounds of the level, once, with the first step that has no video.
        if (!soundsQueued)
            for (int i = 1; i <= audioFiles; ++i) files().addFile(base + "_STEP" + std::to_string(i) + ".mp3");
        soundsQueued = true;
    }
}

// Makes the sub-app named by the selected menu item the active configuration. Both names are read
// before the push, while the parent's settings are still the shared ones. Only the settings file
// is queued, and as an ".xml" name it is fetched even when a copy is local. Each call must be
// matched by one leaveSubApp, which pops what is pushed here.
void ZUBFilesListManager::prepareFilesListForMultiApp() {
    const ZUBSettings& parent = settings();
    const std::string user = parent.menuValueForKey("APP_CONFIG_USER_NAME");
    const std::string app = parent.menuValueForKey("APP_CONFIG_APP_NAME");
    ZUBUtils::pushForceAppConfig(user, app);
    ZUBSettings::pushSharedZUBSettings();
    engine::TextureCache::shared().removeAllTextures();
    state_ = kLevel;
    files().addFile("settings.xml");
}

// Copies the level's entries under the keys that prepareFilesListForLevelFromDictionary reads, so
// levels from the settings and from a file share one path. STEPS_COUNT is copied as it stands; the
// reader bounds it again.
engine::Value ZUBFilesListManager::createDicDataLevelFromSettings() const {
    const ZUBSettings& s = settings();
    engine::Value dictionary{engine::ValueDictionary{}};
    loadIntoDicData(dictionary, "STEPS_COUNT");
    const int steps = bounded(std::max(1, s.menuIntegerForKey("STEPS_COUNT", 0)), "steps");
    for (int step = 1; step <= steps; ++step) {
        loadIntoDicData(dictionary, fillPattern("STEP%d_VIDEO_LINK", step));
        for (int i = 1; i <= kMaxFamily; ++i) {
            const std::string sound = fillPattern("STEP%d_AUDIO%d", step, i);
            // A gap ends the step's sounds: with AUDIO1 and AUDIO3 only the first is copied. The
            // two extras below are optional, so their results are ignored.
            if (!loadIntoDicData(dictionary, sound)) break;
            loadIntoDicData(dictionary, sound + "_AUTOPLAY");
            loadIntoDicData(dictionary, sound + "_TOUCH_RANGE");
        }
    }
    return dictionary;
}

// False, with the dictionary unchanged, when the key does not exist. A key that exists with an
// empty value is copied and gives true.
bool ZUBFilesListManager::loadIntoDicData(engine::Value& dictionary, std::string_view key) const {
    const ZUBSettings& s = settings();
    if (!s.isMenuValueExists(key)) return false;
    dictionary.mutableDictionary()[std::string(key)] = engine::Value(s.menuValueForKey(key));
    return true;
}

engine::Scene* ZUBFilesListManager::getNextScene() {
    // The queue comes before the state: even with nothing prepared, one queued name leads to the
    // loading screen.
    if (files().getFilesListCount() > 0) {
        const auto& loading = framework::Hooks::shared().loadingScene;
        engine::Scene* scene = loading ? loading() : nullptr;
        if (!scene) engine::logWarning("routing: files are queued but there is no loading screen");
        return scene;
    }
    const std::string type = appType();
    if (state_ != kMenu && state_ != kLevel) {
        engine::logInfo("routing: nothing prepared (state {}), no scene", state_);
        return nullptr;
    }
    return openScreen(state_, type);
}

engine::Scene* ZUBFilesListManager::getTransitionWithNextScene(float duration) {
    const std::string type = appType();
    // This level type opens its own screen without asking the queue, so no loading screen comes
    // between, and it alone gets the page turn.
    if (state_ == kLevel && type == "GAMEORIKAMI") {
        engine::Scene* scene = openScreen(state_, type);
        return scene ? engine::PageTurnTransition::create(duration, scene) : nullptr;
    }
    // Tested before getNextScene, so without a prepared state there is no transition even when
    // files are queued.
    if (state_ != kMenu && state_ != kLevel) return nullptr;
    engine::Scene* scene = getNextScene();
    return scene ? engine::SlideTransition::create(duration, scene, engine::SlideFrom::Bottom) : nullptr;
}

void ZUBFilesListManager::leaveSubApp() {
    // The root has nothing pushed, so it returns before the pops below.
    if (ZUBSettings::isAppRoot()) {
        ZUBUtils::closeApp();
        return;
    }
    engine::TextureCache::shared().removeAllTextures();
    auto& audio = engine::AudioEngine::shared();
    audio.stopMusic();
    audio.stopAllEffects();
    audio.end();
    ZUBUtils::popForceAppConfig();
    ZUBSettings::popSharedZUBSettings();
    // Has to come after the pops, so that the last key item is taken from the parent's settings
    // and not from the sub-app's.
    settings().removeLastkeyitem();
    state_ = kMenu;
    // Back to the parent's menu screen itself, whatever its type would open.
    engine::Scene* menu = openScreen(kMenu, "*");
    // Without a registered menu screen the running scene stays, although the parent's
    // configuration is already active again.
    if (menu) engine::Director::shared().replaceScene(engine::TurnOffTilesTransition::create(0.5f, menu));
}
