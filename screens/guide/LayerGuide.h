#pragma once
// The guide's screen: a menu level opened as a row of steps that the player pages through sideways, each step a
// picture or a video, with sounds that play as the screen comes in or when a marked part of a step is tapped, and
// an optional web link per step. It is the level screen of every app type without one of its own; its back button
// returns to the menu, which then shows the step last seen first.
#include <string>
#include <vector>

#include "engine/core/Value.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "framework/widgets/ZUBSmartViewItem.h"
#include "screens/chrome/ScreenChrome.h"
#include "screens/guide/GuideLevel.h"

struct GuideSettings;

class LayerGuide : public ScreenChrome, public ZUBSmartViewItemDelegate {
public:
    static engine::Scene* scene();
    static LayerGuide* create();
    bool init() override;
    std::string screenName() const override { return "LayerGuide"; }

    void onEnterTransitionDidFinish() override;

    // Taps on a step.
    bool ZUBSmartViewCallBack(const std::vector<int>& path, engine::Vec2 point) override;
    // The shop that the coin counter opens.
    void CallBackZUBCoinsBeforeEnteringStore() override;
    void CallBackZUBCoinsAfterExitingStore() override;
    void CallBackZUBCoinsBeforeExitingStore() override;
    // The guide opens no popup of its own; those opened on its behalf end here.
    void CallBackZUBPopup(int popupId, int button) override;

    void btnBackCallBack(engine::MenuItem* sender) override;
    void enableTouches() override;
    void disableTouches() override;

    void loadMenu();
    void showTitle();
    void showMenu();
    void loadBackground() {}
    void animateBackground() {}
    void animateBackground1() {}
    void returnFromStore() { refreshCoins(); }
    void addAutoPlaySound(const char* path);
    void autoPlaySound();
    // Copies the current item's value of the key into the level, when the level comes from the settings.
    bool loadValueIntoDicData(const std::string& key);

    // For tests.
    ZUBSmartViewItem* pageView() const { return pages_; }
    engine::Label* titleLabel() const { return title_; }
    engine::Sprite* background() const { return background_; }
    const engine::Value& levelData() const { return level_; }
    const std::vector<std::string>& autoPlaySounds() const { return autoPlay_; }

private:
    // The screen that the back button returns to.
    static engine::Scene* menuScene();
    void readLevel();
    engine::Node* makeStep(int number, const GuideStep& step, const GuideSettings& config, engine::Size pageSize);
    engine::Node* makePicture(int number, const GuideSettings& config, engine::Size pageSize);
    std::string itemFile(const std::string& name) const;

    // The window's size is the chrome's; the content's centre lies above the ad banner.
    engine::Vec2 centre_;
    float banner_ = 0;
    engine::Value level_;
    GuideLevel steps_;
    ZUBSmartViewItem* pages_ = nullptr;
    engine::Sprite* background_ = nullptr;
    engine::Label* title_ = nullptr;
    std::vector<std::string> autoPlay_;
    bool leaving_ = false;
};
