/*
 * Swaps the current level for the next in both the saved selection and the item path, then asks
 * routing for a scene and reverses the swap if none comes.
 */
#include "screens/level/NextLevel.h"

#include <string>

#include "engine/core/Log.h"
#include "framework/data/ZUBUserData.h"
#include "framework/routing/ZUBFilesList.h"
#include "framework/settings/ZUBSettings.h"

using namespace engine;

Scene* enterNextLevel(const LevelProgress& progress, const char* who, const std::function<void()>& beforeScene) {
    ZUBSettings& s = *ZUBSettings::sharedZUBSettings();
    const LevelPlace at = *progress.selection();
    const LevelPlace next = progress.nextLevel();
    // Copied before the path is cut, since the undo below puts this same key back.
    const std::string levelKey = s.getCurrentItemTree().back();
    ZUBDataManager* selections = ZUBDataManager::SharedZUBDataManager();
    ZUBFilesListManager* files = ZUBFilesListManager::SharedZUBFilesListManager();

    s.removeLastkeyitem();
    selections->saveSelection(LevelProgress::storedPage(next), next.index);
    s.addkeyitem(LevelProgress::selectionKey(next));
    files->prepareFilesListForLevel();
    // Runs before it is known whether a scene exists, so its effects stay even when the step is
    // undone.
    if (beforeScene) beforeScene();
    Scene* scene = files->getNextScene();
    if (!scene) {
        logWarning("{}: level {} has no screen; staying on this one", who, LevelProgress::selectionKey(next));
        // The last key is now the next level's.
        s.removeLastkeyitem();
        selections->saveSelection(LevelProgress::storedPage(at), at.index);
        s.addkeyitem(levelKey);
    }
    return scene;
}
