/*
 * Ties a node in the scene to a video view made by the host, passing on position, opacity and
 * border. The node can't be created without a view, but it can outlive it: after cleanup the calls
 * still work on the node and skip the view.
 */
#include "framework/services/ZUBYouTubePlayer.h"

#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "framework/app/Hooks.h"
#include "framework/settings/ZUBSettings.h"
#include "framework/utils/ZUBUtils.h"

namespace {

// Deep enough for any page; a loop in the tree can't hold the node up.
constexpr int kMaxAncestors = 100;

}  // namespace

ZUBYouTubePlayerProtocol* ZUBYouTubePlayerProtocol::create(const std::string&, float) {
    return nullptr;
}

bool ZUBYouTubePlayerProtocol::init(const std::string& videoId, float scale) {
    videoId_ = videoId;
    iconScale_ = scale;
    visibleSize_ = engine::Director::shared().visibleSize();
    return true;
}

ZUBYouTubePlayer* ZUBYouTubePlayer::create(const std::string& videoId) {
    auto* player = new ZUBYouTubePlayer();
    if (!player->init(videoId)) {
        delete player;
        return nullptr;
    }
    player->autorelease();
    return player;
}

ZUBYouTubePlayer::~ZUBYouTubePlayer() {
    dropView();
}

float ZUBYouTubePlayer::iconScale() {
    auto* settings = ZUBSettings::sharedZUBSettings();
    const float phone = settings->floatForKey("APP_VIDEO_ICON_SIZE_PHONE", 0.4f);
    // The phone's value doubles as the tablet's default, so a tablet without its own setting gets
    // the phone's size, or 0.4 if neither is set.
    return ZUBUtils::isTABLET() ? settings->floatForKey("APP_VIDEO_ICON_SIZE_TABLET", phone) : phone;
}

bool ZUBYouTubePlayer::init(const std::string& videoId) {
    if (!engine::Node::init()) return false;
    const auto& makeView = framework::Hooks::shared().makeVideoView;
    // The view is given a plain pointer to this node, which is why dropView() must tell it when
    // the node lets go.
    view_ = makeView ? makeView(videoId, iconScale(), this) : nullptr;
    if (!view_) return false;
    setContentSize(view_->getContentSize());
    return true;
}

void ZUBYouTubePlayer::setPosition(engine::Vec2 position) {
    engine::Node::setPosition(position);
    if (!view_) return;
    engine::Vec2 top = position;
    engine::Node* ancestor = parent();
    // The view takes a point at the top of the tree, so the ancestors' positions are added up: 10
    // in a parent at 100 inside a page at 300 gives 410. The sum is made only here, so the view
    // doesn't follow an ancestor that moves later.
    for (int level = 0; ancestor && level < kMaxAncestors; ++level, ancestor = ancestor->parent())
        top = top + ancestor->position();
    view_->setPosition(top);
}

void ZUBYouTubePlayer::setOpacity(std::uint8_t opacity) {
    engine::Node::setOpacity(opacity);
    if (view_) view_->setOpacity(opacity);
}

void ZUBYouTubePlayer::setBorder(float width, engine::Color4B color) {
    if (view_) view_->setBorder(width, color);
}

void ZUBYouTubePlayer::fakeViewWithSpriteAndCleanup() {
    if (!view_) return;
    fakeViewWithSprite(true);
    dropView();
}

engine::Sprite* ZUBYouTubePlayer::getViewCaptureSprite() {
    return view_ ? view_->getViewImage() : nullptr;
}

void ZUBYouTubePlayer::dropView() {
    if (!view_) return;
    // Must come before the reset: someone else may keep the view alive, and afterwards there is no
    // pointer left to tell it through.
    view_->releaseOwner();
    view_.reset();
}
