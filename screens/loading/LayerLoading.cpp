#include "screens/loading/LayerLoading.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/io/PropertyList.h"
#include "engine/scene/Director.h"
#include "engine/scene/transitions/FadeTransition.h"
#include "framework/data/ZUBUserData.h"
#include "framework/routing/ZUBFilesList.h"
#include "framework/settings/ZUBSettings.h"
#include "framework/widgets/ZUBButton.h"

using namespace engine;

namespace {

// A tick walks one step of one file; the light blinks at the same pace.
constexpr float kTick = 0.1f;
// Failures one and two try the same file again after this; the third waits for the retry button.
constexpr float kRetryDelay = 0.5f;
constexpr int kFailuresBeforeButton = 3;
constexpr float kButtonTime = 0.5f;
constexpr float kFadeToNext = 1.0f;
constexpr Color3B kPressedTint{150, 150, 150};

// The screen that hears about asynchronous downloads now; a screen that is gone must not clear its successor's.
LayerLoading* receiver = nullptr;

ZUBSettings& settings() {
    return *ZUBSettings::sharedZUBSettings();
}
ZUBFilesListManager& manager() {
    return *ZUBFilesListManager::SharedZUBFilesListManager();
}

Sprite* spriteFor(const std::string& name) {
    auto path = ZUBUtils::getFilePath(name);
    if (!path) engine::logWarning("loading: the picture {} is missing", name);
    return Sprite::create(path.value_or(name));
}

bool isLevelFile(std::string_view name) {
    return name.size() > 4 && name.ends_with(".xml");
}

}  // namespace

Scene* LayerLoading::scene() {
    Scene* scene = Scene::create();
    if (LayerLoading* layer = create()) scene->addChild(layer);
    return scene;
}

LayerLoading* LayerLoading::create() {
    return engine::make<LayerLoading>();
}

LayerLoading::~LayerLoading() {
    if (receiver == this) {
        ZUBUtils::setAsyncDownloadCallBack(nullptr);
        receiver = nullptr;
    }
}

bool LayerLoading::init() {
    if (!Layer::init()) return false;
    const ZUBSettings& s = settings();
    window_ = Director::shared().winSize();
    const Vec2 centre{window_.width / 2, window_.height / 2};

    lightOn_ = s.colorForKey("APP_LOADING_LIGHT_INDICATOR_ON_COLOR", {150, 150, 250});
    lightOff_ = s.colorForKey("APP_LOADING_LIGHT_INDICATOR_OFF_COLOR", {50, 50, 150});
    lightFailure_ = s.colorForKey("APP_LOADING_LIGHT_INDICATOR_FAILURE_COLOR", {220, 80, 80});
    textPending_ = s.valueForKey("APP_LOADING_STATUS_TEXT_PENDING", "Connecting to server...");
    textDownloading_ = s.valueForKey("APP_LOADING_STATUS_TEXT_DOWNLOADING", "Downloading data...");
    textComplete_ = s.valueForKey("APP_LOADING_STATUS_TEXT_DOWNLOAD_COMPLETE", "Download Completed.");
    textFailure_ = s.valueForKey("APP_LOADING_STATUS_TEXT_FAILURE", "Connection failed!");

    // One pixel stretched past the window's edges.
    Sprite* background = spriteFor("pixel.png");
    background->setColor(s.colorForKey("APP_LOADING_BACKGROUND_COLOR", Color3B::black()));
    background->setPosition(centre);
    background->setScaleX(1.25f * window_.width);
    background->setScaleY(1.25f * window_.height);
    addChild(background, -1);

    const std::string retryPicture = ZUBUtils::fileImgExt("btn_retry");
    Sprite* pressed = spriteFor(retryPicture);
    pressed->setColor(kPressedTint);
    auto* item = MenuItemSprite::create(spriteFor(retryPicture), pressed,
                                        [this](MenuItem* sender) { btnRetryCallback(sender); });
    item->setPosition(0, window_.height / 4);
    // At most a quarter of the shorter side, so that it never covers the bar on a small screen.
    const float itemHeight = item->contentSize().height;
    const float limit = std::min(window_.width, window_.height) / 4;
    retryScale_ = itemHeight > limit ? limit / itemHeight : 1.0f;
    item->setScale(0);
    item->setOpacity(0);
    item->setEnabled(false);
    retry_ = item;
    Menu* menu = Menu::create({item});
    addChild(menu, 1);

    bar_ = ZUBProgressBar::create();
    bar_->setPosition(centre);
    bar_->setProgressFrameColor(s.colorForKey("APP_LOADING_PROGRESS_BAR_FRAME_COLOR", {150, 150, 255}));
    bar_->setProgressColor(s.colorForKey("APP_LOADING_PROGRESS_BAR_PROGRESS_COLOR", {50, 50, 150}));
    if (bar_->contentSize().width > window_.width) bar_->setScale(0.95f * window_.width / bar_->contentSize().width);
    addChild(bar_, 0);
    const float barHeight = bar_->contentSize().height * bar_->scaleY();

    status_ = Label::create(textPending_, "Thonburi", std::max(1.0f, 0.65f * barHeight));
    if (status_->contentSize().width > 0.7f * window_.width)
        status_->setScale(0.7f * window_.width / status_->contentSize().width);
    status_->setColor(s.colorForKey("APP_LOADING_TEXT_COLOR", {200, 200, 240}));
    const float labelHeight = status_->contentSize().height * status_->scaleY();
    status_->setPosition(centre.x, centre.y + barHeight / 2 + labelHeight / 2);
    addChild(status_, 1);

    light_ = spriteFor(ZUBUtils::fileImgExt("progress_light_indicator"));
    if (light_->contentSize().height > 0) light_->setScale(labelHeight / 2 / light_->contentSize().height);
    const float labelWidth = status_->contentSize().width * status_->scaleX();
    const float lightWidth = light_->contentSize().width * light_->scaleX();
    light_->setPosition(status_->position().x - labelWidth / 2 - lightWidth, status_->position().y);
    light_->setTag(0);
    addChild(light_, 1);

    showLoadingIndicator();
    ZUBUtils::setAsyncDownloadCallBack(this);
    receiver = this;
    return true;
}

void LayerLoading::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    if (getDownloadStatus() == kRunning) {
        // The last run died while downloading: what it left may be cut short.
        engine::logWarning("loading: the last download did not finish; its files are fetched again");
        ZUBUtils::deleteAllDocumentsData();
        // The list was made while those files were still there: the menu's files are listed again so that they
        // are fetched too. The settings already read stay in use for this run.
        const std::vector<std::string> queued = manager().getFilesList();
        manager().clearFilesList();
        if (manager().getCurrentState() == ZUBFilesListManager::kMenu) manager().prepareFilesListForMainMenu();
        for (const std::string& name : queued) ZUBFilesList::SharedZUBFilesList()->addFile(name);
    }
    setDownloadStatus(kRunning);
    scheduleDownloadFiles(kTick);
}

void LayerLoading::onExit() {
    Layer::onExit();
}

void LayerLoading::showLoadingIndicator() {
    light_->stopAllActions();
    const bool on = light_->tag() == 0;
    light_->setTag(on ? 1 : 0);
    light_->setColor(on ? lightOn_ : lightOff_);
    light_->runAction(sequence(delay(kTick), call([this] { showLoadingIndicator(); })));
}

void LayerLoading::stopLight(Color3B color) {
    light_->stopAllActions();
    light_->setColor(color);
}

void LayerLoading::scheduleDownloadFiles(float delaySeconds) {
    stopAllActions();
    runAction(sequence(delay(delaySeconds), call([this] { downloadFiles(); })));
}

void LayerLoading::downloadFiles() {
    // Read at every tick: a settings download in this run may change them. A request that is under way finishes
    // in the mode it started in.
    if (asyncState_ == kIdle) {
        sync_ = settings().boolForKey("APP_LOADING_SYNC_DOWNLOAD", false);
        useCache_ = settings().boolForKey("APP_LEVEL_USE_CACHE", false);
    }
    if (sync_)
        downloadFilesSync();
    else
        downloadFilesASync();
}

void LayerLoading::downloadFilesSync() {
    downloadNext(true);
}

void LayerLoading::downloadFilesASync() {
    downloadNext(false);
}

// One tick of either mode: the steps differ only in how each kind of file is fetched.
void LayerLoading::downloadNext(bool sync) {
    const auto& list = manager().getFilesList();
    if (index_ >= static_cast<int>(list.size())) {
        downloadCompletedSuccessfully();
        return;
    }
    currentName_ = list[static_cast<std::size_t>(index_)];
    if (currentName_ == "settings.xml")
        afterStep(stepSettings(sync));
    else if (isLevelFile(currentName_))
        afterStep(stepLevelFile(sync));
    else
        afterStep(stepPlainFile(sync));
}

void LayerLoading::afterStep(Step step) {
    switch (step) {
        case Step::Wait: scheduleDownloadFiles(kTick); break;
        case Step::Done:
            // A success ends the run of failures: the next file gets its three tries again.
            failures_ = 0;
            ++index_;
            scheduleDownloadFiles(kTick);
            break;
        case Step::Failed: downloadFailure(); break;
    }
}

// The asynchronous request of the current file: started on the first tick, waited for, then its result.
LayerLoading::Step LayerLoading::finishAsync(bool& ok) {
    if (asyncState_ == kWaiting) return Step::Wait;
    if (asyncState_ == kIdle) {
        asyncState_ = kWaiting;
        ZUBUtils::getFilePathWebAsync(currentName_);
        return Step::Wait;
    }
    asyncState_ = kIdle;
    ok = asyncResult_;
    return Step::Done;
}

LayerLoading::Step LayerLoading::stepSettings(bool sync) {
    bool ok = false;
    if (sync) {
        ok = ZUBUtils::getFilePathWeb(currentName_).has_value();
    } else if (finishAsync(ok) == Step::Wait) {
        return Step::Wait;
    }
    if (!ok && !settingsFallBack()) return Step::Failed;
    settings().loadSettings();
    manager().prepareFilesListForMainMenu();
    return Step::Done;
}

// A failed download leaves an earlier whole copy in place; without one, yesterday's copy takes its name.
bool LayerLoading::settingsFallBack() {
    if (!ZUBUtils::getFilePathLocal("settings.xml") && ZUBUtils::getFilePathLocal("settings1.xml")) {
        engine::logInfo("loading: the settings download failed; using the previous settings");
        ZUBUtils::renameFilePathLocal("settings1.xml", "settings.xml");
    }
    if (ZUBUtils::getFilePathLocal("settings.xml")) return true;
    engine::logWarning("loading: the settings download failed and no earlier settings are left");
    return false;
}

bool LayerLoading::prepareLevel(const std::string& path) {
    auto level = PropertyList::load(path);
    if (!level || !level->isDictionary() || level->size() == 0) {
        engine::logWarning("loading: the level file {} is unreadable or empty", currentName_);
        // Not kept: a cached broken copy would fail every retry instead of being fetched again.
        ZUBUtils::deleteFilePathLocal(currentName_);
        return false;
    }
    manager().prepareFilesListForLevelFromDictionary(*level);
    return true;
}

LayerLoading::Step LayerLoading::stepLevelFile(bool sync) {
    std::optional<std::string> path;
    if (sync) {
        // Without the cache the file is fetched afresh; the download replaces the old copy only when it is whole,
        // so a failure leaves the earlier good copy in place.
        path = useCache_ ? ZUBUtils::getFilePath(currentName_) : ZUBUtils::getFilePathWeb(currentName_);
        return path && prepareLevel(*path) ? Step::Done : Step::Failed;
    }
    // A cached copy is read without a download.
    if (useCache_ && asyncState_ == kIdle) path = ZUBUtils::getFilePathLocal(currentName_);
    if (!path) {
        bool ok = false;
        if (finishAsync(ok) == Step::Wait) return Step::Wait;
        if (!ok) return Step::Failed;
        path = ZUBUtils::getFilePathLocal(currentName_);
    }
    return path && prepareLevel(*path) ? Step::Done : Step::Failed;
}

LayerLoading::Step LayerLoading::stepPlainFile(bool sync) {
    std::optional<std::string> path;
    if (sync) {
        path = ZUBUtils::getFilePath(currentName_);
    } else {
        path = fetching_ ? std::nullopt : ZUBUtils::getFilePathLocal(currentName_);
        if (!path) {
            fetching_ = true;
            bool ok = false;
            if (finishAsync(ok) == Step::Wait) return Step::Wait;
            fetching_ = false;
            path = ZUBUtils::getFilePathLocal(currentName_);
        }
    }
    if (!path) return Step::Failed;
    status_->setString(textDownloading_);
    const auto count = static_cast<float>(manager().getFilesListCount());
    bar_->setProgressPercent(count > 0 ? static_cast<float>(index_ + 1) / count : 1.0f);
    return Step::Done;
}

void LayerLoading::asyncDownloadComplete(const char* name, bool ok) {
    if (asyncState_ != kWaiting) {
        engine::logWarning("loading: a download of {} ended with none waiting", name ? name : "");
        return;
    }
    asyncResult_ = ok;
    asyncState_ = kCompleted;
}

void LayerLoading::downloadFailure() {
    setDownloadStatus(kFailed);
    stopLight(lightFailure_);
    ++failures_;
    engine::logWarning("loading: {} failed ({} in a row)", currentName_, failures_);
    stopAllActions();
    if (failures_ < kFailuresBeforeButton) {
        runAction(sequence(delay(kRetryDelay), call([this] {
                               showLoadingIndicator();
                               downloadFiles();
                           })));
        return;
    }
    status_->setString(textFailure_);
    retry_->setEnabled(true);
    retry_->stopAllActions();
    retry_->runAction(
        together(scaleTo(kButtonTime, retryScale_), rotateBy(kButtonTime, -360), fadeTo(kButtonTime, 255)));
}

void LayerLoading::btnRetryCallback(MenuItem*) {
    status_->setString(textPending_);
    retry_->setEnabled(false);
    retry_->stopAllActions();
    retry_->runAction(together(scaleTo(kButtonTime, 0), rotateBy(kButtonTime, 360), fadeTo(kButtonTime, 0)));
    failures_ = 0;
    scheduleDownloadFiles(kRetryDelay);
    showLoadingIndicator();
}

void LayerLoading::downloadCompletedSuccessfully() {
    setDownloadStatus(kDone);
    bar_->setProgressPercent(1);
    stopLight(lightOn_);
    status_->setString(textComplete_);
    manager().clearFilesList();
    stopAllActions();
    runAction(sequence(delay(kTick), call([this] { gotoNextScene(); })));
}

void LayerLoading::gotoNextScene() {
    if (receiver == this) {
        ZUBUtils::setAsyncDownloadCallBack(nullptr);
        receiver = nullptr;
    }
    Scene* next = manager().getNextScene();
    if (!next) {
        engine::logWarning("loading: done, but routing gave no scene to open");
        return;
    }
    Director::shared().replaceScene(FadeTransition::create(kFadeToNext, next));
}

int LayerLoading::getDownloadStatus() {
    return ZUBUserData::sharedZUBUserData()->getIntegerForKey("ZUBDLSTAT", 0);
}

void LayerLoading::setDownloadStatus(int status) {
    auto* data = ZUBUserData::sharedZUBUserData();
    data->setIntegerForKey("ZUBDLSTAT", status);
    data->flush();
}
