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
};
