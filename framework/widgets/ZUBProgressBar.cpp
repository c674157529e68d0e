#include <algorithm>

#include "engine/scene/Director.h"
#include "framework/utils/ZUBUtils.h"
#include "framework/widgets/ZUBButton.h"

namespace {

// The dark overlay covers an inner band of the frame: 95 % of its width, 80 % of its height.
constexpr float kBandWidth = 0.95f, kBandHeight = 0.8f;
constexpr std::uint8_t kOverlayOpacity = 150;
constexpr engine::Color3B kFrameGrey{180, 180, 180};

engine::Sprite* spriteFor(const std::string& name) {
    auto path = ZUBUtils::getFilePath(name);
    return engine::Sprite::create(path.value_or(name));
}

}  // namespace

ZUBProgressBar* ZUBProgressBar::create() {
    return engine::make<ZUBProgressBar>();
}

bool ZUBProgressBar::init() {
    if (!Layer::init()) return false;
    window_ = engine::Director::shared().winSize();

    frame_ = spriteFor(ZUBUtils::fileImgExt("progress"));
    frame_->setColor(kFrameGrey);
    // Centred on the bar's origin, so that placing the bar at a point centres the frame there.
    frame_->setPosition(0, 0);
    addChild(frame_, 0);

    overlay_ = spriteFor("pixel.png");
    overlay_->setColor(engine::Color3B::black());
    overlay_->setOpacity(kOverlayOpacity);
    frame_->addChild(overlay_, 0);

    setProgressPercent(0);
    setContentSize(frame_->contentSize());
    setAnchorPoint({0, 0});
    return true;
}

void ZUBProgressBar::setProgressPercent(float fraction) {
    const float p = std::clamp(fraction, 0.0f, 1.0f);
    const engine::Size frame = frame_->contentSize();
    const engine::Size pixel = overlay_->contentSize();
    // The overlay is one pixel scaled to its size; an empty picture still gets the geometry.
    const float pixelWidth = pixel.width > 0 ? pixel.width : 1, pixelHeight = pixel.height > 0 ? pixel.height : 1;
    const float width = kBandWidth * frame.width * (1 - p);
    overlay_->setScaleX(width / pixelWidth);
    overlay_->setScaleY(kBandHeight * frame.height / pixelHeight);
    // Flush with the right end of the band, shrinking towards it as the work advances.
    overlay_->setPosition(frame.width / 2 + kBandWidth * frame.width / 2 - width / 2, frame.height / 2);
}

void ZUBProgressBar::setProgressFrameColor(engine::Color3B color) {
    frame_->setColor(color);
}

void ZUBProgressBar::setProgressColor(engine::Color3B color) {
    overlay_->setColor(color);
}
