#pragma once
// Fetches every queued content file, one a tick, before the next content screen opens: progress bar, status text,
// a blinking light, retries after 0.5 s, and a retry button after the third failure in a row.
#include <string>

#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/text/Label.h"
#include "framework/utils/ZUBUtils.h"

class ZUBProgressBar;

class LayerLoading : public engine::Layer, public ZUBUtilsProtocol {
public:
    static engine::Scene* scene();
    static LayerLoading* create();
    bool init() override;
    ~LayerLoading() override;
    std::string screenName() const override { return "LayerLoading"; }

    void onEnterTransitionDidFinish() override;
    void onExit() override;

    void downloadFiles();
    void downloadFilesSync();
    void downloadFilesASync();
    void scheduleDownloadFiles(float delay);
    void asyncDownloadComplete(const char* name, bool ok) override;
    void downloadCompletedSuccessfully();
    void downloadFailure();
    void btnRetryCallback(engine::MenuItem* sender);
    void showLoadingIndicator();
    void gotoNextScene();
    static int getDownloadStatus();
    static void setDownloadStatus(int status);

    // "ZUBDLSTAT": 1 running, 2 the last file failed, 3 done.
    enum DownloadStatus { kRunning = 1, kFailed = 2, kDone = 3 };

    // For tests: where the walk stands.
    int fileIndex() const { return index_; }
    int failuresInRow() const { return failures_; }
    engine::MenuItem* retryButton() const { return retry_; }
    engine::Label* statusLabel() const { return status_; }
    ZUBProgressBar* progressBar() const { return bar_; }
    engine::Sprite* light() const { return light_; }

private:
    enum AsyncState { kIdle = 0, kWaiting = 1, kCompleted = 2 };

    // What one file's step came to: still waiting (tick again), fetched, or failed.
    enum class Step { Wait, Done, Failed };
    Step stepSettings(bool sync);
    Step stepLevelFile(bool sync);
    Step stepPlainFile(bool sync);
    Step finishAsync(bool& ok);
    bool settingsFallBack();
    bool prepareLevel(const std::string& path);
    void afterStep(Step step);
    void stopLight(engine::Color3B color);
    void downloadNext(bool sync);
    void startTicks(float delay);

    int index_ = 0;
    int failures_ = 0;
    int asyncState_ = kIdle;
    bool asyncResult_ = false;
    bool fetching_ = false;
    std::string currentName_;
    engine::Size window_;
    ZUBProgressBar* bar_ = nullptr;
    engine::Label* status_ = nullptr;
    engine::Sprite* light_ = nullptr;
    engine::MenuItem* retry_ = nullptr;
    float retryScale_ = 1;
    engine::Color3B lightOn_, lightOff_, lightFailure_;
    std::string textPending_, textDownloading_, textComplete_, textFailure_;
    bool sync_ = false, useCache_ = false;
};
