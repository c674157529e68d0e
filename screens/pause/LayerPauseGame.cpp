#include "screens/pause/LayerPauseGame.h"

#include "engine/core/Log.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Director.h"
#include "framework/settings/ZUBSettings.h"
#include "framework/utils/ZUBUtils.h"
#include "framework/widgets/ZUBButton.h"
#include "framework/widgets/ZUBRenderTexture.h"

using namespace engine;

namespace {
constexpr std::uint8_t kPictureOpacity = 127;
}  // namespace

Scene* LayerPauseGame::scene() {
    Scene* scene = Scene::create();
    if (LayerPauseGame* layer = create()) scene->addChild(layer);
    return scene;
}

LayerPauseGame* LayerPauseGame::create() {
    return make<LayerPauseGame>();
}

bool LayerPauseGame::init() {
    if (!ColorLayer::init()) return false;
    setContentSize(Director::shared().winSize());
    setColor4({0, 0, 0, 0});
    addFrozenPicture();
    addResumeButton();
    // While the overlay shows, a second trip to the background must not push another one.
    ZUBUtils::setIsGamePlayOn(false);
    setTouchEnabled(true);
    setKeypadEnabled(true);
    return true;
}

void LayerPauseGame::addFrozenPicture() {
    // The window's own buffer holds nothing defined once a frame has been shown, so the running scene is drawn
    // again into a picture of the whole design space (which covers the visible part under every policy), as
    // sharp as the window shows it.
    Scene* game = Director::shared().runningScene();
    if (!game) {
        logWarning("pause: no running scene to show");
        return;
    }
    Ref<RenderTexture> target = RenderTexture::snapshotOf(game);
    if (!target || target->pixelWidth() <= 0) {
        logWarning("pause: the game's picture could not be taken");
        return;
    }
    const Size window = Director::shared().winSize();
    // The picture keeps the texture alive; the target's framebuffer goes with it.
    picture_ = Sprite::createWithTexture(target->texture());
    picture_->setFlippedY(true);
    picture_->setScale(target->contentSize().width / static_cast<float>(target->pixelWidth()));
    picture_->setPosition(window.width / 2, window.height / 2);
    picture_->setOpacity(kPictureOpacity);
    addChild(picture_, 0);
}

void LayerPauseGame::addResumeButton() {
    const std::string name = ZUBUtils::fileImgExt(
        ZUBSettings::sharedZUBSettings()->valueForKey("APP_MENU_GAME_PAUSE_SPRITE_FILENAME", "button_resume_game"));
    auto path = ZUBUtils::getFilePath(name);
    if (!path) logWarning("pause: the picture {} is missing; only the back key resumes", name);
    const std::string file = path.value_or(name);
    resume_ = ZUBButton::create(file, file, [this](MenuItem* sender) { btnResumeGamePressed(sender); });
    ZUBUtils::makeButtonPressedDarker(resume_);
    const Size window = Director::shared().winSize();
    resume_->setPosition(window.width / 2, window.height / 2);
    menu_ = Menu::create({resume_});
    menu_->setPosition(0, 0);
    addChild(menu_, 1);
}

void LayerPauseGame::btnResumeGamePressed(MenuItem*) {
    // A tap and the back key in the same frame resume once.
    if (!isKeypadEnabled() && !isTouchEnabled()) return;
    setTouchEnabled(false);
    setKeypadEnabled(false);
    if (menu_) menu_->setEnabled(false);
    ZUBRenderTexture::sharedZUBRenderTexture()->refreshRenderTexture();
    ZUBUtils::setIsGamePlayOn(true);
    Director::shared().popScene();
}

void LayerPauseGame::keyBackClicked() {
    btnResumeGamePressed(nullptr);
}
