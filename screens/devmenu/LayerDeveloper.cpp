/*
 * Shows the stored configurations as rows and acts on them through popups. A tap goes to
 * ZUBSmartViewCallBack, which remembers the row and asks a question; the answer arrives in
 * CallBackZUBPopup, which does the work on the remembered row. Rows count from 1 and include the
 * two fixed ones, while configurations count from 1 without them, so row 3 is configuration 1, and
 * code crossing between the two adds or subtracts kFixedRows. Changes to the list or the autorun
 * switch are written to the store first, and rebuild then replaces the whole scene from it. Before
 * the menu gives way to a new scene or an app, leave must undo what it registered.
 */
#include "screens/devmenu/LayerDeveloper.h"

#include <algorithm>

#include "engine/actions/AppearanceActions.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/TransformActions.h"
#include "engine/core/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "framework/app/GameApplication.h"
#include "framework/content/ContentFiles.h"
#include "framework/data/ZUBUserData.h"
#include "framework/services/ZUBAudioManager.h"
#include "framework/settings/ZUBSettings.h"
#include "framework/utils/Pattern.h"
#include "framework/utils/ZUBUtils.h"

using namespace engine;

namespace {

constexpr const char* kTitleKey = "DEV_ITEM%d_TITLE";
// Holds a row number, fixed rows included, not a configuration number.
constexpr const char* kSelectedKey = "DEV_SEL_ITEM";
constexpr const char* kAutorunKey = "DEV_AUTORUN";
constexpr const char* kAppNameKey = "APP_CONFIG_APP_NAME";
constexpr const char* kMenuKey = "DEVELOPMENT";
// More configurations than anyone keeps by hand: a damaged store can't make the list endless.
constexpr int kMaxConfigurations = 1000;
const Color3B kPopupColor{255, 255, 255};

ZUBDevUserData* store() {
    return ZUBDevUserData::sharedZUBDevUserData();
}

std::string titleKey(int configuration) {
    return framework::fillPattern(kTitleKey, configuration);
}

std::string quoted(const std::string& pattern, const std::string& title) {
    return framework::fillPattern(pattern, {std::string_view(title)});
}

}  // namespace

Scene* LayerDeveloper::scene() {
    Scene* scene = Scene::create();
    if (LayerDeveloper* layer = create()) scene->addChild(layer);
    return scene;
}

LayerDeveloper* LayerDeveloper::create() {
    return make<LayerDeveloper>();
}

// Titles must be stored without gaps, as reading ends at the first empty one: with numbers 1, 2
// and 4 filled, only two are listed. deleteConfiguration closes the gap it makes for this reason.
std::vector<std::string> LayerDeveloper::storedTitles() {
    std::vector<std::string> titles;
    for (int n = 1; n <= kMaxConfigurations; ++n) {
        std::string title = store()->getStringForKey(titleKey(n));
        if (title.empty()) break;
        titles.push_back(std::move(title));
    }
    return titles;
}

bool LayerDeveloper::init() {
    if (!Layer::init()) return false;
    window_ = Director::shared().winSize();
    // The default row 1 gives -1, and the two fixed rows give -1 and 0, so a value below 1 means
    // that no configuration is selected.
    selected_ = store()->getIntegerForKey(kSelectedKey, 1) - kFixedRows;
    // Read before loadMenu, which words the second row by it.
    autorun_ = store()->getBoolForKey(kAutorunKey, false);

    if (Sprite* background = Sprite::create("pixel.png")) {
        background->setColor(Color3B{40, 40, 48});
        background->setScaleX(window_.width * 1.25f);
        background->setScaleY(window_.height * 1.25f);
        background->setPosition(Vec2(window_.width / 2, window_.height / 2));
        addChild(background, -1);
    } else {
        logWarning("developer menu: no background picture");
    }
    loadMenu();
    showTitle();

    const float shorter = std::min(window_.width, window_.height);
    editBox_ = EditBox::create(Size(window_.width * 0.8f, shorter * 0.2f), Color4B(255, 255, 255, 255));
    editBox_->setFontColor(Color3B::black());
    editBox_->setReturnType(EditBox::ReturnType::Done);
    editBox_->setPosition(Vec2(window_.width / 2, window_.height * 0.75f));
    // Hidden until a new configuration is to be named.
    editBox_->setVisible(false);
    editBox_->setOnReturn([this](EditBox* box) { editBoxReturn(box); });
    addChild(editBox_, 5);

    enableTouches();
    // Comes last, since the countdown adds its labels to the finished menu and may end in a
    // launch. After the autorun row has been tapped, row 2 is the stored selection, so the rebuilt
    // menu doesn't count down until a configuration has been chosen.
    if (autorun_ && selected_ >= 1) autorunApp();
    return true;
}

ZUBSmartViewItem* LayerDeveloper::makeRow(const std::string& caption, bool withTrash) {
    ZUBSmartViewItem* row = ZUBSmartViewItem::create(ZUBUtils::fileImgExt("box_dev"), caption, Color3B::black());
    if (!row) {
        // Without its picture the row still holds its place, so that the rows keep their numbers.
        logWarning("developer menu: no row picture, plain rows instead");
        row = ZUBSmartViewItem::createPage(Size(window_.width * 0.3f, window_.width * 0.3f));
        row->setLabelText(caption, ZUBUtils::getDefaultFontName(), window_.width * 0.03f, 0);
    }
    if (withTrash) {
        const Size size = row->contentSize();
        // Each position is a fraction of the row, from its lower left corner: right, left and
        // middle of the top edge.
        const struct {
            const char* name;
            Vec2 at;
        } corners[] = {{"trash", {1, 1}}, {"trash_user_data", {0, 1}}, {"trash_cache_data", {0.5f, 1}}};
        for (const auto& corner : corners) {
            Sprite* icon = Sprite::create(ZUBUtils::fileImgExt(corner.name));
            if (!icon) continue;
            const Size own = icon->contentSize();
            // The row's picture is centred on the row, and each bin sits inside its corner, where taps on it land.
            icon->setPosition(Vec2(size.width * (corner.at.x - 0.5f) + own.width * (0.5f - corner.at.x),
                                   size.height * (corner.at.y - 0.5f) - own.height / 2));
            row->addChild(icon, 1);
        }
    }
    return row;
}

void LayerDeveloper::loadMenu() {
    // The key item is added once and keyAdded_ remembers it, so that leave removes exactly the one
    // this menu added.
    if (!keyAdded_) {
        ZUBSettings::sharedZUBSettings()->addkeyitem(kMenuKey);
        keyAdded_ = true;
    }
    rows_ = ZUBSmartViewItem::createPage(Size(window_.width, window_.height * 0.8f));
    rows_->setStyle(0);
    // A little air between the cards, so neighbouring bins don't read as one.
    rows_->setSpacingIntervalPercentage(0.04f);
    rows_->enableScrollIndicator();
    rows_->setPosition(Vec2(window_.width / 2, window_.height * 0.45f));
    rows_->delegate = this;
    // The order of adding fixes the row numbers: the two fixed rows first, then the titles in
    // stored order. A further fixed row would need kFixedRows and the row tests in
    // ZUBSmartViewCallBack changed with it.
    rows_->addChild(makeRow(" Add New + ", false));
    rows_->addChild(makeRow(autorun_ ? "Disable\nAutomatic\nRun " : "Enable\nAutomatic\nRun ", false));
    for (const std::string& title : storedTitles()) rows_->addChild(makeRow("   " + title + "   ", true));
    addChild(rows_);
    rows_->sortItems();
    rows_->setSelection(store()->getIntegerForKey(kSelectedKey, 1));
}

void LayerDeveloper::showTitle() {
    const float shorter = std::min(window_.width, window_.height);
    title_ = Label::create("DEVELOPER MENU", ZUBUtils::getDefaultFontName(), shorter * 0.08f);
    title_->setPosition(Vec2(window_.width / 2, window_.height * 0.93f));
    addChild(title_, 2);
}

void LayerDeveloper::enableTouches() {
    // While a popup is still active the menu stays deaf, so a tap can't reach the rows beneath it.
    if (ZUBPopUp::activeSessions() > 0) return;
    setTouchEnabled(true);
    setKeypadEnabled(true);
    if (rows_) rows_->enableTouches();
}

void LayerDeveloper::disableTouches() {
    setTouchEnabled(false);
    setKeypadEnabled(false);
    if (rows_) rows_->disableTouches();
}

// Reads the title from the store, not from the label, which is padded with spaces. Row 3 reads
// DEV_ITEM1_TITLE; a number with nothing stored gives an empty string.
std::string LayerDeveloper::rowTitle(int row) const {
    return store()->getStringForKey(titleKey(row - kFixedRows));
}

void LayerDeveloper::ask(int popupId, const std::string& title, const std::string& text) {
    // The touches come back in CallBackZUBPopup, whichever button is pressed.
    disableTouches();
    ZUBPopUp::showPopup(popupId, this, kPopupColor, title, text, ZUBPopUp::kButtonsBoth, ZUBPopUp::kAlignCentre);
}

bool LayerDeveloper::ZUBSmartViewCallBack(const std::vector<int>& path, Vec2 point) {
    if (path.empty()) return false;
    SharedZUBAudioManager()->playSoundEffectClick1();
    const int row = path.front();
    // The popup's answer carries only its id and button, so the row is kept here for it.
    tappedRow_ = row;
    // Stored at once, before the answer, so the selection outlasts a rebuild or restart even if
    // the question is declined.
    store()->setIntegerForKey(kSelectedKey, row);
    store()->flush();
    if (row == 1) {
        ask(kPopupAdd, "Add new APP!", "Do you want to create\na new app configuration?");
    } else if (row == 2) {
        ask(kPopupAutorun, "Autorun Configuration!",
            autorun_ ? "Do you want to disable\n2 second autorun\nconfiguration?"
                     : "Do you want to enable\n2 second autorun\nconfiguration?");
    } else {
        selected_ = row - kFixedRows;
        const std::string title = rowTitle(row);
        // The point is a fraction of the row with the bins near y = 1. A tap at (0.9, 0.9) asks to
        // delete the configuration, (0.1, 0.8) to delete user data and (0.5, 0.8) to delete the
        // cache. Whatever lies between, such as (0.37, 0.9), asks to launch. The areas must follow
        // the corners in makeRow.
        if (point.x > 0.83f && point.y > 0.83f)
            ask(kPopupDelete, "Delete Configuration!", quoted("Do you want to delete\n\"%s\"\nconfiguration?", title));
        else if (point.x < 0.33f && point.y > 0.67f)
            ask(kPopupUserData, "Delete User's Data!",
                quoted("Do you want to delete\nall saved data of\n\"%s\"\nconfiguration?\n\nAll of your records "
                       "will\nbe deleted",
                       title));
        else if (point.x > 0.4f && point.x < 0.6f && point.y > 0.67f)
            ask(kPopupCache, "Delete Cache Data!",
                quoted("Do you want to delete\nall cached data files of\n\"%s\"\nconfiguration?", title));
        else
            ask(kPopupLaunch, "Launch Configuration!", quoted("Do you want to launch\n\"%s\"\nconfiguration?", title));
    }
    return true;
}

void LayerDeveloper::CallBackZUBPopup(int popupId, int button) {
    // Done before the button is looked at, so that a refusal also brings the menu back to life.
    enableTouches();
    if (button != ZUBPopUp::kButtonOK) return;
    // The fixed rows have no title; launchConfiguration refuses an empty one.
    const std::string title = tappedRow_ > kFixedRows ? rowTitle(tappedRow_) : std::string();
    switch (popupId) {
        case kPopupDelete: deleteConfiguration(tappedRow_ - kFixedRows); break;
        case kPopupLaunch: launchConfiguration(title); break;
        case kPopupUserData:
            store()->setStringForKey(kAppNameKey, title);
            ZUBUserData::sharedZUBUserData()->deleteUserData();
            ZUBPopUp::showPopup(kPopupInfo, this, kPopupColor, "Delete User's Data",
                                "User's data was successfully\ndeleted!", ZUBPopUp::kButtonsOK, ZUBPopUp::kAlignCentre);
            // Needed again because the touches were switched on above. Closing the notice comes
            // back here with kPopupInfo, which switches them on and falls to the default case.
            disableTouches();
            break;
        case kPopupCache:
            store()->setStringForKey(kAppNameKey, title);
            framework::content::deleteConfigurationFolder();
            ZUBPopUp::showPopup(kPopupInfo, this, kPopupColor, "Delete Cache Data",
                                "Cache data was successfully\ndeleted!", ZUBPopUp::kButtonsOK, ZUBPopUp::kAlignCentre);
            disableTouches();
            break;
        case kPopupAdd: {
            rows_->addChild(makeRow("", true));
            rows_->sortItems();
            // Kept for editBoxReturn, which runs later, once the name has been entered. Nothing is
            // stored for the new row until then.
            namingRow_ = static_cast<int>(rows_->childCount()) - 1;
            rows_->setSelection(namingRow_);
            editBox_->setText("MYApp");
            editBox_->setVisible(true);
            editBox_->open();
            break;
        }
        case kPopupAutorun:
            autorun_ = !autorun_;
            store()->setBoolForKey(kAutorunKey, autorun_);
            store()->flush();
            // The row's caption is chosen while the menu is built, so the switch shows its new
            // state only after a rebuild.
            rebuild();
            break;
        default: break;
    }
}

void LayerDeveloper::deleteConfiguration(int configuration) {
    const std::vector<std::string> titles = storedTitles();
    const int count = static_cast<int>(titles.size());
    if (configuration < 1 || configuration > count) {
        logWarning("developer menu: no configuration {} to delete", configuration);
        return;
    }
    // The later titles move down by one. titles counts from 0 and the keys from 1, so titles[n] is
    // the title of configuration n + 1. Deleting 1 from A, B, C writes B to 1 and C to 2, and the
    // leftover key 3 is removed below.
    for (int n = configuration; n < count; ++n) store()->setStringForKey(titleKey(n), titles[n]);
    store()->removeObjectForKey(titleKey(count));
    // With the last configuration gone its row no longer exists, so the selection moves up one:
    // deleting 3 of 3, which was row 5, stores row 4. In other cases the next configuration slides
    // into the same row.
    if (configuration == count) store()->setIntegerForKey(kSelectedKey, configuration + kFixedRows - 1);
    store()->flush();
    rebuild();
}

void LayerDeveloper::launchConfiguration(const std::string& title) {
    if (title.empty()) {
        logWarning("developer menu: no configuration to launch");
        return;
    }
    // Must be read before the new name overwrites it, as the comparison below depends on it.
    const std::string before = store()->getStringForKey(kAppNameKey);
    store()->setStringForKey(kAppNameKey, title);
    store()->flush();
    // Cached files and user data are wiped when the app changes, so one configuration doesn't
    // start on another's data. Launching the same one again keeps them.
    if (before != title) {
        framework::content::deleteConfigurationFolder();
        ZUBUserData::sharedZUBUserData()->deleteUserData();
    }
    // The menu's key item and timer must be gone before the app starts.
    leave();
    ZUBAppStarter::startApp();
}

void LayerDeveloper::editBoxReturn(EditBox* box) {
    // The upper-case form is both shown and stored, so it is also the app name used at launch:
    // "MYApp" becomes "MYAPP".
    const std::string name = ZUBUtils::upperCaseString(box->text());
    if (ZUBSmartViewItem* row = rows_->getSelectedItem({namingRow_})) {
        // The new row was made without a caption, so its label is made here, sized as the stored rows' are.
        const std::string caption = "   " + name + "   ";
        if (row->label())
            row->setLabelText(caption);
        else
            row->setLabelText(
                caption, "Thonburi",
                row->sprite() ? ZUBSmartViewItem::captionFontScale(caption, 0.5f) * row->sprite()->contentSize().height
                              : window_.width * 0.03f,
                Color3B::black(), 0, Color3B::black());
    }
    store()->setStringForKey(titleKey(namingRow_ - kFixedRows), name);
    store()->flush();
    box->close();
    box->setVisible(false);
}

void LayerDeveloper::rebuild() {
    // Has to precede scene(), whose new menu adds its own key item: removing the last item
    // afterwards would take the new menu's instead of this one's.
    leave();
    Director::shared().replaceScene(scene());
}

void LayerDeveloper::leave() {
    unschedule("autorun");
    // The flag makes a second call harmless to the settings, where another item may by then be the
    // last.
    if (keyAdded_) {
        ZUBSettings::sharedZUBSettings()->removeLastkeyitem();
        keyAdded_ = false;
    }
}

void LayerDeveloper::keyBackClicked() {
    ZUBUtils::closeApp();
}

void LayerDeveloper::touchesBegan(const std::vector<Touch*>&) {
    // Only raises a flag; the next countdownStep acts on it, up to a second later. It is not
    // lowered again, so a stopped countdown stays stopped for this menu.
    stop_ = true;
}

void LayerDeveloper::autorunApp() {
    if (selected_ < 1 || counting_) return;
    // Set before the first step, which may clear it again; the timer below is started only if the
    // countdown is still on.
    counting_ = true;
    const float shorter = std::min(window_.width, window_.height);
    autorunLabel_ = Label::create("Automatic Run", ZUBUtils::getDefaultFontNameBold(), shorter * 0.1f);
    autorunLabel_->setColor(Color3B{255, 0, 0});
    autorunLabel_->setOpacity(200);
    autorunLabel_->setPosition(Vec2(window_.width / 2, window_.height * 0.85f));
    addChild(autorunLabel_, 3);
    countdownLabel_ = Label::create("", ZUBUtils::getDefaultFontNameBold(), shorter * 0.5f);
    countdownLabel_->setColor(Color3B{255, 0, 0});
    countdownLabel_->setPosition(Vec2(window_.width / 2, window_.height / 2));
    addChild(countdownLabel_, 3);
    countdownStep();
    // One repeating timer: a one-shot timer set again from its own callback would be dropped with it.
    if (counting_)
        schedule(
            "autorun", [this](float) { countdownStep(); }, 1.f);
}

void LayerDeveloper::countdownStep() {
    // Tested before the count, so a touch still prevents the launch on the final tick.
    if (stop_) {
        autorunLabel_->runAction(make<FadeTo>(0.3f, 0));
        countdownLabel_->stopAllActions();
        countdownLabel_->runAction(make<FadeTo>(0.3f, 0));
        counting_ = false;
        unschedule("autorun");
        return;
    }
    // Starting from 2, the label shows 2 at once, 1 after a second and 0 after two; the tick after
    // that finds -1 and launches.
    if (countdown_ < 0) {
        counting_ = false;
        unschedule("autorun");
        // Set as if the row had been tapped. If the stored selection points past the list, its
        // title is empty and launchConfiguration only logs a warning.
        tappedRow_ = selected_ + kFixedRows;
        launchConfiguration(rowTitle(tappedRow_));
        return;
    }
    countdownLabel_->setString(std::to_string(countdown_));
    // The previous figure ended faded out and four times as large, so its actions are stopped and
    // both values restored before the next one starts.
    countdownLabel_->stopAllActions();
    countdownLabel_->setScale(1);
    countdownLabel_->setOpacity(255);
    countdownLabel_->runAction(make<Spawn>(std::vector<FiniteAction*>{make<FadeTo>(1.f, 0), make<ScaleTo>(1.f, 4, 4)}));
    --countdown_;
}
