/*
 * Builds a video's play button, dresses it with a thumbnail from disk or over HTTP, and asks the
 * host to play the video when it is tapped. create() checks the id and counts the view, then
 * init() builds the button, its menu and the picture. The views share one state with the live
 * count, the spinner and a pending flag. A tap raises the flag and puts the spinner on the owner;
 * the host's report ends in played(), which undoes both. Until then, taps on every view are
 * ignored.
 */
#include "platform/android/QVNYouTubeAndroid.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/HttpClient.h"
#include "engine/scene/Director.h"
#include "framework/utils/ZUBUtils.h"
#include "platform/android/HostReports.h"
#include "platform/android/JavaCall.h"

#ifndef WINDLEHARBOR_VIDEO_THUMBNAIL_HOST
// A build may define its own value, and setThumbnailHost() replaces it at run time.
#define WINDLEHARBOR_VIDEO_THUMBNAIL_HOST "http://127.0.0.1:8089"
#endif

namespace {

constexpr std::size_t kLongestVideoId = 64;
// The first two order the background's children, so the play icon stays above a thumbnail that is
// added later. The third orders the spinner among the owner's children.
constexpr int kThumbnailZ = 1, kPlayIconZ = 2, kSpinnerZ = 10;
// The thumbnail leaves a margin of the background around it.
constexpr float kThumbnailShare = 0.9f;
constexpr float kSpinnerTurnSeconds = 0.5f;
// A thumbnail that has not come in this long is given up; the button keeps its icon.
constexpr double kThumbnailTimeoutSeconds = 30;

// One for all views. The spinner is held by reference here, so it survives being taken off one
// owner before it goes to the next.
struct Shared {
    engine::Ref<engine::Sprite> spinner;
    int live = 0;
    bool requestPending = false;
    std::string thumbnailHost = WINDLEHARBOR_VIDEO_THUMBNAIL_HOST;
};

Shared& shared() {
    static Shared state;
    return state;
}

engine::Sprite* picture(const char* name) {
    std::string file = ZUBUtils::fileImgExt(name);
    auto path = ZUBUtils::getFilePath(file);
    // When the lookup finds no path, the plain file name is tried.
    return engine::Sprite::create(path.value_or(file));
}

engine::Sprite* makeSpinner() {
    engine::Sprite* outer = picture("spinner1");
    engine::Sprite* inner = picture("spinner2");
    inner->setPosition(inner->contentSize().width / 2, inner->contentSize().height / 2);
    // As a child the inner picture follows the outer, so a single rotation turns both.
    outer->addChild(inner);
    outer->setPosition(0, 0);
    return outer;
}

}  // namespace

bool QVNYouTubeAndroid::isSafeVideoId(const std::string& videoId) {
    // The id becomes part of a URL path and of a file name, so it may hold only letters, digits,
    // '-' and '_'. An id such as "a/b" is refused, as are an empty one and one longer than 64
    // characters.
    if (videoId.empty() || videoId.size() > kLongestVideoId) return false;
    return std::all_of(videoId.begin(), videoId.end(), [](unsigned char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    });
}

void QVNYouTubeAndroid::setThumbnailHost(const std::string& host) {
    // Requests made from now on use the new host; one already sent keeps its URL.
    shared().thumbnailHost = host;
}

// The id's characters need no escaping in a path: only safe ids get this far.
std::string QVNYouTubeAndroid::thumbnailUrl(const std::string& videoId) {
    return fmt::format("{}/vi/{}/0.jpg", shared().thumbnailHost, videoId);
}

QVNYouTubeAndroid* QVNYouTubeAndroid::create(const std::string& videoId, float iconScale, engine::Node* owner) {
    if (!isSafeVideoId(videoId)) {
        engine::logWarning("video: refusing the video id \"{}\"", videoId);
        return nullptr;
    }
    auto* view = new QVNYouTubeAndroid();
    view->counted_ = true;
    // Counted before init(), because the destructor takes one off for a counted view: when init()
    // fails, the delete below brings the number back.
    ++shared().live;
    // Set before init(), which adds the menu to the owner.
    view->owner_ = owner;
    if (!view->init(videoId, iconScale)) {
        delete view;
        return nullptr;
    }
    // Made by the first view that succeeds and dropped with the last one, so a later view may have
    // to make it again.
    if (!shared().spinner) shared().spinner = makeSpinner();
    view->autorelease();
    return view;
}

QVNYouTubeAndroid::~QVNYouTubeAndroid() {
    // The menu item's lambda holds this view's raw pointer, so the menu must not stay on the owner
    // once the view is gone.
    if (menu_) menu_->removeFromParent();
    if (!counted_) return;
    if (--shared().live == 0 && shared().spinner) {
        shared().spinner->stopAllActions();
        shared().spinner->removeFromParent();
        shared().spinner.reset();
    }
}

bool QVNYouTubeAndroid::init(const std::string& videoId, float iconScale) {
    if (!ZUBYouTubePlayerProtocol::init(videoId, iconScale)) return false;
    const int shorter = static_cast<int>(std::min(visibleSize_.width, visibleSize_.height));

    engine::Sprite* background = picture("youtube_back");
    // Lets a change of the background's opacity reach the play icon and the thumbnail, which are
    // its children.
    background->setCascadeOpacity(true);
    engine::Sprite* play = picture("youtube_icon_play");
    play->setPosition(background->contentSize().width / 2, background->contentSize().height / 2);
    background->addChild(play, kPlayIconZ);

    button_ = engine::MenuItemSprite::create(background, nullptr, [this](engine::MenuItem*) { playVideo(); });
    const float height = button_->contentSize().height;
    // Makes the button's height the given share of the screen's shorter side: for a side of 720, a
    // share of 0.5 and a button 240 high, the scale is 1.5. A button without height gets 1 instead
    // of a division by zero.
    scale_ = height > 0 ? static_cast<float>(shorter) * iconScale / height : 1.0f;
    button_->setVisible(true);
    button_->setScale(scale_);
    contentSize_ = button_->contentSize();
    button_->setPosition(0, 0);
    menu_ = engine::Menu::create({button_.get()});
    menu_->setPosition(0, 0);
    if (owner_) owner_->addChild(menu_.get());
    addThumbnail(background);
    return true;
}

void QVNYouTubeAndroid::addThumbnail(engine::Sprite* background) {
    engine::FileUtils& files = engine::FileUtils::shared();
    const std::string path = files.writablePath() + videoId_ + ".jpg";
    // The file left by an earlier download serves as the cache, keyed by the video id, and saves
    // the request.
    if (files.isFileExist(path)) {
        showThumbnail(background, path);
        return;
    }
    engine::HttpRequest request;
    request.url = thumbnailUrl(videoId_);
    request.timeoutSeconds = kThumbnailTimeoutSeconds;
    // The button holds its picture, and this view holds the button, so both live as long as the request.
    request.onComplete = [this, background, path, id = videoId_](const engine::HttpResponse& answer) {
        thumbnailRequest_ = {};
        // The picture is shown only after a complete answer has been stored. When the request
        // fails, the code is not 200 or the body is empty, nothing is written, so the next view of
        // this video asks again.
        if (!answer.succeeded || answer.code != 200 || answer.body.empty() ||
            !engine::FileUtils::shared().writeFileAtomically(path, answer.body)) {
            engine::logInfo("video: no thumbnail for {}", id);
            return;
        }
        showThumbnail(background, path);
    };
    thumbnailRequest_ = engine::HttpClient::shared().send(std::move(request));
}

void QVNYouTubeAndroid::showThumbnail(engine::Sprite* background, const std::string& path) {
    engine::Sprite* thumbnail = engine::Sprite::create(path);
    // A file that yields no sprite leaves the button with its icon alone.
    if (!thumbnail) return;
    engine::Size size = thumbnail->contentSize();
    const float larger = std::max(size.width, size.height);
    if (larger <= 0) return;
    // The larger side is fitted to 0.9 of the background's width: a 480 by 360 picture on a
    // background 200 wide is scaled by 0.375 and shows as 180 by 135.
    thumbnail->setScale(kThumbnailShare * background->contentSize().width / larger);
    thumbnail->setPosition(background->contentSize().width / 2, background->contentSize().height / 2);
    background->addChild(thumbnail, kThumbnailZ);
}

engine::Size QVNYouTubeAndroid::getContentSize() const {
    engine::Size size = button_ ? button_->contentSize() : engine::Size{};
    return {size.width * viewScale_, size.height * viewScale_};
}

void QVNYouTubeAndroid::setScale(float scale) {
    scale_ = scale;
    if (button_) button_->setScale(scale);
}

void QVNYouTubeAndroid::setOpacity(std::uint8_t opacity) {
    if (button_) button_->setOpacity(opacity);
}

void QVNYouTubeAndroid::setVisible(bool visible) {
    if (!button_) return;
    button_->setVisible(true);
    // The flag governs taps, not drawing: with false the button stays on screen but is disabled.
    button_->setEnabled(visible);
}

engine::Sprite* QVNYouTubeAndroid::getViewImage() {
    // Null before the button is built, or when its normal image is not a sprite.
    auto* image = button_ ? dynamic_cast<engine::Sprite*>(button_->normalImage()) : nullptr;
    if (image) image->setScale(scale_);
    return image;
}

void QVNYouTubeAndroid::playVideo() {
    Shared& state = shared();
    // The pending flag is shared, so a request from one view blocks the others too. An owner is
    // needed because the spinner is placed on it.
    if (state.requestPending || !owner_) return;
    state.requestPending = true;
    if (state.spinner) {
        // The spinner may still hang on another view's owner, and a node has one parent at a time.
        // Stopping its actions keeps an old rotation from adding to the new one.
        state.spinner->removeFromParent();
        state.spinner->stopAllActions();
        owner_->addChild(state.spinner.get(), kSpinnerZ);
        // Half a turn in half a second, so one full turn each second.
        state.spinner->runAction(engine::repeatForever(engine::rotateBy(kSpinnerTurnSeconds, 180)));
    }
    platform::JavaCall call;
    call.staticVoid("com/quorvanel/youtube/QVNYouTubeActivity", "playVideoMessage", "(Ljava/lang/String;)V",
                    call.string(videoId_));
}

// The spinner's own parent is asked, not a remembered one: a node that went meanwhile has let it go.
void QVNYouTubeAndroid::played() {
    // Works on the shared state alone, so the view that asked may be gone by now. Without a
    // spinner, just the flag is cleared, and taps count again.
    Shared& state = shared();
    if (state.spinner) {
        state.spinner->stopAllActions();
        state.spinner->removeFromParent();
    }
    state.requestPending = false;
}

bool QVNYouTubeAndroid::isRequestPending() {
    return shared().requestPending;
}
engine::Sprite* QVNYouTubeAndroid::spinner() {
    return shared().spinner.get();
}
int QVNYouTubeAndroid::liveInstances() {
    return shared().live;
}

void QVNYouTubeAndroid::installReports() {
    // The lambda captures no view, so the report can come at any time, even when none is left.
    platform::hostReports().videoPlayed = [] { played(); };
}
