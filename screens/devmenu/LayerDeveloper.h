#pragma once
// The developer menu: a list of named app configurations kept in the developer store, each of which can be
// launched, deleted or have its saved or cached data wiped, and an optional automatic launch of the selected one
// after a 2-second countdown. No scene opens it; a developer build or a test does.
#include <string>
#include <vector>

#include "engine/scene/Layer.h"
#include "engine/text/EditBox.h"
#include "engine/text/Label.h"
#include "framework/widgets/ZUBPopUp.h"
#include "framework/widgets/ZUBSmartViewItem.h"

class LayerDeveloper : public engine::Layer, public ZUBSmartViewItemDelegate, public ZUBPopUpProtocol {
public:
    // Popup ids.
    enum Popup {
        kPopupInfo = -1,
        kPopupDelete = 12,
        kPopupLaunch = 13,
        kPopupUserData = 14,
        kPopupCache = 15,
        kPopupAdd = 17,
        kPopupAutorun = 19,
    };
    // Rows before the configurations: "Add New" and the autorun switch.
    static constexpr int kFixedRows = 2;

    static engine::Scene* scene();
    static LayerDeveloper* create();
    bool init() override;
    std::string screenName() const override { return "LayerDeveloper"; }

    void loadMenu();
    void showTitle();
    void enableTouches();
    void disableTouches();
    bool ZUBSmartViewCallBack(const std::vector<int>& path, engine::Vec2 point) override;
    void CallBackZUBPopup(int popupId, int button) override;
    void autorunApp();
    void editBoxReturn(engine::EditBox* box);
    void keyBackClicked() override;
    void touchesBegan(const std::vector<engine::Touch*>& touches) override;

    // The stored titles, in order, up to the first empty one.
    static std::vector<std::string> storedTitles();

    // For tests.
    ZUBSmartViewItem* rowView() const { return rows_; }
    engine::EditBox* editBox() const { return editBox_; }
    engine::Label* titleLabel() const { return title_; }
    engine::Label* autorunLabel() const { return autorunLabel_; }
    engine::Label* countdownLabel() const { return countdownLabel_; }
    int selectedConfiguration() const { return selected_; }
    int countdown() const { return countdown_; }
    bool autorun() const { return autorun_; }
    bool stopped() const { return stop_; }

private:
    ZUBSmartViewItem* makeRow(const std::string& caption, bool withTrash);
    std::string rowTitle(int row) const;
    void ask(int popupId, const std::string& title, const std::string& text);
    void deleteConfiguration(int configuration);
    void launchConfiguration(const std::string& title);
    void rebuild();
    void leave();
    void countdownStep();

    engine::Size window_;
    ZUBSmartViewItem* rows_ = nullptr;
    engine::Label* title_ = nullptr;
    engine::Label* autorunLabel_ = nullptr;
    engine::Label* countdownLabel_ = nullptr;
    engine::EditBox* editBox_ = nullptr;
    int selected_ = 0;
    int namingRow_ = 0;
    int tappedRow_ = 0;
    bool autorun_ = false;
    int countdown_ = 2;
    bool stop_ = false;
    bool counting_ = false;
    bool keyAdded_ = false;
};
