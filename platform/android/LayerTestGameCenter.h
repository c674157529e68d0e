#pragma once
// A developer's screen that tries every operation of the game services: sign-in and sign-out, the achievements
// screen, unlocking and stepping achievements, the leaderboard screen and score submission. Nothing in the
// scene flow opens it.
#include <string>

#include "engine/core/Object.h"
#include "engine/scene/Layer.h"
#include "platform/android/QVNGameCenterCallback.h"

namespace engine {
class Menu;
class MenuItemFont;
}  // namespace engine

class LayerTestGameCenter : public engine::Layer, public QVNGameCenterCallback {
public:
    static engine::Scene* scene();
    static LayerTestGameCenter* create();
    bool init() override;
    std::string screenName() const override { return "LayerTestGameCenter"; }

    void callbackGameCenterStatus(int status) override;

    // The main menu's items by tag.
    enum Tag {
        kSignIn = 0,
        kSignOut = 1,
        kShowAchievements = 2,
        kShowLeaderboard = 3,
        kUnlockAchievement = 4,
        kSubmitScore = 5,
        kResetAchievements = 6
    };
    engine::MenuItemFont* signInItem() const { return signIn_; }
    engine::Menu* mainMenu() const { return menu_; }
    engine::Menu* subMenu() const { return subMenu_; }
    void menuCallback(int tag);

    // Ids of the game as the game-services console gives them.
    static const char* const kAchievements[5];
    static const char* const kLeaderboards[2];

private:
    enum class SubMenu { Achievements, ShowLeaderboard, SubmitScore };
    void openSubMenu(SubMenu kind);
    void subMenuTapped(SubMenu kind, int index);

    engine::Size visible_;
    engine::Menu* menu_ = nullptr;
    engine::Menu* subMenu_ = nullptr;
    engine::MenuItemFont* signIn_ = nullptr;
};
