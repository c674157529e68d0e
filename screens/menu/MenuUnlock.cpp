// Unlocking: the offer of a locked item or level for coins, the payment that opens it, and the lock's moves.
#include "engine/actions/Actions.h"
#include "engine/scene/Director.h"
#include "framework/data/ZUBUserData.h"
#include "framework/services/ZUBAudioManager.h"
#include "framework/utils/Pattern.h"
#include "screens/menu/LayerMenu.h"
#include "screens/menu/LayerMenuParts.h"

using namespace engine;
using framework::fillPattern;
using namespace menu_screen;

namespace {

constexpr float kUnlockDuration = 1.0f;
constexpr Color3B kUnlockPopupColor{57, 128, 222};

}  // namespace

// Works on the item in tapped_ at the price in currentPrice_, so both must be set before the call.
// When the user cannot buy, the lock only wobbles and no popup appears.
void LayerMenu::dialogUnlockItem() {
    if (!userCanBuy_) {
        animateLockedItem();
        return;
    }
    // Touches stay off while the popup is up; CallBackZUBPopup turns them on again.
    disableTouches();
    const ZUBSettings& s = settings();
    // A balance equal to the price is enough: 100 coins buy an item for 100.
    if (ZUBCoins::getCoinsAmount() < currentPrice_) {
        ZUBPopUp::showPopup(
            kPopupNotEnoughCoins, this, kUnlockPopupColor,
            s.valueForKey("SHOP_NOT_ENOUGH_COINS_MESSAGE_TITLE", "Not enought coins"),
            s.valueForKey("SHOP_NOT_ENOUGH_COINS_MESSAGE_BODY",
                          "You don't have enough\ncoins to buy this item.\n\ndo you want to get\nmore coins now?"),
            ZUBPopUp::kButtonsBoth, ZUBPopUp::kAlignLeft);
        return;
    }
    ZUBPopUp* popup = ZUBPopUp::showPopup(
        kPopupUnlock, this, s.colorForKey("COINS_UNLOCK_POPUP_COLOR", kUnlockPopupColor), "Confirm Unlock!",
        "Do you want to unlock\nthis item for", ZUBPopUp::kButtonsBoth, ZUBPopUp::kAlignCentre);
    if (popup) addPriceRow(popup);
}

void LayerMenu::addPriceRow(ZUBPopUp* popup) {
    Sprite* frame = popup->getPopupFrame();
    if (!frame) return;
    const std::string coinPicture = picturePath(settings().valueForKey("COINS_ICON_BIG_FILENAME", "coin_big"));
    // The row is measured by the common coin picture, whichever coin the app shows in it.
    Ref<Sprite> measure = Sprite::create(picturePath("coin_big"));
    const Size coinSize = measure->contentSize();
    const float gap = 0.16f * coinSize.width;
    const Size frameSize = frame->contentSize();
    Label* label = Label::create(fillPattern("%s x ", {std::string_view(ZUBUtils::amountWithFormat(currentPrice_))}),
                                 "Arial", std::max(1.f, coinSize.height));
    const float labelWidth = label->contentSize().width;
    // Centres a row counted as label, gap and half a coin. With a frame 400 wide, coin 50, gap 8
    // and label 100, the label's centre is 200 - 66.5 + 50 = 183.5 and the coin's 183.5 + 50 + 16
    // = 249.5.
    label->setPosition(0.5f * frameSize.width - (coinSize.width / 2 + gap + labelWidth) / 2 + labelWidth / 2,
                       0.35f * frameSize.height);
    Sprite* coin = Sprite::create(coinPicture);
    coin->setPosition(label->position().x + labelWidth / 2 + 2 * gap, label->position().y);
    coin->setRotation(0);
    coin->runAction(repeatForever(rotateBy(1.0f, 40)));
    for (Node* part : {static_cast<Node*>(label), static_cast<Node*>(coin)}) {
        part->setOpacity(0);
        part->runAction(fadeTo(0.3f, 255));
        frame->addChild(part);
    }
    popup->setCoinLabel(label);
    popup->setCoinSprite(coin);
}

void LayerMenu::CallBackZUBPopup(int popupId, int button) {
    // Comes first so that every answer gives touches back, including a cancel and the chrome's own
    // popups, which return early below.
    enableTouches();
    if (answerChromePopup(popupId, button)) return;
    if (button != ZUBPopUp::kButtonOK) return;
    switch (popupId) {
        case kPopupUnlock: unlockItem(); break;
        case kPopupNotEnoughCoins:
            if (coins_) coins_->btnCallBack(nullptr);
            break;
        case kPopupCloseApp: Director::shared().end(); break;
        default: break;
    }
}

// Serves both a confirmed purchase and the item that planItems has already opened, which is shown
// opening without a charge. Either way the item is found through tapped_.
void LayerMenu::unlockItem() {
    SharedZUBAudioManager()->playSoundEffectCoins();
    if (!view_) return;
    ZUBSmartViewItem* item = view_->getSelectedItem(tapped_);
    if (!item) return;
    Node* lock = lockOf(item);
    const bool levels = tapped_.size() >= 2;
    const int page = levels ? tapped_[0] : MenuProgress::kNoPage;
    // Box indexes start at 0 but keys count from 1: {2, 4} is page 2, level 5, while {3} is item 3
    // with no page.
    const int n = levels ? tapped_[1] + 1 : tapped_[0];
    const ZUBSettings& s = settings();

    const bool automatic = !levels && plan_.autoUnlocked && *plan_.autoUnlocked == n;
    if (!automatic) {
        // The open mark goes into the same write as the payment: a restart after buying finds the item open.
        const std::string key = MenuProgress::openKey(s, page, n);
        auto* data = ZUBUserData::sharedZUBUserData();
        // The earlier value is kept as a string, with an empty one read as no entry, so that a
        // refused payment can put back exactly what was there.
        const bool wasStored = !data->getStringForKey(key).empty();
        const std::string before = data->getStringForKey(key);
        MenuProgress::setItemLockOpen(s, page, n);
        if (!coins_ || !coins_->reduceAmount(currentPrice_)) {
            // Without this step the item would stay marked open although nothing was paid.
            if (wasStored)
                data->setStringForKey(key, before);
            else
                data->removeObjectForKey(key);
            if (lock) shakeRefusedLock(lock);
            return;
        }
    }
    MenuProgress::setItemLockOpen(s, page, n);
    if (lock) {
        animateLevelOpen(kUnlockDuration, lock);
        // The children get a fade of their own, because animateLevelOpen runs its actions on the
        // lock node alone.
        for (Node* child : lock->children()) child->runAction(fadeTo(kUnlockDuration, 0));
    }
    if (!levels) {
        if (auto it = scoreBoxes_.find(n); it != scoreBoxes_.end()) {
            const ScoreBox& score = it->second;
            // Both labels are made visible so that they can cross-fade: the text about levels to
            // go fades out while the score comes up from opacity 0.
            score.toUnlock->setVisible(true);
            score.score->setVisible(true);
            score.toUnlock->runAction(fadeTo(kUnlockDuration, 0));
            score.score->setOpacity(0);
            score.score->runAction(fadeTo(kUnlockDuration, 255));
        }
    }
    // Drops only the lookup entry; the node goes on fading. From here lockOf gives null for the
    // item, so it no longer counts as locked.
    locks_.erase(item);
}

void LayerMenu::animateLevelOpen(float duration, Node* node) {
    // Adds up positions along the parent chain, since the coins are children of the menu and not
    // of the item. A lock at (10, 20) in an item at (100, 50) in a view at (0, 30) gives (110,
    // 100).
    Vec2 target = node->position();
    for (Node* up = node->parent(); up; up = up->parent()) target += up->position();
    node->runAction(together(scaleTo(duration, 4.0f), fadeTo(duration, 0)));
    if (flyingCoins_.empty() || !coins_) return;
    // The check above also keeps this from dividing by zero. Five coins over 1 s give steps of
    // 0.2: the third leaves at 0.4, lands at 0.6 and is gone at 0.8, and the last is gone at 1.2.
    const float step = duration / static_cast<float>(flyingCoins_.size());
    for (std::size_t i = 0; i < flyingCoins_.size(); ++i) {
        Sprite* coin = flyingCoins_[i];
        reorderChild(coin, 0);
        // The same sprites serve each unlock, so a coin still in flight is halted and its
        // position, scale and opacity are set afresh.
        coin->stopAllActions();
        coin->setPosition(coins_->position());
        coin->setScale(1.0f);
        coin->setOpacity(0);
        coin->setVisible(true);
        coin->runAction(sequence(delay(static_cast<float>(i) * step), fadeTo(0, 255),
                                 together(moveTo(step, target), fadeTo(step, 255), scaleTo(step, 0.5f)),
                                 together(fadeTo(step, 0), scaleTo(step, 0))));
    }
}

// Doubles the lock's scale and brings it back, half a second each way. The first four turns fill
// their half exactly; the last five take 5/12 s and end at 0, so the lock is left upright.
void LayerMenu::shakeRefusedLock(Node* lock) {
    const float s = lock->scale();
    const float quarter = 0.125f, twelfth = 1.0f / 12;
    lock->runAction(sequence(
        together(scaleTo(0.5f, 2 * s),
                 sequence(rotateTo(quarter, 5), rotateTo(quarter, -5), rotateTo(quarter, 5), rotateTo(quarter, -5))),
        together(scaleTo(0.5f, s), sequence(rotateTo(twelfth, 5), rotateTo(twelfth, -5), rotateTo(twelfth, 5),
                                            rotateTo(twelfth, -5), rotateTo(twelfth, 0)))));
}

void LayerMenu::animateLockedItem() {
    if (!view_) return;
    ZUBSmartViewItem* item = view_->getSelectedItem(tapped_);
    Node* lock = item ? lockOf(item) : nullptr;
    if (!lock) return;
    // Done only once a lock is found, because the action's last step is what turns touches on
    // again. Until then no second tap can start a wobble that takes a half-grown scale as its
    // base.
    disableTouches();
    const float s = lock->scale();
    const float turn = 0.06f;
    auto wobble = [turn] {
        return sequence(rotateTo(turn, 10), rotateTo(turn, -10), rotateTo(turn, 10), rotateTo(turn, -10),
                        rotateTo(turn, 0));
    };
    // Five turns of 0.06 s match the 0.3 s of each scaling, so the whole move lasts 0.6 s.
    lock->runAction(sequence(together(scaleTo(0.3f, 1.5f * s), wobble()), together(scaleTo(0.3f, s), wobble()),
                             call([this] { enableTouches(); })));
}

Node* LayerMenu::lockOf(const ZUBSmartViewItem* item) const {
    auto it = locks_.find(item);
    return it == locks_.end() ? nullptr : it->second;
}
