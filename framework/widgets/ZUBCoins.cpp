#include "framework/widgets/ZUBCoins.h"

#include <algorithm>
#include <climits>

#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/scene/Director.h"
#include "framework/app/Hooks.h"
#include "framework/data/ZUBUserData.h"
#include "framework/settings/ZUBSettings.h"
#include "framework/utils/ZUBUtils.h"
#include "framework/widgets/ZUBButton.h"

using namespace engine;

namespace {

constexpr const char* kBalanceKey = "ZUBCNS";
constexpr const char* kRefreshKey = "ZUBCoins.refresh";
constexpr int kCountDownTag = 0x2C01;
// A count-down takes about 24 steps for the price of a level.
constexpr int kCountDownSteps = 24;
constexpr float kCountDownInterval = 0.005f;

std::vector<ZUBCoins*>& instances() {
    static std::vector<ZUBCoins*> counters;
    return counters;
}

std::string rootPicture(const std::string& key, const std::string& def) {
    std::string name = ZUBUtils::fileImgExt(ZUBSettings::rootValueForKey(key, def));
    return ZUBUtils::getFilePath(name).value_or(name);
}

void store(long long balance) {
    ZUBUserData::sharedZUBUserData()->setIntegerForKey(kBalanceKey,
                                                       static_cast<int>(std::clamp<long long>(balance, 0, INT_MAX)));
}

}  // namespace

int ZUBCoins::getCoinsAmount() {
    return ZUBUserData::sharedZUBUserData()->getIntegerForKey(kBalanceKey,
                                                              ZUBSettings::rootIntegerForKey("COINS_INIT", 0));
}

void ZUBCoins::provideCoinsNoFlush(int n) {
    store(static_cast<long long>(getCoinsAmount()) + n);
}

void ZUBCoins::provideCoins(int n) {
    provideCoinsNoFlush(n);
    ZUBUserData::sharedZUBUserData()->flush();
}

std::string ZUBCoins::getCoinsAmountFormatted() {
    return ZUBUtils::amountWithFormat(getCoinsAmount());
}

void ZUBCoins::refreshAllInstances() {
    for (ZUBCoins* counter : instances()) counter->refresh();
}

int ZUBCoins::liveInstances() {
    return static_cast<int>(instances().size());
}

ZUBCoins* ZUBCoins::create() {
    return make<ZUBCoins>();
}

ZUBCoins* ZUBCoins::sharedZUBCoins() {
    // Kept to the end: released at exit it would reach engine services that are already gone.
    static ZUBCoins* shared = [] {
        ZUBCoins* counter = create();
        counter->retain();
        return counter;
    }();
    return shared;
}

bool ZUBCoins::init() {
    if (!Layer::init()) return false;
    instances().push_back(this);
    window_ = Director::shared().winSize();
    scaleFactor_ = ZUBUtils::getScaleFactor();
    pricePerLevel_ = ZUBSettings::rootIntegerForKey("COINS_PRICE_PER_LEVEL", 0);

    button_ =
        ZUBButton::createWithCaption(rootPicture("COINS_BUTTON_BACKGROUND_FILENAME", "coins_bk"), Color3B::white(), "",
                                     "Arial", Color3B::white(), 0, [this](MenuItem* sender) { btnCallBack(sender); });
    button_->setColor(ZUBSettings::rootColorForKey("COINS_BUTTON_BACKGROUND_COLOR", Color3B::white()));
    button_->setOpacity(static_cast<std::uint8_t>(
        std::clamp(ZUBSettings::rootFloatForKey("COINS_BUTTON_BACKGROUND_OPACITY", 100), 0.f, 255.f)));
    Menu* menu = Menu::create({button_});
    menu->setPosition(0, 0);
    button_->setPosition(0, 0);
    addChild(menu);

    const std::string coin = rootPicture("COINS_ICON_FILENAME", "coin");
    for (int n = kCoinIcons; n >= 1; --n) {
        Sprite* sprite = Sprite::create(coin);
        sprite->setScale(scaleFactor_);
        addChild(sprite);
        coins_.push_back(sprite);
    }
    label_ = Label::create(getCoinsAmountFormatted(), "Arial", 0.9f * coins_.front()->boundingBox().size.height);
    label_->setColor(Color3B::white());
    addChild(label_);
    layOut();
    return true;
}

ZUBCoins::~ZUBCoins() {
    auto& all = instances();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void ZUBCoins::layOut() {
    // Coins overlap by two thirds, the first the rightmost; the figure follows them.
    for (std::size_t i = 0; i < coins_.size(); ++i) {
        const float w = coins_[i]->boundingBox().size.width;
        coins_[i]->setPosition(w / 2 + static_cast<float>(kCoinIcons - static_cast<int>(i)) * w / 3, 0);
    }
    const Sprite* first = coins_.front();
    const Sprite* last = coins_.back();
    const float coinWidth = first->boundingBox().size.width;
    const float labelWidth = label_->boundingBox().size.width;
    label_->setPosition(first->position().x + 0.6f * coinWidth + labelWidth / 2, 0);
    const float strip = (label_->position().x + labelWidth / 2) - (last->position().x - last->boundingBox().size.width);
    // The strip is centred on the counter's origin, with the backing stretched under all of it.
    for (Sprite* sprite : coins_) sprite->setPosition(sprite->position().x - strip / 2, 0);
    label_->setPosition(label_->position().x - strip / 2, 0);
    if (button_->contentSize().width > 0) button_->setScaleX(strip / button_->contentSize().width);
    setContentSize(button_->boundingBox().size);
}

void ZUBCoins::resetPosition() {
    layOut();
    setPosition(window_.width - boundingBox().size.width / 2, position().y);
}

void ZUBCoins::refresh() {
    scheduleOnce(
        kRefreshKey,
        [this](float) {
            label_->setString(getCoinsAmountFormatted());
            resetPosition();
        },
        0);
}

bool ZUBCoins::reduceAmount(int n) {
    const int balance = getCoinsAmount();
    refresh();
    if (balance < n) return false;
    shownAmount_ = balance;
    step_ = std::max(1, pricePerLevel_ / kCountDownSteps);
    store(static_cast<long long>(balance) - n);
    ZUBUserData::sharedZUBUserData()->flush();
    stopActionByTag(kCountDownTag);
    animateReduceAmount();
    return true;
}

void ZUBCoins::animateReduceAmount() {
    const int balance = getCoinsAmount();
    if (shownAmount_ <= balance || shownAmount_ <= 0) return;
    shownAmount_ -= step_;
    label_->setString(ZUBUtils::amountWithFormat(std::max(shownAmount_, balance)));
    resetPosition();
    Action* next = runAction(sequence(delay(kCountDownInterval), call([this] { animateReduceAmount(); })));
    next->setTag(kCountDownTag);
}

void ZUBCoins::setEnabled(bool enabled) {
    enabled_ = enabled;
    button_->setEnabled(enabled);
}

ZUBCoinsProtocol* ZUBCoins::receiver() const {
    // An owner that only this counter still holds has left its screen: it is told nothing.
    if (!owner_ || owner_->referenceCount() < 2) return nullptr;
    return dynamic_cast<ZUBCoinsProtocol*>(owner_.get());
}

void ZUBCoins::btnCallBack(MenuItem*) {
    Ref<ZUBCoins> self(this);
    if (ZUBCoinsProtocol* owner = receiver()) owner->CallBackZUBCoinsBeforeEnteringStore();
    auto& openShop = framework::Hooks::shared().openShop;
    if (!openShop) {
        logInfo("ZUBCoins: no shop to open");
        return;
    }
    openShop(this);
}

void ZUBCoins::CallBackLayerShopBeforeExitingLayer() {
    Ref<ZUBCoins> self(this);
    if (ZUBCoinsProtocol* owner = receiver()) owner->CallBackZUBCoinsBeforeExitingStore();
}

void ZUBCoins::CallBackLayerShopAfterExitingLayer() {
    Ref<ZUBCoins> self(this);
    if (ZUBCoinsProtocol* owner = receiver()) owner->CallBackZUBCoinsAfterExitingStore();
}

void ZUBCoins::setOpacity(std::uint8_t opacity) {
    Layer::setOpacity(opacity);
    for (Node* child : children()) {
        child->setOpacity(opacity);
        if (dynamic_cast<Menu*>(child))
            for (Node* item : child->children()) item->setOpacity(opacity);
    }
}

void ZUBCoins::cleanup() {
    // Leaving the scene for good lets go of the owner, which usually holds this counter.
    owner_ = nullptr;
    Layer::cleanup();
}
