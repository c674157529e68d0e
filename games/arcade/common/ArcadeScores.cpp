/*
 * Keeps the last and best scores of an arcade game in the user data, under keys built from the
 * user and app that are running. load fills a new object and flushes when an old value was moved;
 * storeLast and raiseBest write without flushing, so their caller has to save.
 */
#include "games/arcade/common/ArcadeScores.h"

#include "framework/data/ZUBUserData.h"
#include "framework/utils/ZUBUtils.h"

namespace {

// Reads one score, moving it from its old key first when asked; true when something was moved.
bool readScore(const char* oldKey, const char* what, bool moveOldKeys, int& score) {
    ZUBUserData* data = ZUBUserData::sharedZUBUserData();
    if (moveOldKeys) {
        const int old = data->getIntegerForKey(oldKey, 0);
        if (old > 0) {
            score = old;
            data->removeObjectForKey(oldKey);
            data->setIntegerForKey(ArcadeScores::key(what), old);
            return true;
        }
    }
    score = data->getIntegerForKey(ArcadeScores::key(what), 0);
    return false;
}

}  // namespace

std::string ArcadeScores::key(const char* what) {
    return "GAME_" + ZUBUtils::getConfigUserName() + "_" + ZUBUtils::getConfigAppName() + "_" + what;
}

ArcadeScores ArcadeScores::load(bool moveOldKeys) {
    ArcadeScores scores;
    bool moved = readScore("GAME_LAST_SCORE", "LAST_SCORE", moveOldKeys, scores.last);
    // readScore stands left of the || so that it runs even when the last score was moved; the
    // other way round, best would stay 0.
    moved = readScore("GAME_BEST_SCORE", "BEST_SCORE", moveOldKeys, scores.best) || moved;
    if (moved) ZUBUserData::sharedZUBUserData()->flush();
    return scores;
}

void ArcadeScores::storeLast() const {
    ZUBUserData::sharedZUBUserData()->setIntegerForKey(key("LAST_SCORE"), last);
}

bool ArcadeScores::raiseBest(int score) {
    if (score <= best) return false;
    best = score;
    ZUBUserData::sharedZUBUserData()->setIntegerForKey(key("BEST_SCORE"), best);
    return true;
}
