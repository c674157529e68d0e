// The flying game's obstacles and pick-ups: a ring of pole pairs re-placed behind the last pair as each leaves,
// a coin in every gap, the gifts that float across, the shield, the attract demo's steering, and the collision
// step of each tick.
#include <algorithm>
#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "framework/services/ZUBAudioManager.h"
#include "framework/utils/ZUBUtils.h"
#include "framework/widgets/ZUBCoins.h"
#include "games/arcade/bird/LayerGameJumpyBird.h"
#include "games/arcade/common/NodeBox.h"

using namespace engine;
using arcade::boxHeight;
using arcade::boxWidth;

namespace {

float r() {
    return static_cast<float>(uniformDraw());
}

constexpr float kCoinSpin = 90, kCollectedSpin = 180;
constexpr float kWithdrawDuration = 1.5f;
constexpr float kGiftScale = 0.75f;
constexpr int kZigzagMoves = 5;
// The shield: in, steady, then four pulses and out.
constexpr float kShieldIn = 0.3f, kShieldSteady = 0.8f, kShieldWaitBeforeFirstTap = 1000, kShieldPulse = 0.5f,
                kShieldOut = 2.0f;
constexpr float kGrowIn = 2.0f, kGrowHold = 15.0f, kGrowBack = 15.0f;
// A collected gift rises away after a pause, growing and fading; the coins gift flies to the counter.
constexpr float kGiftPause = 1.8f, kGiftRise = 1.2f, kGiftGrow = 3.0f, kGiftShow = 0.3f;
// The character's box for collisions is this fraction of its bounding box each way.
constexpr float kHitBox = 0.4f;
constexpr float kDemoWait = 1.1f, kDemoGlide = 1.7f, kDemoSpeedFraction = 0.25f;

// Each channel is its own draw: a draw of 0 gives 255, 0.5 gives 227 and 1 gives 200, so the poles
// stay pale. Named variables fix the order of the draws, which function arguments would leave
// open.
Color3B poleColour() {
    const auto channel = [] { return static_cast<std::uint8_t>(std::trunc(255 - 55 * r())); };
    const std::uint8_t red = channel(), green = channel(), blue = channel();
    return Color3B(red, green, blue);
}

void tintPole(Sprite* pole, Color3B colour) {
    pole->setColor(colour);
    if (Node* cap = pole->childByTag(LayerGameJumpyBird::kCapTag)) cap->setColor(colour);
}

bool within(float v, float low, float high) {
    return v >= low && v <= high;
}

}  // namespace

// The cap is a child of the pole, so its own content size ignores the pole's scale and has to be
// multiplied by it: a cap 100 wide on a pole scaled 0.5 gives 25. Without a pole or a cap the
// result is 0.
float LayerGameJumpyBird::capHalfWidth(const Sprite* top) const {
    const Node* cap = top ? top->childByTag(kCapTag) : nullptr;
    return cap ? cap->contentSize().width * 0.5f * top->scaleX() : 0;
}

// Builds the ring. Pair i is poles_[2i] (top) and poles_[2i + 1] (bottom), with coinSprites_[i]
// and drift_[i]; the other methods rely on these four staying in step.
void LayerGameJumpyBird::loadMovingPole() {
    const float w = window_.width, h = window_.height;
    const std::string pole = image("GAMEJB_POLE_FILENAME");
    const std::string end = image("GAMEJB_POLE_END_FILENAME");
    const std::string coin = image("GAMEJB_COIN_FILENAME");
    Sprite* probe = Sprite::create(pole);
    const float pictureHeight = probe->contentSize().height;
    // Scales the picture to poleScale window heights: a 400 high picture in an 800 high window
    // with poleScale 0.75 gets 1.5. A picture without height falls back to 1 rather than dividing
    // by zero.
    poleUnitScale_ = pictureHeight > 0 ? h / pictureHeight * s_.poleScale : 1;
    ground_ = ground1_.empty() ? 0 : boxHeight(ground1_.front());

    // With a pole gap of 0.6 the limit is 1.8 window widths, so pairs start at 0.25, 0.85 and 1.45
    // widths. A larger gap still gives three pairs, a small one fewer, and at a twelfth or less
    // none.
    const float stop = 3 * w * s_.poleGap;
    int built = 0;
    for (float x = 0.25f * w; x < stop; x += w * s_.poleGap) {
        Sprite* top = Sprite::create(pole);
        top->setFlippedY(true);
        Sprite* bottom = Sprite::create(pole);
        for (Sprite* p : {top, bottom}) {
            Sprite* cap = Sprite::create(end);
            cap->setTag(kCapTag);
            p->addChild(cap);
            p->setScale(poleUnitScale_);
            addChild(p);
        }
        Sprite* topCap = static_cast<Sprite*>(top->childByTag(kCapTag));
        topCap->setFlippedY(true);
        topCap->setPosition(top->contentSize().width / 2, 0);
        top->childByTag(kCapTag)->setPosition(top->contentSize().width / 2, 0);
        bottom->childByTag(kCapTag)->setPosition(bottom->contentSize().width / 2, bottom->contentSize().height);
        Sprite* c = Sprite::create(coin);
        addChild(c);
        // The bottom pole's centre lies within 0.2 h of the ground height, the top pole's exactly
        // h above it and the coin halfway. With poles 0.75 h high this leaves an opening of 0.25
        // h, centred on the coin.
        const float y0 = ground_ + 0.2f * h - 0.4f * h * r();
        top->setPosition(x, y0 + h);
        bottom->setPosition(x, y0);
        c->setPosition(x, y0 + h / 2);
        c->setVisible(false);
        // Limits a pole to a fifth of the window's width by changing only the horizontal scale, so
        // the height and the opening stay as they were. In a window 1000 wide, a pole 300 wide
        // shrinks to 200.
        if (boxWidth(top) > 0.2f * w && top->contentSize().width > 0) {
            top->setScaleX(0.2f * w / top->contentSize().width);
            bottom->setScaleX(0.2f * w / bottom->contentSize().width);
        }
        // The first two pairs travel unseen, so the screen opens without poles close to the bird.
        // They can appear once animateMovingPole() has re-placed them.
        if (built < 2) {
            top->setVisible(false);
            bottom->setVisible(false);
        }
        const Color3B colour = poleColour();
        tintPole(top, colour);
        tintPole(bottom, colour);
        top->setTag(kInPlay);
        c->setTag(kInPlay);
        poles_.push_back(top);
        poles_.push_back(bottom);
        coinSprites_.push_back(c);
        drift_.push_back(0);

        const float xEnd = -capHalfWidth(top);
        // The duration is proportional to the distance, so all pairs move at one speed and keep
        // their spacing. At 0.005 seconds per unit, 1250 units take 6.25 s and 250 take 1.25 s. A
        // larger poleSpeed_ therefore means slower poles.
        const float d = (x - xEnd) * k_ * poleSpeed_;
        top->runAction(sequence(moveTo(d, Vec2(xEnd, top->position().y)), call([this] { animateMovingPole(); })));
        bottom->runAction(moveTo(d, Vec2(xEnd, bottom->position().y)));
        c->runAction(moveTo(d, Vec2(xEnd, c->position().y)));
        c->runAction(repeatForever(rotateBy(1, kCoinSpin)));
        ++built;
        // A gap of nothing would build pairs on one spot for ever.
        if (s_.poleGap <= 0) break;
    }
    if (poles_.empty()) logWarning("flying game: the pole gap leaves no pole pair");
}

// Re-places each pair whose top pole has reached x = 0 or less and leaves the others alone, so an
// extra call does nothing to pairs still crossing. Each pair's arrival calls it again, which keeps
// the ring turning.
void LayerGameJumpyBird::animateMovingPole() {
    const std::size_t pairs = poles_.size() / 2;
    const float w = window_.width, h = window_.height;
    for (std::size_t i = 0; i < pairs; ++i) {
        Sprite* top = poles_[2 * i];
        Sprite* bottom = poles_[2 * i + 1];
        Sprite* coin = coinSprites_[i];
        if (top->position().x > 0) continue;
        // These tags reopen the pair: the pole counts for collisions again after
        // removeObstacles(), and the coin can give a point again. The scale is restored because
        // collecting or withdrawing a coin changes it.
        top->setTag(kInPlay);
        coin->setTag(kInPlay);
        coin->setScale(s_.coinSize);
        const float a = capHalfWidth(top);
        if (s_.poleCloser && score_ >= s_.poleCloserFromScore) {
            const float o = s_.poleCloserOffset;
            // The factor lies between 1 - o and 1 + o: with o = 0.1 a draw of 0.25 gives 1.05. The
            // centres stay h apart, so taller poles mean a narrower opening.
            const float scale = poleUnitScale_ * (1 + o - 2 * o * r());
            top->setScale(scale);
            bottom->setScale(scale);
        }
        // Old moves must end before the new positions are set, or they would pull the sprites back
        // to the left edge. This also ends the rise and spin of a collected coin.
        for (Sprite* sprite : {top, bottom, coin}) sprite->stopAllActions();
        const Color3B colour = poleColour();
        tintPole(top, colour);
        tintPole(bottom, colour);
        top->setVisible(!polesHeld_);
        bottom->setVisible(!polesHeld_);
        if (!s_.hideCoins) coin->setVisible(!polesHeld_ && playing_);
        const float m = s_.poleMoveOffsetScreen;
        const float y0 = ground_ + h * (m - 2 * m * r());
        const float o = s_.poleMoveOffset;
        // The drift is how far the pair climbs or sinks during its crossing, at most o window
        // heights either way. It is stored because movePair() needs it to rebuild the moves.
        drift_[i] = s_.poleMove && score_ >= s_.poleMoveFromScore ? h * (o - 2 * o * r()) : 0;
        // Adding pairs before the modulo keeps the index from going negative: with three pairs,
        // pair 0 follows pair 2. If pair 2 stands at 1150 in a window 1000 wide with a gap of 0.6,
        // pair 0 goes to 1750.
        const Sprite* previous = poles_[2 * ((i + pairs - 1) % pairs)];
        // Re-placed pairs never stand left of the window's right edge: a gap of nothing keeps them moving.
        float x = previous->position().x + w * s_.poleGap;
        // A lone pair is its own predecessor and stands at the left edge, so the gap alone could
        // put it inside the window. With w = 1000, a = 50 and a gap of 0.6, it would land at 550
        // and is moved to 1050.
        if (s_.poleGap <= 0 || pairs == 1) x = std::max(x, w + a);
        const float d = (x + a) * k_ * poleSpeed_;
        top->setPosition(x, y0 + h);
        bottom->setPosition(x, y0);
        coin->setPosition(x, y0 + h / 2);
        top->runAction(moveTo(d, Vec2(-a, top->position().y + drift_[i])));
        bottom->runAction(moveTo(d, Vec2(-a, bottom->position().y + drift_[i])));
        coin->runAction(
            sequence(moveTo(d, Vec2(-a, coin->position().y + drift_[i])), call([this] { animateMovingPole(); })));
        coin->runAction(repeatForever(rotateBy(1, kCoinSpin)));
        if (!playing_) steerDemo();
    }
}

// Steers the demo bird for the pair after the nearest one ahead of its front edge. With no pair
// ahead, nearest stays 0 and pair 1 is used, or pair 0 when it is the only one.
void LayerGameJumpyBird::steerDemo() {
    const std::size_t pairs = poles_.size() / 2;
    if (pairs == 0 || !bird_) return;
    const float front = bird_->position().x + boxWidth(bird_) / 2;
    std::size_t nearest = 0;
    float best = 10 * window_.width;
    for (std::size_t i = 0; i < pairs; ++i) {
        const float x = poles_[2 * i]->position().x;
        if (x > front && x < best) {
            best = x;
            nearest = i;
        }
    }
    const std::size_t target = (nearest + 1) % pairs;
    const float y = (poles_[2 * target]->position().y + poles_[2 * target + 1]->position().y) / 2;
    const float c = speed_.current * kDemoSpeedFraction;
    const Vec2 at = bird_->position();
    // A bird at least its own height above the target first swings up by that height, then dives;
    // otherwise it glides straight there. At 500 with a height of 40 and a target of 300, both
    // control points lie at 540. The x never changes, since the poles do the travelling.
    const float o = at.y - y >= boxHeight(bird_) ? boxHeight(bird_) : 0;
    bird_->runAction(sequence(delay(kDemoWait * c), together(bezierTo(kDemoGlide * c, Vec2(at.x, at.y + o),
                                                                      Vec2(at.x, at.y + o), Vec2(at.x, y)),
                                                             rotateTo(kDemoGlide * c, 0))));
}

// Restarts pair i's crossing from where it stands, so that changed values of k_ or poleSpeed_ take
// effect midway. The index must be that of an existing pair.
void LayerGameJumpyBird::movePair(std::size_t i) {
    Sprite* top = poles_[2 * i];
    Sprite* bottom = poles_[2 * i + 1];
    Sprite* coin = coinSprites_[i];
    const float a = capHalfWidth(top);
    top->stopAllActions();
    bottom->stopAllActions();
    const bool collected = coin->tag() == kWithdrawn;
    // A collected coin keeps its actions so that its rise and growth can finish. Stopping an
    // uncollected coin drops the callback animateMovingPole() gave it, which is why the top pole
    // carries the callback below.
    if (!collected) coin->stopAllActions();
    const float d = (top->position().x + a) * k_ * poleSpeed_;
    // A pair already beyond its end point gives a negative distance; limiting the duration to 0
    // makes it arrive at once.
    top->runAction(sequence(moveTo(std::max(d, 0.f), Vec2(-a, top->position().y + drift_[i])),
                            call([this] { animateMovingPole(); })));
    bottom->runAction(moveTo(std::max(d, 0.f), Vec2(-a, bottom->position().y + drift_[i])));
    coin->runAction(moveTo(std::max(d, 0.f), Vec2(-a, coin->position().y + drift_[i])));
    coin->runAction(repeatForever(rotateBy(1, kCoinSpin)));
}

void LayerGameJumpyBird::startPole() {
    polesHeld_ = false;
    const float w = window_.width;
    for (std::size_t i = 0; 2 * i < poles_.size(); ++i) {
        Sprite* top = poles_[2 * i];
        Sprite* bottom = poles_[2 * i + 1];
        const float a = capHalfWidth(top);
        // Only pairs wholly beyond the right edge are shown, so none pops up in view: with w =
        // 1000 and a = 50, a pair at 1060 appears and one at 1040 waits until it is re-placed.
        if (top->position().x > w + a && bottom->position().x > w + a) {
            top->setVisible(true);
            bottom->setVisible(true);
            if (!s_.hideCoins) coinSprites_[i]->setVisible(true);
        }
    }
}

void LayerGameJumpyBird::removeObstacles() {
    for (std::size_t i = 0; 2 * i < poles_.size(); ++i) {
        Sprite* top = poles_[2 * i];
        const float rise = boxHeight(top);
        top->runAction(moveBy(kWithdrawDuration, Vec2(0, rise)));
        // The top pole's tag stands for the whole pair: checkBirdCollisions() skips pole and coin
        // from now on, although they need another 1.5 seconds to leave.
        top->setTag(kWithdrawn);
        poles_[2 * i + 1]->runAction(moveBy(kWithdrawDuration, Vec2(0, -rise)));
        coinSprites_[i]->runAction(scaleTo(kWithdrawDuration, 0));
    }
}

// Gifts

void LayerGameJumpyBird::loadMovingGifts() {
    if (s_.giftsDisabled) return;
    // Gift files are numbered from 1 without holes, as the first empty name ends the list. The
    // number becomes the tag, which is later read as the GiftKind, so the numbering decides what a
    // gift does.
    for (int n = 1;; ++n) {
        const std::string file = image("GAMEJB_GIFT" + std::to_string(n) + "_FILENAME");
        if (file.empty()) break;
        Sprite* gift = Sprite::create(file);
        gift->setTag(n);
        gift->setPosition(-boxWidth(gift) / 2, window_.height / 2);
        gift->setVisible(false);
        addChild(gift);
        gifts_.push_back(gift);
    }
}

// Squeezes the sprite in turn across and down, each step taking a quarter of d. With d = 2, s =
// 0.75 and f = 0.8 it swings every half second between 0.6 by 0.75 and 0.75 by 0.6. The tag lets a
// new wobble replace the old one without stopping other actions.
void LayerGameJumpyBird::bounceSprite(Sprite* sprite, float d, float s, float f) {
    const float q = d / 4;
    sprite->stopActionByTag(kWobbleTag);
    sprite
        ->runAction(repeatForever(
            sequence(scaleTo(q, s * f, s), scaleTo(q, s, s * f), scaleTo(q, s * f, s), scaleTo(q, s, s * f))))
        ->setTag(kWobbleTag);
}

void LayerGameJumpyBird::animateMovingGifts() {
    if (s_.giftsDisabled || gifts_.empty()) return;
    std::vector<int> tags;
    for (Sprite* gift : gifts_) {
        gift->setVisible(false);
        // collectGift() negates the tag of a collected gift; the absolute value makes it
        // collectable again and restores its kind.
        gift->setTag(std::abs(gift->tag()));
        tags.push_back(gift->tag());
    }
    const int i = drawGift(tags, lastGift_, shielded_, -1, uniformDraw);
    if (i < 0) {
        // Nothing may come now: try again after the pause.
        runAction(
            sequence(delay(giftTime_ + static_cast<float>(s_.giftInterval)), call([this] { animateMovingGifts(); })));
        return;
    }
    Sprite* gift = gifts_[static_cast<std::size_t>(i)];
    // Outside active play the gift still flies, but hidden: the collision step ignores it while
    // its flight keeps the schedule going.
    gift->setVisible(playing_ && taps_ >= 1 && !failed_);
    gift->setScale(kGiftScale);
    gift->setRotation(0);
    gift->setOpacity(255);
    Sprite* passenger = nullptr;
    if (gift->tag() == static_cast<int>(GiftKind::Carrier)) {
        const int j = drawGift(tags, lastGift_, shielded_, i, uniformDraw);
        if (j >= 0) {
            passenger = gifts_[static_cast<std::size_t>(j)];
            passenger->stopAllActions();
            passenger->setVisible(true);
            passenger->setRotation(0);
            passenger->setScale(kGiftScale);
            // The passenger is visible but fully transparent. That lets collectGift() find it by
            // its visibility, while the collision step passes over it because its opacity is 0.
            passenger->setOpacity(0);
        }
    }
    lastGift_ = i;
    launchGift(gift, passenger);
}

void LayerGameJumpyBird::launchGift(Sprite* gift, Sprite* passenger) {
    const float w = window_.width, h = window_.height, t = giftTime_;
    const Size box = gift->boundingBox().size;
    const Vec2 start(w + box.width / 2, box.height / 2);
    gift->setPosition(start);
    gift->stopAllActions();
    // The end of this crossing schedules the next gift. collectGift() stops only the zigzag, so a
    // collected gift still brings on its successor.
    gift->runAction(sequence(moveBy(t, Vec2(-(w + box.width), 0)), delay(static_cast<float>(s_.giftInterval)),
                             call([this] { animateMovingGifts(); })));
    // For h = 800, ground at 100 and a gift 60 high, the centre starts at 30, climbs to 770, then
    // swings 640 down to 130 and back, staying between the ground and the window's top.
    const float reach = h - groundTop() - box.height;
    std::vector<float> durations;
    // Drawn once and used for both zigzags, so the passenger stays exactly on its carrier. Five
    // moves of at least half of t each outlast the crossing.
    for (int n = 0; n < kZigzagMoves; ++n) durations.push_back(t * (0.5f + 0.5f * r()));
    const auto zigzag = [&] {
        return sequence(moveBy(durations[0], Vec2(0, h - box.height)), moveBy(durations[1], Vec2(0, -reach)),
                        moveBy(durations[2], Vec2(0, reach)), moveBy(durations[3], Vec2(0, -reach)),
                        moveBy(durations[4], Vec2(0, reach)));
    };
    gift->runAction(zigzag())->setTag(kZigzagTag);
    if (passenger) {
        passenger->setPosition(start);
        passenger->runAction(moveBy(t, Vec2(-(w + box.width), 0)));
        passenger->runAction(zigzag())->setTag(kZigzagTag);
    }
    if (s_.giftBubble) bounceSprite(gift, 2, kGiftScale, 0.8f);
    if (s_.giftRotation != 0) gift->runAction(repeatForever(rotateBy(1, s_.giftRotation)));
}

void LayerGameJumpyBird::collectGift(Sprite* gift) {
    int t = gift->tag();
    // The negative tag marks the gift as collected, so the next collision steps do not collect it
    // again.
    gift->setTag(-t);
    gift->stopActionByTag(kZigzagTag);
    const float h = window_.height;
    if (t == static_cast<int>(GiftKind::Carrier)) {
        Sprite* passenger = nullptr;
        // animateMovingGifts() hid every gift before choosing, so another visible one can only be
        // the passenger. The carrier fades out and the passenger takes over as the collected gift;
        // without one, nothing more happens.
        for (Sprite* other : gifts_)
            if (other != gift && other->isVisible()) {
                passenger = other;
                break;
            }
        gift->runAction(together(sequence(delay(kGiftPause), moveBy(kGiftRise, Vec2(0, h))), scaleBy(kGiftGrow, 2),
                                 sequence(fadeTo(kGiftShow, 0), delay(kGiftGrow))));
        gift->runAction(repeatForever(rotateBy(1, kCollectedSpin)));
        if (!passenger) return;
        passenger->setTag(-std::abs(passenger->tag()));
        bounceSprite(passenger, 2, kGiftScale, 0.8f);
        gift = passenger;
        t = std::abs(passenger->tag());
    }
    // The coins are credited when the gift reaches the counter, 1.8 + 1.2 = 3 seconds after it was
    // collected. Other gifts simply rise out of the window.
    FiniteAction* away =
        t == static_cast<int>(GiftKind::Coins)
            ? static_cast<FiniteAction*>(sequence(moveTo(kGiftRise, coins_ ? coins_->position() : Vec2()),
                                                  call([this] { provideCollectedCoins(); })))
            : static_cast<FiniteAction*>(moveBy(kGiftRise, Vec2(0, h)));
    gift->runAction(together(sequence(delay(kGiftPause), away), scaleBy(kGiftGrow, 2),
                             sequence(fadeTo(kGiftShow, 255), fadeTo(kGiftGrow, 0))));
    gift->runAction(repeatForever(rotateBy(1, kCollectedSpin)));
    playGiftSound(t);

    switch (static_cast<GiftKind>(t)) {
        case GiftKind::Grow:
        case GiftKind::Shrink: {
            const bool grow = t == static_cast<int>(GiftKind::Grow);
            const float now = bird_->scaleX();
            // Opposite gifts cancel out: with a base scale of 1 and scaleSmall 0.6, a shrunken
            // bird that takes Grow returns to 1, and only a further Grow takes it to scaleBig.
            // After 15 seconds' hold the bird drifts back to the base scale.
            const bool apply = grow ? now >= baseScale_ : now <= baseScale_;
            const float target = apply ? baseScale_ * (grow ? s_.scaleBig : s_.scaleSmall) : baseScale_;
            bird_->stopActionByTag(kGrowTag);
            bird_->runAction(sequence(scaleTo(kGrowIn, target), delay(kGrowHold), scaleTo(kGrowBack, baseScale_)))
                ->setTag(kGrowTag);
            break;
        }
        case GiftKind::Shield: setBirdShield(); break;
        case GiftKind::Speed: speedUpBird(); break;
        default: break;
    }
}

void LayerGameJumpyBird::provideCollectedCoins() {
    SharedZUBAudioManager()->playSoundEffectCoins();
    ZUBCoins::provideCoinsNoFlush(s_.gemAmount);
    refreshCoins();
}

// The shield

void LayerGameJumpyBird::setBirdShield() {
    shielded_ = true;
    // A second shield starts the sequence afresh; stopping the old one also drops its last call,
    // which would otherwise end the new protection early.
    shield_->stopAllActions();
    const float steady = taps_ == 0 ? kShieldWaitBeforeFirstTap : kShieldSteady * s_.shieldDuration;
    const float p = kShieldPulse;
    // With a shieldDuration of 10 after the first tap, protection lasts 0.3 + 8 + 4 + 2 = 14.3
    // seconds, pulses and fade included. The wobble stops before the pulses because both set the
    // scale.
    shield_->runAction(sequence(
        together(fadeTo(kShieldIn, 255), scaleTo(kShieldIn, 1.0f)), call([this] { bounceSprite(shield_, 2, 1, 0.8f); }),
        delay(steady), call([this] { shield_->stopActionByTag(kWobbleTag); }),
        repeat(together(sequence(scaleTo(p, 0.8f), scaleTo(p, 1.4f)), sequence(fadeTo(p, 40), fadeTo(p, 180))), 4),
        together(scaleTo(kShieldOut, 0), fadeTo(kShieldOut, 0)), call([this] { shielded_ = false; })));
}

// The collision step

void LayerGameJumpyBird::checkBirdCollisions() {
    const Vec2 c = bird_->position();
    const Size box = bird_->boundingBox().size;
    const float groundY = ground2_.empty() ? 0 : ground2_.front()->position().y;
    const bool onGround = c.y < groundY;
    if (onGround) {
        // The ground ends the shield at once, so a shielded bird loses there too. Stopping the
        // sequence drops its final call, hence shielded_ is cleared by hand.
        shielded_ = false;
        shield_->stopAllActions();
        shield_->runAction(fadeTo(0.3f, 0));
    }
    if (c.y > window_.height - box.height / 2) bird_->setPosition(c.x, window_.height - box.height / 2);
    // Before the first tap the bird cannot lose, score or collect anything.
    if (taps_ == 0) return;
    if (onGround) {
        lose();
        return;
    }
    const float left = c.x - kHitBox * box.width, right = c.x + kHitBox * box.width;
    const float bottom = c.y - kHitBox * box.height, top = c.y + kHitBox * box.height;
    // True when a corner of the bird's reduced box lies in the rectangle, edges included.
    const auto touches = [&](const Rect& r) {
        return (within(left, r.origin.x, r.origin.x + r.size.width) ||
                within(right, r.origin.x, r.origin.x + r.size.width)) &&
               (within(bottom, r.origin.y, r.origin.y + r.size.height) ||
                within(top, r.origin.y, r.origin.y + r.size.height));
    };
    for (std::size_t i = 0; 2 * i < poles_.size(); ++i) {
        Sprite* p = poles_[2 * i];
        Sprite* q = poles_[2 * i + 1];
        Sprite* coin = coinSprites_[i];
        if (!p->isVisible() || p->tag() == kWithdrawn) continue;
        const float a = capHalfWidth(p);
        if (!within(left, p->position().x - a, p->position().x + a) &&
            !within(right, p->position().x - a, p->position().x + a))
            continue;
        // A withdrawn coin has already given its point, so each pair scores at most once until
        // animateMovingPole() re-places it.
        const bool open = coin->tag() != kWithdrawn;
        const bool coinTouch = open && coin->isVisible() && touches(coin->boundingBox());
        // With automatic collection or hidden coins, passing the middle of the pole is enough;
        // otherwise the bird has to touch a visible coin.
        const bool point =
            open && ((s_.collectAutomatically || s_.hideCoins) ? (c.x > p->position().x || coinTouch) : coinTouch);
        if (point) {
            coin->runAction(together(moveBy(3.0f, Vec2(0, window_.height)), scaleBy(3.0f, 2)));
            coin->runAction(repeatForever(rotateBy(1, kCollectedSpin)));
            coin->setTag(kWithdrawn);
            addPoint();
        }
        // Placed after the point, so a shielded bird still scores while the poles cannot hurt it.
        if (shielded_) continue;
        const Node* cap = p->childByTag(kCapTag);
        // Extends each pole a little into the opening, where its cap sticks out: a cap 40 high at
        // scale 0.5 adds 5. The top pole grows downwards, the bottom one upwards.
        const float e = 0.25f * (cap ? cap->contentSize().height : 0) * p->scaleX();
        const float hp = boxHeight(p);
        const bool hitTop = within(bottom, p->position().y - hp / 2 - e, p->position().y + hp / 2) ||
                            within(top, p->position().y - hp / 2 - e, p->position().y + hp / 2);
        const bool hitBottom = within(bottom, q->position().y - hp / 2, q->position().y + hp / 2 + e) ||
                               within(top, q->position().y - hp / 2, q->position().y + hp / 2 + e);
        if (hitTop || hitBottom) {
            lose();
            return;
        }
    }
    for (Sprite* gift : gifts_) {
        // Passes over gifts that are hidden, past the left edge, already collected, or still
        // riding unseen as a passenger.
        if (!gift->isVisible() || gift->position().x < 0 || gift->tag() < 0 || gift->opacity() == 0) continue;
        if (touches(gift->boundingBox())) collectGift(gift);
    }
}
