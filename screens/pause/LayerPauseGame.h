#pragma once
// Shown over a round when the app goes to the background: the frozen game at half strength and one resume
// button. Resuming (button or back key) pops it and the game goes on where it stopped.
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"

class LayerPauseGame : public engine::ColorLayer {
public:
    static engine::Scene* scene();
    static LayerPauseGame* create();
    bool init() override;
    std::string screenName() const override { return "LayerPauseGame"; }

    void btnResumeGamePressed(engine::MenuItem* sender);
    void keyBackClicked() override;

    // For tests: the frozen picture (null when there was no scene to take it of) and the resume button.
    engine::Sprite* picture() const { return picture_; }
    engine::MenuItem* resumeButton() const { return resume_; }

private:
    void addFrozenPicture();
    void addResumeButton();

    engine::Sprite* picture_ = nullptr;
    engine::MenuItem* resume_ = nullptr;
    engine::Menu* menu_ = nullptr;
};
