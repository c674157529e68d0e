#pragma once
// The last and best scores of an arcade game, kept per configuration under "GAME_<user>_<app>_LAST_SCORE" and
// "..._BEST_SCORE". Nothing here flushes: a screen flushes when a lost game is given up.
#include <string>

class ArcadeScores {
public:
    // The stored scores. With `moveOldKeys` a value above 0 under the old keys "GAME_LAST_SCORE" and
    // "GAME_BEST_SCORE" is moved to the configuration's key, removed, and the move flushed.
    static ArcadeScores load(bool moveOldKeys = false);
    // "GAME_<user>_<app>_<what>" for the configuration that runs now.
    static std::string key(const char* what);

    // Stores the last score.
    void storeLast() const;
    // Raises and stores the best score when `score` beats it; true when it did.
    bool raiseBest(int score);

    int last = 0;
    int best = 0;
};
