/*
 * Builds a main menu whose items carry tags, and turns each tap into a call on the shared
 * QVNGameCenter. Three of the tags open a second menu instead, which is rebuilt for each use and
 * gives way to the main menu again after one tap. Sign-in results come back through
 * callbackGameCenterStatus, which changes the text and tag of the sign-in item, so that one item
 * serves both signing in and signing out.
 */
#include "platform/android/LayerTestGameCenter.h"

#include <fmt/format.h>

#include "engine/scene/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"
#include "platform/android/QVNGameCenter.h"
#include "platform/android/QVNHelpFunc.h"

namespace {
// Small windows get smaller text.
constexpr float kSmallWindowHeight = 480;
constexpr float kSmallFont = 30, kLargeFont = 60, kSubMenuFont = 60;
constexpr float kAchievementSpacing = 2, kLeaderboardSpacing = 20;
constexpr int kScoreRange = 1000;
}  // namespace

// The position in these two arrays is the sub-menu item's tag, so reordering the ids changes what
// each item acts on.
const char* const LayerTestGameCenter::kAchievements[5] = {
    "CgkIq8vT0pkWEAIQAQ", "CgkIq8vT0pkWEAIQAg", "CgkIq8vT0pkWEAIQAw", "CgkIq8vT0pkWEAIQBA", "CgkIq8vT0pkWEAIQBQ"};
const char* const LayerTestGameCenter::kLeaderboards[2] = {"CgkIq8vT0pkWEAIQBg", "CgkIq8vT0pkWEAIQBw"};

engine::Scene* LayerTestGameCenter::scene() {
    engine::Scene* scene = engine::Scene::create();
    // When the layer cannot be made, the caller still gets a scene, only an empty one.
    if (LayerTestGameCenter* layer = create()) scene->addChild(layer);
    return scene;
}

LayerTestGameCenter* LayerTestGameCenter::create() {
    return engine::make<LayerTestGameCenter>();
}

bool LayerTestGameCenter::init() {
    // If the base layer fails, nothing is built and no callback is registered.
    if (!Layer::init()) return false;
    engine::Director& director = engine::Director::shared();
    visible_ = director.visibleSize();
    engine::Vec2 origin = director.visibleOrigin();

    auto* close = engine::MenuItemImage::create("CloseNormal.png", "CloseSelected.png",
                                                [](engine::MenuItem*) { engine::Director::shared().end(); });
    engine::Size closeSize = close->contentSize();
    // Half the image's size keeps it wholly inside the bottom right corner: with a visible width
    // of 480 and an image 40 wide, x is origin.x + 460.
    close->setPosition(origin.x + visible_.width - closeSize.width / 2, origin.y + closeSize.height / 2);
    engine::Menu* closeMenu = engine::Menu::create({close});
    closeMenu->setPosition(0, 0);
    addChild(closeMenu, 1);

    // A height of exactly 480 still counts as small and gets size 30; 481 gets 60.
    float size = director.winSize().height <= kSmallWindowHeight ? kSmallFont : kLargeFont;
    const std::pair<const char*, int> items[] = {{"SIG_IN", kSignIn},
                                                 {"SHOW_ACHIEVEMENT", kShowAchievements},
                                                 {"SHOW_LEADERBOARD", kShowLeaderboard},
                                                 {"UNLOCK_ACHIVEMENT", kUnlockAchievement},
                                                 {"SUBMIT_SCORE", kSubmitScore},
                                                 {"RESET_ACHIVEMENTS", kResetAchievements}};
    menu_ = engine::Menu::create();
    for (auto [text, tag] : items) {
        // The tag is read when the item is tapped, not when it is built, so a later setTag
        // redirects the same item to another operation.
        auto* item = engine::MenuItemFont::create(text, engine::MenuItemFont::defaultFontName(), size,
                                                  [this](engine::MenuItem* tapped) { menuCallback(tapped->tag()); });
        item->setTag(tag);
        // Kept because the status callback relabels, retags and disables this item later.
        if (tag == kSignIn) signIn_ = item;
        menu_->addItem(item, 0, tag);
    }
    menu_->alignItemsVertically();
    menu_->setPosition(origin.x + visible_.width / 2, origin.y + visible_.height / 2);
    addChild(menu_, 3);

    engine::Sprite* picture = engine::Sprite::create("HelloWorld.png");
    picture->setPosition(origin.x + visible_.width / 2, origin.y + visible_.height / 2);
    addChild(picture, 0);

    // Registered last: a status report uses signIn_, which is null until the loop above has run.
    QVNGameCenter::GetInstance()->setCallback(this);
    return true;
}

void LayerTestGameCenter::callbackGameCenterStatus(int status) {
    switch (status) {
        // Disabled while a request runs, so that a second tap cannot start another; success and
        // failure both enable it again.
        case QVNGameCenter::STATUS_RUNNING: signIn_->setEnabled(false); break;
        case QVNGameCenter::STATUS_SUCCESS: {
            // Success alone does not say whether the player is now in or out, so the service is
            // asked, and the item then offers the opposite action.
            bool signedIn = QVNGameCenter::GetInstance()->isSignedIn();
            signIn_->setString(signedIn ? "SIGN_OUT" : "SIGN_IN");
            signIn_->setTag(signedIn ? kSignOut : kSignIn);
            signIn_->setEnabled(true);
            break;
        }
        // Text and tag stay as they were, so the next tap repeats the same operation.
        case QVNGameCenter::STATUS_FAILURE: signIn_->setEnabled(true); break;
        default: break;
    }
}

void LayerTestGameCenter::menuCallback(int tag) {
    QVNGameCenter* games = QVNGameCenter::GetInstance();
    switch (tag) {
        case kSignIn: games->signIn(); break;
        case kSignOut: games->signOut(); break;
        case kShowAchievements: games->showAllAchievement(); break;
        case kShowLeaderboard: openSubMenu(SubMenu::ShowLeaderboard); break;
        case kUnlockAchievement: openSubMenu(SubMenu::Achievements); break;
        case kSubmitScore: openSubMenu(SubMenu::SubmitScore); break;
        case kResetAchievements: games->resetAchievements(); break;
        default: break;
    }
}

// Shows the list for one kind of operation in place of the main menu. The menu object is made on
// first use and kept; its items are replaced each time, because all three kinds share it.
void LayerTestGameCenter::openSubMenu(SubMenu kind) {
    menu_->setVisible(false);
    if (!subMenu_) {
        subMenu_ = engine::Menu::create();
        subMenu_->setPosition(visible_.width / 2, visible_.height / 2);
        addChild(subMenu_, 3);
    } else {
        subMenu_->removeAllChildren();
    }
    bool achievements = kind == SubMenu::Achievements;
    // These counts have to match the sizes of kAchievements and kLeaderboards and the index checks
    // in subMenuTapped.
    int count = achievements ? 5 : 2;
    for (int index = 0; index < count; ++index) {
        // Labels count from 1 and tags from 0: "Achiv_3" has tag 2 and acts on kAchievements[2].
        std::string text = achievements ? fmt::format("Achiv_{}", index + 1) : fmt::format("Liderboard_{}", index + 1);
        auto* item = engine::MenuItemFont::create(
            text, engine::MenuItemFont::defaultFontName(), kSubMenuFont,
            [this, kind](engine::MenuItem* tapped) { subMenuTapped(kind, tapped->tag()); });
        subMenu_->addItem(item, 0, index);
    }
    subMenu_->alignItemsVertically(achievements ? kAchievementSpacing : kLeaderboardSpacing);
    subMenu_->setVisible(true);
}

void LayerTestGameCenter::subMenuTapped(SubMenu kind, int index) {
    QVNGameCenter* games = QVNGameCenter::GetInstance();
    switch (kind) {
        case SubMenu::Achievements:
            // Each achievement tries another of the operations.
            switch (index) {
                case 0: games->unlockAchievement(kAchievements[0]); break;
                case 1: games->setProgressAchievement(kAchievements[1], 1, 0); break;
                case 2: games->unlockAchievement(kAchievements[2]); break;
                case 3: games->incrementAchievement(kAchievements[3], 2, 0); break;
                case 4: games->unlockAchievement(kAchievements[4]); break;
                default: break;
            }
            break;
        case SubMenu::ShowLeaderboard:
            if (index >= 0 && index < 2) games->showLeaderboard(kLeaderboards[index]);
            break;
        case SubMenu::SubmitScore:
            if (index >= 0 && index < 2)
                games->submitScoreToLeaderboard(kLeaderboards[index], QVNHelpFunc::draw31() % kScoreRange);
            break;
    }
    // Runs for every kind and index, even one that made no call, so the main menu always comes
    // back.
    subMenu_->setVisible(false);
    menu_->setVisible(true);
}
