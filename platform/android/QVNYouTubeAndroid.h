#pragma once
// The video view of a video node: a button with the video's thumbnail under a play icon. A tap asks the host's
// player for the video and turns a spinner over the node until the host reports that it played; one request at
// a time for the whole app.
//
// A video id is letters, digits, '-' and '_' only: the id names the thumbnail's file and its address, so any
// other id is refused and makes no view.
#include <string>

#include "engine/core/Object.h"
#include "engine/io/HttpRequest.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"
#include "framework/services/ZUBYouTubePlayer.h"

class QVNYouTubeAndroid : public ZUBYouTubePlayerProtocol {
public:
    // Autoreleased; null for an id that is refused. The view's menu goes into `owner`.
    static QVNYouTubeAndroid* create(const std::string& videoId, float iconScale, engine::Node* owner);
    ~QVNYouTubeAndroid() override;

    bool init(const std::string& videoId, float iconScale) override;
    // The node places the view: its menu sits at the node's origin.
    void setPosition(engine::Vec2) override {}
    engine::Size getContentSize() const override;
    void setScale(float scale) override;
    void setOpacity(std::uint8_t opacity) override;
    // The button stays on screen and only stops taking taps.
    void setVisible(bool visible) override;
    engine::Sprite* getViewImage() override;
    void releaseOwner() override { owner_ = nullptr; }

    void playVideo();
    // The host's player has played: the spinner stops and a new request may start. Render thread.
    static void played();
    static bool isRequestPending();
    static engine::Sprite* spinner();
    static int liveInstances();

    static bool isSafeVideoId(const std::string& videoId);
    // Where thumbnails are fetched from; the build's setting unless changed.
    static void setThumbnailHost(const std::string& host);
    static std::string thumbnailUrl(const std::string& videoId);
    engine::MenuItemSprite* button() const { return button_.get(); }

    // Fills the video row of the host-report table. Render thread.
    static void installReports();

private:
    QVNYouTubeAndroid() = default;
    // The thumbnail comes from the disk when it was fetched before, else from the web in the background: a frame
    // never waits for it, and it shows on the button once it arrived.
    void addThumbnail(engine::Sprite* background);
    void showThumbnail(engine::Sprite* background, const std::string& path);

    engine::Ref<engine::MenuItemSprite> button_;
    // Cancelled when the view goes, so that a late thumbnail reaches nobody.
    engine::ScopedHttpRequest thumbnailRequest_;
    engine::Ref<engine::Menu> menu_;
    engine::Node* owner_ = nullptr;
    bool counted_ = false;
};
