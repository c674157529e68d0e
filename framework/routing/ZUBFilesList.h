#pragma once
// The content files still to fetch, in order, without duplicates, and the manager that prepares them and picks the
// next scene by its state and "APP_TYPE".
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Value.h"

namespace engine {
class Scene;
}

class ZUBFilesList {
public:
    static ZUBFilesList* SharedZUBFilesList();
    // Queues a name unless it is empty, already queued or (for all but ".xml" files) found locally.
    bool addFile(std::string_view name);
    const std::vector<std::string>& getFilesList() const { return files_; }
    int getFilesListCount() const { return static_cast<int>(files_.size()); }
    void clearFilesList() { files_.clear(); }

private:
    std::vector<std::string> files_;
};

class ZUBFilesListManager {
public:
    // 0 nothing prepared, 1 the main menu or an item's pages, 3 a level or a sub-app.
    enum State { kNothing = 0, kMenu = 1, kLevel = 3 };

    static ZUBFilesListManager* SharedZUBFilesListManager();
    int getCurrentState() const { return state_; }
    void setCurrentState(int state) { state_ = state; }
    const std::vector<std::string>& getFilesList() const;
    int getFilesListCount() const;
    void clearFilesList();

    void prepareFilesListForSettings();
    void prepareFilesListForMainMenu();
    void prepareFilesListForMenuItem();
    void prepareFilesListForLevel();
    void prepareFilesListForLevelFromDictionary(const engine::Value& dictionary);
    void prepareFilesListForMultiApp();
    engine::Value createDicDataLevelFromSettings() const;
    bool loadIntoDicData(engine::Value& dictionary, std::string_view key) const;

    // Null when there is none (state 0 with nothing queued, or a type without a screen).
    engine::Scene* getNextScene();
    engine::Scene* getTransitionWithNextScene(float duration);
    // Leaving a sub-app: back to the parent's menu; at the root configuration the app closes.
    void leaveSubApp();

private:
    int state_ = kNothing;
};
