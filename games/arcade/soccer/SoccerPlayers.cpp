/*
 * Runs the players' lives as chains of timed actions. A victim's startMove picks a crossing and
 * moveToPoint ends it by calling startMove again, so the victim keeps crossing until a bite
 * replaces the crossing with a flight, which ends in startMove too. The biter's reportCollision
 * hangs a jaw on the victim, and bite passes the hit on to the victim's own reportCollision.
 * Speeds are distances per second, so a move lasts its distance divided by the speed.
 */
#include "games/arcade/soccer/SoccerPlayers.h"

#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Animation.h"
#include "engine/scene/Director.h"
#include "framework/services/ZUBAudioManager.h"
#include "framework/settings/ZUBSettings.h"
#include "framework/utils/ZUBUtils.h"
#include "games/arcade/soccer/SoccerRules.h"

using namespace engine;

namespace {

constexpr float kWalkFrame = 0.3f;

// An unset picture comes back as an empty path, which initWithFile and startWalk accept; a name
// that getFilePath does not find is passed on as it stands.
std::string picture(const std::string& settingsKey) {
    const std::string value = ZUBSettings::sharedZUBSettings()->valueForKey(settingsKey);
    if (value.empty()) return {};
    const std::string file = ZUBUtils::fileImgExt(value);
    return ZUBUtils::getFilePath(file).value_or(file);
}

void playSetting(const char* settingsKey, const char* fallback) {
    const std::string value = ZUBSettings::sharedZUBSettings()->valueForKey(settingsKey, fallback);
    if (value.empty()) return;
    SharedZUBAudioManager()->playSoundEffect(ZUBUtils::getFilePath(value).value_or(value).c_str());
}

float distance(Vec2 a, Vec2 b) {
    return (b - a).length();
}

}  // namespace

// The base

bool QVNSoccerPlayer::initWithFile(const std::string& file) {
    if (!Sprite::init()) return false;
    if (file.empty()) return true;
    setPictureName(pictureNameOf(file));
    if (Texture* texture = TextureCache::shared().addImage(file)) setTexture(texture);
    return true;
}

void QVNSoccerPlayer::moveToPoint(Vec2 target) {
    const float d = distance(position(), target);
    // A player without speed stands still.
    if (d < kNear || speed_ <= 0) return;
    // Just the old move is replaced; a walk runs under its own tag and goes on. At speed 150 a
    // target 300 away is reached in 2 seconds.
    stopActionByTag(kMoveTag);
    changeCourse(position(), target);
    runAction(moveTo(d / speed_, target))->setTag(kMoveTag);
}

Vec2 QVNSoccerPlayer::getRandomPosition() const {
    const Size field = Director::shared().visibleSize();
    return {randomRange(0, field.width), randomRange(0, field.height)};
}

void QVNSoccerPlayer::changeCourse(Vec2 from, Vec2 to) {
    // A level course, with equal heights, is flipped like an upward one.
    setFlippedY(!(from.y > to.y));
}

void QVNSoccerPlayer::startWalk(const std::string& keyPrefix) {
    stopActionByTag(kWalkTag);
    const std::string first = picture(keyPrefix + "1"), second = picture(keyPrefix + "2");
    std::vector<std::string> files;
    for (const std::string& file : {first, second})
        if (!file.empty()) files.push_back(file);
    if (files.empty()) return;
    // The first picture's size frames both, so the two should match in size. With one picture set
    // the walk has a single frame.
    Texture* texture = TextureCache::shared().addImage(files.front());
    const Size size = texture ? texture->size() : Size();
    Animation* walk = size.width > 0
                          ? Animation::createWithFiles(files, Rect(0, 0, size.width, size.height), kWalkFrame)
                          : Animation::createWithFiles(files, kWalkFrame);
    walk->setRestoreOriginalFrame(true);
    runAction(repeatForever(Animate::create(walk)))->setTag(kWalkTag);
}

// Victims

QVNSoccerVictim* QVNSoccerVictim::create(float speed) {
    return make<QVNSoccerVictim>(speed);
}

bool QVNSoccerVictim::init() {
    const std::string file = picture("SOCCERBITE_VICTIM_PLAYER_IMAGE_FILENAME1");
    logInfo("QVNSoccerVictim {}", file);
    return initWithFile(file);
}

Vec2 QVNSoccerVictim::getOutSidePosition(int region) const {
    return randomOutsidePosition(region, Director::shared().visibleSize(), boundingBox().size);
}

void QVNSoccerVictim::setMovePath() {
    // Whole draws from 0 to 7 fall evenly on the four regions: 6.4 becomes 6, then region 2, and
    // the path leads to region 0.
    const int region = static_cast<int>(randomRange(0, 8)) % 4;
    setPosition(getOutSidePosition(region));
    path_ = {getOutSidePosition((region + 2) % 4)};
}

void QVNSoccerVictim::startMove() {
    bitten_ = false;
    setMovePath();
    moveToPoint(path_.front());
}

void QVNSoccerVictim::moveToPoint(Vec2 target) {
    const float d = distance(position(), target);
    if (d < kNear || speed_ <= 0) return;
    // This ends the walk as well, so startWalk has to come after it.
    stopAllActions();
    changeCourse(position(), target);
    startWalk("SOCCERBITE_VICTIM_PLAYER_IMAGE_FILENAME");
    runAction(sequence(moveTo(d / speed_, target), call([this] { startMove(); })))->setTag(kMoveTag);
}

void QVNSoccerVictim::reportCollision(QVNSoccerPlayer*) {
    bitten_ = true;
    stopActionByTag(kWalkTag);
    playSetting("SOCCERBITE_SOUND_SCREAM", "man_scream.mp3");
    const Vec2 target = getOutSidePosition(static_cast<int>(Random::shared().next() % 4));
    const float d = distance(position(), target);
    // The flight speed was fixed at construction, 180 for a speed of 100, and setSpeed does not
    // change it. Without a flight the crossing under way goes on, just with the other walk.
    if (d >= kNear && fleeSpeed_ > 0) {
        stopAllActions();
        changeCourse(position(), target);
        runAction(sequence(moveTo(d / fleeSpeed_, target), call([this] { startMove(); })))->setTag(kMoveTag);
    }
    startWalk("SOCCERBITE_VICTIM_PLAYER_CRAY_IMAGE_FILENAME");
}

// The biter

QVNSoccerBiter* QVNSoccerBiter::create(float speed) {
    return make<QVNSoccerBiter>(speed);
}

bool QVNSoccerBiter::init() {
    return initWithFile(picture("SOCCERBITE_BITER_PLAYER_IMAGE_FILENAME1"));
}

void QVNSoccerBiter::reportCollision(QVNSoccerPlayer* victim) {
    if (!victim) return;
    Sprite* jaw = Sprite::create(picture("SOCCERBITE_JEW_OPEN_IMAGE_FILENAME"));
    // The biter's place is taken through world space into the victim's own, because the jaw
    // becomes the victim's child and travels with it.
    const Vec2 world = parent() ? parent()->convertToWorldSpace(position()) : position();
    jaw->setPosition(victim->convertToNodeSpace(world));
    jaw->setFlippedX(position().x > victim->position().x);
    victim->addChild(jaw);
    // Marked before the jaw lands, so the victim counts as bitten during the 0.1 seconds of the
    // jaw's move; startMove clears the mark.
    victim->setBitten(true);
    const Size size = victim->contentSize();
    jaw->runAction(sequence(moveTo(kJawMove, Vec2(size.width / 2, size.height / 2)), call([this, jaw] { bite(jaw); })));
}

void QVNSoccerBiter::bite(Sprite* jaw) {
    const Size size = jaw->contentSize();
    std::vector<std::string> files;
    for (const char* key : {"SOCCERBITE_JEW_CLOSE_IMAGE_FILENAME1", "SOCCERBITE_JEW_CLOSE_IMAGE_FILENAME2",
                            "SOCCERBITE_JEW_CLOSE_IMAGE_FILENAME"}) {
        const std::string file = picture(key);
        if (!file.empty()) files.push_back(file);
    }
    Animation* close = size.width > 0
                           ? Animation::createWithFiles(files, Rect(0, 0, size.width, size.height), kJawFrame)
                           : Animation::createWithFiles(files, kJawFrame);
    playSetting("SOCCERBITE_SOUND_BITE", "bite.mp3");
    // The scream and the flight begin while the jaw is still closing; with three pictures the jaw
    // stays 3 x 0.07 + 0.2 = 0.41 seconds.
    if (auto* victim = dynamic_cast<QVNSoccerPlayer*>(jaw->parent())) victim->reportCollision(this);
    jaw->runAction(sequence(Animate::create(close), delay(kJawHold), removeSelf()));
}
