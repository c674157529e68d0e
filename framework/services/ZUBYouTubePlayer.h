#pragma once
// A video on a page: a node that the guide and the paged views place like any other, holding the platform's view
// of the video (a thumbnail button that starts the host's player).
#include <cstdint>
#include <string>

#include "engine/core/Geometry.h"
#include "engine/scene/Node.h"

namespace engine {
class Sprite;
}

// The platform's video view. The base does nothing and has no view to offer; a platform subclasses it and makes
// its views through the hooks' makeVideoView.
class ZUBYouTubePlayerProtocol : public engine::Object {
public:
    // The base has no view of its own.
    static ZUBYouTubePlayerProtocol* create(const std::string& videoId, float scale);

    virtual bool init(const std::string& videoId, float scale);
    virtual void initWebUI() {}
    // The point in the coordinates of the top of the node's tree.
    virtual void setPosition(engine::Vec2 point) { position_ = point; }
    virtual engine::Size getContentSize() const { return {}; }
    virtual void setOpacity(std::uint8_t) {}
    virtual void setScale(float scale) { scale_ = scale; }
    virtual float getScale() const { return scale_; }
    // A picture of the view for transitions, or null.
    virtual engine::Sprite* getViewImage() { return nullptr; }
    virtual void setVisible(bool) {}
    virtual void setBorder(float, engine::Color4B) {}
    // The node that held the view is going: a view that lives on (a pending report holds it) must not reach it.
    virtual void releaseOwner() {}

    const std::string& videoId() const { return videoId_; }
    engine::Vec2 position() const { return position_; }

protected:
    std::string videoId_;
    engine::Size visibleSize_;
    float viewScale_ = 1.0f;
    engine::Vec2 position_;
    engine::Size contentSize_;
    float iconScale_ = 0;
    float scale_ = 1.0f;
};

class ZUBYouTubePlayer : public engine::Node {
public:
    // Null when the platform offers no video view.
    static ZUBYouTubePlayer* create(const std::string& videoId);
    ~ZUBYouTubePlayer() override;

    void setPosition(engine::Vec2 position) override;
    using engine::Node::setPosition;
    virtual bool init(const std::string& videoId);
    void setOpacity(std::uint8_t opacity) override;
    std::uint8_t getOpacity() const { return opacity(); }

    void setBorder(float width, engine::Color4B color);
    // Nothing to swap for a picture on this platform.
    void fakeViewWithSprite(bool) {}
    // Lets the view go; a second call does nothing.
    void fakeViewWithSpriteAndCleanup();
    engine::Sprite* getViewCaptureSprite();

    ZUBYouTubePlayerProtocol* view() const { return view_.get(); }
    // The icon's scale from the settings, by the kind of device.
    static float iconScale();

private:
    ZUBYouTubePlayer() = default;
    void dropView();

    engine::Ref<ZUBYouTubePlayerProtocol> view_;
};
